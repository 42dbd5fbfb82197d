#pragma once

// The phases of play: the moments of a move that the coach shows one after the other (the build-up, the
// pressing, a corner). Every phase holds the same players and opponents, with the same names, numbers,
// postes and colours; only their places and the ball's differ. A tactic has one phase or more; which one
// the board shows is not part of the tactic.
//
// The functions here work on the list of a tactic's phases (Tactic::phases, Tactic::setPhases) and know
// nothing of the players themselves. Each checks what it is given before it changes anything: a refusal
// raises KalvorinError with its French message and leaves the list as it was.

#include "model/Drawing.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// A place on the pitch in percent of the pitch picture, as players' places.
struct PitchPlace {
    int xPercent = 50;
    int yPercent = 50;
    friend bool operator==(const PitchPlace&, const PitchPlace&) = default;
};

struct Phase {
    QString name;
    // One place per player slot in use, the goalkeeper first.
    std::vector<PitchPlace> ours;
    // One place per opponent, their goalkeeper first; empty when the tactic has none.
    std::vector<PitchPlace> opponents;
    // None when the ball is not shown in this phase.
    std::optional<PitchPlace> ball;
    // The phase's object as the file held it: the members this version does not know are written back
    // unchanged (docs/extension-block.md).
    QJsonObject kept;
    // What the coach drew on it, in the order it is drawn (the last on top).
    std::vector<DrawnItem> drawings;

    // The same phase on the board: name, places and drawings. The kept members are not compared.
    friend bool operator==(const Phase& a, const Phase& b) {
        return a.name == b.name && a.ours == b.ours && a.opponents == b.opponents && a.ball == b.ball &&
               a.drawings == b.drawings;
    }
};

// No tactic has more phases: a file of a megabyte of phases would take seconds to open, as each one
// written back holds every place.
inline constexpr int kMostPhases = 100;

// « Phase n », the name a new phase gets (n from 1).
QString defaultPhaseName(int number);

// The name of a phase added to these: « Phase N », N the number of phases there will be, or the first
// number after it that no phase is named after already.
QString newPhaseName(const std::vector<Phase>& phases);

// A copy of phase current, named newPhaseName, right after it, with its drawings; returns its index.
// Members of the copied phase and of its drawings that this version does not know are not copied. Refused
// when there are kMostPhases already.
int addPhase(std::vector<Phase>& phases, int current);

// Removes phase index; the last phase left is never removed. Returns the phase to show next: the one that
// took its place, or the new last one.
int removePhase(std::vector<Phase>& phases, int index);

// The name without the spaces around it; an empty name is refused.
void renamePhase(std::vector<Phase>& phases, int index, const QString& name);

// Moves phase from to index to, the phases between them moving up or down by one.
void movePhase(std::vector<Phase>& phases, int from, int to);

enum class Team { Ours, Opponents };

// One team placed again (a new formation, more or fewer players): in phase current every player takes his
// place in placed; in the other phases a player who stays keeps his place, a new one takes his place in
// placed and one who is gone is removed. The drawings follow (fitDrawings): an arrow's end attached to a
// player who is gone stays where he was.
void placeTeamAgain(std::vector<Phase>& phases, int current, Team team,
                    const std::vector<PitchPlace>& placed);

// Later phases made to hold as many places as the first phase: a missing player stands at his place in the
// first phase, an extra one is dropped (a file written by a version that changed the number of players
// without knowing of the phases). Their drawings follow (fitDrawings).
void fitLaterPhases(std::vector<Phase>& later, const std::vector<PitchPlace>& ours,
                    const std::vector<PitchPlace>& opponents);

// Raises when a phase's name is empty once its spaces are removed.
void checkPhaseName(const QString& name);
