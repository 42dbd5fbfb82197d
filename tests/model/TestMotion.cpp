// The rule of motion between phases: ease-in-out time, distance along the path, arrows followed by the
// players they start from and by the ball.

#include "model/Motion.h"
#include "model/Opponents.h"

#include <QTest>
#include <cmath>

namespace {

Phase phaseOf(std::vector<PitchPlace> ours, std::optional<PitchPlace> ball = std::nullopt) {
    Phase phase;
    phase.name = QStringLiteral("Phase");
    phase.ours = std::move(ours);
    phase.ball = ball;
    return phase;
}

bool near(PitchPoint a, PitchPoint b, double within = 1e-6) {
    return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
}

} // namespace

class TestMotion : public QObject {
    Q_OBJECT

private slots:
    // The curve (0.42, 0, 0.58, 1): still at both ends, halfway at half time, symmetric, never going back.
    void easingIsTheCubicBezier() {
        QCOMPARE(easedProgress(0), 0.0);
        QCOMPARE(easedProgress(1), 1.0);
        QVERIFY(std::abs(easedProgress(0.5) - 0.5) < 1e-9);
        double before = 0;
        for (int k = 1; k <= 100; ++k) {
            const double u = k / 100.0;
            QVERIFY(easedProgress(u) >= before);
            before = easedProgress(u);
            QVERIFY(std::abs(easedProgress(u) + easedProgress(1 - u) - 1) < 1e-9);
        }
        // Slow to start: a tenth of the time does far less than a tenth of the way.
        QVERIFY(easedProgress(0.1) < 0.03);
        // The curve's own point at s = 0.25: x = 0.3336 (to 4 places), y = 0.15625.
        const double s = 0.25;
        const double x = 3 * (1 - s) * (1 - s) * s * 0.42 + 3 * (1 - s) * s * s * 0.58 + s * s * s;
        QVERIFY(std::abs(easedProgress(x) - 0.15625) < 1e-9);
    }

    // Straight moves: eased along the line between the two places, one step after another; past the end,
    // the last phase.
    void straightStepsOneAfterAnother() {
        const std::vector<Phase> phases{phaseOf({{10, 90}}), phaseOf({{50, 90}}), phaseOf({{50, 30}})};
        QCOMPARE(playbackSeconds(3, 0, 2.0), 4.0);
        QCOMPARE(playbackSeconds(3, 1, 1.0), 1.0);
        const struct {
            double seconds;
            int phase;
            PitchPoint place;
        } moments[] = {
            {0, 0, {10, 90}}, {1, 0, {30, 90}}, {0.5, 0, {10 + 40 * easedProgress(0.25), 90}},
            {2, 1, {50, 90}}, {3, 1, {50, 60}}, {9, 2, {50, 30}},
        };
        for (const auto& moment : moments) {
            const MotionFrame frame = frameAt(phases, 0, moment.seconds, 2.0);
            QCOMPARE(frame.phase, moment.phase);
            QVERIFY2(near(frame.ours.at(0), moment.place), qPrintable(QStringLiteral("%1 s: %2 %3")
                                                                          .arg(moment.seconds)
                                                                          .arg(frame.ours[0].x)
                                                                          .arg(frame.ours[0].y)));
        }
    }

    // A run drawn from a player: he follows its curve, then goes straight on to his next place, at an even
    // pace by distance; the ball follows a pass from it; a run does not move the ball, nor a pass a player.
    void arrowsAreFollowed() {
        Phase first = phaseOf({{20, 80}, {80, 80}}, PitchPlace{20, 80});
        Arrow run;
        run.kind = ArrowKind::Run;
        run.from = ArrowEnd{{20, 80}, Holder::Ours, 0};
        run.to = ArrowEnd{{20, 40}};
        run.control = PitchPoint{0, 60};
        Arrow pass;
        pass.kind = ArrowKind::Pass;
        pass.from = ArrowEnd{{20, 80}, Holder::Ball, 0};
        pass.to = ArrowEnd{{80, 80}, Holder::Ours, 1};
        first.drawings = {DrawnItem{run, {}}, DrawnItem{pass, {}}};
        const Phase second = phaseOf({{20, 20}, {80, 60}}, PitchPlace{80, 60});

        const std::vector<PitchPoint> path = stepPath(first, second, Holder::Ours, 0);
        QVERIFY(near(path.front(), {20, 80}) && near(path.back(), {20, 20}));
        // Halfway along the curve, the point the control point gives.
        QVERIFY(near(path[path.size() / 2 - 1], {10, 60}, 0.5));
        double length = 0;
        for (std::size_t i = 1; i < path.size(); ++i)
            length +=
                std::hypot(path[i].x - path[i - 1].x, (path[i].y - path[i - 1].y) * kPitchHeightOverWidth);
        // The player is at a point of the path, at the share of its length the eased time gives.
        const double u = 0.3;
        const PitchPoint at = frameAt({first, second}, 0, u, 1.0).ours[0];
        double walked = 0;
        bool onPath = false;
        for (std::size_t i = 1; i < path.size() && !onPath; ++i) {
            const double piece =
                std::hypot(path[i].x - path[i - 1].x, (path[i].y - path[i - 1].y) * kPitchHeightOverWidth);
            const double t = (easedProgress(u) * length - walked) / piece;
            if (t >= 0 && t <= 1)
                onPath = near(at,
                              {path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                               path[i - 1].y + (path[i].y - path[i - 1].y) * t},
                              1e-6);
            walked += piece;
        }
        QVERIFY(onPath);
        QVERIFY(at.x < 20);

        // The ball goes along the pass, straight here, then on to its next place.
        const std::vector<PitchPoint> ball = stepPath(first, second, Holder::Ball, 0);
        QVERIFY(near(ball.front(), {20, 80}) && near(ball.back(), {80, 60}));
        QVERIFY(std::any_of(ball.begin(), ball.end(), [](PitchPoint p) { return near(p, {80, 80}, 1e-6); }));
        // The other player has no run: straight.
        QCOMPARE(stepPath(first, second, Holder::Ours, 1).size(), std::size_t(2));
    }
};

QTEST_MAIN(TestMotion)
#include "TestMotion.moc"
