// The player editor: a click on a disc (or Space on a focused one) opens it for that slot, filled from what
// the marker shows; "Modifier" applies what was typed to the marker and to the tactic's slot.

#include "board/Main.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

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
    if (!ActiveTactic || ActiveIndex >= ActiveTactic->nbPlayer())
        return;
    const TPlayer& player = ActiveTactic->TabPlayer()[ActiveIndex];
    EditNumero->setText(player.Numero() != 0 ? QString::number(player.Numero()) : QString());
    EditPoste->setText(player.Poste());
    EditNom->setText(player.Titulaire());
    QStringList substitutes;
    for (const QString& name : {player.Remp1(), player.Remp2(), player.Remp3()})
        if (!name.isEmpty())
            substitutes.append(name);
    MemoRemplacants->setPlainText(substitutes.join(u'\n'));
}

void TForm1::ButtonModifierJoueurClick() {
    if (!ActiveTactic || ActiveTactic->nbPlayer() <= ActiveIndex)
        throw EKalvorin(QStringLiteral("Aucun joueur à modifier"));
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
        player.SetNumero(*number);
    } else {
        player.SetPoste(EditPoste->text());
        // The poste now shows on the disc, also after the next refresh.
        player.ClearNumero();
    }
    player.SetTitulaire(EditNom->text());
    if (!EditNom->text().isEmpty()) {
        const QStringList lines = MemoLines(MemoRemplacants);
        if (lines.size() > 2)
            throw EKalvorin(QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
        for (int k = 0; k < lines.size(); ++k) {
            if (lines[k].isEmpty())
                continue;
            if (k == 0)
                player.SetRemp1(lines[k]);
            else
                player.SetRemp2(lines[k]);
        }
    }
    if (const QRect frame = pitchFrame(); !frame.isEmpty()) {
        LayOutMarker(i, player, frame);
        boardView->markersChanged();
    }
}
