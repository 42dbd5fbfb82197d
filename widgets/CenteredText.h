#pragma once

#include <QRectF>
#include <QTextLayout>

class QPainter;

// A text laid out once the way QPainter::drawText lays out a text centred in a box and not clipped to it
// (Qt::AlignCenter | Qt::TextDontClip), then measured and drawn as often as needed without shaping it
// again: the same lines on the same pixels. A board draws the same numbers and names many times over.
class TCenteredText {
public:
    TCenteredText(const QString& text, const QFont& font, Qt::LayoutDirection direction);

    // Where the text's lines lie when centred in the box.
    QRectF Bounds(const QRectF& box) const;
    // Draws the lines in the painter's pen, as drawText would in that box.
    void Draw(QPainter& painter, const QRectF& box) const;
    Qt::LayoutDirection Direction() const { return FDirection; }

    // Whether drawText gives the text a meaning of its own that is not laid out here (alternatives of
    // several lengths after U+009C): such a text is drawn by drawText itself.
    static bool LaysOutPlainly(const QString& text);

private:
    QTextLayout FLayout;
    Qt::LayoutDirection FDirection;
    qreal FWidth = 0;
    qreal FHeight = 0;
};
