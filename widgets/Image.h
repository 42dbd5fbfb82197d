#pragma once

// A picture control: shows its picture scaled to fit, centred, keeping its proportions, and reports each
// change of its size. The picture is a drawing of a given size, made at the drawn size in device pixels once
// per size, not once per paint.

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <functional>

class QPainter;

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture: draw paints it in the coordinates of a picture of pictureSize over a white ground, and is
    // called with the painter scaled to the drawn size in device pixels, so that its lines are as sharp at
    // every size and scale factor.
    using TDrawing = std::function<void(QPainter&)>;
    void SetDrawing(QSize pictureSize, TDrawing draw);
    bool HasPicture() const { return FPictureSize.isValid(); }

    // Draws over the picture, in the control's coordinates, whatever lies over the control (the markers of
    // the board); bounds gives where the overlay draws. The control then keeps one picture of the picture and
    // the overlay together. OverlayChanged asks the overlay what changed since it was last asked: only that
    // area of the kept picture is made again, and only that area is painted to the screen; the whole
    // picture is made again after a change of size, or when the overlay says it all changed. A repaint with
    // nothing changed is one copy, however much the overlay holds. While the overlay draws nothing, the
    // picture is painted as without one.
    struct TOverlayChange {
        bool whole = false;
        QRegion area; // in the control's coordinates
    };
    using TOverlayBounds = std::function<QRect()>;
    using TOverlayChanges = std::function<TOverlayChange()>;
    void SetOverlay(TDrawing overlay, TOverlayBounds bounds, TOverlayChanges changes);
    void OverlayChanged();
    // The picture's size in pixels.
    QSize PictureSize() const { return FPictureSize; }

    // Where the picture is drawn inside the control, in its coordinates.
    QRectF DrawnRect() const;

    // Draws the picture into pictureRect and the overlay over it, in the control's coordinates, without the
    // background around them: as shapes and text when the painter keeps them (a PDF, a printer). For a
    // page that places the picture where it wants it.
    void PaintShapes(QPainter& painter, const QRectF& pictureRect) const;

signals:
    void Resized();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture at a size in device pixels.
    QPixmap Scaled(QSize devicePixels) const;
    // The background around the picture and the picture, as the control shows them.
    void PaintPicture(QPainter& painter);
    // The picture drawn into target as its shapes.
    void DrawPicture(QPainter& painter, const QRectF& target) const;
    // Makes the picture with the overlay, over the area that either covers.
    void Compose(qreal ratio);
    // Makes that area of the kept picture again.
    void ComposeArea(const QRegion& area);
    // Drops the picture alone when it is too large to be kept beside the composed one.
    void DropLargePicture();

    QSize FPictureSize;
    TDrawing FDraw;
    QPixmap FScaled; // the picture at the drawn size in device pixels
    TDrawing FOverlay;
    TOverlayBounds FOverlayBounds;
    TOverlayChanges FOverlayChanges;
    QPixmap FComposed; // the picture and the overlay over FComposedArea; none while the overlay draws nothing
    QRect FComposedArea;
    QSize FComposedFor; // the control's size when FComposed was made; invalid when it must be made again
    qreal FComposedRatio = 0;
    bool FComposedStale = false; // FComposed must be made again whole; a repaint is then pending
    QRegion FStaleArea;          // the area of FComposed to make again; a repaint of it is pending
};
