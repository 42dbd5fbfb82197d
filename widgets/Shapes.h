#pragma once

// Light drawing parts: rectangles, circles and texts with a place, a size, visibility, colours and an
// alignment inside their parent part. A TShapeCanvas widget paints a list of top-level parts, in a given
// order, each with all of its visible children, and reports clicks on them.
//
// Parts are not widgets: a child is never clipped by its parent, so a name tag wider than its marker is
// drawn whole, and a whole board of parts is painted in one pass.

#include "widgets/CenteredText.h"
#include "widgets/Image.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QPainter;
class TShapeCanvas;

enum class TAlign {
    None,   // placed by the program
    Top,    // stacked from the top of the parent, spanning its width; hidden parts take no room
    Client, // fills what the top-aligned parts leave
    Center, // keeps its size, centred in the parent
};

class TShape : public QObject {
    Q_OBJECT

public:
    // The parent is a part or a canvas, for good: parts are never moved to another parent.
    TShape(QObject* parent, const QString& name, TAlign align = TAlign::None);
    ~TShape() override;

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

    TShape* ParentShape() const { return FParentShape; }
    // The canvas that paints the part, or none.
    TShapeCanvas* Canvas() const { return FCanvas; }
    // The child parts, in the order they were made.
    const std::vector<TShape*>& ChildShapes() const { return FChildren; }

    // Paints the part itself (not its children) at the origin of its own coordinates.
    virtual void Paint(QPainter& painter) const = 0;
    // Where Paint draws, in the part's own coordinates; empty when it draws nothing.
    virtual QRectF PaintedBounds() const;

    // Asks the canvas that holds the part to paint again; after a change of colour only, the part's own
    // drawing alone (its place, its size and its children are as they were).
    void Repaint() const;
    void RepaintLook() const;

signals:
    void Click();
    // A drag of the part's top-level part by this handle ended with a release: the part was moved by offset
    // on screen, and stands where it was until the program places it.
    void Dropped(QPointF offset);
    // An arrow key on the part while it has the keyboard focus: one step (Shift: five) in each direction.
    void Nudged(int dx, int dy);

private:
    friend class TShapeCanvas;

    void SetBoundsFromParent(const QRectF& bounds);
    void SetBounds(const QRectF& bounds);
    void Realign();
    void ParentRealign();

    // The tree, kept beside QObject's so that a paint or a change walks it without casts or copies.
    TShape* FParentShape;
    const TShape* FRoot;
    TShapeCanvas* FCanvas;
    std::vector<TShape*> FChildren;

    QRectF FBounds;
    TAlign FAlign;
    bool FVisible = true;
    bool FHitTest = false;
    bool FHoldsFocusStop = false; // a focus stop, or the parent of one: its visibility moves the focus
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
    QRectF PaintedBounds() const override;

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
    // The picture Paint copies for a disc whose top left corner lies at that point of a device of pixel ratio
    // 1 (drawn with antialiasing), and where its top left pixel goes; none where Paint draws the disc itself.
    bool KeptPicture(QPointF deviceTopLeft, QPixmap& picture, QPoint& origin) const;

private:
    // Whether a disc this size at that scale is copied from a kept picture rather than drawn.
    bool Kept(qreal scale) const;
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
    QRectF PaintedBounds() const override;

private:
    QString FText;
    float FFontSize = 12;
    QColor FColor = Qt::black;
    // The text laid out in its font, made when first needed after the text or its size change.
    const TCenteredText& LaidOut(Qt::LayoutDirection direction) const;
    mutable std::unique_ptr<TCenteredText> FLaidOut;
};

// The default font at a pixel size, as texts are drawn and measured.
QFont FontOfSize(float pixelSize);

// Whether a painter keeps shapes and text (a PDF, a printer, a print preview, an SVG picture) rather than
// pixels: the board is then drawn straight into it, not from the pictures the screen keeps.
bool PaintsShapes(const QPainter& painter);

// Paints top-level parts over whatever lies beneath (the widget itself is transparent) and reports a
// press on the topmost hit-testable shown part under the mouse as that part's Click.
//
// Parts can be made stops of the keyboard focus. The canvas takes the focus with Tab only while one of
// them is shown; Tab and Shift+Tab then move through the shown stops in the order they were added before
// the focus leaves the canvas, Space or Enter is the focused stop's Click, and a ring around it shows
// where the focus is, on screen only: a picture rendered from the canvas never holds it. A screen reader
// sees each shown stop as a button of its own (see CanvasAccess.h). The focus is written in ShapeFocus.cpp,
// the painting in Shapes.cpp.
class TShapeCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TShapeCanvas(QWidget* parent = nullptr);
    ~TShapeCanvas() override;
    // Draws the parts into the picture control that lies beneath the canvas instead of on the canvas, so
    // that the control keeps its picture and the parts as one (TImage::SetOverlay). The canvas then paints
    // only the focus ring.
    void DrawOnto(TImage* backdrop);
    // The top-level parts in drawing order, the last on top.
    void SetPaintOrder(std::vector<TShape*> order);
    // The topmost part that takes a press at a point of the canvas, or none.
    TShape* ShapeAt(QPointF point) const;
    // A part changed: the pieces of the picture that hold it are drawn again at the next paint (see
    // UpdatePieces); lookOnly when only its colours changed.
    void Invalidate(const TShape* shape, bool lookOnly = false);

    // Adds a stop after those already added; name gives what a screen reader calls it, from what it shows.
    void AddFocusStop(TShape* stop, std::function<QString()> name);
    bool IsFocusStop(const TShape* shape) const;
    // The shown stops, in order.
    std::vector<TShape*> ShownFocusStops() const;
    // The stop the focus is on while the canvas has the focus, or none.
    TShape* FocusedStop() const;
    // Gives the canvas the focus, on a shown stop.
    void FocusStop(TShape* stop);
    // What a screen reader calls a stop.
    QString AccessibleName(const TShape* stop) const;
    // The shown stops and their names as screen readers were last told of them (once a screen reader asked
    // for the canvas); read again after the parts change.
    const std::vector<std::pair<const TShape*, QString>>& ToldNames() const { return FReportedNames; }
    // From now on a change of the shown stops or of their names is reported to screen readers; called when
    // one first asks for the canvas.
    void WatchAccessibleNames();
    // What a screen reader says of a stop beside its name (where it stands, for instance).
    void SetFocusStopDescription(TShape* stop, std::function<QString()> description);
    QString AccessibleDescription(const TShape* stop) const;

    // A left press on the handle (or a part inside it) followed by a movement beyond the desktop's drag
    // distance drags the handle's top-level part: it follows the pointer above the other parts, drawn alone
    // over a kept picture of the rest, until the release (the handle's Dropped) or Escape, or the loss of
    // the mouse, which put it back. A press and release without such a movement is the handle's Click.
    //
    // The part keeps the same point under the pointer whatever happens to it meanwhile: when the program
    // places it again (the window resized), it is drawn, and dropped, where the pointer is.
    void AddDragHandle(TShape* handle);
    // Whether the left button is held since a press on a drag handle, the part lifted yet or not.
    bool Dragging() const { return FDrag.handle != nullptr; }
    // The top-level part being dragged, or none, and how far it is drawn from where it stands.
    const TShape* LiftedShape() const { return FDrag.lifted ? FDrag.root : nullptr; }
    QPointF LiftOffset() const;
    // Puts a dragged part back where it was, as Escape does.
    void CancelDrag();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TShape;

    struct TFocusStop {
        TShape* shape;
        std::function<QString()> name;
        std::function<QString()> description;
    };
    // After a change of what is shown: the canvas takes the focus only with a shown stop, and the focus
    // leaves a stop that was hidden.
    void UpdateFocusStops();
    int StopIndex(const TShape* shape) const;
    // Index of the shown stop after (next) or before index from, or -1.
    int ShownStopFrom(int from, bool next) const;
    void SetCurrentStop(int index);
    // Tells a screen reader which stop has the focus.
    void ReportFocus();
    QRectF FocusRingBounds(int index) const;
    bool PaintsToScreen(QPainter& painter) const;

    // The focus ring: its width, and the gap between it and the stop.
    static constexpr double kRingWidth = 3;
    static constexpr double kRingGap = 2;

    std::vector<TFocusStop> FStops;
    int FCurrentStop = -1;
    bool FWatchingNames = false;
    bool FReportPending = false;
    bool FPaintRequested = false; // an update() since the last paint, still pending
    std::vector<std::pair<const TShape*, QString>> FReportedNames;
    std::unordered_set<const TShape*> FNamesToRead; // top-level parts changed since the names were read

    struct TPiece {
        const TShape* part; // the part whose own drawing, or whose tree, it holds
        bool tree;
        QPixmap picture;
        QPoint origin;
        QRect area; // where it draws, in the canvas's coordinates
        bool valid = true;
    };
    struct TCachedPicture {
        std::vector<TPiece> pieces;
        qreal ratio = 0;
        bool valid = false;
    };
    // marked: where the piece drew before, already among the changed places.
    void AddPiece(TCachedPicture& cached, const TShape& part, bool tree, qreal ratio, QPixmap reused,
                  const QRect& marked);
    // Draws again the pictures of the parts that changed.
    void UpdatePieces();
    // No part changed since the pieces were last drawn, at that pixel ratio.
    bool FPiecesUpToDate = false;
    qreal FPiecesRatio = 0;
    // Where the shown parts draw, in the canvas's coordinates.
    QRect PartsBounds();
    // The shown parts in the canvas's coordinates: from their pictures, or as shapes for a painter that
    // keeps shapes.
    void PaintParts(QPainter& painter);
    // A new paint of the parts, wherever they are drawn: all of them, or over a backdrop only where pieces
    // changed (FChangedArea).
    void RequestPaint(bool whole = true);
    void SettleLater();
    void Settle();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Where the canvas's origin lies on the backdrop.
    QPoint BackdropOffset() const;
    // Over a backdrop: where pieces changed since the last call, in the backdrop's coordinates.
    TImage::TOverlayChange TakeChanges();
    // Where a piece draws, in the canvas's coordinates.
    static QRect PieceArea(const TPiece& piece);
    // What a top-level part shows is to be painted again.
    void MarkShown(const TShape* root);
    void PaintFocusRing(QPainter& painter);

    QPointer<TImage> FBackdrop;
    // Where pieces drew before a change and draw after it, still to be painted over the backdrop; or all.
    QRegion FChangedArea;
    // The pieces a top-level part had before its change, while its pieces are made again.
    std::vector<TPiece> FOldPieces;
    bool FWholeChanged = false;
    // The changes are told once the program is back in its events (SettleLater).
    bool FSettlePending = false;
    bool FBackdropPending = false;
    QPointer<QWidget> FWatchedWindow; // whose paint requests settle the changes first

    // The press on a drag handle and, once the pointer went beyond the drag distance, the lifted part.
    struct TDrag {
        TShape* pressed = nullptr; // the part pressed on, whose Click a release without a drag is
        TShape* handle = nullptr;
        TShape* root = nullptr;
        QPointF start;   // the press, in the canvas's coordinates
        QPointF pointer; // where the pointer last was, on the screen
        QPointF grab;    // the point of the handle under the pointer, from its top left corner
        QSizeF size;     // the handle's size then: a handle placed again at another size keeps the same
                         // share of its width and height under the pointer
        bool lifted = false;
        QRect drawn; // where the lifted part was last drawn
    };
    TShape* DragHandleOf(TShape* shape) const;
    void Lift();
    // The lifted part drawn again where it now is.
    void MoveLifted();
    // Ends a drag; the lifted part goes back into the kept picture.
    void EndDrag();
    // Where the lifted part draws, in the canvas's coordinates.
    QRect LiftedBounds();
    void PaintLifted(QPainter& painter);
    TDrag FDrag;
    std::vector<const TShape*> FDragHandles;

    std::vector<TShape*> FOrder;
    std::unordered_map<const TShape*, TCachedPicture> FCache;
};
