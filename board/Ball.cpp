// The ball: Edition › Ballon puts it on the centre spot or takes it off the board, and the coach moves it
// with the mouse and the arrow keys like a player, each change a step of the history. It is drawn above the
// players, reached by Tab after them, and a screen reader hears where it stands.

#include "board/Undo.h"

#include "board/BallItem.h"
#include "board/BoardView.h"
#include "platform/Rounding.h"
#include "widgets/Application.h"

#include <QAction>
#include <QUndoStack>
#include <algorithm>

namespace {

// Above the eleven players, whose stacking values are 0 to 10.
constexpr qreal kBallZ = 11;

} // namespace

void BoardWindow::createBall() {
    ballMarker = new BallItem();
    ballMarker->setObjectName(QStringLiteral("ballMarker"));
    ballMarker->setVisible(false);
    ballMarker->setZValue(kBallZ);
    boardView->addMarker(
        ballMarker, [] { return QStringLiteral("Ballon"); }, [this] { return ballPlace(); });
    connect(ballMarker, &PlayerMarkerItem::dropped, this,
            [this](int, QPointF centre) { guarded([&] { ballDropped(centre); })(); });
}

// Half as wide as a player's disc, centred on its place.
void BoardWindow::layOutBall(const QRect& frame) {
    const std::optional<PitchPlace> ball = activeTactic ? activeTactic->additions().ball : std::nullopt;
    ballAction->setChecked(ball.has_value());
    if (ball && !frame.isEmpty()) {
        const double d = roundHalfEven(frame.width() * 5 / 100.0);
        ballMarker->setLayout(BallItem::layoutOfDiameter(d));
        if (!ballMarker->isLifted())
            ballMarker->setPos(markerCorner(frame, ball->xPercent, ball->yPercent, d));
    }
    ballMarker->setVisible(ball.has_value());
}

void BoardWindow::toggleBall() {
    if (!activeTactic) {
        ballAction->setChecked(false);
        return;
    }
    const bool shown = activeTactic->additions().ball.has_value();
    changeBall(shown ? std::nullopt : std::optional<PitchPlace>(PitchPlace{}), false);
}

void BoardWindow::changeBall(std::optional<PitchPlace> after, bool byKey) {
    const std::optional<PitchPlace> before = activeTactic->additions().ball;
    if (before == after)
        return;
    applyBall(after);
    undoStack->push(new BallChangeCommand(*this, before, after, byKey));
}

void BoardWindow::applyBall(std::optional<PitchPlace> ball) {
    if (!activeTactic)
        return;
    TacticAdditions additions = activeTactic->additions();
    additions.ball = ball;
    activeTactic->setAdditions(additions);
    layOutBall(pitchFrame());
    boardView->markersChanged();
}

// As a player's drop: the nearest whole percentages of the frame, held within 0 to 100.
void BoardWindow::ballDropped(QPointF discCentre) {
    const QRect frame = pitchFrame();
    if (frame.isEmpty() || !activeTactic || !activeTactic->additions().ball)
        return;
    changeBall(placeInFrame(discCentre, frame), false);
    layOutBall(frame);
}

void BoardWindow::ballNudged(int dx, int dy) {
    if (!activeTactic || !activeTactic->additions().ball)
        return;
    const PitchPlace ball = *activeTactic->additions().ball;
    changeBall(PitchPlace{std::clamp(ball.xPercent + dx, 0, 100), std::clamp(ball.yPercent + dy, 0, 100)},
               true);
}

QString BoardWindow::ballPlace() const {
    if (!activeTactic || !activeTactic->additions().ball)
        return QString();
    const PitchPlace ball = *activeTactic->additions().ball;
    return QStringLiteral("à %1 % de la largeur, %2 % de la hauteur").arg(ball.xPercent).arg(ball.yPercent);
}
