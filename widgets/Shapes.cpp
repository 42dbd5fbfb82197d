#include "widgets/Shapes.h"

#include "widgets/CanvasAccess.h"
#include "widgets/Image.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TShape::TShape(QObject* parent, const QString& name, TAlign align)
    : QObject(parent), FParentShape(qobject_cast<TShape*>(parent)),
      FRoot(FParentShape ? FParentShape->FRoot : this),
      FCanvas(FParentShape ? FParentShape->FCanvas : qobject_cast<TShapeCanvas*>(parent)), FAlign(align) {
    setObjectName(name);
    if (FParentShape)
        FParentShape->FChildren.push_back(this);
}

// QObject deletes the children after this destructor: they must not reach back to this part by then.
TShape::~TShape() {
    for (TShape* child : FChildren)
        child->FParentShape = nullptr;
    if (FParentShape)
        std::erase(FParentShape->FChildren, this);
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

void TShape::SetSize(float width, float height) {
    if (Width() == width && Height() == height)
        return;
    SetBounds(QRectF(FBounds.topLeft(), QSizeF(width, height)));
    ParentRealign();
}

void TShape::SetBounds(const QRectF& bounds) {
    const bool resized = bounds.size() != FBounds.size();
    FBounds = bounds;
    if (resized)
        Realign();
    Repaint();
}

void TShape::SetBoundsFromParent(const QRectF& bounds) {
    if (bounds != FBounds)
        SetBounds(bounds);
}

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
    Repaint();
    if (FHoldsFocusStop && FCanvas)
        FCanvas->UpdateFocusStops();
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

QRectF TShape::PaintedBounds() const {
    return QRectF(QPointF(0, 0), FBounds.size());
}

void TShape::ParentRealign() {
    if (FAlign == TAlign::None)
        return;
    if (TShape* parent = ParentShape())
        parent->Realign();
}

void TShape::Realign() {
    const double width = FBounds.width();
    const double height = FBounds.height();
    double top = 0;
    for (TShape* child : FChildren) {
        if (child->FAlign == TAlign::Top && child->FVisible) {
            child->SetBoundsFromParent(QRectF(0, top, width, child->FBounds.height()));
            top += child->FBounds.height();
        }
    }
    for (TShape* child : FChildren) {
        if (child->FAlign == TAlign::Client) {
            child->SetBoundsFromParent(QRectF(0, top, width, std::max(0.0, height - top)));
        } else if (child->FAlign == TAlign::Center) {
            const QSizeF size = child->FBounds.size();
            child->SetBoundsFromParent(
                QRectF(QPointF((width - size.width()) / 2, (height - size.height()) / 2), size));
        }
    }
}

void TShape::Repaint() const {
    if (FCanvas)
        FCanvas->Invalidate(this);
}

void TShape::RepaintLook() const {
    if (FCanvas)
        FCanvas->Invalidate(this, true);
}

void TRectangle::SetFill(QColor fill) {
    if (FFill == fill)
        return;
    FFill = fill;
    RepaintLook();
}

void TRectangle::SetStroke(QColor stroke, float thickness) {
    if (FStroke == stroke && FStrokeThickness == thickness)
        return;
    FStroke = stroke;
    FStrokeThickness = thickness;
    Repaint();
}

// On screen the border is four bands along the inside of the edges, which the painter fills without
// stroking a path (the same pixels, square corners); a painter that keeps shapes gets the stroked rectangle.
void TRectangle::Paint(QPainter& painter) const {
    const QRectF area(QPointF(0, 0), Bounds().size());
    if (FFill.alpha() > 0)
        painter.fillRect(area, FFill);
    const qreal t = FStrokeThickness;
    if (t > 0 && !PaintsShapes(painter) && 2 * t < std::min(area.width(), area.height())) {
        const qreal w = area.width();
        const qreal h = area.height();
        painter.fillRect(QRectF(0, 0, w, t), FStroke);
        painter.fillRect(QRectF(0, h - t, w, t), FStroke);
        painter.fillRect(QRectF(0, t, t, h - 2 * t), FStroke);
        painter.fillRect(QRectF(w - t, t, t, h - 2 * t), FStroke);
    } else if (t > 0) {
        const double half = FStrokeThickness / 2.0;
        painter.setPen(QPen(FStroke, FStrokeThickness));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(half, half, -half, -half));
    }
}

QRectF TRectangle::PaintedBounds() const {
    return FFill.alpha() > 0 || FStrokeThickness > 0 ? TShape::PaintedBounds() : QRectF();
}

void TCircle::SetFill(QColor fill) {
    if (FFill == fill)
        return;
    FFill = fill;
    RepaintLook();
}

void TCircle::SetStroke(QColor stroke) {
    if (FStroke == stroke)
        return;
    FStroke = stroke;
    RepaintLook();
}

void TCircle::SetStrokeThickness(float thickness) {
    if (FStrokeThickness == thickness)
        return;
    FStrokeThickness = thickness;
    Repaint();
}

bool TCircle::Contains(QPointF localPoint) const {
    const QSizeF size = Bounds().size();
    if (size.isEmpty())
        return false;
    const double rx = size.width() / 2;
    const double ry = size.height() / 2;
    const double dx = (localPoint.x() - rx) / rx;
    const double dy = (localPoint.y() - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

namespace {

// A disc as it lands on device pixels: its size and colours, and where it starts within a pixel.
struct TDiscLook {
    QSizeF size;
    QPointF offset; // the fraction of a device pixel the disc starts at
    qreal scale;
    QRgb fill;
    QRgb stroke;
    float thickness;
    QPainter::RenderHints hints;
    bool operator==(const TDiscLook&) const = default;
};

// The discs of a board look alike: one is drawn, and copied for the others. A few looks are kept, the
// latest used first.
class TDiscPictures {
public:
    // The picture, and a pixmap of the same pixels for the pieces of the board.
    struct TKept {
        QImage picture;
        QPixmap pixmap;
    };
    const TKept& Picture(const TDiscLook& look) {
        auto found =
            std::find_if(FKept.begin(), FKept.end(), [&](const auto& kept) { return kept.first == look; });
        if (found == FKept.end()) {
            if (FKept.size() == kKept)
                FKept.pop_back();
            QImage picture = Draw(look);
            QPixmap pixmap = QPixmap::fromImage(picture);
            FKept.insert(FKept.begin(), {look, TKept{std::move(picture), std::move(pixmap)}});
        } else if (found != FKept.begin()) {
            std::rotate(FKept.begin(), found, found + 1);
        }
        return FKept.front().second;
    }

private:
    static constexpr std::size_t kKept = 8;
    // Two device pixels around the disc hold its antialiased edge.
    static constexpr int kMargin = 2;

    static QImage Draw(const TDiscLook& look) {
        const QSize pixels(int(std::ceil(look.offset.x() + look.size.width() * look.scale)) + 2 * kMargin,
                           int(std::ceil(look.offset.y() + look.size.height() * look.scale)) + 2 * kMargin);
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHints(look.hints);
        painter.translate(look.offset + QPointF(kMargin, kMargin));
        painter.scale(look.scale, look.scale);
        DrawDisc(painter, look.size, QColor::fromRgba(look.fill), QColor::fromRgba(look.stroke),
                 look.thickness);
        return picture;
    }

public:
    static void DrawDisc(QPainter& painter, QSizeF size, QColor fill, QColor stroke, float thickness) {
        const double half = thickness / 2.0;
        const QRectF area = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
        painter.setPen(thickness > 0 ? QPen(stroke, thickness) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawEllipse(area);
    }
    // The fraction of a device pixel a disc starting there starts at.
    static QPointF Within(QPointF deviceTopLeft) {
        return {deviceTopLeft.x() - std::floor(deviceTopLeft.x()),
                deviceTopLeft.y() - std::floor(deviceTopLeft.y())};
    }
    static QPoint Origin(QPointF deviceTopLeft) {
        return QPoint(int(std::floor(deviceTopLeft.x())) - kMargin,
                      int(std::floor(deviceTopLeft.y())) - kMargin);
    }

private:
    std::vector<std::pair<TDiscLook, TKept>> FKept;
};

TDiscPictures& DiscPictures() {
    static TDiscPictures pictures;
    return pictures;
}

} // namespace

// A disc larger than a board on a 4K screen shows is drawn each time rather than kept.
bool TCircle::Kept(qreal scale) const {
    constexpr qreal kLargestKept = 256;
    return scale > 0 && std::max(Width(), Height()) * scale <= kLargestKept;
}

bool TCircle::KeptPicture(QPointF deviceTopLeft, QPixmap& picture, QPoint& origin) const {
    if (!Kept(1))
        return false;
    picture =
        DiscPictures()
            .Picture({Bounds().size(), TDiscPictures::Within(deviceTopLeft), 1, FFill.rgba(), FStroke.rgba(),
                      FStrokeThickness, QPainter::Antialiasing | QPainter::TextAntialiasing})
            .pixmap;
    origin = TDiscPictures::Origin(deviceTopLeft);
    return true;
}

// On screen, a disc is copied from the picture of its look; into a painter that keeps shapes, under a turn or
// a shear, or when very large, it is drawn.
void TCircle::Paint(QPainter& painter) const {
    const QTransform device = painter.deviceTransform();
    if (PaintsShapes(painter) || device.type() > QTransform::TxScale || device.m11() != device.m22() ||
        !Kept(device.m11())) {
        TDiscPictures::DrawDisc(painter, Bounds().size(), FFill, FStroke, FStrokeThickness);
        return;
    }
    const QPointF topLeft = device.map(QPointF(0, 0));
    const QPoint origin = TDiscPictures::Origin(topLeft);
    const QImage& picture =
        DiscPictures()
            .Picture({Bounds().size(), TDiscPictures::Within(topLeft), device.m11(), FFill.rgba(),
                      FStroke.rgba(), FStrokeThickness, painter.renderHints()})
            .picture;
    // Drawn at its device pixels: the painter's own scale for the device's pixel ratio is undone.
    const QTransform placed = painter.transform();
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(origin, picture);
    painter.setTransform(placed);
}

void TText::SetText(const QString& text) {
    if (FText == text)
        return;
    FText = text;
    FLaidOut.reset();
    Repaint();
}

void TText::SetFontSize(float size) {
    if (FFontSize == size)
        return;
    FFontSize = size;
    FLaidOut.reset();
    Repaint();
}

void TText::SetColor(QColor color) {
    if (FColor == color)
        return;
    FColor = color;
    RepaintLook();
}

QFont TText::Font() const {
    return FontOfSize(FFontSize);
}

// Laid out in the direction a painter of a picture has (taken from the text itself), remade for another.
const TCenteredText& TText::LaidOut(Qt::LayoutDirection direction) const {
    if (!FLaidOut || FLaidOut->Direction() != direction)
        FLaidOut = std::make_unique<TCenteredText>(FText, Font(), direction);
    return *FLaidOut;
}

// On screen the text is drawn from its layout, made once; a painter that keeps text (a PDF, an SVG
// picture) gets it from drawText, as text it can hold.
void TText::Paint(QPainter& painter) const {
    if (FText.isEmpty())
        return;
    painter.setPen(FColor);
    const QRectF box(QPointF(0, 0), Bounds().size());
    if (PaintsShapes(painter) || !TCenteredText::LaysOutPlainly(FText)) {
        painter.setFont(Font());
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, FText);
        return;
    }
    LaidOut(painter.layoutDirection()).Draw(painter, box);
}

// A text wider or taller than its part is not clipped: it draws where its lines reach.
QRectF TText::PaintedBounds() const {
    if (FText.isEmpty())
        return {};
    const QRectF own = TShape::PaintedBounds();
    if (!TCenteredText::LaysOutPlainly(FText))
        return own | QFontMetricsF(Font()).boundingRect(own, Qt::AlignCenter | Qt::TextDontClip, FText);
    // The direction orders the text's runs, not how wide or tall its lines are.
    return own | LaidOut(FLaidOut ? FLaidOut->Direction() : Qt::LayoutDirectionAuto).Bounds(own);
}

QFont FontOfSize(float pixelSize) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5f)));
    return font;
}

TShapeCanvas::TShapeCanvas(QWidget* parent) : QWidget(parent) {
    InstallCanvasAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

TShapeCanvas::~TShapeCanvas() {
    if (FBackdrop)
        FBackdrop->SetOverlay(nullptr, nullptr, nullptr);
}

void TShapeCanvas::DrawOnto(TImage* backdrop) {
    FBackdrop = backdrop;
    const auto offset = [this] { return BackdropOffset(); };
    backdrop->SetOverlay(
        [this, offset](QPainter& painter) {
            // Called for each place a paint draws: only the transform is kept, as copying the pieces
            // changes nothing else in the painter.
            const QTransform placed = painter.transform();
            painter.translate(offset());
            PaintParts(painter);
            painter.setTransform(placed);
        },
        [this, offset] { return PartsBounds().translated(offset()); },
        [this, offset] {
            TImage::TOverlayChange change = TakeChanges();
            change.area.translate(offset());
            return change;
        });
    update();
}

void TShapeCanvas::SetPaintOrder(std::vector<TShape*> order) {
    FOrder = std::move(order);
    RequestPaint();
}

namespace {

// Every part sets the pen, brush and font it draws with: from one part to the next only the place changes.
void PaintTree(QPainter& painter, const TShape& shape) {
    const QTransform placed = painter.transform();
    painter.translate(shape.Position());
    shape.Paint(painter);
    for (const TShape* child : shape.ChildShapes())
        if (child->Visible())
            PaintTree(painter, *child);
    painter.setTransform(placed);
}

TShape* HitTree(TShape& shape, QPointF local) {
    const std::vector<TShape*>& children = shape.ChildShapes();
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

// Where a part and its shown children draw, in the canvas's coordinates, origin being the parent's top left
// corner; a stroke or an antialiased edge reaches a little out. Parts that draw nothing add nothing.
QRectF OwnDrawnBounds(const TShape& shape, QPointF topLeft) {
    const QRectF painted = shape.PaintedBounds();
    return painted.isEmpty() ? QRectF() : painted.translated(topLeft).adjusted(-2, -2, 2, 2);
}

QRectF DrawnBounds(const TShape& shape, QPointF origin) {
    const QPointF topLeft = shape.Position() + origin;
    QRectF bounds = OwnDrawnBounds(shape, topLeft);
    for (const TShape* child : shape.ChildShapes()) {
        if (!child->Visible())
            continue;
        const QRectF drawn = DrawnBounds(*child, topLeft);
        if (!drawn.isEmpty())
            bounds = bounds.isEmpty() ? drawn : bounds | drawn;
    }
    return bounds;
}

} // namespace

// Whether a piece of the part draws any child: a piece of its own drawing draws none.
static bool HasShownChildren(const TShape& part, bool tree) {
    const auto& children = part.ChildShapes();
    return tree &&
           std::any_of(children.begin(), children.end(), [](const TShape* c) { return c->Visible(); });
}

QRect TShapeCanvas::PieceArea(const TPiece& piece) {
    return piece.area;
}

void TShapeCanvas::Invalidate(const TShape* shape, bool lookOnly) {
    const TShape* root = shape->FRoot;
    if (auto it = FCache.find(root); it != FCache.end()) {
        // The child of the top-level part the part is in, and the child of that child.
        const TShape* child = shape;
        const TShape* grandchild = nullptr;
        while (child != root && child->ParentShape() != root) {
            grandchild = child;
            child = child->ParentShape();
        }
        // A top-level part's own change (its place, its size, its visibility) takes all of its pieces; a
        // child's takes its own drawing and its children's pieces, its own drawing alone after a change of
        // colour; a part further down takes the piece of its tree.
        const auto holds = [&](const TPiece& piece) {
            if (shape == root)
                return true;
            if (grandchild)
                return piece.part == grandchild;
            return piece.part == child || (!lookOnly && piece.part->ParentShape() == child);
        };
        std::vector<TPiece>& pieces = it->second.pieces;
        const bool held = std::any_of(pieces.begin(), pieces.end(), holds);
        // A part with no piece of its own yet (shown only now, or drawn in its parent's) takes them all.
        for (TPiece& piece : pieces) {
            if (piece.valid && (!held || holds(piece))) {
                piece.valid = false;
                if (FBackdrop)
                    FChangedArea += PieceArea(piece);
            }
        }
        it->second.valid = false;
    }
    RequestPaint(false);
    // A name comes from the texts a part shows and which of its parts are shown, never from a colour.
    if (FWatchingNames && !lookOnly) {
        FReportPending = true;
        FNamesToRead.insert(root);
        SettleLater();
    }
}

// What the changes ask for once the program has finished changing the parts, in one call however many
// parts changed: the backdrop told where pieces changed, then a screen reader told which names changed.
// Over a shown backdrop this is done when the window is about to paint: a place the change is known to
// take is marked for painting, which asks the window for its paint (or joins one already asked for), and
// the window's paint request settles the rest first, so that the window paints once for everything.
// Otherwise it is a call posted to the program's events.
void TShapeCanvas::SettleLater() {
    if (std::exchange(FSettlePending, true))
        return;
    if (FBackdrop && FBackdropPending && FBackdrop->isVisible() && FBackdrop->updatesEnabled()) {
        const QRegion known = FChangedArea & rect();
        if (!known.isEmpty()) {
            QWidget* window = FBackdrop->window();
            if (window != FWatchedWindow) {
                if (FWatchedWindow)
                    FWatchedWindow->removeEventFilter(this);
                window->installEventFilter(this);
                FWatchedWindow = window;
            }
            FBackdrop->update(known.begin()->translated(BackdropOffset()));
            return;
        }
    }
    QMetaObject::invokeMethod(
        this, [this] { Settle(); }, Qt::QueuedConnection);
}

void TShapeCanvas::Settle() {
    if (!std::exchange(FSettlePending, false))
        return;
    if (std::exchange(FBackdropPending, false) && FBackdrop)
        FBackdrop->OverlayChanged();
    if (std::exchange(FReportPending, false)) {
        FReportedNames = ReportStopChanges(*this, FReportedNames, [this](const TShape* stop) {
            return FNamesToRead.count(stop->FRoot) > 0;
        });
        FNamesToRead.clear();
    }
}

bool TShapeCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatchedWindow && event->type() == QEvent::UpdateRequest)
        Settle();
    return QWidget::eventFilter(watched, event);
}

QPoint TShapeCanvas::BackdropOffset() const {
    // Laid in one parent, as on the board, the two lie apart by the difference of their positions.
    if (FBackdrop->parentWidget() == parentWidget())
        return pos() - FBackdrop->pos();
    return FBackdrop->mapFrom(window(), mapTo(window(), QPoint(0, 0)));
}

void TShapeCanvas::MarkShown(const TShape* root) {
    if (auto it = FCache.find(root); it != FCache.end() && FBackdrop)
        for (const TPiece& piece : it->second.pieces)
            FChangedArea += PieceArea(piece);
}

void TShapeCanvas::RequestPaint(bool whole) {
    FPiecesUpToDate = false;
    if (FBackdrop) {
        // Every change until then is told at once: which pieces changed and where they now draw are known
        // only when the program has finished changing the parts.
        FWholeChanged = FWholeChanged || whole;
        FBackdropPending = true;
        SettleLater();
        return;
    }
    // One request covers every change until the next paint: Qt keeps it until then, and it is asked again
    // only once the canvas has painted. A hidden canvas is painted whole when it shows.
    if (!FPaintRequested) {
        update();
        FPaintRequested = isVisible() && updatesEnabled();
    }
}

TImage::TOverlayChange TShapeCanvas::TakeChanges() {
    // The changed pieces are drawn now, so that where they draw is known.
    UpdatePieces();
    TImage::TOverlayChange change{FWholeChanged, FWholeChanged ? QRegion() : FChangedArea & rect()};
    // Each place is painted alone (a plain copy clipped to a rectangle); past many of them, one rectangle
    // around them all, where so many small copies would cost more than the pixels between them.
    constexpr int kMostPlaces = 64;
    if (change.area.rectCount() > kMostPlaces)
        change.area = change.area.boundingRect();
    FWholeChanged = false;
    FChangedArea = QRegion();
    // A dragged part is drawn by the canvas itself, over the backdrop.
    if (FDrag.lifted)
        MoveLifted();
    return change;
}

void TShapeCanvas::paintEvent(QPaintEvent*) {
    FPaintRequested = false;
    // Over a backdrop the canvas paints only a dragged part and the focus ring.
    if (FBackdrop && !FocusedStop() && !LiftedShape())
        return;
    QPainter painter(this);
    if (!FBackdrop)
        PaintParts(painter);
    PaintLifted(painter);
    PaintFocusRing(painter);
}

// Each top-level part is drawn once into a picture of its own and copied from there until one of its
// parts changes.
void TShapeCanvas::UpdatePieces() {
    const qreal ratio = devicePixelRatioF();
    if (FPiecesUpToDate && FPiecesRatio == ratio)
        return;
    for (const TShape* shape : FOrder) {
        if (!shape->Visible())
            continue;
        TCachedPicture& cached = FCache[shape];
        if (cached.valid && cached.ratio == ratio)
            continue;
        // The part's own drawing, each shown child's own drawing and each shown grandchild's tree (a
        // marker's disc, its number, each of its tags) are pictures of their own, each as small as what it
        // draws: the transparent space around the disc and beside the tags is not blended again at every
        // paint, and a change draws again only the pieces it is in (a new colour for the discs leaves their
        // numbers as they were). A child with no shown children is one piece with its tree.
        // The two lists swap, each keeping its room for the next change.
        std::vector<TPiece>& old = FOldPieces;
        old.clear();
        old.swap(cached.pieces);
        // A piece still valid is kept; a changed one gives its picture to be drawn over, when of the same
        // size, and where it was is marked already.
        const auto piece = [&](const TShape& part, bool tree) {
            QPixmap reused;
            QRect marked;
            for (TPiece& kept : old) {
                if (kept.part != &part)
                    continue;
                if (kept.valid && cached.ratio == ratio) {
                    cached.pieces.push_back(std::move(kept));
                    return;
                }
                reused = std::move(kept.picture);
                if (!kept.valid)
                    marked = kept.area;
                break;
            }
            AddPiece(cached, part, tree, ratio, std::move(reused), marked);
        };
        piece(*shape, false);
        for (const TShape* child : shape->ChildShapes()) {
            if (!child->Visible())
                continue;
            if (!HasShownChildren(*child, true)) {
                piece(*child, true);
                continue;
            }
            piece(*child, false);
            for (const TShape* grandchild : child->ChildShapes())
                if (grandchild->Visible())
                    piece(*grandchild, true);
        }
        old.clear();
        cached.ratio = ratio;
        cached.valid = true;
    }
    FPiecesUpToDate = true;
    FPiecesRatio = ratio;
}

QRect TShapeCanvas::PartsBounds() {
    UpdatePieces();
    QRect bounds;
    for (const TShape* shape : FOrder)
        if (shape->Visible() && shape != LiftedShape())
            for (const TPiece& piece : FCache[shape].pieces)
                bounds |= PieceArea(piece);
    return bounds;
}

bool PaintsShapes(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() != QPaintEngine::Raster && engine->type() != QPaintEngine::OpenGL2;
}

// A painter that keeps shapes gets them, drawn by the same calls as the pictures the screen keeps.
void TShapeCanvas::PaintParts(QPainter& painter) {
    if (PaintsShapes(painter)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (const TShape* shape : FOrder)
            if (shape->Visible())
                PaintTree(painter, *shape);
        painter.restore();
        return;
    }
    UpdatePieces();
    // A paint of a few places draws only the pieces there.
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : rect();
    for (const TShape* shape : FOrder)
        if (shape->Visible() && shape != LiftedShape())
            for (const TPiece& piece : FCache[shape].pieces)
                if (PieceArea(piece).intersects(clip))
                    painter.drawPixmap(piece.origin, piece.picture);
}

void TShapeCanvas::PaintFocusRing(QPainter& painter) {
    if (const TShape* stop = FocusedStop(); stop && PaintsToScreen(painter)) {
        QPen pen(palette().color(QPalette::Highlight), kRingWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing);
        const double half = kRingWidth / 2.0;
        const QRectF ring = FocusRingBounds(FCurrentStop).adjusted(half, half, -half, -half);
        if (qobject_cast<const TCircle*>(stop))
            painter.drawEllipse(ring);
        else
            painter.drawRoundedRect(ring, 3, 3);
    }
}

// Draws the root part itself (child none) or one child's tree into a picture of what it draws. Only what lies
// on the canvas is drawn: a tag holding a whole page of text stays a small picture.
void TShapeCanvas::AddPiece(TCachedPicture& cached, const TShape& part, bool tree, qreal ratio,
                            QPixmap reused, const QRect& marked) {
    // Where the part's parent starts on the canvas (the canvas's origin for a top-level part).
    QPointF parentOrigin(0, 0);
    for (const TShape* p = part.ParentShape(); p; p = p->ParentShape())
        parentOrigin += p->Position();
    const QPointF topLeft = parentOrigin + part.Position();
    const QRectF drawn = tree ? DrawnBounds(part, parentOrigin) : OwnDrawnBounds(part, topLeft);
    const QRect bounds = drawn.isEmpty() ? QRect() : drawn.toAlignedRect() & rect();
    if (bounds.isEmpty())
        return;
    // A disc alone is its kept picture itself, as it would be copied into a picture of its own.
    if (const auto* disc = qobject_cast<const TCircle*>(&part);
        disc && ratio == 1 && !HasShownChildren(part, tree)) {
        QPixmap kept;
        QPoint origin;
        if (disc->KeptPicture(topLeft, kept, origin) && rect().contains(QRect(origin, kept.size()))) {
            const QRect area(origin, kept.size());
            cached.pieces.push_back(TPiece{&part, tree, std::move(kept), origin, area});
            if (FBackdrop && area != marked)
                FChangedArea += area;
            return;
        }
    }
    const QSize pixels = (QSizeF(bounds.size()) * ratio).toSize();
    if (reused.size() != pixels)
        reused = QPixmap(pixels);
    reused.setDevicePixelRatio(ratio);
    TPiece piece{&part, tree, std::move(reused), bounds.topLeft(), bounds};
    piece.picture.fill(Qt::transparent);
    QPainter painter(&piece.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (tree) {
        painter.translate(parentOrigin - bounds.topLeft());
        PaintTree(painter, part);
    } else {
        painter.translate(topLeft - bounds.topLeft());
        part.Paint(painter);
    }
    painter.end();
    if (FBackdrop && bounds != marked)
        FChangedArea += bounds;
    cached.pieces.push_back(std::move(piece));
}

void TShapeCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    TShape* shape = ShapeAt(event->position());
    if (!shape)
        return;
    // With the focus on the canvas, it moves to the stop clicked on.
    if (hasFocus())
        for (const TShape* s = shape; s; s = s->ParentShape())
            if (const int i = StopIndex(s); i >= 0 && s->IsShown())
                SetCurrentStop(i);
    // A press on a drag handle is its click only once released without a drag (ShapeDrag.cpp).
    if (TShape* handle = DragHandleOf(shape)) {
        // A press on a handle that is a focus stop gives it the keyboard focus, as in a drawing program: the
        // arrow keys then move it, and a text box no longer holds the keys of the window's commands.
        if (StopIndex(handle) >= 0 && focusPolicy() != Qt::NoFocus)
            FocusStop(handle);
        const QRectF bounds = handle->AbsoluteBounds();
        FDrag = TDrag{shape,
                      handle,
                      const_cast<TShape*>(handle->FRoot),
                      event->position(),
                      event->globalPosition(),
                      event->position() - bounds.topLeft(),
                      bounds.size(),
                      false,
                      QRect()};
        return;
    }
    emit shape->Click();
}
