// How a screen reader names the markers of the board.

#include "board/Main.h"

#include "widgets/Shapes.h"

QString MarkerAccessibleName(const QString& discText, const QString& name, const QStringList& substitutes) {
    QString spoken = discText;
    if (!name.isEmpty())
        spoken += (spoken.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    if (!substitutes.isEmpty()) {
        spoken += spoken.isEmpty() ? QString() : QStringLiteral(", ");
        spoken += substitutes.size() == 1 ? QStringLiteral("remplaçant ") : QStringLiteral("remplaçants ");
        spoken += substitutes.join(QStringLiteral(", "));
    }
    return spoken;
}

// Only the tags on display count: a hidden tag may still hold an earlier name.
QString TForm1::MarkerName(int i) const {
    const QString name = TabRectN[i]->Visible() ? TabName[i]->Text() : QString();
    QStringList substitutes;
    const std::pair<const TRectangle*, const TText*> tags[3] = {
        {TabRectR1[i], TabRemp1[i]}, {TabRectR2[i], TabRemp2[i]}, {TabRectR3[i], TabRemp3[i]}};
    for (const auto& [row, text] : tags)
        if (row->Visible() && !text->Text().isEmpty())
            substitutes.append(text->Text());
    return MarkerAccessibleName(TabText[i]->Text(), name, substitutes);
}
