#pragma once

// A player on the board: a disc in the team's colours with his number or poste on it, and under it the
// tags of his name and of his substitutes, each a box as wide as its text and centred under the disc.
//
// The item's origin is the marker's top left corner: the disc is a square as wide as the marker at the
// top, and the shown tags are stacked under it, one row each, from the first hidden one on nothing shows.
// A tag wider than the marker reaches beyond it on both sides.
//
// Only the disc and its text take the mouse: a press there is a click, or the start of a drag once the
// pointer has moved past the desktop's drag distance. A press on a tag is taken and does nothing; the rest
// of the marker lets the press through to whatever lies beneath.

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <array>

class QPainter;

class PlayerMarkerItem : public QGraphicsObject {
    Q_OBJECT

public:
    // The name tag and the three substitute tags.
    static constexpr int kTagCount = 4;

    struct Tag {
        QString text;
        bool shown = false;
        QSizeF boxSize;
        bool operator==(const Tag& other) const;
    };

    struct Layout {
        QSizeF markerSize;
        qreal tagRowHeight = 0;
        QString discText;
        float discFontSize = 12;
        float tagFontSize = 12;
        std::array<Tag, kTagCount> tags;
        bool operator==(const Layout& other) const;
    };

    // On screen each marker is kept as a picture in device pixels, drawn again only when it changes: a
    // board of eleven markers repaints as eleven copies. Outputs that keep shapes paint it uncached.
    static constexpr CacheMode kScreenCache = DeviceCoordinateCache;

    explicit PlayerMarkerItem(int slot, QGraphicsItem* parent = nullptr);

    int slot() const { return m_slot; }

    // The marker's size, texts and tags; its place is the item's position.
    void setLayout(const Layout& layout);
    const Layout& layout() const { return m_layout; }

    void setDiscColours(QColor fill, QColor outline, QColor text);
    QColor discFill() const { return m_fill; }
    QColor discOutline() const { return m_outline; }
    QColor discTextColour() const { return m_textColour; }
    static constexpr float kOutlineWidth = 4;

    // In the item's coordinates.
    QRectF discRect() const;
    QRectF tagRowRect(int tag) const;
    QRectF tagBoxRect(int tag) const;
    // In the scene's coordinates.
    QRectF sceneDiscRect() const { return mapRectToScene(discRect()); }
    QRectF sceneTagBoxRect(int tag) const { return mapRectToScene(tagBoxRect(tag)); }

    // What the item paints, whatever the painter (screen, picture, PDF, SVG).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The drag under way: lifted once the pointer went past the drag distance.
    bool isLifted() const { return m_lifted; }
    bool isPressed() const { return m_pressed; }
    // Puts a lifted marker back where it was; the drag ends without a drop.
    void cancelDrag();
    // The board changed size during a drag: the marker stays under the pointer.
    void keepUnderPointer();

signals:
    // A press and release on the disc without a drag.
    void clicked(int slot);
    // A drag ended by a release: where the disc's centre now is, in the scene's coordinates.
    void dropped(int slot, QPointF discCentre);
    // A drag started or ended.
    void liftedChanged(bool lifted);

protected:
    // The disc and its text, in the item's coordinates.
    virtual void paintDisc(QPainter& painter) const;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    void endDrag();
    void measureReaches();
    void paintTag(QPainter& painter, int tag) const;

    int m_slot;
    Layout m_layout;
    // A text laid out for its font, centred in its box.
    struct PreparedText {
        QStaticText text;
        QFont font;
        QPointF topLeft;
        void draw(QPainter& painter) const;
    };
    PreparedText m_discText;
    std::array<PreparedText, kTagCount> m_tagTexts;
    // What the disc with its text and each shown tag with its text cover, and the whole marker.
    QRectF m_discReach;
    std::array<QRectF, kTagCount> m_tagReaches;
    QRectF m_bounds;
    QColor m_fill = QColor::fromRgb(0xDC, 0x14, 0x3C);
    QColor m_outline = Qt::black;
    QColor m_textColour = Qt::black;

    bool m_pressed = false;
    bool m_lifted = false;
    QPointF m_pressScenePos;
    QPointF m_lastScenePos;
    QPointF m_posBeforeDrag;
    // Where the pointer holds the disc, as a fraction of the disc's size, so that a board resized during
    // the drag keeps the same point of the disc under it.
    QPointF m_grip;
    qreal m_zBeforeDrag = 0;
};

// Text drawn centred in a box and not clipped to it, in the default font at a pixel size.
QFont fontOfSize(float pixelSize);
void drawCentredText(QPainter& painter, const QRectF& box, const QString& text, float pixelSize);
