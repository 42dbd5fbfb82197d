/*
 * Works out where the players, the opponents and the ball stand at a moment of the playback.
 * frameAt turns the elapsed time into a phase and a share of its step, eases that share, then has
 * stepPath build each path and alongPath pick the point on it. No state is kept between calls, so
 * frames can be asked for in any order.
 */
#include "model/Motion.h"

#include "model/Opponents.h"

#include <algorithm>
#include <cmath>

namespace {

// The curve (0, 0), (0.42, 0), (0.58, 1), (1, 1): x and y of its parameter s.
double bezier(double s, double p1, double p2) {
    // One coordinate of the curve, with p1 and p2 the control points' values. The end points are 0
    // and 1, so the first term vanishes and the last has no factor.
    const double r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

// Points taken along a curved arrow: enough for a smooth glide at any size.
constexpr int kCurveSteps = 48;

PitchPoint pointOf(const PitchPlace& place) {
    return {double(place.xPercent), double(place.yPercent)};
}

double distance(PitchPoint a, PitchPoint b) {
    // Only the measuring corrects for the pitch's shape; the points themselves stay in percent.
    return std::hypot(b.x - a.x, (b.y - a.y) * kPitchHeightOverWidth);
}

// The arrow of the kinds a thing follows that starts from it in the phase, if any.
const Arrow* followedArrow(const Phase& phase, Holder holder, int slot) {
    for (const DrawnItem& item : phase.drawings) {
        const auto* arrow = std::get_if<Arrow>(&item.shape);
        // The ball has no slot to compare. When several arrows fit, the first in drawing order
        // wins.
        if (!arrow || arrow->from.holder != holder || (holder != Holder::Ball && arrow->from.slot != slot))
            continue;
        const bool ofPlayers = arrow->kind == ArrowKind::Run || arrow->kind == ArrowKind::Dribble;
        if (holder == Holder::Ball ? arrow->kind == ArrowKind::Pass : ofPlayers)
            return arrow;
    }
    return nullptr;
}

std::optional<PitchPoint> placeIn(const Phase& phase, Holder holder, int slot) {
    const auto at = [slot](const std::vector<PitchPlace>& places) -> std::optional<PitchPoint> {
        return slot >= 0 && slot < int(places.size()) ? std::optional(pointOf(places[std::size_t(slot)]))
                                                      : std::nullopt;
    };
    if (holder == Holder::Ball)
        return phase.ball ? std::optional(pointOf(*phase.ball)) : std::nullopt;
    return at(holder == Holder::Ours ? phase.ours : phase.opponents);
}

// The point at a share of the way along a path, by distance.
PitchPoint alongPath(const std::vector<PitchPoint>& path, double share) {
    // path needs at least one point, which stepPath provides.
    if (path.size() == 1)
        return path.front();
    std::vector<double> lengths{0};
    for (std::size_t i = 1; i < path.size(); ++i)
        lengths.push_back(lengths.back() + distance(path[i - 1], path[i]));
    const double wanted = std::clamp(share, 0.0, 1.0) * lengths.back();
    if (lengths.back() <= 0)
        return path.back();
    // Starting at index 1 keeps i - 1 valid. With lengths 0, 30, 40 and share 0.5, wanted is 20, i
    // is 1 and t is 20 / 30.
    const auto after = std::lower_bound(lengths.begin() + 1, lengths.end(), wanted);
    const std::size_t i = std::size_t(after - lengths.begin());
    const double piece = lengths[i] - lengths[i - 1];
    const double t = piece > 0 ? (wanted - lengths[i - 1]) / piece : 1;
    return {path[i - 1].x + (path[i].x - path[i - 1].x) * t, path[i - 1].y + (path[i].y - path[i - 1].y) * t};
}

} // namespace

double easedProgress(double u) {
    u = std::clamp(u, 0.0, 1.0);
    // x(s) grows with s: the s whose x is u, by halving.
    double low = 0;
    double high = 1;
    // Forty halvings narrow s to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (bezier(mid, 0.42, 0.58) < u ? low : high) = mid;
    }
    return bezier((low + high) / 2, 0, 1);
}

double playbackSeconds(int phaseCount, int first, double stepSeconds) {
    // Five phases from index 1 make 3 steps; starting at the last phase gives 0.
    return std::max(0, phaseCount - 1 - first) * stepSeconds;
}

std::vector<PitchPoint> stepPath(const Phase& from, const Phase& to, Holder holder, int slot) {
    const std::optional<PitchPoint> start = placeIn(from, holder, slot);
    const std::optional<PitchPoint> end = placeIn(to, holder, slot);
    // A thing missing from one phase stands still at its place in the other.
    if (!start || !end)
        return {start ? *start : end.value_or(PitchPoint{})};
    std::vector<PitchPoint> path{*start};
    if (const Arrow* arrow = followedArrow(from, holder, slot)) {
        const PitchPoint a = endPlace(arrow->from, from);
        const PitchPoint b = endPlace(arrow->to, from);
        // The midpoint as control makes the curve a straight line from a to b.
        const PitchPoint c = arrow->control.value_or(PitchPoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
        for (int k = 1; k <= kCurveSteps; ++k) {
            const double t = double(k) / kCurveSteps;
            const double r = 1 - t;
            path.push_back(
                {r * r * a.x + 2 * r * t * c.x + t * t * b.x, r * r * a.y + 2 * r * t * c.y + t * t * b.y});
        }
    }
    path.push_back(*end);
    return path;
}

MotionFrame frameAt(const std::vector<Phase>& phases, int first, double seconds, double stepSeconds) {
    MotionFrame frame;
    const int last = int(phases.size()) - 1;
    const double steps = stepSeconds > 0 ? std::max(0.0, seconds) / stepSeconds : 0;
    // At 3 seconds with steps of 2 from phase 1, steps is 1.5: phase 2, progress 0.5. The phases
    // must not be empty, as they are indexed below.
    frame.phase = std::clamp(first + int(std::floor(steps)), 0, std::max(0, last));
    // On the last phase nothing moves, even along its arrows.
    frame.progress = frame.phase >= last ? 0 : steps - std::floor(steps);
    const Phase& from = phases[std::size_t(frame.phase)];
    const Phase& to = phases[std::size_t(std::min(frame.phase + 1, last))];
    const double share = easedProgress(frame.progress);
    for (std::size_t i = 0; i < from.ours.size(); ++i)
        frame.ours.push_back(alongPath(stepPath(from, to, Holder::Ours, int(i)), share));
    for (std::size_t i = 0; i < from.opponents.size(); ++i)
        frame.opponents.push_back(alongPath(stepPath(from, to, Holder::Opponent, int(i)), share));
    // A ball that goes stays at its place until the next phase; one that comes shows from it.
    if (from.ball)
        frame.ball = to.ball ? alongPath(stepPath(from, to, Holder::Ball, 0), share) : pointOf(*from.ball);
    return frame;
}
