#pragma once

// The steps of the history of the tactic on display, one per change a coach makes: a player applied by the
// player editor or moved, a team colour, a new formation. Each keeps the values before and after, and puts
// back one or the other through the main window, which refreshes whatever shows them.

#include "board/Main.h"

#include <QUndoCommand>

// Where a step stands in the history: those of one kind and the same thing may merge into one.
enum TStepId { kKeyMoveStep = 1, kColorStep = 2 };

// A player slot before and after a change.
class TPlayerStep : public QUndoCommand {
public:
    // applied: the change is already made; the first redo then does nothing.
    TPlayerStep(TForm1& form, int slot, const TPlayer& before, const TPlayer& after,
                TForm1::TPlayerChange kind, bool applied);
    int id() const override;
    // Successive moves of one marker by the keyboard are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    TForm1& FForm;
    int FSlot;
    TPlayer FBefore;
    TPlayer FAfter;
    TForm1::TPlayerChange FKind;
    bool FSkipRedo;
};

// A team colour (k is 1 to 3) before and after a change made in its picker.
class TColorStep : public QUndoCommand {
public:
    TColorStep(TForm1& form, int k, const QString& before, const QString& after, int opening);
    int id() const override { return kColorStep; }
    // Successive changes of one colour while its picker stays open are one step.
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    TForm1& FForm;
    int FK;
    QString FBefore;
    QString FAfter;
    int FOpening;
    bool FSkipRedo = true;
};

// The formation and every player before and after Modifier tactique.
class TFormationStep : public QUndoCommand {
public:
    TFormationStep(TForm1& form, const TTactic& before, const TTactic& after);
    void undo() override;
    void redo() override;

private:
    TForm1& FForm;
    PPostes FPostesBefore;
    PPostes FPostesAfter;
    std::vector<TPlayer> FBefore;
    std::vector<TPlayer> FAfter;
    bool FSkipRedo = true;
};

// How a step names a player: "de Mbappé", "du joueur 10", "de DC".
QString OfPlayer(const TPlayer& player);
