#include "platform/Image.h"

#include <QPainter>

namespace {

// Averages each factor x factor block of a greyscale picture into one pixel.
QImage ShrinkGreyscale(const QImage& picture, int factor) {
    const int width = picture.width() / factor;
    const int height = picture.height() / factor;
    QImage shrunk(width, height, QImage::Format_Grayscale8);
    std::vector<unsigned> sums(static_cast<size_t>(width));
    const unsigned area = static_cast<unsigned>(factor * factor);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const uchar* line = picture.constScanLine(y * factor + dy);
            for (int x = 0; x < width; ++x) {
                const uchar* block = line + x * factor;
                unsigned sum = 0;
                for (int dx = 0; dx < factor; ++dx)
                    sum += block[dx];
                sums[static_cast<size_t>(x)] += sum;
            }
        }
        uchar* out = shrunk.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>((sums[static_cast<size_t>(x)] + area / 2) / area);
    }
    return shrunk;
}

// The picture scaled smoothly to size. A greyscale picture is first shrunk by the whole factor that
// keeps it at least as large as size, in greyscale: smoothing the full picture would first turn it into
// 32-bit colour, four times its memory, at every new size.
QImage ScaledPicture(const QImage& picture, QSize size) {
    const int factor = std::min(picture.width() / std::max(1, size.width()), picture.height() / std::max(1, size.height()));
    const QImage source =
        factor >= 2 && picture.format() == QImage::Format_Grayscale8 ? ShrinkGreyscale(picture, factor) : picture;
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture) {
    FPicture = picture;
    FScaled = QPixmap();
    update();
}

QRectF TImage::DrawnRect() const {
    if (FPicture.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF drawn = QSizeF(FPicture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

void TImage::paintEvent(QPaintEvent*) {
    const QRectF target = DrawnRect();
    if (target.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels = (target.size() * ratio).toSize();
    if (FScaled.size() != devicePixels || FScaled.devicePixelRatio() != ratio) {
        FScaled = QPixmap::fromImage(ScaledPicture(FPicture, devicePixels));
        FScaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), FScaled);
}

void TImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}
