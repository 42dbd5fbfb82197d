// Moving players by hand: a marker dragged with the mouse and dropped, or moved from the keyboard with the
// arrow keys, takes the nearest whole percentages of the pitch frame, as every refresh places it, and each
// move is a step of the history. A screen reader hears where the player stands.

#include "board/Undo.h"

#include "board/BallItem.h"
#include "board/BoardView.h"
#include "platform/Rounding.h"
#include "widgets/Application.h"

#include <QUndoStack>
#include <algorithm>

PitchPlace placeInFrame(QPointF point, const QRect& frame) {
    return {std::clamp(roundHalfEven((point.x() - frame.x()) * 100.0 / frame.width()), 0, 100),
            std::clamp(roundHalfEven((point.y() - frame.y()) * 100.0 / frame.height()), 0, 100)};
}

void BoardWindow::connectMarkerMoves() {
    for (PlayerMarkerItem* marker : markers)
        connect(marker, &PlayerMarkerItem::dropped, this,
                [this](int i, QPointF centre) { guarded([&] { markerDropped(i, centre); })(); });
    connect(boardView, &BoardView::nudged, this,
            [this](int i, int dx, int dy) { guarded([&] { markerNudged(i, dx, dy); })(); });
}

// The disc's centre over the frame: xPercent from the left edge over the width, yPercent from the top edge
// over the height, each rounded and held within 0 to 100. The marker then stands where the player does, also
// when the drop did not move him.
void BoardWindow::markerDropped(int i, QPointF discCentre) {
    const QRect frame = pitchFrame();
    if (frame.isEmpty() || !playerInSlot(i))
        return;
    const PitchPlace place = placeInFrame(discCentre, frame);
    movePlayer(i, place.xPercent, place.yPercent, PlayerChange::Drag);
    if (i >= kFirstOpponentSlot)
        layOutOpponents(frame);
    else
        layOutMarker(i, activeTactic->players()[i], frame);
}

void BoardWindow::markerNudged(int i, int dx, int dy) {
    if (i == BallItem::kSlot) {
        ballNudged(dx, dy);
        return;
    }
    const Player* player = playerInSlot(i);
    if (!player)
        return;
    movePlayer(i, std::clamp(player->xPercent() + dx, 0, 100), std::clamp(player->yPercent() + dy, 0, 100),
               PlayerChange::Key);
}

void BoardWindow::movePlayer(int i, int posLat, int posLon, PlayerChange kind) {
    const Player& before = *playerInSlot(i);
    if (before.xPercent() == posLat && before.yPercent() == posLon)
        return;
    Player after = before;
    after.setXPercent(posLat);
    after.setYPercent(posLon);
    undoStack->push(new PlayerChangeCommand(*this, i, before, after, kind, false));
}

QString BoardWindow::markerPlace(int i) const {
    const Player* player = playerInSlot(i);
    if (!player)
        return QString();
    return QStringLiteral("à %1 % de la largeur, %2 % de la hauteur")
        .arg(player->xPercent())
        .arg(player->yPercent());
}
