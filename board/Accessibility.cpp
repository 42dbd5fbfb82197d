// How a screen reader names the markers of the board.

#include "board/BoardWindow.h"

#include "board/BoardView.h"

QString markerAccessibleName(const QString& discText, const QString& name, const QStringList& substitutes) {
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

// Only the tags on display count.
// An opponent is « Adversaire » and his disc text, then his name when he has one.
QString BoardWindow::markerName(int i) const {
    if (i >= kFirstOpponentSlot) {
        const PlayerMarkerItem::Layout& layout = opponentMarkers[i - kFirstOpponentSlot]->layout();
        const QString name = layout.tags[0].shown ? u' ' + layout.tags[0].text : QString();
        return QStringLiteral("Adversaire ") + layout.discText + name;
    }
    const PlayerMarkerItem::Layout& layout = markers[i]->layout();
    const QString name = layout.tags[0].shown ? layout.tags[0].text : QString();
    QStringList substitutes;
    for (int t = 1; t < PlayerMarkerItem::kTagCount; ++t)
        if (layout.tags[t].shown && !layout.tags[t].text.isEmpty())
            substitutes.append(layout.tags[t].text);
    return markerAccessibleName(layout.discText, name, substitutes);
}
