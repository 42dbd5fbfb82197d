// The drawing parts: a disc on screen is copied from a picture of its look, and must land on exactly the
// pixels a disc drawn in place would cover, wherever it starts within a pixel and at every pixel ratio. A
// text on screen is drawn from a layout made once, and must land where drawText puts it.

#include "widgets/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <functional>

namespace {

// What draw paints onto a transparent picture of that many pixels at that pixel ratio, from the point at,
// with antialiasing.
QImage Drawn(QSize pixels, qreal ratio, QPointF at, const std::function<void(QPainter&)>& draw) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(at);
    draw(painter);
    return picture;
}

// A disc of the given look drawn straight onto a transparent picture, as a painter draws an ellipse.
QImage DrawnInPlace(QSize pixels, qreal ratio, QPointF at, QSizeF size, QColor fill, QColor stroke,
                    float thickness) {
    return Drawn(pixels, ratio, at, [&](QPainter& painter) {
        const double half = thickness / 2.0;
        painter.setPen(thickness > 0 ? QPen(stroke, thickness) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half));
    });
}

QImage PaintedByTheShape(QSize pixels, qreal ratio, QPointF at, const TCircle& disc) {
    return Drawn(pixels, ratio, at, [&](QPainter& painter) { disc.Paint(painter); });
}

// A text of the given size drawn twice by drawText, centred in its part and not clipped, as a PDF gets it.
QImage TextDrawnTwiceInPlace(QSize pixels, qreal ratio, QPointF at, QSizeF box, const QString& text,
                             float size) {
    return Drawn(pixels, ratio, at, [&](QPainter& painter) {
        painter.setPen(Qt::darkBlue);
        painter.setFont(FontOfSize(size));
        for (int time = 0; time < 2; ++time)
            painter.drawText(QRectF(QPointF(0, 0), box), Qt::AlignCenter | Qt::TextDontClip, text);
    });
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

    void textIsDrawnWhereDrawTextPutsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("size");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("number") << QStringLiteral("7") << 14.0f << QSizeF(30, 30) << QPointF(20, 20) << 1.0;
        QTest::newRow("two digits, odd place")
            << QStringLiteral("10") << 13.4f << QSizeF(27.4, 27.4) << QPointF(21.3, 17.8) << 1.0;
        QTest::newRow("name wider than its tag")
            << QStringLiteral("Jérôme Lefèvre-Dubœuf") << 12.0f << QSizeF(40, 16) << QPointF(60, 40) << 1.0;
        QTest::newRow("lines") << QStringLiteral("Gardien\nremplaçant\r\tcapitaine") << 11.0f
                               << QSizeF(60, 20) << QPointF(50, 30.5) << 1.0;
        QTest::newRow("trailing spaces, tab")
            << QStringLiteral("Ali  \t") << 12.0f << QSizeF(50, 18) << QPointF(40, 40) << 1.0;
        QTest::newRow("right to left")
            << QStringLiteral("محمد صلاح") << 12.0f << QSizeF(60, 18) << QPointF(40, 40.25) << 1.0;
        QTest::newRow("ratio 1.25") << QStringLiteral("Mbappé") << 12.0f << QSizeF(50, 18)
                                    << QPointF(33.1, 40) << 1.25;
        QTest::newRow("ratio 2") << QStringLiteral("11") << 20.0f << QSizeF(36, 36) << QPointF(30.5, 30.25)
                                 << 2.0;
    }

    void textIsDrawnWhereDrawTextPutsIt() {
        QFETCH(QString, text);
        QFETCH(float, size);
        QFETCH(QSizeF, box);
        QFETCH(QPointF, at);
        QFETCH(qreal, ratio);
        TShapeCanvas canvas;
        TText shape(&canvas, QStringLiteral("Texte"));
        shape.SetText(text);
        shape.SetFontSize(size);
        shape.SetSize(box.width(), box.height());
        shape.SetColor(Qt::darkBlue);
        const QSize pixels = (QSizeF(200, 100) * ratio).toSize();
        // Twice over the same picture: the second time from the layout kept.
        const QImage painted = Drawn(pixels, ratio, at, [&](QPainter& painter) {
            shape.Paint(painter);
            shape.Paint(painter);
        });
        const QImage twice = TextDrawnTwiceInPlace(pixels, ratio, at, box, text, size);
        QCOMPARE(painted, twice);
        // Its measure holds every pixel drawn.
        const QRect measured = QRectF(shape.PaintedBounds().translated(at).topLeft() * ratio,
                                      shape.PaintedBounds().size() * ratio)
                                   .toAlignedRect()
                                   .adjusted(-1, -1, 1, 1);
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (qAlpha(painted.pixel(x, y)) != 0 && !measured.contains(x, y))
                    QFAIL(qPrintable(QStringLiteral("drawn outside its measure at %1, %2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestShapes)
#include "TestShapes.moc"
