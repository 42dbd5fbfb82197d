#pragma once

// The ball on the board: a white disc with a black outline and a black patch in its middle, moved by mouse
// and keys like a player's marker. It has no texts and no tags; a click on it does nothing.

#include "board/PlayerMarkerItem.h"

class BallItem : public PlayerMarkerItem {
    Q_OBJECT

public:
    // The slot the board knows the ball by: after the eleven players.
    static constexpr int kSlot = 11;

    explicit BallItem(QGraphicsItem* parent = nullptr);

    // A ball of the given diameter.
    static Layout layoutOfDiameter(qreal diameter);

protected:
    void paintDisc(QPainter& painter) const override;
};
