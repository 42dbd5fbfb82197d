#pragma once

// A picture control: shows its picture scaled to fit, centred, keeping its proportions, and reports each
// change of its size. The picture is either pixels or a drawing of a given size; either way it is made at
// the drawn size in device pixels once per size, not once per paint.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    // Draws the picture instead of scaling pixels: draw paints it in the coordinates of a picture of
    // pictureSize over a white ground, and is called with the painter scaled to the drawn size in device
    // pixels, so that its lines are as sharp at every size and scale factor.
    using TDrawing = std::function<void(QPainter&)>;
    void SetDrawing(QSize pictureSize, TDrawing draw);
    bool HasPicture() const { return FPictureSize.isValid(); }
    // The picture's size in pixels.
    QSize PictureSize() const { return FPictureSize; }

    // Where the picture is drawn inside the control, in its coordinates.
    QRectF DrawnRect() const;

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture at a size in device pixels.
    QPixmap Scaled(QSize devicePixels) const;

    QSize FPictureSize;
    QImage FPicture;
    QImage FHalf; // a greyscale picture halved, which most screens show it smaller than
    TDrawing FDraw;
    QPixmap FScaled; // the picture at the drawn size in device pixels
};
