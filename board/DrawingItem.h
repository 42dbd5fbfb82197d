#pragma once

// One thing the coach drew on the phase on display (an arrow, a zone, a text, a cone), as an item of the
// board's scene. It paints itself with the board's one painting routine for drawings, so the screen, the
// pictures, the SVG and the match sheet show the same. Selected, it shows handles at its ends or corners (on
// screen only); dragged in Sélection it reports how far it went once dropped.

#include "model/Phases.h"
#include "model/TacticAdditions.h"

#include <QGraphicsObject>

class DrawingItem : public QGraphicsObject {
    Q_OBJECT

public:
    // index: the item's place in the phase's drawings.
    explicit DrawingItem(int index, QGraphicsItem* parent = nullptr);

    int index() const { return m_index; }
    const DrawnItem& drawnItem() const { return m_item; }
    // What it draws, among the places of phase, in the pitch frame of the board.
    void setDrawing(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                    const QRectF& frame);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // Dragged and dropped by offset pixels of the board.
    void moved(int index, QPointF offset);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // The points a selected item shows handles at, in board pixels.
    std::vector<QPointF> handlePoints() const;

    int m_index;
    DrawnItem m_item;
    Phase m_phase;
    DrawingStyles m_styles;
    QRectF m_frame;
    QRectF m_bounds;
    QPainterPath m_shape;
    QPointF m_pressedAt;
};
