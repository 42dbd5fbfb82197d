#pragma once

// How the phases play one after the other: the one rule of motion that the board's playback and the
// exported animations share, so that they agree to the pixel.
//
// A step goes from one phase to the next and lasts the same time. Within a step, time is eased by the cubic
// Bézier curve (0.42, 0, 0.58, 1), ease-in-out, and each thing moves by distance along its path: a player or
// an opponent with a « Course » or « Conduite » arrow starting from him in that phase follows the arrow's
// line, then goes straight from its end to his next place; the ball follows a « Passe » arrow starting from
// it the same way; everything else goes straight. Distances are measured on the pitch as drawn, a percent of
// its height being longer than a percent of its width.

#include "model/Phases.h"

#include <optional>
#include <vector>

// Ease-in-out: the share of the way done after the share u of the step's time (both 0 to 1).
double easedProgress(double u);

// Where everything stands at one moment of the playback.
struct MotionFrame {
    // The phase the step starts from, and how far into the step (0 to 1, before easing).
    int phase = 0;
    double progress = 0;
    std::vector<PitchPoint> ours;
    std::vector<PitchPoint> opponents;
    // None while the ball is on neither side of the step.
    std::optional<PitchPoint> ball;
};

// The playback from phase first to the last, each step lasting stepSeconds: how long it lasts.
double playbackSeconds(int phaseCount, int first, double stepSeconds);

// The places seconds after the playback from phase first began; past the end, the last phase's places.
MotionFrame frameAt(const std::vector<Phase>& phases, int first, double seconds, double stepSeconds);

// The path a thing follows in the step from phase k: the points of the line it follows, in percent of the
// pitch, from its place in phase k to its place in phase k + 1.
std::vector<PitchPoint> stepPath(const Phase& from, const Phase& to, Holder holder, int slot);
