#pragma once

// Light drawing parts: rectangles, circles and texts with a place, a size, visibility, colours and an
// alignment inside their parent part. A TShapeCanvas widget paints a list of top-level parts, in a given
// order, each with all of its visible children, and reports clicks on them.
//
// Parts are not widgets: a child is never clipped by its parent, so a name tag wider than its marker is
// drawn whole, and a whole board of parts is painted in one pass.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QWidget>
#include <unordered_map>
#include <vector>

class QPainter;

enum class TAlign {
    None,   // placed by the program
    Top,    // stacked from the top of the parent, spanning its width; hidden parts take no room
    Client, // fills what the top-aligned parts leave
    Center, // keeps its size, centred in the parent
};

class TShape : public QObject {
    Q_OBJECT

public:
    TShape(QObject* parent, const QString& name, TAlign align = TAlign::None);

    // Place and size in the parent part's coordinates (in the canvas's for a top-level part).
    QRectF Bounds() const { return FBounds; }
    float Width() const { return static_cast<float>(FBounds.width()); }
    float Height() const { return static_cast<float>(FBounds.height()); }
    QPointF Position() const { return FBounds.topLeft(); }
    void SetPosition(QPointF position);
    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(float width, float height);

    // Place in the coordinates of the canvas.
    QRectF AbsoluteBounds() const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // Visible, and so are all its parent parts.
    bool IsShown() const;

    TAlign Align() const { return FAlign; }

    // Whether a press on the part is reported as its click (otherwise it goes to the parts beneath).
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool hitTest) { FHitTest = hitTest; }
    virtual bool Contains(QPointF localPoint) const;

    TShape* ParentShape() const { return qobject_cast<TShape*>(parent()); }
    std::vector<TShape*> ChildShapes() const;

    // Paints the part itself (not its children) at the origin of its own coordinates.
    virtual void Paint(QPainter& painter) const = 0;

    // Asks the canvas that holds the part to paint again.
    void Repaint() const;

signals:
    void Click();

private:
    void SetBoundsFromParent(const QRectF& bounds);
    void SetBounds(const QRectF& bounds);
    void Realign();
    void ParentRealign();

    QRectF FBounds;
    TAlign FAlign;
    bool FVisible = true;
    bool FHitTest = false;
};

class TRectangle : public TShape {
    Q_OBJECT

public:
    using TShape::TShape;
    QColor Fill() const { return FFill; }
    void SetFill(QColor fill);
    QColor Stroke() const { return FStroke; }
    float StrokeThickness() const { return FStrokeThickness; }
    // A border of the given colour and thickness; thickness 0 draws none.
    void SetStroke(QColor stroke, float thickness);
    void Paint(QPainter& painter) const override;

private:
    QColor FFill = Qt::transparent;
    QColor FStroke = Qt::black;
    float FStrokeThickness = 0;
};

class TCircle : public TShape {
    Q_OBJECT

public:
    using TShape::TShape;
    QColor Fill() const { return FFill; }
    void SetFill(QColor fill);
    QColor Stroke() const { return FStroke; }
    void SetStroke(QColor stroke);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float thickness);
    bool Contains(QPointF localPoint) const override;
    void Paint(QPainter& painter) const override;

private:
    QColor FFill = Qt::white;
    QColor FStroke = Qt::black;
    float FStrokeThickness = 1;
};

// A text centred in its part, on one line, in the default font at a pixel size.
class TText : public TShape {
    Q_OBJECT

public:
    using TShape::TShape;
    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float size);
    QColor Color() const { return FColor; }
    void SetColor(QColor color);
    QFont Font() const;
    void Paint(QPainter& painter) const override;

private:
    QString FText;
    float FFontSize = 12;
    QColor FColor = Qt::black;
};

// The default font at a pixel size, as texts are drawn and measured.
QFont FontOfSize(float pixelSize);

// Paints top-level parts over whatever lies beneath (the widget itself is transparent) and reports a
// press on the topmost hit-testable shown part under the mouse as that part's Click.
class TShapeCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TShapeCanvas(QWidget* parent = nullptr);
    // The top-level parts in drawing order, the last on top.
    void SetPaintOrder(std::vector<TShape*> order);
    // The topmost part that takes a press at a point of the canvas, or none.
    TShape* ShapeAt(QPointF point) const;
    // Something in the tree of a top-level part changed: it is drawn again at the next paint.
    void Invalidate(const TShape* root);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct TCachedPicture {
        QPixmap picture;
        QPoint origin;
        qreal ratio = 0;
        bool valid = false;
    };

    std::vector<TShape*> FOrder;
    std::unordered_map<const TShape*, TCachedPicture> FCache;
};
