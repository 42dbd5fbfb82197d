/*
 * Draws one arrow, zone, text or cone on the board and turns mouse gestures on it into signals.
 * setDrawing stores the drawing with its phase, styles and frame, and painting, outline and
 * handles all work from those copies. Geometry is held in board pixels, so the item's own position
 * is only the offset of a drag under way, and setDrawing brings it back to zero. A press either
 * takes a handle, whose moves reshape the drawing as a preview, or leaves the drag to Qt. The
 * signals come on release, and the item itself never changes the tactic.
 */
#include "board/DrawingItem.h"

#include "board/DrawnItemPainting.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// In board pixels: the side of a handle's square, the distance at which a press takes it, and the
// margin the bounds leave around the drawing.
constexpr qreal kHandleSize = 8;

// Percentages of the frame to pixels: x 25 in a frame starting at 10 and 600 wide gives 10 + 150 =
// 160.
QPointF boardPoint(PitchPoint place, const QRectF& frame) {
    return {frame.x() + frame.width() * place.x / 100.0, frame.y() + frame.height() * place.y / 100.0};
}

} // namespace

DrawingItem::DrawingItem(int index, QGraphicsItem* parent) : QGraphicsObject(parent), m_index(index) {
    // Without ItemSendsGeometryChanges, Qt would not send itemChange the position changes that
    // hold a drag near the pitch.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void DrawingItem::setKeptAsPicture(bool kept) {
    m_keptAsPicture = kept;
    setCacheMode(kept && !isSelected() ? DeviceCoordinateCache : NoCache);
}

void DrawingItem::setDrawing(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                             const QRectF& frame) {
    // A board laid out again with this drawing as it was (another player renamed, the same tactic opened
    // again) leaves it alone: laying it out would paint it and what lies under it again. One dragged away
    // and not moved (both ends held) goes back.
    if (item == m_item && phase == m_phase && styles == m_styles && frame == m_frame && pos().isNull()) {
        m_item.kept = item.kept;
        return;
    }
    // Must come before m_bounds changes: the scene still needs the old bounds to repaint and index
    // the item properly.
    prepareGeometryChange();
    m_item = item;
    m_phase = phase;
    m_styles = styles;
    m_frame = frame;
    // The outline depends on all four values just stored; shape() builds it again when next asked.
    m_shape.reset();
    m_bounds = drawnItemBounds(item, phase, styles, frame)
                   .adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize);
    setPos(0, 0);
    update();
}

QRectF DrawingItem::boundingRect() const {
    return m_bounds;
}

QPainterPath DrawingItem::shape() const {
    if (!m_shape)
        m_shape = drawnItemShape(m_item, m_phase, m_styles, m_frame);
    return *m_shape;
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

// A point's rank in the list is the handle number that mousePressEvent finds and reshapedItem
// expects, so both must keep the same order.
std::vector<QPointF> DrawingItem::handlePoints() const {
    return std::visit(
        [this](const auto& shape) -> std::vector<QPointF> {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, Arrow>) {
                std::vector<QPointF> points{boardPoint(endPlace(shape.from, m_phase), m_frame),
                                            boardPoint(endPlace(shape.to, m_phase), m_frame)};
                // The middle of the curve: where the middle handle takes it.
                const QPointF control =
                    shape.control ? boardPoint(*shape.control, m_frame) : (points[0] + points[1]) / 2;
                // A quadratic curve passes halfway through (A + 2C + B) / 4: ends at x 0 and 100
                // with control 50, y 0, 0 and 40, give (50, 20). A straight arrow takes the middle
                // of its ends as C, which gives that middle again.
                points.push_back((points[0] + 2 * control + points[1]) / 4);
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

DrawnItem reshapedItem(const DrawnItem& item, const Phase& phase, int handle, PitchPoint place) {
    DrawnItem changed = item;
    std::visit(
        [&](auto& shape) {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, Arrow>) {
                if (handle < 2) {
                    (handle == 0 ? shape.from : shape.to) = ArrowEnd{place};
                    return;
                }
                // The control point of the curve from A to B that goes through place halfway.
                const PitchPoint a = endPlace(shape.from, phase);
                const PitchPoint b = endPlace(shape.to, phase);
                // Solves the halfway formula for C, that is 2P - (A + B) / 2, to two decimals.
                // With A 20, B 60 and P 50, C is 100 - 40 = 60, and (20 + 120 + 60) / 4 is 50
                // again.
                shape.control = PitchPoint{std::round((2 * place.x - (a.x + b.x) / 2) * 100) / 100,
                                           std::round((2 * place.y - (a.y + b.y) / 2) * 100) / 100};
            } else if constexpr (std::is_same_v<T, Zone>) {
                const double left = std::min(shape.from.x, shape.to.x),
                             right = std::max(shape.from.x, shape.to.x);
                const double top = std::min(shape.from.y, shape.to.y),
                             bottom = std::max(shape.from.y, shape.to.y);
                // Even handles lie on the left and those below 2 at the top, so the corner kept is
                // on the other side: handle 0 keeps right and bottom. from and to may end up in
                // any order, which handlePoints normalises.
                shape.from = PitchPoint{handle % 2 == 0 ? right : left, handle < 2 ? bottom : top};
                shape.to = place;
            } else {
                shape.place = place;
            }
        },
        changed.shape);
    return changed;
}

void DrawingItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    m_pressedAt = pos();
    m_handle = -1;
    if (isSelected()) {
        const std::vector<QPointF> handles = handlePoints();
        // The first handle within reach wins when several overlap.
        for (std::size_t h = 0; h < handles.size() && m_handle < 0; ++h)
            if (QLineF(handles[h], event->scenePos()).length() <= kHandleSize)
                m_handle = int(h);
    }
    if (m_handle >= 0) {
        m_unchanged = m_item;
        // The base class is not called, so that Qt does not also drag the whole item while a
        // handle is held.
        event->accept();
        return;
    }
    QGraphicsObject::mousePressEvent(event);
}

void DrawingItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    // The item becomes the only one selected before the menu is asked for.
    scene()->clearSelection();
    setSelected(true);
    emit menuAsked(m_index, event->screenPos());
}

void DrawingItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (m_handle < 0) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    const QPointF p = event->scenePos();
    // The inverse of boardPoint, neither rounded nor held within the frame.
    const PitchPoint place{(p.x() - m_frame.x()) * 100 / m_frame.width(),
                           (p.y() - m_frame.y()) * 100 / m_frame.height()};
    // Each move reshapes the drawing as it was at the press, not the last preview: a zone's corner
    // dragged past the opposite one would otherwise change which corner stays.
    const DrawnItem unchanged = m_unchanged;
    setDrawing(reshapedItem(unchanged, m_phase, m_handle, place), m_phase, m_styles, m_frame);
    m_unchanged = unchanged;
}

void DrawingItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (m_handle >= 0) {
        // The handle is let go before any slot runs, while the signal still carries its number.
        emit reshaped(m_index, std::exchange(m_handle, -1), event->scenePos());
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
    // Measured from the position itemChange let through, so it can be shorter than the mouse's
    // path; a plain click gives zero and emits nothing.
    const QPointF offset = pos() - m_pressedAt;
    if (!offset.isNull())
        emit moved(m_index, offset);
}

// The item stays over the pitch picture while it is dragged.
QVariant DrawingItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    // The same wish applied again: selecting the item drops its cached picture, deselecting
    // restores it if still wanted.
    if (change == ItemSelectedHasChanged)
        setKeptAsPicture(m_keptAsPicture);
    if (change == ItemPositionChange && scene()) {
        // The centre of the outline may leave the frame by a tenth of its size at most. For a
        // frame from 0 to 600, a centre wanted at x 700 is brought back by 40, to 660.
        const QRectF reach = m_frame.adjusted(-m_frame.width() * 0.1, -m_frame.height() * 0.1,
                                              m_frame.width() * 0.1, m_frame.height() * 0.1);
        const QPointF wanted = value.toPointF();
        const QRectF moved = shape().boundingRect().translated(wanted);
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
