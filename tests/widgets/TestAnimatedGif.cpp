// The animated GIF writer: frames read back by Qt's GIF reader with their delay and the endless loop, the
// exact colours kept at exactly their pixels, frames of few colours kept whole, wrong frames refused.

#include "platform/Errors.h"
#include "widgets/AnimatedGif.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <future>

namespace {

const QRgb kPitch = qRgb(46, 139, 58);
const QRgb kTeam = qRgb(200, 30, 40);
const QRgb kBall = qRgb(250, 210, 0);
constexpr QSize kBoardSize(200, 150);
constexpr qreal kDiscRadius = 14;

struct Decoded {
    int imageCount = 0;
    int loopCount = 0;
    QList<int> delays;
    QList<QImage> frames;
};

Decoded decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    Decoded decoded{reader.imageCount(), reader.loopCount(), {}, {}};
    for (QImage frame; !(frame = reader.read()).isNull();) {
        decoded.delays << reader.nextImageDelay();
        decoded.frames << frame.convertToFormat(QImage::Format_RGB32);
    }
    return decoded;
}

// The disc's centre in frame k: it moves right and down by a fraction of a pixel per frame.
QPointF discCentre(int frame) {
    return QPointF(40.3 + 13.7 * frame, 60.6 + 5.2 * frame);
}

// A pitch with a shaded stand along its top (thousands of colours), an antialiased white line, a team's disc
// at discCentre and the ball.
QImage board(int frame) {
    QImage picture(kBoardSize, QImage::Format_RGB32);
    picture.fill(kPitch);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, 90 + 2 * y, 255 - x));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(QPointF(100, 90), 40.5, 40.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kTeam));
    painter.drawEllipse(discCentre(frame), kDiscRadius, kDiscRadius);
    painter.setBrush(QColor(kBall));
    painter.drawEllipse(QPointF(170.0 - 9 * frame, 120), 4, 4);
    return picture;
}

QList<QPoint> pixelsOf(const QImage& picture, QRgb colour) {
    QList<QPoint> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                pixels << QPoint(x, y);
    return pixels;
}

int colourCount(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

// A picture of count colours, a step of red and green apart, so that eight at a time share a cell of 5 bits
// per primary.
QImage fewColours(int count, int firstColour, QImage::Format format) {
    QImage picture(64, 32, format);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int k = (y * picture.width() + x) % count;
            picture.setPixel(x, y, qRgb(k, 255 - k, firstColour + k / 64));
        }
    return picture;
}

} // namespace

class TestAnimatedGif : public QObject {
    Q_OBJECT

private slots:
    void movingDiscKeepsItsColourAndPlace_data() {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("frames");
        QTest::newRow("25 images par seconde") << 4 << 6;
        QTest::newRow("une image par seconde") << 100 << 2;
    }

    void movingDiscKeepsItsColourAndPlace() {
        QFETCH(int, delay);
        QFETCH(int, frames);
        AnimatedGifWriter writer(kBoardSize, delay, {kTeam, kBall, kPitch});
        QList<QImage> drawn;
        for (int k = 0; k < frames; ++k) {
            drawn << board(k);
            QVERIFY2(colourCount(drawn.back()) > 256, "the frame must need the median cut");
            writer.addFrame(drawn.back());
            QCOMPARE(writer.frameCount(), k + 1);
        }
        const QByteArray bytes = writer.finish();
        QVERIFY(bytes.startsWith("GIF89a"));

        const Decoded decoded = decode(bytes);
        QCOMPARE(decoded.imageCount, frames);
        QCOMPARE(decoded.loopCount, -1); // Qt's "for ever", read from a loop count of 0
        QCOMPARE(decoded.frames.size(), frames);
        for (int k = 0; k < frames; ++k) {
            QCOMPARE(decoded.delays[k], 10 * delay);
            QCOMPARE(decoded.frames[k].size(), kBoardSize);
            for (const QRgb exact : {kTeam, kBall, kPitch})
                QCOMPARE(pixelsOf(decoded.frames[k], exact), pixelsOf(drawn[k], exact));
            const QList<QPoint> disc = pixelsOf(decoded.frames[k], kTeam);
            QPointF centroid;
            for (const QPoint& pixel : disc)
                centroid += QPointF(pixel) + QPointF(0.5, 0.5);
            centroid /= qreal(disc.size());
            const QPointF offset = centroid - discCentre(k);
            QVERIFY2(
                qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                qPrintable(
                    QStringLiteral("image %1 : décalage %2, %3").arg(k).arg(offset.x()).arg(offset.y())));
        }
    }

    void fewColoursComeBackExactly_data() {
        QTest::addColumn<int>("colours");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("une couleur") << 1 << QImage::Format_RGB32;
        QTest::newRow("voisines") << 200 << QImage::Format_RGB32;
        QTest::newRow("256 couleurs") << 256 << QImage::Format_RGB32;
        QTest::newRow("256 couleurs en 24 bits") << 256 << QImage::Format_RGB888;
    }

    void fewColoursComeBackExactly() {
        QFETCH(int, colours);
        QFETCH(QImage::Format, format);
        // Two frames with palettes of their own, the exact colour given in neither.
        const QList<QImage> frames = {fewColours(colours, 0, format), fewColours(colours, 100, format)};
        AnimatedGifWriter writer(frames[0].size(), 4, {kTeam});
        for (const QImage& frame : frames)
            writer.addFrame(frame);
        const Decoded decoded = decode(writer.finish());
        QCOMPARE(decoded.frames.size(), frames.size());
        for (int k = 0; k < frames.size(); ++k)
            QCOMPARE(decoded.frames[k], frames[k].convertToFormat(QImage::Format_RGB32));
    }

    void wrongFramesAreRefused_data() {
        QTest::addColumn<QImage>("frame");
        QTest::newRow("trop petite") << QImage(kBoardSize - QSize(1, 0), QImage::Format_RGB32);
        QTest::newRow("trop grande") << QImage(kBoardSize + QSize(0, 1), QImage::Format_RGB32);
        QTest::newRow("vide") << QImage();
    }

    void wrongFramesAreRefused() {
        QFETCH(QImage, frame);
        AnimatedGifWriter writer(kBoardSize, 4, {kTeam});
        try {
            writer.addFrame(frame);
            QFAIL("the frame was taken");
        } catch (const PictureError& error) {
            QCOMPARE(error.message(), QStringLiteral("L'enregistrement du bitmap a échoué."));
        }
        QCOMPARE(writer.frameCount(), 0);
        // The animation goes on with frames of its size.
        writer.addFrame(board(0));
        QCOMPARE(decode(writer.finish()).imageCount, 1);
    }

    // The export reduces the next frame while the one before is encoded on another thread: the file is the
    // same as with the frames added one after the other, the shaded board and a frame of few colours alike.
    void halvesOnTwoThreadsWriteTheSameFile() {
        QList<QImage> frames;
        for (int k = 0; k < 6; ++k)
            frames << (k == 3 ? fewColours(16, 0, QImage::Format_RGB32) : board(k));
        for (QImage& frame : frames)
            frame = frame.copy(QRect(QPoint(0, 0), kBoardSize));
        AnimatedGifWriter oneByOne(kBoardSize, 4, {kTeam, kBall, kPitch});
        for (const QImage& frame : frames)
            oneByOne.addFrame(frame);
        AnimatedGifWriter inTwoHalves(kBoardSize, 4, {kTeam, kBall, kPitch});
        std::future<void> encoding;
        for (const QImage& frame : frames) {
            AnimatedGifWriter::IndexedFrame indexed = inTwoHalves.indexed(frame);
            if (encoding.valid())
                encoding.get();
            encoding = std::async(std::launch::async, [&inTwoHalves, indexed = std::move(indexed)]() mutable {
                inTwoHalves.addIndexed(std::move(indexed));
            });
        }
        encoding.get();
        QCOMPARE(inTwoHalves.frameCount(), frames.size());
        QCOMPARE(inTwoHalves.finish(), oneByOne.finish());

        AnimatedGifWriter writer(kBoardSize, 4, {kTeam});
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.indexed(QImage(kBoardSize / 2, QImage::Format_RGB32)));
        AnimatedGifWriter::IndexedFrame cut = writer.indexed(board(0));
        cut.rows.pop_back();
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.addIndexed(std::move(cut)));
        QCOMPARE(writer.frameCount(), 0);
    }

    void nothingAfterFinishing() {
        AnimatedGifWriter writer(kBoardSize, 4, {kTeam});
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.finish()); // no frame yet
        writer.addFrame(board(0));
        writer.finish();
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.addFrame(board(1)));
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.finish());
        QCOMPARE(writer.frameCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAnimatedGif)
#include "TestAnimatedGif.moc"
