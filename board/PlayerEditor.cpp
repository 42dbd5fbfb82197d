// The player editor: a click on a disc (or Space on a focused one) opens it on that slot's player as the
// tactic holds him; "Modifier" checks every box first, then either changes nothing (the failure is
// reported) or stores exactly what the boxes show, as one step of the history. While the editor is open,
// a box the coach has not typed in since it was last filled follows the player on display.

#include "board/Undo.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/ColorPanel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUndoStack>

namespace {

// The texts the boxes show for a player: number (none for 0), poste, name, and his substitutes one per
// line, the empty ones left out.
QString NumberText(const TPlayer& player) {
    return player.Numero() != 0 ? QString::number(player.Numero()) : QString();
}

QStringList SubstituteLines(const TPlayer& player) {
    QStringList lines;
    for (const QString& name : {player.Remp1(), player.Remp2(), player.Remp3()})
        if (!name.isEmpty())
            lines.append(name);
    return lines;
}

// A box takes a text only when it shows another: one that already shows it keeps its cursor and its own
// undo. What it shows then is what it was filled with.
void SetBoxText(QLineEdit* box, const QString& text, QString& filled) {
    if (box->text() != text)
        box->setText(text);
    filled = box->text();
}

} // namespace

void TForm1::CircleClick(int n) {
    ActiveIndex = n - 1;
    ShowPlayerEditor();
}

void TForm1::ShowPlayerEditor() {
    for (int k = 1; k <= 3; ++k)
        ColorPanel(k)->setVisible(false);
    PanelModifierJoueur->setVisible(true);
    FillPlayerEditor(false);
}

const TPlayer* TForm1::PlayerOnDisplay() const {
    if (!ActiveTactic || ActiveIndex < 0 || ActiveIndex >= ActiveTactic->nbPlayer())
        return nullptr;
    return &ActiveTactic->TabPlayer()[ActiveIndex];
}

void TForm1::FollowPlayerEditor() {
    if (!PanelModifierJoueur->isHidden())
        FillPlayerEditor(true);
}

void TForm1::FillPlayerEditor(bool keepTyped) {
    const TPlayer* player = PlayerOnDisplay();
    if (!player)
        return;
    QLineEdit* const boxes[3] = {EditNumero, EditPoste, EditNom};
    const QString texts[3] = {NumberText(*player), player->Poste(), player->Titulaire()};
    for (int k = 0; k < 3; ++k)
        if (!keepTyped || boxes[k]->text() == FEditorFilled[k])
            SetBoxText(boxes[k], texts[k], FEditorFilled[k]);
    if (!keepTyped || MemoLines(MemoRemplacants) == FMemoFilled) {
        const QStringList lines = SubstituteLines(*player);
        if (MemoLines(MemoRemplacants) != lines)
            FillMemo(MemoRemplacants, lines);
        FMemoFilled = MemoLines(MemoRemplacants);
    }
}

// Every check comes before anything is stored: a failure leaves the tactic, the board and the history as
// they were, and the boxes as typed.
TPlayer TForm1::PlayerFromEditor(const TPlayer& before) const {
    TPlayer player = before;
    if (const QString numberText = EditNumero->text(); numberText.isEmpty()) {
        player.ClearNumero();
    } else {
        const auto number = TryStrToInt(numberText);
        if (!number)
            throw EKalvorin(QStringLiteral("Entrez un numéro"));
        player.SetNumero(*number);
    }
    player.SetPoste(EditPoste->text());
    player.SetTitulaire(EditNom->text());

    // A player without a name has no substitutes: the board shows none for him, and the memo is not read.
    QStringList substitutes;
    if (!player.Titulaire().isEmpty()) {
        for (const QString& line : MemoLines(MemoRemplacants))
            if (!line.trimmed().isEmpty())
                substitutes.append(line);
        if (substitutes.size() > 2)
            throw EKalvorin(QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
    }
    player.SetRemp1(substitutes.value(0));
    player.SetRemp2(substitutes.value(1));
    player.SetRemp3(QString());
    return player;
}

void TForm1::ButtonModifierJoueurClick() {
    const TPlayer* shown = PlayerOnDisplay();
    if (!shown)
        throw EKalvorin(QStringLiteral("Aucun joueur à modifier."));
    const TPlayer before = *shown;
    const TPlayer after = PlayerFromEditor(before);
    // The step puts the player in the tactic and lays out his marker from it.
    if (after.ToStringList() != before.ToStringList())
        UndoStack->push(new TPlayerStep(*this, ActiveIndex, before, after, TPlayerChange::Edit, false));
    FillPlayerEditor(false);
}
