// The video writer: an H.264 MP4 that ffprobe reads back with the size, rate, count, duration and colours
// written, its index before its data, each frame showing what was drawn; a video not finished leaves
// nothing behind; odd sizes and missing libraries are refused with their messages.

#include "platform/Errors.h"
#include "widgets/FfmpegLibraries.h"
#include "widgets/VideoWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Writes small videos of a moving square through VideoWriter and judges them from outside, with
// ffprobe, ffmpeg and a short walk over the MP4 bytes. The square's place follows from the frame
// number alone, so a test can work out where it should be in a decoded frame. One 30 fps video is
// made before the tests and shared by those that only read it; the others make their own writer or
// file. The remaining tests cover refusals: sizes, an unreachable destination and libraries that
// cannot be found.
const QSize kSize(320, 240);
const int kSide = 40;

// A red square moving right by 5 pixels a frame on white.
QPoint squareCorner(int frame) {
    // Frame 44, the last of the shared video, puts the left edge at 10 + 5 * 44 = 230 and the
    // right at 270, still inside the 320 wide picture. From frame 62 on the left edge is at 320 or
    // beyond, so longer videos end on plain white: check positions only in earlier frames.
    return {10 + 5 * frame, 100};
}

QImage movingSquare(int frame) {
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // picture when it is returned.
    QPainter(&picture).fillRect(QRect(squareCorner(frame), QSize(kSide, kSide)), QColor(200, 30, 30));
    return picture;
}

// A failed QCOMPARE returns from this helper only, before finish, so no file is written and the
// calling test still goes on.
void writeMovingSquare(const QString& path, int framesPerSecond, int frames) {
    VideoWriter writer(kSize, framesPerSecond);
    for (int frame = 0; frame < frames; ++frame)
        writer.addFrame(movingSquare(frame));
    QCOMPARE(writer.frameCount(), frames);
    writer.finish(path);
}

// Runs one of FFmpeg's tools, which the tests need: a missing one fails the test.
QByteArray runTool(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QLatin1StringView(tool));
    if (program.isEmpty()) {
        // QFAIL contains a bare return, which a function returning a QByteArray cannot use. qFail
        // records the failure, and the empty result lets the caller run on.
        QTest::qFail(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1StringView(tool))), __FILE__,
                     __LINE__);
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QString::fromUtf8(process.readAllStandardError())), __FILE__, __LINE__);
        return {};
    }
    return process.readAllStandardOutput();
}

// The names of the top-level MP4 boxes in file order.
QStringList topLevelBoxes(const QByteArray& bytes) {
    QStringList boxes;
    // A box starts with a 4-byte big-endian size and a 4-byte type, so fewer than 8 bytes left
    // cannot hold another header.
    for (qint64 offset = 0; offset + 8 <= bytes.size();) {
        qint64 size = qFromBigEndian<quint32>(bytes.constData() + offset);
        // Size 1 means that the real size is in the 8 bytes after the type; size 0 means that the
        // box runs to the end of the file.
        if (size == 1 && offset + 16 <= bytes.size())
            size = qFromBigEndian<qint64>(bytes.constData() + offset + 8);
        else if (size == 0)
            size = bytes.size() - offset;
        boxes << QString::fromLatin1(bytes.mid(offset + 4, 4));
        // The size counts the header, so a value below 8 is malformed. Stepping by it would read
        // the next header from inside this one, or move backwards if negative.
        if (size < 8)
            break;
        offset += size;
    }
    return boxes;
}

// The centre of the strongly coloured pixels.
QPointF colouredCentroid(const QImage& picture) {
    QPointF sum;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // The drawn red (200, 30, 30) scores 200 - 30 = 170 and white scores 0. A limit of 100
            // leaves room for the colour shifts of lossy encoding and drops the paler pixels at
            // the edges.
            if (colour.red() - qMax(colour.green(), colour.blue()) > 100) {
                sum += QPointF(x, y);
                ++count;
            }
        }
    // Without coloured pixels the answer is (-1, -1), which avoids dividing by zero and lies far
    // from any centre a test expects.
    return count ? sum / count : QPointF(-1, -1);
}

// Sets TMPDIR while it lives.
class TemporaryFolderOverride {
public:
    // The old value is read in the initialiser list, before the body replaces it; the destructor
    // puts it back.
    explicit TemporaryFolderOverride(const QString& folder) : m_old(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderOverride() { qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestVideoWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Written once by initTestCase with 45 frames, numbered 0 to 44, and only read afterwards.
    QString m_video30;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_video30 = m_folder.filePath(QStringLiteral("square-30.mp4"));
        writeMovingSquare(m_video30, 30, 45);
    }

    // 45 frames at 30 fps and 90 at 60 fps both last 1.5 seconds, the one duration checked for
    // both rows. A new row must keep that ratio.
    void ffprobeReadsWhatWasWritten_data() {
        QTest::addColumn<int>("framesPerSecond");
        QTest::addColumn<int>("frames");
        QTest::newRow("30 fps") << 30 << 45;
        QTest::newRow("60 fps") << 60 << 90;
    }

    void ffprobeReadsWhatWasWritten() {
        QFETCH(int, framesPerSecond);
        QFETCH(int, frames);
        const QString path = m_folder.filePath(QStringLiteral("probed-%1.mp4").arg(framesPerSecond));
        writeMovingSquare(path, framesPerSecond, frames);
        // With -count_frames ffprobe decodes the stream and counts what comes out, so
        // nb_read_frames does not rest on a count stored in the file.
        const QByteArray json = runTool(
            "ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                        "stream=codec_name,pix_fmt,r_frame_rate,nb_read_frames,width,height,color_space,"
                        "color_range,color_primaries,color_transfer:format=duration",
                        "-of", "json", path});
        const QJsonObject probe = QJsonDocument::fromJson(json).object();
        const QJsonObject stream = probe[u"streams"][0].toObject();
        QCOMPARE(stream[u"codec_name"].toString(), u"h264");
        QCOMPARE(stream[u"pix_fmt"].toString(), u"yuv420p");
        QCOMPARE(stream[u"width"].toInt(), kSize.width());
        QCOMPARE(stream[u"height"].toInt(), kSize.height());
        QCOMPARE(stream[u"r_frame_rate"].toString(), QStringLiteral("%1/1").arg(framesPerSecond));
        QCOMPARE(stream[u"nb_read_frames"].toString().toInt(), frames);
        for (const char* tag : {"color_space", "color_primaries", "color_transfer"})
            QCOMPARE(stream[QLatin1StringView(tag)].toString(), u"bt709");
        // ffprobe's name for limited range, where luma runs from 16 to 235.
        QCOMPARE(stream[u"color_range"].toString(), u"tv");
        const double duration = probe[u"format"][u"duration"].toString().toDouble();
        QVERIFY2(qAbs(duration - 1.5) <= 0.05, qPrintable(QString::number(duration)));
    }

    void indexComesBeforeData() {
        QFile file(m_video30);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList boxes = topLevelBoxes(file.readAll());
        // Both boxes must be present before their order is compared: indexOf gives -1 for a
        // missing moov, which would pass as coming first.
        QVERIFY2(boxes.contains(u"moov") && boxes.contains(u"mdat"), qPrintable(boxes.join(u' ')));
        QVERIFY2(boxes.indexOf(u"moov") < boxes.indexOf(u"mdat"), qPrintable(boxes.join(u' ')));
    }

    // Frame 17 has its left edge at 10 + 85 = 95, an odd column, so the edge cuts through the 2 x
    // 2 pixel blocks that share one colour sample in yuv420p.
    void frameShowsWhatWasDrawn_data() {
        QTest::addColumn<int>("frame");
        QTest::newRow("first") << 0;
        QTest::newRow("odd position") << 17;
        QTest::newRow("last, after the encoder's delay") << 44;
    }

    void frameShowsWhatWasDrawn() {
        QFETCH(int, frame);
        const QString png = m_folder.filePath(QStringLiteral("frame-%1.png").arg(frame));
        // The backslash keeps the comma inside the expression; a bare comma would separate two
        // filters.
        runTool("ffmpeg", {"-v", "error", "-i", m_video30, "-vf",
                           QStringLiteral("select=eq(n\\,%1)").arg(frame), "-vframes", "1", png});
        const QImage picture(png);
        QCOMPARE(picture.size(), kSize);
        // The centre is the mean of the pixel coordinates, hence kSide - 1. In frame 17 the
        // columns 95 to 134 average 95 + 19.5 = 114.5.
        const QPointF drawn = QPointF(squareCorner(frame)) + QPointF(kSide - 1, kSide - 1) / 2;
        const QPointF found = colouredCentroid(picture);
        QVERIFY2(qAbs(found.x() - drawn.x()) <= 1 && qAbs(found.y() - drawn.y()) <= 1,
                 qPrintable(QStringLiteral("(%1, %2)").arg(found.x()).arg(found.y())));
    }

    void refusesOddSizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("odd width") << QSize(321, 240);
        QTest::newRow("odd height") << QSize(320, 239);
        QTest::newRow("empty") << QSize(0, 0);
    }

    void refusesOddSizes() {
        QFETCH(QSize, size);
        QVERIFY_THROWS_EXCEPTION(PictureError, VideoWriter(size, 30));
    }

    // A refused frame must not be counted either.
    void refusesAFrameOfAnotherSize() {
        VideoWriter writer(kSize, 30);
        QVERIFY_THROWS_EXCEPTION(PictureError, writer.addFrame(QImage(kSize / 2, QImage::Format_RGB32)));
        QCOMPARE(writer.frameCount(), 0);
    }

    // The temporary folder exists while the video is written and is gone afterwards; the destination never
    // appears.
    void unfinishedVideoLeavesNothing_data() {
        // The first row destroys the writer without calling finish. The second calls it with a
        // path in a folder that is never created, so finish has to throw.
        QTest::addColumn<bool>("finishes");
        QTest::addColumn<QString>("destination");
        QTest::newRow("dropped") << false << QStringLiteral("dropped.mp4");
        QTest::newRow("destination folder missing") << true << QStringLiteral("missing/video.mp4");
    }

    void unfinishedVideoLeavesNothing() {
        QFETCH(bool, finishes);
        QFETCH(QString, destination);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString path = m_folder.filePath(destination);
        {
            // Declared before the writer, so that TMPDIR is already changed when the writer is
            // built and is restored only after the writer is destroyed.
            const TemporaryFolderOverride override(scratch.path());
            VideoWriter writer(kSize, 30);
            for (int frame = 0; frame < 10; ++frame)
                writer.addFrame(movingSquare(frame));
            QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
            if (finishes)
                QVERIFY_THROWS_EXCEPTION(FileError, writer.finish(path));
        }
        // Checked after the inner block, since the writer's destructor has run by then.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFile::exists(path));
    }

    // Each row breaks one name and keeps the installed one for the other, so the message can only
    // concern the broken one. The package name joins library name and version, libavutil and 9999
    // giving libavutil9999, with a hyphen when the name ends in a digit: libkalvorin2 and 1 give
    // libkalvorin2-1.
    void missingLibraryIsNamedWithItsPackage_data() {
        QTest::addColumn<QString>("avutil");
        QTest::addColumn<QString>("swscale");
        QTest::addColumn<QString>("message");
        const FfmpegSonames installed = installedFfmpegSonames();
        QTest::newRow("first library")
            << QStringLiteral("libavutil.so.9999") << installed.swscale
            << QStringLiteral("Impossible d'exporter la vidéo : la bibliothèque "
                              "libavutil.so.9999 est introuvable (paquet libavutil9999).");
        QTest::newRow("last library, name ending in a digit")
            << installed.avutil << QStringLiteral("libkalvorin2.so.1")
            << QStringLiteral(
                   "Impossible d'exporter la vidéo : la bibliothèque libkalvorin2.so.1 est introuvable "
                   "(paquet libkalvorin2-1).");
    }

    void missingLibraryIsNamedWithItsPackage() {
        QFETCH(QString, avutil);
        QFETCH(QString, swscale);
        QFETCH(QString, message);
        // Starts from the installed names so that the fields not set below stay valid.
        FfmpegSonames sonames = installedFfmpegSonames();
        sonames.avutil = avutil;
        sonames.swscale = swscale;
        try {
            Ffmpeg libraries(sonames);
            QFAIL("the libraries were opened");
        } catch (const PictureError& error) {
            QCOMPARE(error.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestVideoWriter)
#include "TestVideoWriter.moc"
