#include "widgets/Image.h"

#include "platform/Memory.h"
#include "widgets/Shapes.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

struct TPictureMemory {
    void* memory;
    std::size_t bytes;
};

void GiveBack(void* info) {
    const auto* held = static_cast<TPictureMemory*>(info);
    GiveBackPictureMemory(held->memory, held->bytes);
    delete held;
}

// A picture of the board's size in memory taken from the system in one step where it can be.
QImage NewPicture(QSize pixels, QImage::Format format) {
    const qsizetype bytesPerLine =
        (qsizetype(pixels.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(std::max(pixels.height(), 0));
    void* memory = pixels.isEmpty() ? nullptr : TakePictureMemory(bytes);
    if (!memory)
        return QImage(pixels, format);
    auto* held = new TPictureMemory{memory, bytes};
    QImage picture(static_cast<uchar*>(memory), pixels.width(), pixels.height(), bytesPerLine, format,
                   GiveBack, held);
    // A picture Qt refused does not own the memory.
    if (picture.isNull()) {
        GiveBack(held);
        return QImage(pixels, format);
    }
    return picture;
}

} // namespace

// The control paints every pixel of its area (the picture, and its background colour around it), so the
// controls beneath it are not painted first.
TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetDrawing(QSize pictureSize, TDrawing draw) {
    FDraw = std::move(draw);
    FPictureSize = pictureSize;
    FScaled = QPixmap();
    FComposedFor = QSize();
    update();
}

QPixmap TImage::Scaled(QSize devicePixels) const {
    QImage drawn = NewPicture(devicePixels, QImage::Format_RGB32);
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

void TImage::SetOverlay(TDrawing overlay, TOverlayBounds bounds, TOverlayChanges changes) {
    FOverlay = std::move(overlay);
    FOverlayBounds = std::move(bounds);
    FOverlayChanges = std::move(changes);
    FComposed = QPixmap();
    FComposedFor = QSize();
    FStaleArea = QRegion();
    FScaled = QPixmap();
    update();
}

void TImage::OverlayChanged() {
    if (!FOverlay)
        return;
    const TOverlayChange change = FOverlayChanges ? FOverlayChanges() : TOverlayChange{true, {}};
    // One request covers every change until the next paint.
    if (FComposedStale)
        return;
    if (change.whole) {
        FComposedStale = true;
        FStaleArea = QRegion();
        update();
    } else if (!change.area.isEmpty()) {
        FStaleArea |= change.area;
        update(change.area);
    }
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Rendered into a PDF or an SVG picture: shapes, with no picture kept.
    if (PaintsShapes(painter)) {
        PaintPicture(painter);
        if (FOverlay)
            FOverlay(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (FOverlay) {
        // Changes the overlay has not reported yet (a picture rendered before the program went back to its
        // events) are in this paint too.
        OverlayChanged();
        const bool stale = FComposedStale || FComposedFor != size() || FComposedRatio != ratio;
        if (stale || (!FStaleArea.isEmpty() &&
                      (FComposed.isNull() || !FComposedArea.contains(FStaleArea.boundingRect()))))
            Compose(ratio);
        else if (!FStaleArea.isEmpty() && (event->region() - FStaleArea).isEmpty()) {
            // A paint of changed places only: the pitch and the markers are drawn there straight to the
            // screen, and the kept picture is brought up to date when a paint needs it. One place at a
            // time: clipped to one rectangle, the pitch is a plain copy of its pixels, where a clip to many
            // goes the painter's slow way.
            for (const QRect& place : event->region()) {
                painter.setClipRect(place);
                PaintPicture(painter);
                FOverlay(painter);
            }
            return;
        } else if (!FStaleArea.isEmpty())
            ComposeArea(FStaleArea);
        FStaleArea = QRegion();
    }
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
    FComposed =
        QPixmap::fromImage(NewPicture((QSizeF(FComposedArea.size()) * ratio).toSize(), QImage::Format_RGB32));
    FComposed.setDevicePixelRatio(ratio);
    QPainter painter(&FComposed);
    painter.translate(-FComposedArea.topLeft());
    PaintPicture(painter);
    DropLargePicture();
    FOverlay(painter);
    painter.end();
    // Whatever the overlay changed by now is in this picture.
    if (FOverlayChanges)
        FOverlayChanges();
}

void TImage::ComposeArea(const QRegion& area) {
    QPainter painter(&FComposed);
    painter.translate(-FComposedArea.topLeft());
    for (const QRect& place : area) {
        painter.setClipRect(place);
        PaintPicture(painter);
        FOverlay(painter);
    }
    DropLargePicture();
}

// The picture alone is kept for the next composition, which then copies it instead of drawing it again (a
// marker or a colour changed); past the pixels of a 4K screen it is made again instead, so that a huge board
// does not hold it twice.
void TImage::DropLargePicture() {
    constexpr qint64 kKeptPixels = 3840 * 2160;
    if (qint64(FScaled.width()) * FScaled.height() > kKeptPixels)
        FScaled = QPixmap();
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
    // A paint of places within the picture has no background to paint.
    if (!painter.hasClipping() || !inside.contains(painter.clipBoundingRect().toAlignedRect()))
        for (const QRect& part : QRegion(rect()) - inside)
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
