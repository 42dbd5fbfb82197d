// Moving players by hand: a marker dragged with the mouse and dropped, or moved from the keyboard with the
// arrow keys, takes the nearest whole percentages of the pitch frame, as every refresh places it, and each
// move is a step of the history. A screen reader hears where the player stands.

#include "board/Undo.h"

#include "platform/Rounding.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

#include <QUndoStack>
#include <algorithm>

void TForm1::ConnectMarkerMoves() {
    for (PlayerMarkerItem* marker : markers)
        connect(marker, &PlayerMarkerItem::dropped, this,
                [this](int i, QPointF centre) { Guarded([&] { MarkerDropped(i, centre); })(); });
    connect(boardView, &BoardView::nudged, this,
            [this](int i, int dx, int dy) { Guarded([&] { MarkerNudged(i, dx, dy); })(); });
}

// The disc's centre over the frame: PosLat from the left edge over the width, PosLon from the top edge over
// the height, each rounded and held within 0 to 100. The marker then stands where the player does, also
// when the drop did not move him.
void TForm1::MarkerDropped(int i, QPointF discCentre) {
    const QRect frame = pitchFrame();
    if (frame.isEmpty() || !ActiveTactic || i >= ActiveTactic->nbPlayer())
        return;
    const int posLat = std::clamp(Round((discCentre.x() - frame.x()) * 100.0 / frame.width()), 0, 100);
    const int posLon = std::clamp(Round((discCentre.y() - frame.y()) * 100.0 / frame.height()), 0, 100);
    MovePlayer(i, posLat, posLon, TPlayerChange::Drag);
    LayOutMarker(i, ActiveTactic->TabPlayer()[i], frame);
}

void TForm1::MarkerNudged(int i, int dx, int dy) {
    if (!ActiveTactic || i >= ActiveTactic->nbPlayer())
        return;
    const TPlayer& player = ActiveTactic->TabPlayer()[i];
    MovePlayer(i, std::clamp(player.PosLat() + dx, 0, 100), std::clamp(player.PosLon() + dy, 0, 100),
               TPlayerChange::Key);
}

void TForm1::MovePlayer(int i, int posLat, int posLon, TPlayerChange kind) {
    const TPlayer& before = ActiveTactic->TabPlayer()[i];
    if (before.PosLat() == posLat && before.PosLon() == posLon)
        return;
    TPlayer after = before;
    after.SetPosLat(posLat);
    after.SetPosLon(posLon);
    UndoStack->push(new TPlayerStep(*this, i, before, after, kind, false));
}

QString TForm1::MarkerPlace(int i) const {
    if (!ActiveTactic || i >= ActiveTactic->nbPlayer())
        return QString();
    const TPlayer& player = ActiveTactic->TabPlayer()[i];
    return QStringLiteral("à %1 % de la largeur, %2 % de la hauteur")
        .arg(player.PosLat())
        .arg(player.PosLon());
}
