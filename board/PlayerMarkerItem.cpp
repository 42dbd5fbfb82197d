#include "board/PlayerMarkerItem.h"

#include "widgets/Pitch.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {

const QColor kNameTagFill = Qt::white;
const QColor kSubstituteTagFill = QColor::fromRgb(0xE0, 0xE0, 0xE0);
// A stroke or an antialiased edge reaches a little beyond what it outlines.
constexpr qreal kEdgeReach = 2;
// A lifted marker is drawn above every other item of the board.
constexpr qreal kLiftedZ = 1000;

} // namespace

QFont fontOfSize(float pixelSize) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5f)));
    return font;
}

// The texts last laid out, shared by the markers: an open or a change of formation makes new markers with
// the names the board showed a moment ago.
QStaticText laidOutText(const QString& text, const QFont& font) {
    static QHash<QString, QStaticText> kept;
    constexpr qsizetype kKeptTexts = 256;
    const QString key = QString::number(font.pixelSize()) + u'/' + text;
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    if (kept.size() >= kKeptTexts)
        kept.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), font);
    return *kept.insert(key, laidOut);
}

void drawCentredText(QPainter& painter, const QRectF& box, const QString& text, float pixelSize) {
    if (text.isEmpty())
        return;
    painter.setFont(fontOfSize(pixelSize));
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

PlayerMarkerItem::PlayerMarkerItem(int slot, QGraphicsItem* parent) : QGraphicsObject(parent), m_slot(slot) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setCacheMode(kScreenCache);
    setFlag(ItemUsesExtendedStyleOption);
    measureReaches();
}

bool PlayerMarkerItem::Tag::operator==(const Tag& other) const {
    return shown == other.shown && boxSize == other.boxSize && text == other.text;
}

bool PlayerMarkerItem::Layout::operator==(const Layout& other) const {
    return markerSize == other.markerSize && tagRowHeight == other.tagRowHeight &&
           discText == other.discText && discFontSize == other.discFontSize &&
           tagFontSize == other.tagFontSize && tags == other.tags;
}

void PlayerMarkerItem::setLayout(const Layout& layout) {
    if (layout == m_layout)
        return;
    prepareGeometryChange();
    m_layout = layout;
    measureReaches();
    update();
    if (m_lifted)
        keepUnderPointer();
}

void PlayerMarkerItem::setDiscColours(QColor fill, QColor outline, QColor text) {
    if (fill == m_fill && outline == m_outline && text == m_textColour)
        return;
    m_fill = fill;
    m_outline = outline;
    m_textColour = text;
    update(m_discReach);
}

QRectF PlayerMarkerItem::discRect() const {
    const qreal width = m_layout.markerSize.width();
    return QRectF(0, 0, width, width);
}

// Rows are stacked under the disc; a hidden row takes no room, and every row after it is hidden.
QRectF PlayerMarkerItem::tagRowRect(int tag) const {
    qreal top = discRect().height();
    for (int t = 0; t < tag; ++t)
        if (m_layout.tags[t].shown)
            top += m_layout.tagRowHeight;
    return QRectF(0, top, m_layout.markerSize.width(), m_layout.tagRowHeight);
}

QRectF PlayerMarkerItem::tagBoxRect(int tag) const {
    const QRectF row = tagRowRect(tag);
    const QSizeF size = m_layout.tags[tag].boxSize;
    return QRectF(QPointF(row.left() + (row.width() - size.width()) / 2,
                          row.top() + (row.height() - size.height()) / 2),
                  size);
}

QRectF PlayerMarkerItem::boundingRect() const {
    return m_bounds;
}

// The texts are laid out once a layout, not at each paint; the scene asks for the bounds at every paint and
// hit test. A text wider than its disc or its box is drawn whole.
void PlayerMarkerItem::measureReaches() {
    const auto prepare = [](PreparedText& prepared, const QRectF& box, const QString& text, float pixelSize) {
        prepared.font = fontOfSize(pixelSize);
        prepared.text = laidOutText(text, prepared.font);
        const QSizeF size = text.isEmpty() ? QSizeF() : prepared.text.size();
        prepared.topLeft = box.center() - QPointF(size.width() / 2, size.height() / 2);
        const QRectF drawn = text.isEmpty() ? box : box | QRectF(prepared.topLeft, size);
        return drawn.adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach);
    };
    m_discReach = prepare(m_discText, discRect(), m_layout.discText, m_layout.discFontSize);
    m_bounds = m_discReach;
    for (int t = 0; t < kTagCount; ++t) {
        const Tag& tag = m_layout.tags[t];
        m_tagReaches[t] =
            tag.shown ? prepare(m_tagTexts[t], tagBoxRect(t), tag.text, m_layout.tagFontSize) : QRectF();
        m_bounds |= m_tagReaches[t];
    }
}

void PlayerMarkerItem::PreparedText::draw(QPainter& painter) const {
    if (text.text().isEmpty())
        return;
    painter.setFont(font);
    painter.drawStaticText(topLeft, text);
}

QPainterPath PlayerMarkerItem::shape() const {
    QPainterPath path;
    path.addRect(discRect());
    for (int t = 0; t < kTagCount; ++t)
        if (m_layout.tags[t].shown)
            path.addRect(tagBoxRect(t));
    return path;
}

// A change of colours exposes the disc alone: the tags, which do not change, are not drawn again.
void PlayerMarkerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF exposed = option->exposedRect;
    if (exposed.intersects(m_discReach))
        paintDisc(*painter);
    for (int t = 0; t < kTagCount; ++t)
        if (m_layout.tags[t].shown && exposed.intersects(m_tagReaches[t]))
            paintTag(*painter, t);
}

namespace {

// The disc with its outline, filled rather than stroked: the outline is a ring.
void drawDisc(QPainter& painter, const QRectF& disc, QColor fill, QColor outline) {
    constexpr qreal width = PlayerMarkerItem::kOutlineWidth;
    QPainterPath ring;
    ring.addEllipse(disc);
    ring.addEllipse(disc.adjusted(width, width, -width, -width));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.setBrush(outline);
    painter.drawPath(ring);
}

// The discs of a team share their size and colours: one picture of the disc in device pixels serves every
// marker that lies on whole device pixels. The last few pictures drawn are kept.
QPixmap discPicture(int side, QColor fill, QColor outline, qreal scale) {
    struct Kept {
        int side;
        QRgb fill, outline;
        qreal scale;
        QPixmap picture;
    };
    static std::deque<Kept> kept;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->side == side && it->fill == fill.rgba() && it->outline == outline.rgba() &&
            it->scale == scale) {
            Kept found = *it;
            kept.erase(it);
            kept.push_front(found);
            return found.picture;
        }
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    drawDisc(painter, QRectF(0, 0, side / scale, side / scale), fill, outline);
    painter.end();
    QPixmap picture = QPixmap::fromImage(std::move(drawn));
    picture.setDevicePixelRatio(scale);
    constexpr size_t kKeptPictures = 4;
    kept.push_front({side, fill.rgba(), outline.rgba(), scale, picture});
    if (kept.size() > kKeptPictures)
        kept.pop_back();
    return picture;
}

bool isWhole(qreal value) {
    return value == std::round(value);
}

} // namespace

void PlayerMarkerItem::paintDisc(QPainter& painter) const {
    const QRectF disc = discRect();
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF corner = toDevice.map(disc.topLeft());
    if (paintsShapes(painter)) {
        const qreal half = kOutlineWidth / 2.0;
        painter.setPen(QPen(m_outline, kOutlineWidth));
        painter.setBrush(m_fill);
        painter.drawEllipse(disc.adjusted(half, half, -half, -half));
    } else if (toDevice.type() <= QTransform::TxScale && toDevice.m22() == scale && isWhole(corner.x()) &&
               isWhole(corner.y()) && isWhole(disc.width() * scale)) {
        painter.drawPixmap(disc.topLeft(),
                           discPicture(qRound(disc.width() * scale), m_fill, m_outline, scale));
    } else {
        drawDisc(painter, disc, m_fill, m_outline);
    }
    painter.setPen(m_textColour);
    m_discText.draw(painter);
}

// On screen the box's border is four bands along the inside of its edges, filled rather than stroked (square
// corners, the same pixels at every size); a painter that keeps shapes gets the stroked rectangle.
void PlayerMarkerItem::paintTag(QPainter& painter, int tag) const {
    const QRectF box = tagBoxRect(tag);
    painter.fillRect(box, tag == 0 ? kNameTagFill : kSubstituteTagFill);
    constexpr qreal t = 1;
    if (!paintsShapes(painter) && 2 * t < std::min(box.width(), box.height())) {
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), t), Qt::black);
        painter.fillRect(QRectF(box.left(), box.bottom() - t, box.width(), t), Qt::black);
        painter.fillRect(QRectF(box.left(), box.top() + t, t, box.height() - 2 * t), Qt::black);
        painter.fillRect(QRectF(box.right() - t, box.top() + t, t, box.height() - 2 * t), Qt::black);
    } else {
        painter.setPen(QPen(Qt::black, t));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(t / 2, t / 2, -t / 2, -t / 2));
    }
    painter.setPen(Qt::black);
    m_tagTexts[tag].draw(painter);
}

// ---- Clicks and drags ----------------------------------------------------------------------------

void PlayerMarkerItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // A press on a tag is taken here, so that it reaches no disc beneath, and does nothing.
    if (event->button() != Qt::LeftButton || !discRect().contains(event->pos()))
        return;
    m_pressed = true;
    m_pressScenePos = event->scenePos();
    m_lastScenePos = event->scenePos();
}

void PlayerMarkerItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_pressed)
        return;
    // A release that never came here (taken by another window) ends the drag.
    if (!(event->buttons() & Qt::LeftButton)) {
        cancelDrag();
        return;
    }
    m_lastScenePos = event->scenePos();
    if (!m_lifted) {
        const QPoint moved = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        m_lifted = true;
        m_posBeforeDrag = pos();
        const QRectF disc = sceneDiscRect();
        m_grip = disc.isEmpty() ? QPointF(0.5, 0.5)
                                : QPointF((m_pressScenePos.x() - disc.left()) / disc.width(),
                                          (m_pressScenePos.y() - disc.top()) / disc.height());
        m_zBeforeDrag = zValue();
        setZValue(kLiftedZ);
        setCursor(Qt::ClosedHandCursor);
        emit liftedChanged(true);
    }
    keepUnderPointer();
}

void PlayerMarkerItem::keepUnderPointer() {
    const QRectF disc = discRect();
    setPos(m_lastScenePos - QPointF(m_grip.x() * disc.width(), m_grip.y() * disc.height()));
}

void PlayerMarkerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    const bool lifted = m_lifted;
    const QPointF centre = sceneDiscRect().center();
    endDrag();
    if (lifted)
        emit dropped(m_slot, centre);
    else
        emit clicked(m_slot);
}

void PlayerMarkerItem::cancelDrag() {
    if (!m_pressed)
        return;
    const bool lifted = m_lifted;
    endDrag();
    if (lifted)
        setPos(m_posBeforeDrag);
}

void PlayerMarkerItem::endDrag() {
    const bool lifted = m_lifted;
    m_pressed = false;
    m_lifted = false;
    if (!lifted)
        return;
    setZValue(m_zBeforeDrag);
    unsetCursor();
    emit liftedChanged(false);
}

// The loss of the mouse grab puts a lifted marker back.
bool PlayerMarkerItem::sceneEvent(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse)
        cancelDrag();
    return QGraphicsObject::sceneEvent(event);
}
