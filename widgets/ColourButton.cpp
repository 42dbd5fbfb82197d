/*
 * Paints a button that shows one colour, and makes the checkerboard brush laid under translucent
 * colours. Setting a different colour stores it and schedules a repaint, without emitting a
 * signal. Painting works in layers, from the background through checkerboard and colour to the
 * frame and focus mark.
 */
#include "widgets/ColourButton.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

QBrush checkerBrush(int cell) {
    QPixmap tile(2 * cell, 2 * cell);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    const QColor grey(204, 204, 204);
    // Grey on one diagonal and white on the other lets the tile repeat without a seam; a cell of 4
    // gives an 8 by 8 tile.
    painter.fillRect(0, 0, cell, cell, grey);
    painter.fillRect(cell, cell, cell, cell, grey);
    painter.end();
    return QBrush(tile);
}

ColourButton::ColourButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ColourButton::setColour(QRgb color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize ColourButton::sizeHint() const {
    return QSize(80, 23);
}

QSize ColourButton::minimumSizeHint() const {
    return QSize(24, 16);
}

void ColourButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.button());

    // The swatch leaves a 2-pixel border: room for the frame and for the focus mark.
    const QRect swatch = rect().adjusted(3, 3, -3, -3);
    if (swatch.isEmpty())
        return;
    if (qAlpha(m_color) < 255)
        painter.fillRect(swatch, checkerBrush());
    // Only the colour fades on a disabled button: the checkerboard is already down, and full
    // opacity returns before the frame is drawn.
    if (!isEnabled())
        painter.setOpacity(0.4);
    painter.fillRect(swatch, QColor::fromRgba(m_color));
    painter.setOpacity(1.0);

    // Frame: one pixel just outside the swatch, highlighted while the button is held down.
    painter.setPen(isDown() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.adjusted(-1, -1, 0, 0));

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        option.backgroundColor = pal.color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
