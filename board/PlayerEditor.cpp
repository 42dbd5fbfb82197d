// The player editor: a click on a disc (or Space on a focused one) opens it on that slot's player as the
// tactic holds him; "Modifier" checks every box first, then either changes nothing (the failure is
// reported) or stores exactly what the boxes show, as one step of the history. While the editor is open,
// a box the coach has not typed in since it was last filled follows the player on display.

#include "board/Undo.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/ColourPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUndoStack>

namespace {

// The texts the boxes show for a player: number (none for 0), poste, name, and his substitutes one per
// line, the empty ones left out.
QString numberTextOf(const Player& player) {
    return player.number() != 0 ? QString::number(player.number()) : QString();
}

QStringList substituteLines(const Player& player) {
    QStringList lines;
    for (const QString& name : {player.substitute1(), player.substitute2(), player.substitute3()})
        if (!name.isEmpty())
            lines.append(name);
    return lines;
}

// A box takes a text only when it shows another: one that already shows it keeps its cursor and its own
// undo. What it shows then is what it was filled with.
void setBoxText(QLineEdit* box, const QString& text, QString& filled) {
    if (box->text() != text)
        box->setText(text);
    filled = box->text();
}

} // namespace

void BoardWindow::markerClicked(int n) {
    activeSlot = n - 1;
    showPlayerEditor();
}

// An opponent has a number, a poste and a name, no substitutes.
void BoardWindow::showPlayerEditor() {
    hideColourPickers();
    const bool opponent = activeSlot >= kFirstOpponentSlot;
    substitutesLabel->setVisible(!opponent);
    substitutesBox->setVisible(!opponent);
    playerEditor->setVisible(true);
    fillPlayerEditor(false);
}

const Player* BoardWindow::playerOnDisplay() const {
    return playerInSlot(activeSlot);
}

void BoardWindow::followPlayerEditor() {
    if (!playerEditor->isHidden())
        fillPlayerEditor(true);
}

void BoardWindow::fillPlayerEditor(bool keepTyped) {
    const Player* player = playerOnDisplay();
    if (!player)
        return;
    QLineEdit* const boxes[3] = {numberBox, positionBox, nameBox};
    const QString texts[3] = {numberTextOf(*player), player->position(), player->name()};
    for (int k = 0; k < 3; ++k)
        if (!keepTyped || boxes[k]->text() == m_editorFilled[k])
            setBoxText(boxes[k], texts[k], m_editorFilled[k]);
    if (!keepTyped || boxLines(substitutesBox) == m_memoFilled) {
        const QStringList lines = substituteLines(*player);
        if (boxLines(substitutesBox) != lines)
            fillMemo(substitutesBox, lines);
        m_memoFilled = boxLines(substitutesBox);
    }
}

// Every check comes before anything is stored: a failure leaves the tactic, the board and the history as
// they were, and the boxes as typed.
Player BoardWindow::playerFromEditor(const Player& before) const {
    Player player = before;
    if (const QString numberText = numberBox->text(); numberText.isEmpty()) {
        player.clearNumber();
    } else {
        const auto number = integerFromText(numberText);
        if (!number)
            throw KalvorinError(QStringLiteral("Entrez un numéro"));
        player.setNumber(*number);
    }
    player.setPosition(positionBox->text());
    player.setName(nameBox->text());

    // A player without a name has no substitutes: the board shows none for him, and the memo is not read.
    QStringList substitutes;
    if (!player.name().isEmpty() && activeSlot < kFirstOpponentSlot) {
        for (const QString& line : boxLines(substitutesBox))
            if (!line.trimmed().isEmpty())
                substitutes.append(line);
        if (substitutes.size() > 2)
            throw KalvorinError(QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
    }
    player.setSubstitute1(substitutes.value(0));
    player.setSubstitute2(substitutes.value(1));
    player.setSubstitute3(QString());
    return player;
}

void BoardWindow::applyPlayerEdits() {
    if (isPlaying())
        return;
    const Player* shown = playerOnDisplay();
    if (!shown)
        throw KalvorinError(QStringLiteral("Aucun joueur à modifier."));
    const Player before = *shown;
    const Player after = playerFromEditor(before);
    // The step puts the player in the tactic and lays out his marker from it.
    if (after.toLines() != before.toLines())
        undoStack->push(new PlayerChangeCommand(*this, activeSlot, before, after));
    fillPlayerEditor(false);
}
