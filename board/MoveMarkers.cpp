// Moving players by hand: a marker dragged with the mouse and dropped, or moved from the keyboard with the
// arrow keys, takes the nearest whole percentages of the pitch frame, as every refresh places it, and each
// move is a step of the history. A screen reader hears where the player stands.

#include "board/Undo.h"

#include "board/BallItem.h"
#include "board/BoardDrawings.h"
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
    if (frame.isEmpty() || !placeOfSlot(i))
        return;
    changePlace(i, placeInFrame(discCentre, frame), false);
    layOutSlot(i);
}

void BoardWindow::markerNudged(int i, int dx, int dy) {
    const std::optional<PitchPlace> place = placeOfSlot(i);
    if (!place)
        return;
    changePlace(
        i, PitchPlace{std::clamp(place->xPercent + dx, 0, 100), std::clamp(place->yPercent + dy, 0, 100)},
        true);
}

std::optional<PitchPlace> BoardWindow::placeOfSlot(int i) const {
    if (!activeTactic)
        return std::nullopt;
    const Phase shown = shownPhase();
    if (i == BallItem::kSlot)
        return shown.ball;
    const auto in = [](const std::vector<PitchPlace>& places, int k) {
        return k >= 0 && k < int(places.size()) ? std::optional(places[std::size_t(k)]) : std::nullopt;
    };
    return i >= kFirstOpponentSlot ? in(shown.opponents, i - kFirstOpponentSlot) : in(shown.ours, i);
}

namespace {

QString moveText(const BoardWindow& form, int i, std::optional<PitchPlace> before,
                 std::optional<PitchPlace> after) {
    if (i == BallItem::kSlot)
        return !before  ? QStringLiteral("l'ajout du ballon")
               : !after ? QStringLiteral("le retrait du ballon")
                        : QStringLiteral("le déplacement du ballon");
    const Player& player = *form.playerInSlot(i);
    return QStringLiteral("le déplacement ") +
           (i >= BoardWindow::kFirstOpponentSlot ? ofOpponent(player) : ofPlayer(player));
}

} // namespace

void BoardWindow::changePlace(int i, std::optional<PitchPlace> after, bool byKey) {
    const std::optional<PitchPlace> before = placeOfSlot(i);
    if (before == after || isPlaying())
        return;
    QString text = moveText(*this, i, before, after);
    if (activeTactic->phaseCount() > 1)
        text += u' ' + inPhase(activeTactic->phaseName(currentPhase));
    applyPlace(currentPhase, i, after);
    undoStack->push(new PlaceChangeCommand(*this, currentPhase, i, before, after, byKey, text));
}

void BoardWindow::applyPlace(int phase, int i, std::optional<PitchPlace> place) {
    if (!activeTactic || phase >= activeTactic->phaseCount() || (i != BallItem::kSlot && !place))
        return;
    Phase changed = activeTactic->phase(phase);
    if (i == BallItem::kSlot)
        changed.ball = place;
    else if (i >= kFirstOpponentSlot)
        changed.opponents.at(std::size_t(i - kFirstOpponentSlot)) = *place;
    else
        changed.ours.at(std::size_t(i)) = *place;
    activeTactic->setPhase(phase, changed);
    if (phase != currentPhase) {
        showPhase(phase);
        return;
    }
    layOutSlot(i);
    if (activeSlot == i)
        followPlayerEditor();
}

void BoardWindow::layOutSlot(int i) {
    const QRect frame = pitchFrame();
    if (i == BallItem::kSlot)
        layOutBall(frame);
    else if (i >= kFirstOpponentSlot)
        layOutOpponents(frame);
    else if (!frame.isEmpty() && i < activeTactic->playerCount())
        layOutMarker(i, activeTactic->players()[i], shownPhase().ours[std::size_t(i)], frame);
    // Arrows attached to him follow.
    drawings->layOut(frame);
    boardView->markersChanged();
}

QString BoardWindow::markerPlace(int i) const {
    const std::optional<PitchPlace> place = placeOfSlot(i);
    if (!place)
        return QString();
    return QStringLiteral("à %1 % de la largeur, %2 % de la hauteur")
        .arg(place->xPercent)
        .arg(place->yPercent);
}
