#pragma once

// The steps of the history of the tactic on display, one per change a coach makes: a player applied by the
// player editor, a player, an opponent or the ball moved, a team colour, a new formation, the opponents, the
// phases. Each keeps the values before and after, and puts
// back one or the other through the main window, which refreshes whatever shows them.

#include "board/BoardWindow.h"

#include <QUndoCommand>

// Where a step stands in the history: those of one kind and the same thing may merge into one.
enum CommandId { kKeyMoveStep = 1, kColorStep = 2 };

// A player slot before and after the player editor changed it; pushed, it makes the change.
class PlayerChangeCommand : public QUndoCommand {
public:
    PlayerChangeCommand(BoardWindow& form, int slot, const Player& before, const Player& after);
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    int m_slot;
    Player m_before;
    Player m_after;
};

// The place of one thing in one phase before and after a move: a player, an opponent or the ball (slots as
// BoardWindow::placeOfSlot), none for a ball not on the board. Undone or redone, the board shows that phase.
class PlaceChangeCommand : public QUndoCommand {
public:
    PlaceChangeCommand(BoardWindow& form, int phase, int slot, std::optional<PitchPlace> before,
                       std::optional<PitchPlace> after, bool byKey, const QString& text);
    int id() const override { return m_byKey ? kKeyMoveStep : -1; }
    // Successive moves of one thing in one phase by the keyboard are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    int m_phase;
    int m_slot;
    std::optional<PitchPlace> m_before;
    std::optional<PitchPlace> m_after;
    bool m_byKey;
    bool m_skipRedo = true;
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

// The drawings of one phase before and after a change; undone or redone, the board shows that phase.
class DrawingsChangeCommand : public QUndoCommand {
public:
    DrawingsChangeCommand(BoardWindow& form, int phase, const std::vector<DrawnItem>& before,
                          const std::vector<DrawnItem>& after, const QString& text);
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    int m_phase;
    std::vector<DrawnItem> m_before;
    std::vector<DrawnItem> m_after;
    bool m_skipRedo = true;
};

// The teams and the phases before and after a change to several of them at once: a new formation, the
// opponents' dialog, a phase added, removed, renamed or moved.
class TeamsChangeCommand : public QUndoCommand {
public:
    TeamsChangeCommand(BoardWindow& form, const QString& text, const BoardWindow::TeamsState& before,
                       const BoardWindow::TeamsState& after);
    void undo() override;
    void redo() override;

private:
    BoardWindow& m_form;
    BoardWindow::TeamsState m_before;
    BoardWindow::TeamsState m_after;
    bool m_skipRedo = true;
};

// How a step names a player: "de Mbappé", "du joueur 10", "de DC"; an opponent "de l'adversaire Kane",
// "de l'adversaire 9", "de l'adversaire DC".
QString ofPlayer(const Player& player);
QString ofOpponent(const Player& player);
// How a step names a phase: « dans « Pressing » ».
QString inPhase(const QString& name);
