/*
 * Turns mouse positions into hue, saturation, value and opacity, and paints the areas and markers
 * from them. A press fixes the area, and each move or release feeds pickAt, which updates one or
 * two of the four numbers and lets updateFromHsva derive the packed colour. setColour goes the
 * other way, from colour to numbers. Both paths store the new state before emitting the signal, so
 * a listener reads the new colour. Picking and painting share the same rectangles, so a marker
 * lands where the mouse picked.
 */
#include "widgets/ColourPicker.h"

#include "widgets/ColourButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int PanelHeight = 150;
// Room left around the areas so that the markers stay whole at the ends of their range.
constexpr int EdgeMargin = 4;
constexpr int StripWidth = 20;
constexpr int AreaGap = 10;
// How far outside an area a press still picks in it (clamped to its border).
constexpr int PressSlack = 3;

// Where `pos` lies between the pixels `first` and `last`, in 0..1.
float fractionOf(int pos, int first, int last) {
    // A span of one pixel would divide by zero. Positions past either end clamp, which holds a
    // drag on the area's border: between 4 and 145, position 75 gives 71/141, about 0.504, and 200
    // gives 1.
    if (last <= first)
        return 0.0f;
    return std::clamp(float(pos - first) / float(last - first), 0.0f, 1.0f);
}

// The centre of the pixel at `fraction` of the way from `first` to `last`.
qreal pixelCentre(float fraction, int first, int last) {
    return first + fraction * (last - first) + 0.5;
}

QColor fromHsva(float hue, float saturation, float value, float alpha = 1.0f) {
    // Hue 1, at the bottom of the strip, is the same red as hue 0. Only the colour wraps: m_hue
    // keeps its 1, so the marker stays at the bottom instead of jumping to the top.
    return QColor::fromHsvF(hue >= 1.0f ? 0.0f : hue, saturation, value, alpha);
}

void drawFrame(QPainter& painter, const QRect& inside, const QColor& colour) {
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the rectangle's width and height, so moving just
    // the left and top edges out frames all four sides.
    painter.drawRect(inside.adjusted(-1, -1, 0, 0));
}

// A bar across a vertical strip, at the height of the pixel centre `y`.
void drawStripMarker(QPainter& painter, const QRect& strip, qreal y) {
    const int row = int(y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // For row 75 the black outline covers rows 73 to 77 and the white one 74 to 76, leaving the
    // picked row itself visible. Black and white together show up on any colour.
    painter.drawRect(QRect(strip.left() - 3, row - 2, strip.width() + 5, 4));
    painter.setPen(Qt::white);
    painter.drawRect(QRect(strip.left() - 2, row - 1, strip.width() + 3, 2));
}

} // namespace

ColourPicker::ColourPicker(QWidget* parent) : QWidget(parent) {
    setFixedHeight(PanelHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::CrossCursor);
}

QSize ColourPicker::sizeHint() const {
    return QSize(284, PanelHeight);
}

QSize ColourPicker::minimumSizeHint() const {
    return QSize(200, PanelHeight);
}

QRect ColourPicker::alphaRect() const {
    return QRect(width() - EdgeMargin - StripWidth, EdgeMargin, StripWidth, height() - 2 * EdgeMargin);
}

QRect ColourPicker::hueRect() const {
    const QRect alpha = alphaRect();
    return QRect(alpha.left() - AreaGap - StripWidth, alpha.top(), StripWidth, alpha.height());
}

QRect ColourPicker::saturationValueRect() const {
    const QRect hue = hueRect();
    // The layout runs from the right: at a width of 284 the opacity strip starts at 260, the hue
    // strip at 230, and this rectangle spans 4 to 219. The lower bound of 1 keeps it from being
    // empty in a narrow widget.
    return QRect(EdgeMargin, hue.top(), std::max(1, hue.left() - AreaGap - EdgeMargin), hue.height());
}

void ColourPicker::setColour(QRgb color) {
    if (color == m_color)
        return;
    m_color = color;
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    float alpha = 0.0f;
    QColor::fromRgba(color).getHsvF(&hue, &saturation, &value, &alpha);
    // A grey has no hue and black no saturation: keep the previous ones for the markers.
    if (value > 0.0f) {
        // getHsvF gives a hue of -1 for a colour without one, which must not reach m_hue.
        if (saturation > 0.0f && hue >= 0.0f)
            m_hue = hue;
        m_saturation = saturation;
    }
    m_value = value;
    m_alpha = alpha;
    update();
    emit changed();
}

void ColourPicker::updateFromHsva() {
    // Repaints before the comparison because a marker can move while the colour stays the same, as
    // when saturation changes on black.
    update();
    const QRgb color = fromHsva(m_hue, m_saturation, m_value, m_alpha).rgba();
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

ColourPicker::Area ColourPicker::areaAt(QPoint pos) const {
    // Vertically the slack reaches the widget's edges. Sideways, 3 pixels from each neighbour
    // leave 4 of the 10-pixel gap that pick nothing, so areas cannot overlap.
    const QMargins slack(PressSlack, EdgeMargin, PressSlack, EdgeMargin);
    if (saturationValueRect().marginsAdded(slack).contains(pos))
        return Area::SaturationValue;
    if (hueRect().marginsAdded(slack).contains(pos))
        return Area::Hue;
    if (alphaRect().marginsAdded(slack).contains(pos))
        return Area::Alpha;
    return Area::None;
}

void ColourPicker::pickAt(Area area, QPoint pos) {
    switch (area) {
    case Area::SaturationValue: {
        const QRect r = saturationValueRect();
        m_saturation = fractionOf(pos.x(), r.left(), r.right());
        m_value = 1.0f - fractionOf(pos.y(), r.top(), r.bottom());
        break;
    }
    case Area::Hue: {
        const QRect r = hueRect();
        m_hue = fractionOf(pos.y(), r.top(), r.bottom());
        break;
    }
    case Area::Alpha: {
        const QRect r = alphaRect();
        m_alpha = 1.0f - fractionOf(pos.y(), r.top(), r.bottom());
        break;
    }
    case Area::None:
        return;
    }
    updateFromHsva();
}

void ColourPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Outside the areas this stores None: pickAt then changes nothing, and later moves go to the
    // base class.
    m_dragArea = areaAt(event->position().toPoint());
    pickAt(m_dragArea, event->position().toPoint());
    event->accept();
}

void ColourPicker::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragArea == Area::None) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    pickAt(m_dragArea, event->position().toPoint());
    event->accept();
}

void ColourPicker::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves a drag with the left one running.
    if (event->button() != Qt::LeftButton || m_dragArea == Area::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pickAt(m_dragArea, event->position().toPoint());
    m_dragArea = Area::None;
    event->accept();
}

void ColourPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QColor frame = palette().color(QPalette::Shadow);

    // Saturation/value: the pure hue, whitened towards the left, darkened towards the bottom.
    const QRect sv = saturationValueRect();
    // The layers reproduce HSV: for red at saturation 0.5 and value 0.5, whitening gives about
    // (255, 128, 128) and darkening halves it to (128, 64, 64). Darkening must come last, or white
    // would cover the black bottom edge.
    painter.fillRect(sv, fromHsva(m_hue, 1.0f, 1.0f));
    QLinearGradient whiten(sv.left() + 0.5, 0, sv.right() + 0.5, 0);
    whiten.setColorAt(0, QColor(255, 255, 255, 255));
    whiten.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(sv, whiten);
    QLinearGradient darken(0, sv.top() + 0.5, 0, sv.bottom() + 0.5);
    darken.setColorAt(0, QColor(0, 0, 0, 0));
    darken.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(sv, darken);
    drawFrame(painter, sv, frame);

    // Hue: once round the colour wheel from top to bottom.
    const QRect hue = hueRect();
    QLinearGradient wheel(0, hue.top() + 0.5, 0, hue.bottom() + 0.5);
    // Between neighbouring sixths of the wheel only one primary changes, and linearly, so seven
    // stops are enough for the gradient to match the hues picked.
    for (int i = 0; i <= 6; ++i)
        wheel.setColorAt(i / 6.0, fromHsva(i / 6.0f, 1.0f, 1.0f));
    painter.fillRect(hue, wheel);
    drawFrame(painter, hue, frame);

    // Opacity: the colour from opaque at the top to transparent at the bottom, over a checkerboard.
    const QRect alpha = alphaRect();
    painter.fillRect(alpha, checkerBrush());
    QColor opaque = QColor::fromRgb(m_color);
    opaque.setAlpha(255);
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient fade(0, alpha.top() + 0.5, 0, alpha.bottom() + 0.5);
    fade.setColorAt(0, opaque);
    fade.setColorAt(1, clear);
    painter.fillRect(alpha, fade);
    drawFrame(painter, alpha, frame);

    // Markers.
    drawStripMarker(painter, hue, pixelCentre(m_hue, hue.top(), hue.bottom()));
    drawStripMarker(painter, alpha, pixelCentre(1.0f - m_alpha, alpha.top(), alpha.bottom()));
    const QPointF centre(pixelCentre(m_saturation, sv.left(), sv.right()),
                         pixelCentre(1.0f - m_value, sv.top(), sv.bottom()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(centre, 5.5, 5.5);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(centre, 4.0, 4.0);
}
