#include "board/DrawingItem.h"

#include "board/DrawnItemPainting.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr qreal kHandleSize = 8;

QPointF boardPoint(PitchPoint place, const QRectF& frame) {
    return {frame.x() + frame.width() * place.x / 100.0, frame.y() + frame.height() * place.y / 100.0};
}

} // namespace

DrawingItem::DrawingItem(int index, QGraphicsItem* parent) : QGraphicsObject(parent), m_index(index) {
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void DrawingItem::setDrawing(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                             const QRectF& frame) {
    prepareGeometryChange();
    m_item = item;
    m_phase = phase;
    m_styles = styles;
    m_frame = frame;
    m_shape = drawnItemShape(item, phase, styles, frame);
    m_bounds = drawnItemBounds(item, phase, styles, frame)
                   .adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize);
    setPos(0, 0);
    update();
}

QRectF DrawingItem::boundingRect() const {
    return m_bounds;
}

QPainterPath DrawingItem::shape() const {
    return m_shape;
}

void DrawingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    painter->setRenderHint(QPainter::Antialiasing);
    paintDrawnItem(*painter, m_item, m_phase, m_styles, m_frame);
    // Handles only on screen: a picture rendered from the board has no widget.
    if (!isSelected() || !widget)
        return;
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    for (const QPointF& point : handlePoints())
        painter->drawRect(
            QRectF(point - QPointF(kHandleSize, kHandleSize) / 2, QSizeF(kHandleSize, kHandleSize)));
}

std::vector<QPointF> DrawingItem::handlePoints() const {
    return std::visit(
        [this](const auto& shape) -> std::vector<QPointF> {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, Arrow>) {
                std::vector<QPointF> points{boardPoint(endPlace(shape.from, m_phase), m_frame),
                                            boardPoint(endPlace(shape.to, m_phase), m_frame)};
                points.push_back(shape.control ? boardPoint(*shape.control, m_frame)
                                               : (points[0] + points[1]) / 2);
                return points;
            } else if constexpr (std::is_same_v<T, Zone>) {
                const QRectF corners =
                    QRectF(boardPoint(shape.from, m_frame), boardPoint(shape.to, m_frame)).normalized();
                return {corners.topLeft(), corners.topRight(), corners.bottomLeft(), corners.bottomRight()};
            } else {
                return {boardPoint(shape.place, m_frame)};
            }
        },
        m_item.shape);
}

void DrawingItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    m_pressedAt = pos();
    QGraphicsObject::mousePressEvent(event);
}

void DrawingItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsObject::mouseReleaseEvent(event);
    const QPointF offset = pos() - m_pressedAt;
    if (!offset.isNull())
        emit moved(m_index, offset);
}

// The item stays over the pitch picture while it is dragged.
QVariant DrawingItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange && scene()) {
        const QRectF reach = m_frame.adjusted(-m_frame.width() * 0.1, -m_frame.height() * 0.1,
                                              m_frame.width() * 0.1, m_frame.height() * 0.1);
        const QPointF wanted = value.toPointF();
        const QRectF moved = m_shape.boundingRect().translated(wanted);
        QPointF held = wanted;
        if (moved.center().x() < reach.left())
            held.rx() += reach.left() - moved.center().x();
        if (moved.center().x() > reach.right())
            held.rx() -= moved.center().x() - reach.right();
        if (moved.center().y() < reach.top())
            held.ry() += reach.top() - moved.center().y();
        if (moved.center().y() > reach.bottom())
            held.ry() -= moved.center().y() - reach.bottom();
        return held;
    }
    return QGraphicsObject::itemChange(change, value);
}
