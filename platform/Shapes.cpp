/*
 * Keeps a tree of rectangular parts, lays out aligned children inside their parent, and paints and
 * hit-tests the trees on a canvas. Each part's bounds are relative to its parent, so moving a
 * parent carries its children along without touching them. A setter that changes something climbs
 * to the root part and marks that root's cached picture stale; the next paint event redraws only
 * the stale pictures and copies them in paint order. A left press takes the opposite way, from the
 * topmost part down, and raises Click on the part that answers.
 */
#include "platform/Shapes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// The alignment is only stored: nothing is laid out here, so the part gets its aligned place at
// the parent's next Realign.
TShape::TShape(QObject* parent, const QString& name, TAlign align) : QObject(parent), FAlign(align) {
    setObjectName(name);
}

void TShape::SetPosition(QPointF position) {
    if (FBounds.topLeft() == position)
        return;
    FBounds.moveTopLeft(position);
    Repaint();
}

void TShape::SetWidth(float width) {
    SetSize(width, Height());
}

void TShape::SetHeight(float height) {
    SetSize(Width(), height);
}

// The new size goes in first and the parent is realigned afterwards, so an aligned part may have
// it partly overridden: a Top child keeps its new height but gets the parent's width back.
void TShape::SetSize(float width, float height) {
    if (Width() == width && Height() == height)
        return;
    SetBounds(QRectF(FBounds.topLeft(), QSizeF(width, height)));
    ParentRealign();
}

void TShape::SetBounds(const QRectF& bounds) {
    const bool resized = bounds.size() != FBounds.size();
    FBounds = bounds;
    // Children are placed relative to this part, so a mere move leaves their bounds right and only
    // a new size needs a layout.
    if (resized)
        Realign();
    Repaint();
}

// Used by the parent's Realign. It does not call ParentRealign, so a layout runs only downwards
// and cannot loop back to the parent; unchanged bounds stop it early.
void TShape::SetBoundsFromParent(const QRectF& bounds) {
    if (bounds != FBounds)
        SetBounds(bounds);
}

// Adds each ancestor's top left corner: a part at (5, 5) in a root at (10, 20) gives (15, 25).
QRectF TShape::AbsoluteBounds() const {
    QRectF bounds = FBounds;
    for (const TShape* p = ParentShape(); p; p = p->ParentShape())
        bounds.translate(p->FBounds.topLeft());
    return bounds;
}

void TShape::SetVisible(bool visible) {
    if (FVisible == visible)
        return;
    FVisible = visible;
    ParentRealign();
    // Needed even after the realign, which repaints nothing when no bounds change.
    Repaint();
}

bool TShape::IsShown() const {
    for (const TShape* s = this; s; s = s->ParentShape())
        if (!s->FVisible)
            return false;
    return true;
}

bool TShape::Contains(QPointF localPoint) const {
    return QRectF(QPointF(0, 0), FBounds.size()).contains(localPoint);
}

std::vector<TShape*> TShape::ChildShapes() const {
    std::vector<TShape*> shapes;
    for (QObject* child : children())
        if (auto* shape = qobject_cast<TShape*>(child))
            shapes.push_back(shape);
    return shapes;
}

void TShape::ParentRealign() {
    if (FAlign == TAlign::None)
        return;
    if (TShape* parent = ParentShape())
        parent->Realign();
}

// Stacks the visible Top children first, then gives Client children what is left. In a 200 by 100
// part, Top children 20 and 30 high go to y 0 and 20, and a Client child gets y 50, height 50. The
// separate second pass makes this independent of child order. A hidden Top child takes no room.
// Center uses the whole area, ignoring the stack: a 40 by 20 child goes to (80, 40).
void TShape::Realign() {
    const double width = FBounds.width();
    const double height = FBounds.height();
    double top = 0;
    const std::vector<TShape*> children = ChildShapes();
    for (TShape* child : children) {
        if (child->FAlign == TAlign::Top && child->FVisible) {
            child->SetBoundsFromParent(QRectF(0, top, width, child->FBounds.height()));
            top += child->FBounds.height();
        }
    }
    for (TShape* child : children) {
        if (child->FAlign == TAlign::Client) {
            child->SetBoundsFromParent(QRectF(0, top, width, std::max(0.0, height - top)));
        } else if (child->FAlign == TAlign::Center) {
            const QSizeF size = child->FBounds.size();
            child->SetBoundsFromParent(
                QRectF(QPointF((width - size.width()) / 2, (height - size.height()) / 2), size));
        }
    }
}

// Only the root's parent can be the canvas; a tree that hangs on none is changed without any
// repaint.
void TShape::Repaint() const {
    const TShape* root = this;
    while (const TShape* parent = root->ParentShape())
        root = parent;
    if (auto* canvas = qobject_cast<TShapeCanvas*>(root->parent()))
        canvas->Invalidate(root);
}

void TRectangle::SetFill(QColor fill) {
    if (FFill == fill)
        return;
    FFill = fill;
    Repaint();
}

void TRectangle::SetStroke(QColor stroke, float thickness) {
    if (FStroke == stroke && FStrokeThickness == thickness)
        return;
    FStroke = stroke;
    FStrokeThickness = thickness;
    Repaint();
}

void TRectangle::Paint(QPainter& painter) const {
    const QRectF area(QPointF(0, 0), Bounds().size());
    if (FFill.alpha() > 0)
        painter.fillRect(area, FFill);
    if (FStrokeThickness > 0) {
        // A pen straddles its path, so the path is drawn half a thickness inside: with a stroke of
        // 2, a 100 by 50 part is outlined from (1, 1) at 98 by 48, and the stroke ends at the
        // edge.
        const double half = FStrokeThickness / 2.0;
        painter.setPen(QPen(FStroke, FStrokeThickness));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(half, half, -half, -half));
    }
}

void TCircle::SetFill(QColor fill) {
    if (FFill == fill)
        return;
    FFill = fill;
    Repaint();
}

void TCircle::SetStroke(QColor stroke) {
    if (FStroke == stroke)
        return;
    FStroke = stroke;
    Repaint();
}

void TCircle::SetStrokeThickness(float thickness) {
    if (FStrokeThickness == thickness)
        return;
    FStrokeThickness = thickness;
    Repaint();
}

bool TCircle::Contains(QPointF localPoint) const {
    const QSizeF size = Bounds().size();
    // Also keeps the divisions below from dividing by a zero radius.
    if (size.isEmpty())
        return false;
    const double rx = size.width() / 2;
    const double ry = size.height() / 2;
    // Distances are scaled by the radii, which turns the ellipse into a unit circle: in a 40 by 20
    // part the corner (0, 0) gives 1 + 1 = 2, outside.
    const double dx = (localPoint.x() - rx) / rx;
    const double dy = (localPoint.y() - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void TCircle::Paint(QPainter& painter) const {
    const double half = FStrokeThickness / 2.0;
    const QRectF area = QRectF(QPointF(0, 0), Bounds().size()).adjusted(half, half, -half, -half);
    // Qt draws a pen of width 0 as a one-pixel line, so no stroke needs NoPen.
    painter.setPen(FStrokeThickness > 0 ? QPen(FStroke, FStrokeThickness) : QPen(Qt::NoPen));
    painter.setBrush(FFill);
    painter.drawEllipse(area);
}

void TText::SetText(const QString& text) {
    if (FText == text)
        return;
    FText = text;
    Repaint();
}

void TText::SetFontSize(float size) {
    if (FFontSize == size)
        return;
    FFontSize = size;
    Repaint();
}

void TText::SetColor(QColor color) {
    if (FColor == color)
        return;
    FColor = color;
    Repaint();
}

QFont TText::Font() const {
    return FontOfSize(FFontSize);
}

void TText::Paint(QPainter& painter) const {
    if (FText.isEmpty())
        return;
    painter.setFont(Font());
    painter.setPen(FColor);
    painter.drawText(QRectF(QPointF(0, 0), Bounds().size()), Qt::AlignCenter | Qt::TextDontClip, FText);
}

QFont FontOfSize(float pixelSize) {
    QFont font;
    // Rounds to whole pixels, 12.5 giving 13, and never goes below 1 because Qt refuses a pixel
    // size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5f)));
    return font;
}

TShapeCanvas::TShapeCanvas(QWidget* parent) : QWidget(parent) {}

// The last part is painted on top and hit first. The canvas dereferences these pointers at each
// paint and press, so a part must leave the order before it is destroyed.
void TShapeCanvas::SetPaintOrder(std::vector<TShape*> order) {
    FOrder = std::move(order);
    update();
}

namespace {

// The caller checks the visibility of the part itself. Save and restore keep its offset, pen and
// font from reaching its siblings.
void PaintTree(QPainter& painter, const TShape& shape) {
    painter.save();
    painter.translate(shape.Position());
    shape.Paint(painter);
    for (const TShape* child : shape.ChildShapes())
        if (child->Visible())
            PaintTree(painter, *child);
    painter.restore();
}

// Tries children before their parent and the last child first, the reverse of painting, so the
// part seen on top wins. Children are tried even when the point lies outside the parent's own
// bounds.
TShape* HitTree(TShape& shape, QPointF local) {
    const std::vector<TShape*> children = shape.ChildShapes();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->Visible())
            if (TShape* hit = HitTree(**it, local - (*it)->Position()))
                return hit;
    return shape.HitTest() && shape.Contains(local) ? &shape : nullptr;
}

} // namespace

TShape* TShapeCanvas::ShapeAt(QPointF point) const {
    for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it)
        if ((*it)->Visible())
            if (TShape* hit = HitTree(**it, point - (*it)->Position()))
                return hit;
    return nullptr;
}

namespace {

// Where a part and its shown children draw, in the canvas's coordinates; a stroke reaches a little out.
QRectF TreeBounds(const TShape& shape, QPointF origin) {
    const QRectF own = shape.Bounds().translated(origin);
    QRectF bounds = own.adjusted(-2, -2, 2, 2);
    // Children start from the unwidened corner, so the margin of 2 does not shift them.
    for (const TShape* child : shape.ChildShapes())
        if (child->Visible())
            bounds |= TreeBounds(*child, own.topLeft());
    return bounds;
}

} // namespace

void TShapeCanvas::Invalidate(const TShape* root) {
    if (auto it = FCache.find(root); it != FCache.end())
        it->second.valid = false;
    update();
}

// Each top-level part is drawn once into a picture of its own and copied from there until one of its
// parts changes: a repaint of the board with nothing changed costs a few copies.
void TShapeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    for (const TShape* shape : FOrder) {
        if (!shape->Visible())
            continue;
        TCachedPicture& cached = FCache[shape];
        if (!cached.valid || cached.ratio != ratio) {
            // Only what lies on the canvas is drawn: a tag holding a whole page of text stays a small
            // picture.
            const QRect bounds = TreeBounds(*shape, QPointF(0, 0)).toAlignedRect() & rect();
            // Sized in device pixels: 100 by 50 at a ratio of 1.5 takes 150 by 75. Setting the
            // ratio on the picture then lets the painting go on in canvas units.
            cached.picture = QPixmap((QSizeF(bounds.size()) * ratio).toSize());
            cached.picture.setDevicePixelRatio(ratio);
            // A new pixmap's content is undefined; transparency lets the parts beneath show
            // through.
            cached.picture.fill(Qt::transparent);
            QPainter picturePainter(&cached.picture);
            picturePainter.setRenderHint(QPainter::Antialiasing);
            picturePainter.setRenderHint(QPainter::TextAntialiasing);
            // Brings the corner of the bounds to the picture's (0, 0); drawing the picture at the
            // same corner undoes the shift.
            picturePainter.translate(-bounds.topLeft());
            PaintTree(picturePainter, *shape);
            cached.origin = bounds.topLeft();
            cached.ratio = ratio;
            cached.valid = true;
        }
        painter.drawPixmap(cached.origin, cached.picture);
    }
}

// Click is raised on the press, not on the release.
void TShapeCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (TShape* shape = ShapeAt(event->position()))
        emit shape->Click();
}
