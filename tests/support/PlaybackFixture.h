#pragma once

// The tactic the playback and its exports are tested on.

#include "board/BoardWindow.h"

#include <memory>

// Seven players in three phases, shown on phase 0: players 2 and 5 moved in each, a run drawn from player 2
// in the first, the ball (on the centre spot in the first phase, or not yet there) played to player 2 in the
// second and on in the third. Returns the phases.
inline std::vector<Phase> showThreePhases(BoardWindow& form, const QString& name, bool ballInFirst) {
    form.showTactic(std::make_unique<Tactic>(name, 7, FormationLines{2, 0, 2, 0, 2}));
    if (ballInFirst)
        form.toggleBall();
    std::vector<Phase> phases = form.activeTactic->phases();
    Arrow run;
    run.kind = ArrowKind::Run;
    run.from = ArrowEnd{{}, Holder::Ours, 2};
    run.to = ArrowEnd{{15, 40}};
    run.control = PitchPoint{5, 60};
    phases[0].drawings.push_back(DrawnItem{run, {}});
    Phase second = phases[0];
    second.name = QStringLiteral("Pressing");
    second.drawings.clear();
    second.ours[2] = {20, 30};
    second.ours[5] = {70, 20};
    second.ball = PitchPlace{20, 30};
    Phase third = second;
    third.name = QStringLiteral("Tir");
    third.ours[5] = {50, 10};
    third.ball = PitchPlace{50, 2};
    phases.push_back(second);
    phases.push_back(third);
    form.activeTactic->setPhases(phases);
    form.showPhase(0);
    return phases;
}
