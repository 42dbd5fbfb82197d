#pragma once

// A picture control: shows its picture scaled to fit, centred, keeping its proportions, and reports each
// change of its size. The picture is a drawing of a given size, made at the drawn size in device pixels once
// per size, not once per paint.

#include <QPixmap>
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
    // the overlay together, made again after OverlayChanged or a change of size: a repaint with nothing
    // changed is one copy, however much the overlay holds. The picture alone is not kept beside it. While
    // the overlay draws nothing, the picture is painted as without one.
    using TOverlayBounds = std::function<QRect()>;
    void SetOverlay(TDrawing overlay, TOverlayBounds bounds);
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

    QSize FPictureSize;
    TDrawing FDraw;
    QPixmap FScaled; // the picture at the drawn size in device pixels
    TDrawing FOverlay;
    TOverlayBounds FOverlayBounds;
    QPixmap FComposed; // the picture and the overlay over FComposedArea; none while the overlay draws nothing
    QRect FComposedArea;
    QSize FComposedFor; // the control's size when FComposed was made; invalid when it must be made again
    qreal FComposedRatio = 0;
    bool FComposedStale = false; // an overlay change since FComposed was made; a repaint is then pending
};
