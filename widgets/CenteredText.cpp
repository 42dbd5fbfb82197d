#include "widgets/CenteredText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <cmath>

namespace {

// drawText draws a line break as a new line, a carriage return and a tab (not expanded in a centred
// text) as a space.
QString AsDrawn(QString text) {
    for (QChar& c : text) {
        if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == u'\r' || c == u'\t')
            c = u' ';
    }
    return text;
}

} // namespace

bool TCenteredText::LaysOutPlainly(const QString& text) {
    return !text.contains(QChar(0x9c));
}

TCenteredText::TCenteredText(const QString& text, const QFont& font, Qt::LayoutDirection direction)
    : FLayout(AsDrawn(text), font), FDirection(direction) {
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    FLayout.setTextOption(option);
    FLayout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    if (text.isEmpty()) {
        FHeight = QFontMetricsF(font).height();
        return;
    }
    // Lines as long as drawText allows an unwrapped text, each put on a whole pixel below the one before.
    FLayout.beginLayout();
    qreal height = -leading;
    for (QTextLine line = FLayout.createLine(); line.isValid(); line = FLayout.createLine()) {
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        FWidth = std::max(FWidth, line.naturalTextWidth());
    }
    FLayout.endLayout();
    FHeight = height;
}

QRectF TCenteredText::Bounds(const QRectF& box) const {
    return QRectF(box.x() + (box.width() - FWidth) / 2, box.y() + (box.height() - FHeight) / 2, FWidth,
                  FHeight);
}

void TCenteredText::Draw(QPainter& painter, const QRectF& box) const {
    const qreal top = box.y() + (box.height() - FHeight) / 2;
    for (int i = 0; i < FLayout.lineCount(); ++i) {
        const QTextLine line = FLayout.lineAt(i);
        line.draw(&painter, QPointF(box.x() + (box.width() - line.horizontalAdvance()) / 2, top));
    }
}
