// Fichier › Exporter l'animation…: the GIF's frames and delays, the video's stream, the SVG's animations
// read back by standard tools, each giving at a moment the places the board shows then, within a pixel; a
// cancelled export and one that fails leave nothing; one phase gives a still picture.

#include "BoardFixture.h"
#include "PlaybackFixture.h"

#include "board/BallItem.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "dialogs/AnimationDialog.h"
#include "model/Motion.h"
#include "platform/Errors.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

// The goalkeeper's fill: no other pixel of the board has it.
constexpr QRgb kKeeper = 0xFFFF00FFu;

// The centre of the pixels near a colour, or none.
std::optional<QPointF> centreOf(const QImage& picture, QRgb colour, int tolerance = 0) {
    // Adds up the columns and rows of the matching pixels and divides by their count. For a filled
    // shape this gives its middle to a fraction of a pixel, which is what makes a comparison
    // within one pixel meaningful.
    double x = 0, y = 0;
    int count = 0;
    // One pixel format for GIF frames, stills and screen grabs alike, so that the colour test
    // below reads the same channels for each.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < rgb.height(); ++row)
        for (int column = 0; column < rgb.width(); ++column) {
            const QRgb pixel = rgb.pixel(column, row);
            // Each channel is tested on its own; with the default tolerance of 0 the colour must
            // be exact.
            if (std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance) {
                x += column;
                y += row;
                ++count;
            }
        }
    // Without a matching pixel there is no centre and the division by zero is never made; callers
    // check the optional before using it.
    return count ? std::optional(QPointF(x / count, y / count)) : std::nullopt;
}

// The share of the way done after the share u of a step, by a cubic Bézier of control points (x1 y1 x2 y2)
// as SMIL's keySplines give it.
double splineAt(const QList<double>& spline, double u) {
    // A cubic Bézier in one coordinate whose end points are fixed at 0 and 1, so the two inner
    // control values are enough.
    const auto curve = [](double s, double p1, double p2) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    // The curve gives time and progress as functions of a parameter s, so s must first be found
    // from the time u. Halving the interval 50 times does it; this relies on the time coordinate
    // growing with s, as it does for control values between 0 and 1.
    double low = 0, high = 1;
    for (int i = 0; i < 50; ++i) {
        const double mid = (low + high) / 2;
        (curve(mid, spline[0], spline[2]) < u ? low : high) = mid;
    }
    // The x values (indices 0 and 2) served to find s; the y values (1 and 3) now give the
    // progress at that s.
    return curve((low + high) / 2, spline[1], spline[3]);
}

// Picks out the numbers and drops whatever stands between them: "M10,20 L30,40" gives 10, 20, 30,
// 40. Numbers are expected in plain decimal form with a digit before the point, without an
// exponent.
QList<double> numbersIn(const QString& text) {
    QList<double> numbers;
    static const QRegularExpression number(QStringLiteral(R"(-?[0-9]+(\.[0-9]+)?)"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured().toDouble());
    return numbers;
}

// One animateMotion as a viewer plays it: where the element is moved at a moment.
struct Motion {
    // The animation's whole duration; at() divides by it, so it must be above zero.
    double seconds = 0;
    // Parallel lists: keyPoints[k] is the share of the path's length covered at keyTimes[k], both
    // from 0 to 1, and splines[k] eases the stretch from k to k + 1. There is therefore one spline
    // fewer than there are key times.
    QList<double> keyTimes, keyPoints;
    QList<QList<double>> splines;
    QList<QPointF> path;

    // Goes from time to stretch, from stretch to eased share of the path, and from that share to a
    // point on the polyline. Needs at least two key times and a path that is not empty.
    QPointF at(double t) const {
        const double u = std::clamp(t / seconds, 0.0, 1.0);
        int k = 0;
        // A moment exactly on a key time belongs to the stretch that begins there: with key times
        // 0, 0.5, 1 and u = 0.5, k becomes 1 and local is 0. The bound k + 2 keeps the end of the
        // animation in the last stretch, so k + 1 stays a valid index.
        while (k + 2 < keyTimes.size() && u >= keyTimes[k + 1])
            ++k;
        const double local = (u - keyTimes[k]) / (keyTimes[k + 1] - keyTimes[k]);
        const double share = keyPoints[k] + (keyPoints[k + 1] - keyPoints[k]) * splineAt(splines[k], local);
        // lengths[i] is the distance along the path from its start to point i, since key points
        // are shares of length and not of the number of points.
        std::vector<double> lengths{0};
        for (qsizetype i = 1; i < path.size(); ++i)
            lengths.push_back(lengths.back() + QLineF(path[i - 1], path[i]).length());
        const double wanted = share * lengths.back();
        for (qsizetype i = 1; i < path.size(); ++i)
            if (lengths[std::size_t(i)] >= wanted) {
                // A piece without length, from two equal points in a row, would give 0 / 0; its
                // end point is taken instead.
                const double piece = lengths[std::size_t(i)] - lengths[std::size_t(i - 1)];
                return QLineF(path[i - 1], path[i])
                    .pointAt(piece > 0 ? (wanted - lengths[std::size_t(i - 1)]) / piece : 1);
            }
        // Reached when the wanted length passes the total, for instance by rounding, or when the
        // path has a single point.
        return path.back();
    }
};

struct SvgAnimations {
    // Keyed by the id of the innermost group around the animation.
    QHash<QString, Motion> motions;
    // Per group: the visibility values of its discrete animation, one per phase.
    QHash<QString, QStringList> visibilities;
    // Counts animate and animateMotion together, whatever they animate, so that zero means that
    // neither kind occurs.
    int animateCount = 0;
};

// Walks the document once, keeping the ids of the open groups as a stack, and files each animation
// under the group at its top. An animation is expected to stand inside a group, since the stack's
// last entry is read without a check.
SvgAnimations readAnimations(const QByteArray& svg) {
    SvgAnimations found;
    QXmlStreamReader reader(svg);
    QStringList groups;
    while (!reader.atEnd()) {
        reader.readNext();
        // Paired with the append below, which also stores an empty id for a group that has none;
        // otherwise the stack would lose step with the nesting.
        if (reader.isEndElement() && reader.name() == u"g")
            groups.removeLast();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"g")
            groups.append(a.value(QLatin1String("id")).toString());
        if (reader.name() == u"animate" || reader.name() == u"animateMotion")
            ++found.animateCount;
        if (reader.name() == u"animate" && a.value(QLatin1String("attributeName")) == u"visibility")
            found.visibilities[groups.last()] = a.value(QLatin1String("values")).toString().split(u';');
        if (reader.name() != u"animateMotion")
            continue;
        Motion motion;
        // Drops the unit's letter before converting: "2s" becomes 2.
        motion.seconds = a.value(QLatin1String("dur")).toString().chopped(1).toDouble();
        motion.keyTimes = numbersIn(a.value(QLatin1String("keyTimes")).toString());
        motion.keyPoints = numbersIn(a.value(QLatin1String("keyPoints")).toString());
        for (const QString& spline : a.value(QLatin1String("keySplines")).toString().split(u';'))
            motion.splines.append(numbersIn(spline));
        // The path's letters are ignored, so its numbers are read as absolute x y pairs joined by
        // straight lines.
        const QList<double> points = numbersIn(a.value(QLatin1String("path")).toString());
        for (qsizetype i = 0; i + 1 < points.size(); i += 2)
            motion.path.append(QPointF(points[i], points[i + 1]));
        found.motions[groups.last()] = motion;
    }
    // A parse error also ends the loop above; what was read up to there is still returned, with
    // the reason in the test's log.
    if (reader.hasError())
        qWarning() << reader.errorString();
    return found;
}

// An empty string when the program is not on the search path.
QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// Waits up to a minute and returns the standard output alone. A program that does not start yields
// an empty array, so failures show up in the callers' comparisons.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace

// Each test gets a new window and dialog from init(), with three phases on the board and the
// second on display. Time is simulated, so a board picture at a given moment can be taken without
// waiting, then set against what was read from the exported file.
class TestAnimationExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Filled by the reporter set in initTestCase(). cleanup() requires it to be empty, so a test
    // that provokes errors must check them and clear the list itself.
    QStringList m_errors;
    // The window is given a bare pointer to the dialog, which stays owned here; cleanup() destroys
    // the dialog first, then the window.
    std::unique_ptr<BoardWindow> m_form;
    std::unique_ptr<AnimationDialog> m_dialog;
    // The playback's clock, in seconds. Its starting value does not matter, since boardAt() works
    // with differences from it.
    double m_now = 100;

    BoardWindow& form() { return *m_form; }

    QString pathOf(const QString& name) const { return m_home.filePath(QStringLiteral("out/") + name); }

    // The playback's three phases, the goalkeeper in a colour of his own moving from phase to phase.
    void buildThreePhases() {
        // The list is a copy: the new places take effect through setPhases() below. With a
        // different place in the second and the third phase, the goalkeeper has a motion to
        // compare in later steps too.
        std::vector<Phase> phases = showThreePhases(form(), QStringLiteral("Pressing haut"), false);
        form().applyColour(BoardWindow::kGoalkeeperColour, std::optional<QRgb>(kKeeper));
        phases[1].ours[0] = {30, 80};
        phases[2].ours[0] = {60, 70};
        form().activeTactic->setPhases(phases);
        // Leaves a phase other than the first on display, so a test can tell whether an export
        // from the first phase put the board back.
        form().showPhase(1);
    }

    // The board as the playback shows it seconds in, from the first phase: its pitch frame's pixels.
    QImage boardAt(double seconds) {
        // The playback starts from the phase on display, hence the first phase is shown before the
        // action is triggered.
        form().showPhase(0);
        const double start = m_now;
        form().playback->playAction->trigger();
        // The clock jumps after the start has been taken, and showFrame() then draws that moment
        // at once, without waiting for a timer.
        m_now = start + seconds;
        form().playback->showFrame();
        // Grabbed before stop(), while the frame of that moment is still on the board.
        const QImage board = form().boardView->grab(form().pitchFrame()).toImage();
        form().playback->stop();
        form().showPhase(1);
        return board;
    }

    // The scene positions of the markers, compared exactly before and after an export.
    std::vector<QPointF> markerPlaces() const {
        std::vector<QPointF> places;
        for (PlayerMarkerItem* marker : m_form->markers)
            places.push_back(marker->pos());
        return places;
    }

private slots:
    void initTestCase() {
        useHome(m_home);
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("out"))));
        // Collects error messages in the list in place of the usual reporter, so tests can read
        // their text.
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
        m_dialog = std::make_unique<AnimationDialog>();
        form().animationDialog = m_dialog.get();
        // The pitch frame's size follows from this area, and the exported pixels are compared with
        // that frame.
        QVERIFY(sizePictureArea(form(), 700, 600));
        // Set before anything is played, so that the playback never reads real time in these
        // tests.
        form().playback->clock = [this] { return m_now; };
        buildThreePhases();
    }

    void cleanup() {
        // Both objects go before the comparison: a failing QCOMPARE leaves the function at once,
        // and errors reported during their destruction are counted too.
        m_dialog.reset();
        m_form.reset();
        QCOMPARE(m_errors, QStringList());
        // The next test starts from an empty folder, which the checks on leftover files depend on.
        QDir out(m_home.filePath(QStringLiteral("out")));
        out.removeRecursively();
        QVERIFY(QDir().mkpath(out.path()));
    }

    // Every frame 4 hundredths of a second, looping; frame k shows the goalkeeper where the board shows him
    // at k / 25 s; the board goes back to the phase on display.
    void gifFrames() {
        const std::vector<QPointF> before = markerPlaces();
        // The 30 does not set a GIF's pace: the delays checked below are 40 ms, or 25 frames a
        // second.
        QVERIFY(form().exportAnimation(pathOf(QStringLiteral("pressing.gif")), 0, 30));
        QCOMPARE(form().currentPhase, 1);
        QVERIFY(markerPlaces() == before);
        QImageReader reader(pathOf(QStringLiteral("pressing.gif")));
        // Three phases make two steps of one second: 2 × 25 frames, plus the one at exactly 2 s.
        QCOMPARE(reader.imageCount(), 51);
        // Qt's value for an animation that repeats for ever.
        QCOMPARE(reader.loopCount(), -1);
        const QSize size = form().pitchFrame().size();
        for (int k = 0; k < 51; ++k) {
            const QImage frame = reader.read();
            QCOMPARE(frame.size(), size);
            QCOMPARE(reader.nextImageDelay(), 40);
            // Frames come in order, so all are read and their delays checked, but the board is
            // compared at frames 3, 13, 23, 33 and 43. These fall at 0.12, 0.52, 0.92, 1.32 and
            // 1.72 s, within both steps.
            if (k % 10 != 3)
                continue;
            // No tolerance here: the goalkeeper's colour must come through the GIF's palette
            // unchanged.
            const std::optional<QPointF> shown = centreOf(frame, kKeeper);
            const std::optional<QPointF> board = centreOf(boardAt(k / 25.0), kKeeper);
            QVERIFY2(shown && board, qPrintable(QString::number(k)));
            QVERIFY2(QLineF(*shown, *board).length() <= 1, qPrintable(QString::number(k)));
        }
    }

    // H.264, yuv420p, 30 or 60 frames a second from the start to the end, the index before the data; frame
    // n shows the goalkeeper where the board shows him at n / rate s.
    void videoStream_data() {
        QTest::addColumn<int>("rate");
        QTest::newRow("30 images par seconde") << 30;
        QTest::newRow("60 images par seconde") << 60;
    }

    void videoStream() {
        QFETCH(int, rate);
        const QString path = pathOf(QStringLiteral("pressing.mp4"));
        QVERIFY(form().exportAnimation(path, 0, rate));
        QVERIFY2(!tool(QStringLiteral("ffprobe")).isEmpty(), "ffprobe (paquet ffmpeg) est introuvable");
        const QJsonObject probe =
            QJsonDocument::fromJson(
                run(tool(QStringLiteral("ffprobe")),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                     QStringLiteral("-show_entries"),
                     QStringLiteral("stream=codec_name,pix_fmt,r_frame_rate,nb_read_frames,width,"
                                    "height:format=duration"),
                     QStringLiteral("-of"), QStringLiteral("json"), path}))
                .object();
        const QJsonObject stream = probe[u"streams"].toArray()[0].toObject();
        QCOMPARE(stream[u"codec_name"].toString(), QStringLiteral("h264"));
        QCOMPARE(stream[u"pix_fmt"].toString(), QStringLiteral("yuv420p"));
        QCOMPARE(stream[u"r_frame_rate"].toString(), QStringLiteral("%1/1").arg(rate));
        // Two seconds with both ends included: 61 frames at 30 a second, 121 at 60.
        const int frames = 2 * rate + 1;
        QCOMPARE(stream[u"nb_read_frames"].toString().toInt(), frames);
        // yuv420p stores colour at half the width and height, so both must be even.
        QCOMPARE(stream[u"width"].toInt() % 2, 0);
        QCOMPARE(stream[u"height"].toInt() % 2, 0);
        // At 30 a second, 61 frames last 2.033 s, and one frame more or less would exceed the
        // margin. At 60 a frame lasts 0.017 s, within the margin, and it is the frame count above
        // that catches it.
        QVERIFY(std::abs(probe[u"format"].toObject()[u"duration"].toString().toDouble() -
                         double(frames) / rate) < 0.02);
        const QByteArray bytes = fileBytes(path);
        // With the moov box ahead of mdat, a player can start before it has the whole file.
        QVERIFY(bytes.indexOf("moov") < bytes.indexOf("mdat"));

        // A frame inside the first step, while the goalkeeper is moving: 18 at 30 a second, which
        // is 0.6 s, or 33 at 60, which is 0.55 s.
        const int n = rate / 2 + 3;
        const QString still = pathOf(QStringLiteral("image.png"));
        // The select filter counts frames from 0, as n does. Its comma is escaped because a bare
        // one would separate two filters.
        run(tool(QStringLiteral("ffmpeg")),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
             QStringLiteral("select=eq(n\\,%1)").arg(n), QStringLiteral("-vframes"), QStringLiteral("1"),
             still});
        // Lossy compression and the colour conversion shift the fill slightly, hence the tolerance
        // for the video; the board's own picture is matched exactly.
        const std::optional<QPointF> shown = centreOf(QImage(still), kKeeper, 40);
        const std::optional<QPointF> board = centreOf(boardAt(double(n) / rate), kKeeper);
        QVERIFY(shown && board);
        QVERIFY2(QLineF(*shown, *board).length() <= 1, qPrintable(QStringLiteral("%1 %2 / %3 %4")
                                                                      .arg(shown->x())
                                                                      .arg(shown->y())
                                                                      .arg(board->x())
                                                                      .arg(board->y())));
    }

    // The SVG parses; each player's and the ball's motion, played as a viewer plays it, puts them at every
    // moment where the board does; the first phase's arrow and the ball show only in their phases; drawn
    // without its animations, it is the board's first phase.
    void svgAnimations() {
        const QString path = pathOf(QStringLiteral("pressing.svg"));
        QVERIFY(form().exportAnimation(path, 0, 30));
        const QByteArray svg = fileBytes(path);
        const SvgAnimations found = readAnimations(svg);
        // The ids count players from 1 and the slots from 0: joueur-1 is slot 0, joueur-3 is slot
        // 2.
        QVERIFY(found.motions.contains(QStringLiteral("joueur-1")));
        QVERIFY(found.motions.contains(QStringLiteral("joueur-3")));
        QVERIFY(found.motions.contains(QStringLiteral("ballon")));
        QVERIFY(!found.motions.contains(QStringLiteral("joueur-2")));
        QCOMPARE(
            found.visibilities.value(QStringLiteral("ballon")),
            QStringList({QStringLiteral("hidden"), QStringLiteral("visible"), QStringLiteral("visible")}));
        QCOMPARE(
            found.visibilities.value(QStringLiteral("dessins-phase-1")),
            QStringList({QStringLiteral("visible"), QStringLiteral("hidden"), QStringLiteral("hidden")}));

        const std::vector<Phase> phases = form().activeTactic->phases();
        const QRect pitch = form().pitchFrame();
        // Turns a place on the pitch into the pixel corner of a marker of that size, the form in
        // which two places can be subtracted to give a move in pixels.
        const auto boardCorner = [&](PlayerMarkerItem* marker, PitchPoint at) {
            return markerCorner(pitch, at.x, at.y, marker->layout().markerSize.width());
        };
        // Both ends, the boundary between the two steps at 1 s, and moments inside each step,
        // where the easing matters.
        for (const double seconds : {0.0, 0.13, 0.5, 0.87, 1.0, 1.42, 1.99, 2.0}) {
            const MotionFrame frame = frameAt(phases, 0, seconds, 1.0);
            for (const int slot : {0, 2, 5}) {
                PlayerMarkerItem* marker = form().markers[std::size_t(slot)];
                const QPointF moved = found.motions[QStringLiteral("joueur-%1").arg(slot + 1)].at(seconds);
                // animateMotion moves an element relative to where it is drawn, so the expected
                // value is the difference from the player's place in the first phase, not the
                // place itself.
                const QPointF expected =
                    boardCorner(marker, frame.ours[std::size_t(slot)]) -
                    boardCorner(marker, frameAt(phases, 0, 0, 1.0).ours[std::size_t(slot)]);
                QVERIFY2(QLineF(moved, expected).length() <= 1,
                         qPrintable(QStringLiteral("%1 s, joueur %2").arg(seconds).arg(slot + 1)));
            }
            // The ball is hidden in the first phase, and frame.ball is an optional that must hold
            // a value to be read. Its motion is measured from its place in the second phase, where
            // it first appears.
            if (seconds >= 1) {
                const QPointF moved = found.motions[QStringLiteral("ballon")].at(seconds);
                const QPointF expected = boardCorner(form().ballMarker, *frame.ball) -
                                         boardCorner(form().ballMarker, *frameAt(phases, 1, 0, 1.0).ball);
                QVERIFY2(QLineF(moved, expected).length() <= 1,
                         qPrintable(QStringLiteral("%1 s, ballon").arg(seconds)));
            }
        }

        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QImage drawn(form().pitchFrame().size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, and stray pixels could otherwise match the
        // goalkeeper's colour.
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter);
        // Ends the drawing before the picture's pixels are read.
        painter.end();
        const std::optional<QPointF> shown = centreOf(drawn, kKeeper);
        const std::optional<QPointF> board = centreOf(boardAt(0), kKeeper);
        QVERIFY(shown && board);
        QVERIFY(QLineF(*shown, *board).length() <= 1);
    }

    // One phase: a GIF of one picture, a second of video, an SVG with nothing moving.
    void onePhaseIsStill() {
        std::vector<Phase> phases = form().activeTactic->phases();
        phases.resize(1);
        form().activeTactic->setPhases(phases);
        // The second phase, on display since init(), no longer exists, so the remaining one is
        // shown before exporting.
        form().showPhase(0);
        QVERIFY(form().exportAnimation(pathOf(QStringLiteral("seul.gif")), 0, 30));
        QCOMPARE(QImageReader(pathOf(QStringLiteral("seul.gif"))).imageCount(), 1);
        QVERIFY(form().exportAnimation(pathOf(QStringLiteral("seul.svg")), 0, 30));
        QCOMPARE(readAnimations(fileBytes(pathOf(QStringLiteral("seul.svg")))).animateCount, 0);
        QVERIFY(form().exportAnimation(pathOf(QStringLiteral("seul.mp4")), 0, 30));
        // The csv=p=0 form prints the bare number, without the section's name; the line end is
        // trimmed below.
        const QByteArray frames =
            run(tool(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames"),
                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), pathOf(QStringLiteral("seul.mp4"))});
        // One second at 30 a second. The count used for moving phases, steps × rate + 1, would
        // give a single frame here, so a still video is held for a second instead.
        QCOMPARE(frames.trimmed(), QByteArray("30"));
    }

    // Annuler in the progress window: no file, no temporary left, the board as it was.
    void cancelLeavesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("GIF") << "annule.gif";
        QTest::newRow("MP4") << "annule.mp4";
    }

    void cancelLeavesNothing() {
        QFETCH(QString, name);
        const std::vector<QPointF> before = markerPlaces();
        int shown = 0;
        // With an interval of 0 the timer fires whenever events are processed, which happens
        // inside exportAnimation() while it updates its progress window.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [&] {
            // The window does not exist at first, so the search may find nothing. Waiting until
            // the value passes 5 cancels an export already under way rather than one that has not
            // begun.
            if (auto* progress = form().findChild<QProgressDialog*>(QStringLiteral("animationProgress"));
                progress && progress->value() > 5) {
                ++shown;
                progress->cancel();
            }
        });
        cancel.start(0);
        QVERIFY(!form().exportAnimation(pathOf(name), 0, 30));
        // Proves that the refusal came after a real cancellation, not from an export that failed
        // on its own.
        QVERIFY(shown > 0);
        // Hidden entries are listed as well, so a temporary file with a dotted name would be
        // found.
        QCOMPARE(QDir(m_home.filePath(QStringLiteral("out")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(form().currentPhase, 1);
        QVERIFY(markerPlaces() == before);
    }

    // Through the dialog: a name without extension gives a GIF, at the width chosen, the height following;
    // a format that is no animation, or a folder that cannot be written, is said in French and writes
    // nothing.
    void dialogAndFailures() {
        QVERIFY(form().exportAnimationAction->isEnabled());
        // Opening the dialog does not block: the test goes on to fill in its fields and click its
        // button.
        form().exportAnimationAction->trigger();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->widthBox->value(), form().pitchFrame().width());
        m_dialog->folderBox->setText(m_home.filePath(QStringLiteral("out")));
        m_dialog->fileNameBox->setText(QStringLiteral("Petit"));
        m_dialog->widthBox->setValue(200);
        m_dialog->exportButton->click();
        QVERIFY(!m_dialog->isVisible());
        const QImage first(pathOf(QStringLiteral("Petit.gif")));
        QCOMPARE(first.width(), 200);
        // The height keeps the pitch frame's proportions: a frame of 600 by 400 would give 200 by
        // 133.
        QCOMPARE(first.height(), qRound(200.0 * form().pitchFrame().height() / form().pitchFrame().width()));

        form().exportAnimationAction->trigger();
        m_dialog->folderBox->setText(m_home.filePath(QStringLiteral("out")));
        // Two failures in a row: first a format that is refused, then a valid name in a folder
        // that does not exist. The messages are checked in that order.
        m_dialog->fileNameBox->setText(QStringLiteral("Petit.png"));
        m_dialog->exportButton->click();
        m_dialog->fileNameBox->setText(QStringLiteral("Petit.svg"));
        m_dialog->folderBox->setText(m_home.filePath(QStringLiteral("absent")));
        m_dialog->exportButton->click();
        QCOMPARE(m_errors.size(), 2);
        QCOMPARE(
            m_errors[0],
            QStringLiteral("Une animation s'exporte en GIF (.gif), en vidéo MP4 (.mp4) ou en SVG (.svg)."));
        QVERIFY2(m_errors[1].contains(QStringLiteral("Petit.svg")), qPrintable(m_errors[1]));
        // Both errors were expected; left in the list, they would make cleanup() fail.
        m_errors.clear();
        // The file from the first, successful export is all that remains; neither failure added
        // anything, hidden files included.
        QCOMPARE(QDir(m_home.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Petit.gif")});

        // Without an open tactic there is nothing to animate, so the action is disabled.
        form().closeTactic();
        QVERIFY(!form().exportAnimationAction->isEnabled());
    }
};

// Supplies main() with a Qt application. The class is declared in a source file, so its moc code
// has to be included after it.
QTEST_MAIN(TestAnimationExport)
#include "TestAnimationExport.moc"
