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
        ballMarker, [] { return QStringLiteral("Ballon"); }, [this] { return markerPlace(BallItem::kSlot); });
    connect(ballMarker, &PlayerMarkerItem::dropped, this,
            [this](int, QPointF centre) { guarded([&] { markerDropped(BallItem::kSlot, centre); })(); });
}

// Half as wide as a player's disc, centred on its place.
void BoardWindow::layOutBall(const QRect& frame) {
    const std::optional<PitchPlace> ball = placeOfSlot(BallItem::kSlot);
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
    const bool shown = placeOfSlot(BallItem::kSlot).has_value();
    changePlace(BallItem::kSlot, shown ? std::nullopt : std::optional<PitchPlace>(PitchPlace{}), false);
}
