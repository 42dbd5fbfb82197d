// Moving players by hand: a marker dragged with the mouse and dropped, or moved from the keyboard with the
// arrow keys, takes the nearest whole percentages of the pitch frame, as every refresh places it, and each
// move is a step of the history. A screen reader hears where the player stands.

#include "board/Undo.h"

#include "platform/Rounding.h"
#include "widgets/Application.h"
#include "widgets/Shapes.h"

#include <QUndoStack>
#include <algorithm>

void TForm1::ConnectMarkerMoves() {
    TShapeCanvas* canvas = TabCircle[0]->Canvas();
    for (int i = 0; i < 11; ++i) {
        TCircle* disc = TabCircle[i];
        canvas->AddDragHandle(disc);
        canvas->SetFocusStopDescription(disc, [this, i] { return MarkerPlace(i); });
        connect(disc, &TShape::Dropped, this,
                [this, i](QPointF offset) { Guarded([&] { MarkerDropped(i, offset); })(); });
        connect(disc, &TShape::Nudged, this,
                [this, i](int dx, int dy) { Guarded([&] { MarkerNudged(i, dx, dy); })(); });
    }
}

// The disc's centre over the frame: PosLat from the left edge over the width, PosLon from the top edge over
// the height, each rounded and held within 0 to 100.
void TForm1::MarkerDropped(int i, QPointF offset) {
    const TIntegerArray frame = ComputePitchFrame();
    if (frame.empty() || !ActiveTactic || i >= ActiveTactic->nbPlayer() || frame[0] <= 0 || frame[1] <= 0)
        return;
    const QPointF centre = TabCircle[i]->AbsoluteBounds().center() + offset;
    const int posLat = std::clamp(Round((centre.x() - frame[2]) * 100.0 / frame[0]), 0, 100);
    const int posLon = std::clamp(Round((centre.y() - frame[3]) * 100.0 / frame[1]), 0, 100);
    MovePlayer(i, posLat, posLon, TPlayerChange::Drag);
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
