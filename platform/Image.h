#pragma once

// A picture control: shows its picture scaled to fit, centred, keeping its proportions, and reports each
// change of its size. The scaled copy is made once per size (in device pixels), not once per paint.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <future>

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    // Takes the picture of a file: its size at once, its pixels decoded on a thread of their own while the
    // program goes on starting, ready by the first paint. A file that holds no picture leaves none.
    void LoadPicture(const QString& fileName);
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
    struct TDecoded {
        QImage picture;
        QImage half; // a greyscale picture halved, which most screens show it smaller than
    };
    // Waits for the pixels when they are still being decoded.
    const TDecoded& Decoded();

    QSize FPictureSize;
    TDecoded FDecoded;
    std::future<TDecoded> FDecoding;
    QPixmap FScaled; // the picture at the drawn size in device pixels
};
