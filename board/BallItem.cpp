/*
 * Draws the ball as a player's marker reduced to its disc: the constructor hands over the slot and
 * colours, and paintDisc reads the colours back when painting.
 */
#include "board/BallItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

BallItem::BallItem(QGraphicsItem* parent) : PlayerMarkerItem(kSlot, parent) {
    setDiscColours(Qt::white, Qt::black, Qt::black);
}

PlayerMarkerItem::Layout BallItem::layoutOfDiameter(qreal diameter) {
    Layout layout;
    layout.markerSize = QSizeF(diameter, diameter);
    return layout;
}

void BallItem::paintDisc(QPainter& painter) const {
    const QRectF disc = discRect();
    // A twelfth of the width, at least 1. Insetting by half of it keeps the stroke inside the
    // disc: a width of 24 gives a pen of 2, inset by 1.
    const qreal outline = std::max<qreal>(1, disc.width() / 12);
    painter.setPen(QPen(discOutline(), outline));
    painter.setBrush(discFill());
    painter.drawEllipse(disc.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2));
    // The patch: a regular pentagon, one corner up.
    QPolygonF patch;
    const qreal radius = disc.width() * 0.22;
    for (int corner = 0; corner < 5; ++corner) {
        // y grows downwards, so -90° points up; the corners follow 72° apart.
        const double angle = -std::numbers::pi / 2 + corner * 2 * std::numbers::pi / 5;
        patch << disc.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(discOutline());
    painter.drawPolygon(patch);
}
