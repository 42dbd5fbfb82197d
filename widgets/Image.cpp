#include "widgets/Image.h"

#include "widgets/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels that one output pixel covers when n source pixels shrink to m (n >= m): from first
// to last, the two ends covered only in part.
struct TCover {
    int first;
    int last;
    float firstShare;
    float lastShare;
};

std::vector<TCover> Covers(int n, int m) {
    std::vector<TCover> covers(static_cast<size_t>(m));
    const double scale = static_cast<double>(n) / m;
    for (int x = 0; x < m; ++x) {
        const double start = x * scale;
        const double end = std::min<double>(n, (x + 1) * scale);
        TCover& cover = covers[static_cast<size_t>(x)];
        cover.first = static_cast<int>(start);
        cover.last = std::max(cover.first, static_cast<int>(std::ceil(end)) - 1);
        if (cover.first == cover.last) {
            cover.firstShare = static_cast<float>(end - start);
            cover.lastShare = 0;
        } else {
            cover.firstShare = static_cast<float>(cover.first + 1 - start);
            cover.lastShare = static_cast<float>(end - cover.last);
        }
    }
    return covers;
}

// Shrinks a greyscale picture by averaging the area that each output pixel covers, in one pass over the
// picture and without leaving greyscale.
QImage ShrinkGreyscale(const QImage& picture, QSize size) {
    const int width = size.width();
    const int height = size.height();
    const std::vector<TCover> columns = Covers(picture.width(), width);
    const std::vector<TCover> rows = Covers(picture.height(), height);
    const float area = static_cast<float>(picture.width()) / width * picture.height() / height;
    QImage shrunk(size, QImage::Format_Grayscale8);
    std::vector<float> line(static_cast<size_t>(width));
    std::vector<float> sum(static_cast<size_t>(width));
    int lineY = -1; // the source row that line holds: a row shared by two output rows is read once
    const auto readLine = [&](int sourceY) {
        if (sourceY == lineY)
            return;
        lineY = sourceY;
        const uchar* source = picture.constScanLine(sourceY);
        for (int x = 0; x < width; ++x) {
            const TCover& c = columns[static_cast<size_t>(x)];
            unsigned inner = 0;
            for (int i = c.first + 1; i < c.last; ++i)
                inner += source[i];
            line[static_cast<size_t>(x)] =
                c.firstShare * source[c.first] + static_cast<float>(inner) + c.lastShare * source[c.last];
        }
    };
    for (int y = 0; y < height; ++y) {
        const TCover& rowCover = rows[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int sourceY = rowCover.first; sourceY <= rowCover.last; ++sourceY) {
            readLine(sourceY);
            const float share = sourceY == rowCover.first  ? rowCover.firstShare
                                : sourceY == rowCover.last ? rowCover.lastShare
                                                           : 1.0f;
            for (int x = 0; x < width; ++x)
                sum[static_cast<size_t>(x)] += share * line[static_cast<size_t>(x)];
        }
        uchar* out = shrunk.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(std::clamp(sum[static_cast<size_t>(x)] / area + 0.5f, 0.0f, 255.0f));
    }
    return shrunk;
}

// Halves a greyscale picture, each output pixel the mean of a 2 x 2 block.
QImage HalveGreyscale(const QImage& picture) {
    QImage half(picture.width() / 2, picture.height() / 2, QImage::Format_Grayscale8);
    std::vector<quint16> columns(static_cast<size_t>(2 * half.width()));
    for (int y = 0; y < half.height(); ++y) {
        const uchar* top = picture.constScanLine(2 * y);
        const uchar* bottom = picture.constScanLine(2 * y + 1);
        // Two simple loops rather than one: the compiler turns each into vector instructions.
        for (size_t x = 0; x < columns.size(); ++x)
            columns[x] = static_cast<quint16>(top[x] + bottom[x]);
        uchar* out = half.scanLine(y);
        for (int x = 0; x < half.width(); ++x)
            out[x] = static_cast<uchar>((columns[2 * size_t(x)] + columns[2 * size_t(x) + 1] + 2) >> 2);
    }
    return half;
}

// The picture scaled smoothly to size. A greyscale picture that shrinks is averaged in greyscale:
// smoothing through Qt would first turn the whole picture into 32-bit colour, four times its memory.
QImage ScaledPicture(const QImage& picture, const QImage& half, QSize size) {
    if (picture.format() != QImage::Format_Grayscale8 || size.isEmpty() || size.width() > picture.width() ||
        size.height() > picture.height())
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The exact half is cheap to start from: the area average then has a quarter of the pixels to go through.
    if (!half.isNull() && size.width() <= half.width() && size.height() <= half.height())
        return ShrinkGreyscale(half, size);
    return ShrinkGreyscale(picture, size);
}

} // namespace

// The control paints every pixel of its area (the picture, and its background colour around it), so the
// controls beneath it are not painted first.
TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(const QImage& picture) {
    FPicture = picture;
    FHalf = picture.format() == QImage::Format_Grayscale8 ? HalveGreyscale(picture) : QImage();
    FDraw = nullptr;
    FPictureSize = picture.size();
    FScaled = QPixmap();
    FComposedFor = QSize();
    update();
}

void TImage::SetDrawing(QSize pictureSize, TDrawing draw) {
    FPicture = QImage();
    FHalf = QImage();
    FDraw = std::move(draw);
    FPictureSize = pictureSize;
    FScaled = QPixmap();
    FComposedFor = QSize();
    update();
}

QPixmap TImage::Scaled(QSize devicePixels) const {
    if (!FDraw)
        return QPixmap::fromImage(ScaledPicture(FPicture, FHalf, devicePixels));
    QImage drawn(devicePixels, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.scale(static_cast<qreal>(devicePixels.width()) / FPictureSize.width(),
                  static_cast<qreal>(devicePixels.height()) / FPictureSize.height());
    FDraw(painter);
    painter.end();
    return QPixmap::fromImage(std::move(drawn));
}

QRectF TImage::DrawnRect() const {
    if (!HasPicture() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF drawn = QSizeF(FPictureSize).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

void TImage::SetOverlay(TDrawing overlay, TOverlayBounds bounds) {
    FOverlay = std::move(overlay);
    FOverlayBounds = std::move(bounds);
    FComposed = QPixmap();
    FComposedFor = QSize();
    FScaled = QPixmap();
    update();
}

// One request covers every change until the next paint.
void TImage::OverlayChanged() {
    if (FComposedStale)
        return;
    FComposedStale = true;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Rendered into a PDF or an SVG picture: shapes, with no picture kept.
    if (PaintsShapes(painter)) {
        PaintPicture(painter);
        if (FOverlay)
            FOverlay(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (FOverlay && (FComposedStale || FComposedFor != size() || FComposedRatio != ratio))
        Compose(ratio);
    // With nothing in the overlay, the picture is painted as it is without one.
    if (FComposed.isNull()) {
        PaintPicture(painter);
        return;
    }
    const QColor background = palette().color(backgroundRole());
    for (const QRect& part : QRegion(rect()) - FComposedArea)
        painter.fillRect(part, background);
    painter.drawPixmap(FComposedArea.topLeft(), FComposed);
}

void TImage::Compose(qreal ratio) {
    // The previous one goes first: two of them are never held at once.
    FComposed = QPixmap();
    FComposedStale = false;
    FComposedFor = size();
    FComposedRatio = ratio;
    const QRect overlay = FOverlayBounds() & rect();
    if (overlay.isEmpty())
        return;
    const QRectF drawn = DrawnRect();
    FComposedArea = (drawn.isEmpty() ? overlay : drawn.toAlignedRect() | overlay) & rect();
    FComposed = QPixmap((QSizeF(FComposedArea.size()) * ratio).toSize());
    FComposed.setDevicePixelRatio(ratio);
    QPainter painter(&FComposed);
    painter.translate(-FComposedArea.topLeft());
    PaintPicture(painter);
    // The picture alone is kept for the next composition, which then copies it instead of drawing it again
    // (a marker or a colour changed); past the pixels of a 4K screen it is made again instead, so that a
    // huge board does not hold it twice.
    constexpr qint64 kKeptPixels = 3840 * 2160;
    if (qint64(FScaled.width()) * FScaled.height() > kKeptPixels)
        FScaled = QPixmap();
    FOverlay(painter);
}

void TImage::PaintPicture(QPainter& painter) {
    const QRectF target = DrawnRect();
    const QColor background = palette().color(backgroundRole());
    if (target.isEmpty()) {
        painter.fillRect(rect(), background);
        return;
    }
    // The background up to the picture's whole pixels; the picture covers the rest.
    const QRect inside(QPoint(int(std::ceil(target.left())), int(std::ceil(target.top()))),
                       QPoint(int(std::floor(target.right())) - 1, int(std::floor(target.bottom())) - 1));
    const QRegion around = QRegion(rect()) - inside;
    for (const QRect& part : around)
        painter.fillRect(part, background);
    if (PaintsShapes(painter)) {
        DrawPicture(painter, target);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels = (target.size() * ratio).toSize();
    if (FScaled.size() != devicePixels || FScaled.devicePixelRatio() != ratio) {
        FScaled = Scaled(devicePixels);
        FScaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(target.topLeft(), FScaled);
}

void TImage::DrawPicture(QPainter& painter, const QRectF& target) const {
    if (!FDraw) {
        painter.drawImage(target, FPicture);
        return;
    }
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / FPictureSize.width(), target.height() / FPictureSize.height());
    painter.fillRect(QRect(QPoint(0, 0), FPictureSize), Qt::white);
    FDraw(painter);
    painter.restore();
}

void TImage::PaintShapes(QPainter& painter, const QRectF& pictureRect) const {
    if (HasPicture())
        DrawPicture(painter, pictureRect);
    if (FOverlay)
        FOverlay(painter);
}

// The background around the picture is in the composed picture.
void TImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        FComposedFor = QSize();
    QWidget::changeEvent(event);
}

void TImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}
