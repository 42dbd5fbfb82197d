#pragma once

// A picture control: shows its picture scaled to fit, centred, keeping its proportions, and reports each
// change of its size. The scaled copy is made once per size (in device pixels), not once per paint.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    bool HasPicture() const { return !FPicture.isNull(); }
    // The picture's size in pixels.
    QSize PictureSize() const { return FPicture.size(); }

    // Where the picture is drawn inside the control, in its coordinates.
    QRectF DrawnRect() const;

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage FPicture;
    QPixmap FScaled; // FPicture at the drawn size in device pixels
};
