#pragma once

// The steps of the history of the tactic on display, one per change a coach makes: a player applied by the
// player editor or moved, a team colour, a new formation. Each keeps the values before and after, and puts
// back one or the other through the main window, which refreshes whatever shows them.

#include "board/BoardWindow.h"

#include <QUndoCommand>

// Where a step stands in the history: those of one kind and the same thing may merge into one.
enum CommandId { kKeyMoveStep = 1, kColorStep = 2, kBallKeyMoveStep = 3 };

// A player slot before and after a change.
class PlayerChangeCommand : public QUndoCommand {
public:
    // applied: the change is already made; the first redo then does nothing.
    PlayerChangeCommand(BoardWindow& form, int slot, const Player& before, const Player& after,
                        BoardWindow::PlayerChange kind, bool applied);
    int id() const override;
    // Successive moves of one marker by the keyboard are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    int m_slot;
    Player m_before;
    Player m_after;
    BoardWindow::PlayerChange m_kind;
    bool m_skipRedo;
};

// A team colour (k is 1 to 4) before and after a change made in its picker; the goalkeeper's may be none.
class ColourChangeCommand : public QUndoCommand {
public:
    ColourChangeCommand(BoardWindow& form, int k, std::optional<QRgb> before, std::optional<QRgb> after,
                        int opening);
    int id() const override { return kColorStep; }
    // Successive changes of one colour while its picker stays open are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    int m_colourIndex;
    std::optional<QRgb> m_before;
    std::optional<QRgb> m_after;
    int m_opening;
    bool m_skipRedo = true;
};

// The ball shown, hidden or moved: its place before and after, none when it is not on the board.
class BallChangeCommand : public QUndoCommand {
public:
    BallChangeCommand(BoardWindow& form, std::optional<PitchPlace> before, std::optional<PitchPlace> after,
                      bool byKey);
    int id() const override { return m_byKey ? kBallKeyMoveStep : -1; }
    // Successive moves by the keyboard are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    std::optional<PitchPlace> m_before;
    std::optional<PitchPlace> m_after;
    bool m_byKey;
    bool m_skipRedo = true;
};

// The other team before and after the opponents' dialog.
class OpponentsChangeCommand : public QUndoCommand {
public:
    OpponentsChangeCommand(BoardWindow& form, const Opponents& before, const Opponents& after);
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    Opponents m_before;
    Opponents m_after;
    bool m_skipRedo = true;
};

// The formation and every player before and after Modifier tactique.
class FormationChangeCommand : public QUndoCommand {
public:
    FormationChangeCommand(BoardWindow& form, const Tactic& before, const Tactic& after);
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    FormationLines m_postesBefore;
    FormationLines m_postesAfter;
    std::vector<Player> m_before;
    std::vector<Player> m_after;
    bool m_skipRedo = true;
};

// How a step names a player: "de Mbappé", "du joueur 10", "de DC"; an opponent "de l'adversaire Kane",
// "de l'adversaire 9", "de l'adversaire DC".
QString ofPlayer(const Player& player);
QString ofOpponent(const Player& player);
