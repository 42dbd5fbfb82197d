// The GIF encoder: colours reduced to 256 by a median cut over the picture's colour counts, rows drawn a
// band at a time or whole.

#include "PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace {

// Pixels come back as 0xffRRGGBB whatever the reader's own format, so tests can compare them
// directly. A failed read gives a null image, which the callers' size check turns into a test
// failure.
QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// A picture of 200 colours in blocks of 8 x 8, each colour alone in its cell of 5 bits per primary.
QImage fewColours() {
    // The fixed seed gives the same colours on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    QList<QRgb> colours;
    QSet<QRgb> cells;
    while (colours.size() < 200) {
        const QRgb colour = random.generate() | 0xff000000u;
        // The mask keeps the top 5 bits of each primary: 0xff123456 and 0xff173757 both give
        // 0xff103050, so the second of them would be dropped.
        if (!cells.contains(colour & 0xfff8f8f8u)) {
            cells.insert(colour & 0xfff8f8f8u);
            colours << colour;
        }
    }
    // 160 x 80 holds 20 x 10 blocks, one for each colour: the last pixel (159, 79) takes index 9 *
    // 20 + 19 = 199.
    QImage picture(160, 80, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colours[(y / 8 * 20 + x / 8) % colours.size()]);
    return picture;
}

// Red across, green down, blue along the diagonal: thousands of colours.
QImage gradient(int width, int height) {
    // Both sides must be at least 2, because red and green divide by width - 1 and height - 1.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y,
                qRgb(255 * x / (width - 1), 255 * y / (height - 1), 255 * (x + y) / (width + height - 2)));
    return picture;
}

} // namespace

class TestGifEncoder : public QObject {
    Q_OBJECT

private slots:
    void fewColoursComeBackExactly() {
        const QImage picture = fewColours();
        const QImage back = decode(gifBytes(picture));
        // A failed QCOMPARE leaves the test here, so the loops read no pixel outside a smaller
        // result.
        QCOMPARE(back.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(back.pixel(x, y), picture.pixel(x, y));
    }

    void manyColoursComeBackClose() {
        const QImage picture = gradient(300, 200);
        const QImage back = decode(gifBytes(picture));
        QCOMPARE(back.size(), picture.size());
        double total = 0;
        int worst = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
                // The three absolute differences are added, from 0 to 765: (10, 20, 30) against
                // (12, 17, 30) gives 5.
                const int error =
                    qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
                total += error;
                worst = qMax(worst, error);
            }
        const double mean = total / (picture.width() * picture.height());
        QVERIFY2(mean < 15, qPrintable(QString::number(mean)));
        // The mean hides a lone bad pixel: an error of 765 in one of 60000 adds only about 0.013.
        // The worst error catches it.
        QVERIFY2(worst < 60, qPrintable(QString::number(worst)));
    }

    void drawnInBandsIsTheWholePicture() {
        // 150 rows: two whole bands and a part of one.
        const QImage picture = gradient(120, 150);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bandes.gif"));
        int calls = 0;
        writePicture(
            picture.size(), 1,
            [&](QImage& band, int top) {
                ++calls;
                // This check must precede the copy, which writes 4 * picture.width() bytes into
                // each band row. On failure it leaves only the lambda, not the test.
                QCOMPARE(band.width(), picture.width());
                // A band may reach below the picture, so the copy also stops at the picture's last
                // row.
                for (int y = 0; y < band.height() && top + y < picture.height(); ++y)
                    std::memcpy(band.scanLine(y), picture.constScanLine(top + y),
                                4 * size_t(picture.width()));
            },
            path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), gifBytes(picture));             // drawn whole
        QVERIFY2(calls > 2, qPrintable(QString::number(calls))); // drawn in bands, not whole
    }

    void drawnWholeForOtherFormats() {
        const QImage picture = gradient(60, 150);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("entier.png"));
        writePicture(
            picture.size(), 1,
            [&](QImage& whole, int top) {
                QCOMPARE(top, 0);
                QCOMPARE(whole.size(), picture.size());
                whole = picture;
            },
            path);
        // PNG loses nothing, so the comparison is exact once the loaded picture is back in the
        // source's format.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    }
};

QTEST_GUILESS_MAIN(TestGifEncoder)
#include "TestGifEncoder.moc"
