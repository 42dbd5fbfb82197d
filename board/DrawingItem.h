#pragma once

// One thing the coach drew on the phase on display (an arrow, a zone, a text, a cone), as an item of the
// board's scene. It paints itself with the board's one painting routine for drawings, so the screen, the
// pictures, the SVG and the match sheet show the same. Selected, it shows handles at its ends or corners (on
// screen only); dragged in Sélection it reports how far it went once dropped.

#include "model/Phases.h"
#include "model/TacticAdditions.h"

#include <QGraphicsObject>
#include <optional>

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

    // Kept as a picture in device pixels while the players glide over it in a playback, or painted at each
    // paint (a first paint into a picture costs more than a paint, and a selected item paints its handles
    // on screen only).
    void setKeptAsPicture(bool kept);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // Dragged and dropped by offset pixels of the board.
    void moved(int index, QPointF offset);
    // Handle number handle (as reshapedItem numbers them) dragged and dropped at point of the board.
    void reshaped(int index, int handle, QPointF point);
    // The menu of the item asked for (right button) at a point of the screen.
    void menuAsked(int index, QPoint screenPoint);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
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
    // Made when first asked for, by a click or a drag: the outline of a curved arrow is a union of paths,
    // which a change of phase or a frame of a playback has no use for.
    mutable std::optional<QPainterPath> m_shape;
    QPointF m_pressedAt;
    // The handle held by the button, or -1; the drawing as it was before it was taken.
    int m_handle = -1;
    DrawnItem m_unchanged;
    bool m_keptAsPicture = false;
};

// The item with one of its handles taken to place: an arrow's start (0), end (1) or middle (2: the curve then
// goes through place), a zone's corner (0 to 3: top left, top right, bottom left, bottom right, the opposite
// corner staying), a text's or a cone's place (0). A moved end is attached to nothing.
DrawnItem reshapedItem(const DrawnItem& item, const Phase& phase, int handle, PitchPoint place);
