// The player editor: a click on a disc (or Space on a focused one) opens it for that slot, filled from what
// the marker shows; "Modifier" applies what was typed to the marker and to the tactic's slot.

#include "board/Main.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "platform/Rounding.h"
#include "widgets/ColorPanel.h"
#include "widgets/Shapes.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>

void TForm1::CircleClick(int n) {
    ActiveIndex = n - 1;
    ShowPlayerEditor();
}

void TForm1::ShowPlayerEditor() {
    for (int k = 1; k <= 3; ++k)
        ColorPanel(k)->setVisible(false);
    PanelModifierJoueur->setVisible(true);
    FillPlayerEditor();
}

void TForm1::FillPlayerEditor() {
    EditNumero->clear();
    const QString discText = TabText[ActiveIndex]->Text();
    if (TryStrToInt(discText))
        EditNumero->setText(discText);
    else
        EditPoste->setText(discText);
    EditNom->setText(TabName[ActiveIndex]->Text());
    QStringList substitutes;
    for (const TText* tag : {TabRemp1[ActiveIndex], TabRemp2[ActiveIndex], TabRemp3[ActiveIndex]})
        if (!tag->Text().isEmpty())
            substitutes.append(tag->Text());
    MemoRemplacants->setPlainText(substitutes.join(u'\n'));
}

namespace {

// Sizes a tag from its text as the editor does: the measured width is not rounded.
void SizeTag(TRectangle* row, TRectangle* box, const TText* text, const QFontMetricsF& metrics) {
    box->SetSize(metrics.horizontalAdvance(text->Text()) + 10, Round(metrics.height()) + 2);
    row->SetSize(box->Width(), box->Height());
}

} // namespace

void TForm1::ButtonModifierJoueurClick() {
    if (!ActiveTactic || ActiveTactic->nbPlayer() <= ActiveIndex)
        throw EKalvorin(QStringLiteral("Aucun joueur à modifier."));
    const int i = ActiveIndex;
    const TPlayer before = ActiveTactic->TabPlayer()[i];
    // A "Modifier" that fails part-way may already have changed the slot: whatever it changed is a step of
    // the history. It is recorded in a handler, not while the failure unwinds, so that a failure to record
    // it is reported rather than ending the program.
    try {
        ApplyPlayerEditor(i);
    } catch (...) {
        RecordPlayerChange(i, before, TPlayerChange::Edit);
        throw;
    }
    RecordPlayerChange(i, before, TPlayerChange::Edit);
}

void TForm1::ApplyPlayerEditor(int i) {
    TPlayer& player = ActiveTactic->TabPlayer()[i];
    if (const QString numberText = EditNumero->text(); !numberText.isEmpty()) {
        const auto number = TryStrToInt(numberText);
        if (!number)
            throw EKalvorin(QStringLiteral("Entrez un numéro"));
        TabText[i]->SetText(numberText);
        player.SetNumero(*number);
    } else {
        TabText[i]->SetText(EditPoste->text());
        player.SetPoste(EditPoste->text());
        // The poste now shows on the disc, also after the next refresh.
        player.ClearNumero();
    }

    for (TRectangle* row : {TabRectR3[i], TabRectR2[i], TabRectR1[i], TabRectN[i]})
        row->SetVisible(false);

    TabName[i]->SetText(EditNom->text());
    player.SetTitulaire(EditNom->text());
    const QFontMetricsF metrics(TabName[i]->Font());
    SizeTag(TabRectN[i], TabRectName[i], TabName[i], metrics);
    if (EditNom->text().isEmpty())
        return;

    const QStringList lines = MemoLines(MemoRemplacants);
    if (lines.size() > 2)
        throw EKalvorin(QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
    TRectangle* const rows[2] = {TabRectR1[i], TabRectR2[i]};
    TRectangle* const boxes[2] = {TabRectRemp1[i], TabRectRemp2[i]};
    TText* const texts[2] = {TabRemp1[i], TabRemp2[i]};
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].isEmpty())
            continue;
        texts[k]->SetText(lines[k]);
        if (k == 0)
            player.SetRemp1(lines[k]);
        else
            player.SetRemp2(lines[k]);
        SizeTag(rows[k], boxes[k], texts[k], metrics);
    }

    TabRectN[i]->SetVisible(true);
    const bool lastEmpty = !lines.isEmpty() && lines.back().isEmpty();
    const int rowsShown = lines.size() == 2 ? (lastEmpty ? 1 : 2) : (lines.size() == 1 && !lastEmpty ? 1 : 0);
    TabRectR1[i]->SetVisible(rowsShown >= 1);
    TabRectR2[i]->SetVisible(rowsShown >= 2);
}
