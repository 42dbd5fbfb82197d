// The JPEG encoder gives the bytes Qt's JPEG writer gives with its default settings, for every size of
// picture and resolution, and refuses what it cannot encode.

#include "widgets/JpegWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

QByteArray withQt(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    return writer.write(picture) ? bytes : QByteArray();
}

// Noise under lines and text: every kind of block the encoder meets on a board.
QImage boardState(int width, int height, int dotsPerMeter) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(width * 31 + height));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xff000000u | (random.generate() & 0x3f3f3fu) | 0x208020u;
    }
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QRectF(width * 0.2, height * 0.2, width * 0.6, height * 0.6));
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Mbappé 10"));
    painter.end();
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return picture;
}

} // namespace

class TestJpegWriter : public QObject {
    Q_OBJECT

private slots:
    void sameBytesAsQt_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("dotsPerMeter");
        QTest::newRow("board") << QSize(1628, 990) << 3780;
        QTest::newRow("one pixel") << QSize(1, 1) << 3780;
        QTest::newRow("odd sizes, not a whole block") << QSize(17, 9) << 3780;
        QTest::newRow("tall") << QSize(3, 500) << 3780;
        QTest::newRow("scale factor 2") << QSize(331, 203) << 7559;
    }

    void sameBytesAsQt() {
        QFETCH(QSize, size);
        QFETCH(int, dotsPerMeter);
        const QImage picture = boardState(size.width(), size.height(), dotsPerMeter);
        const QByteArray ours = encodeJpeg(picture);
        QVERIFY(!ours.isEmpty());
        QCOMPARE(ours, withQt(picture));
    }

    void refusesOtherFormats() {
        QVERIFY(encodeJpeg(QImage()).isEmpty());
        QVERIFY(encodeJpeg(boardState(8, 8, 3780).convertToFormat(QImage::Format_RGB888)).isEmpty());
        // Wider than a JPEG can hold: libjpeg's error comes back as an empty result.
        QImage tooWide(70000, 1, QImage::Format_RGB32);
        tooWide.fill(Qt::white);
        QVERIFY(encodeJpeg(tooWide).isEmpty());
    }
};

QTEST_MAIN(TestJpegWriter)
#include "TestJpegWriter.moc"
