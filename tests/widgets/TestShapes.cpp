// The drawing parts: a disc on screen is copied from a picture of its look, and must land on exactly the
// pixels a disc drawn in place would cover, wherever it starts within a pixel and at every pixel ratio.

#include "widgets/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// A disc of the given look drawn straight onto a transparent picture, as a painter draws an ellipse.
QImage DrawnInPlace(QSize pixels, qreal ratio, QPointF at, QSizeF size, QColor fill, QColor stroke,
                    float thickness) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at);
    const double half = thickness / 2.0;
    painter.setPen(thickness > 0 ? QPen(stroke, thickness) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half));
    return picture;
}

QImage PaintedByTheShape(QSize pixels, qreal ratio, QPointF at, const TCircle& disc) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at);
    disc.Paint(painter);
    return picture;
}

} // namespace

class TestShapes : public QObject {
    Q_OBJECT

private slots:
    void discCopiedIsTheDiscDrawn_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<float>("thickness");
        QTest::newRow("whole pixel") << 1.0 << QPointF(10, 12) << QSizeF(40, 40) << 1.0f;
        QTest::newRow("half pixel") << 1.0 << QPointF(10.5, 12.5) << QSizeF(41, 41) << 1.0f;
        QTest::newRow("odd fraction") << 1.0 << QPointF(3.3, 7.8) << QSizeF(27.4, 27.4) << 2.0f;
        QTest::newRow("ratio 2") << 2.0 << QPointF(10.25, 4.5) << QSizeF(33, 33) << 1.0f;
        QTest::newRow("ratio 1.25") << 1.25 << QPointF(9, 6) << QSizeF(50, 50) << 1.5f;
        QTest::newRow("no ring") << 1.0 << QPointF(5, 5) << QSizeF(20, 20) << 0.0f;
    }

    void discCopiedIsTheDiscDrawn() {
        QFETCH(qreal, ratio);
        QFETCH(QPointF, at);
        QFETCH(QSizeF, size);
        QFETCH(float, thickness);
        TShapeCanvas canvas;
        TCircle disc(&canvas, QStringLiteral("Disque"));
        disc.SetSize(size.width(), size.height());
        disc.SetFill(QColor(0xC0, 0x30, 0x30));
        disc.SetStroke(QColor(0x10, 0x20, 0x30));
        disc.SetStrokeThickness(thickness);
        const QSize pixels = (QSizeF(80, 80) * ratio).toSize();
        // Twice: drawn into the kept picture, then copied from it.
        for (int time = 0; time < 2; ++time)
            QCOMPARE(PaintedByTheShape(pixels, ratio, at, disc),
                     DrawnInPlace(pixels, ratio, at, size, disc.Fill(), disc.Stroke(), thickness));
    }
};

QTEST_MAIN(TestShapes)
#include "TestShapes.moc"
