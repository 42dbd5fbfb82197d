#include "platform/Image.h"

#include <QPainter>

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
        FScaled = QPixmap::fromImage(
            FPicture.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        FScaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), FScaled);
}

void TImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}
