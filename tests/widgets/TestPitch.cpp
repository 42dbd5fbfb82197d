// The pitch shown behind the board, as widgets/Pitch draws it at the size of its picture: where its lines
// are, how thick, antialiased and symmetric.
//
// Expected positions are worked out here from the placement of the lines as fractions of the picture
// and from real pitch measures, independently of the drawing code.

#include "widgets/Pitch.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// The size every expected position is worked out for. initTestCase checks that the drawn picture
// has it.
constexpr int W = 2000;
constexpr int H = 3027;

// Line centres as fractions of the picture.
constexpr double touchLeft = 0.025, touchRight = 0.975;
constexpr double goalTop = 0.033, goalBottom = 0.967;
constexpr double halfway = 0.5;
constexpr double boxLeft = 0.23, boxRight = 0.77;
// The two fronts are not exact mirrors: 1 - 0.178 is 0.822, about 3 px lower than 0.821. Keep both
// values when changing one.
constexpr double boxTopFront = 0.178, boxBottomFront = 0.821;
constexpr double sixTopFront = 0.083, sixBottomFront = 0.917;

// Real measures in metres: the penalty area gives the scale (40.32 m wide, 16.5 m deep).
constexpr double boxWidthM = 40.32, boxDepthM = 16.5;
// 0.54 * 2000 / 40.32 is about 26.79 px per metre across; the next line gives 0.145 * 3027 / 16.5,
// about 26.60 along. The scales differ slightly, so each measure must use its own.
constexpr double pxPerMAcross = (boxRight - boxLeft) * W / boxWidthM;
constexpr double pxPerMAlong = (boxTopFront - goalTop) * H / boxDepthM;
// About 243.4 px. The same radius serves in both directions, so the circle is round in pixels, and
// it serves for the penalty arcs too.
constexpr double circleR = 9.15 * pxPerMAlong;
constexpr double spotDistance = 11.0 * pxPerMAlong;
constexpr double sixHalfWidth = 18.32 / 2.0 * pxPerMAcross;
constexpr double goalHalfWidth = 7.32 / 2.0 * pxPerMAcross;
constexpr double cornerR = 1.0 * pxPerMAlong;

constexpr double midX = 0.5 * W;
// About row 392.5: the goal line at 99.9 plus 292.6 px.
constexpr double topSpot = goalTop * H + spotDistance;
constexpr double bottomSpot = goalBottom * H - spotDistance;

// Grey values run from 0 to 255. A line's centre must be below 64 and open ground above 230; an
// edge pixel in between satisfies neither test.
constexpr int dark = 64;
constexpr int light = 230;

// The pixel that contains a coordinate: pixel n covers n up to n + 1, so 99.89 falls in pixel 99.
int at(double v) {
    return int(std::floor(v));
}

// The pitch drawn over a white ground at its picture's size, as the board draws it at any other.
QImage drawnPitch() {
    QImage image(pitchPictureSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the ground must be filled before the lines are drawn
    // over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPitchLines(painter);
    return image;
}

} // namespace

// The pitch is drawn once, in initTestCase, and the tests after it only read that picture. The
// _data slots give the points to sample, as coordinates that at() turns into pixels.
class TestPitch : public QObject {
    Q_OBJECT

private:
    QImage picture;

private slots:
    void initTestCase() {
        picture = drawnPitch();
        // When this fails, Qt Test skips the remaining tests, so none samples a picture of the
        // wrong size.
        QCOMPARE(picture.size(), QSize(W, H));
    }

    void linesAreDark_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");

        QTest::newRow("left touchline") << touchLeft * W << 0.3 * H;
        QTest::newRow("right touchline") << touchRight * W << 0.7 * H;
        QTest::newRow("top goal line") << 0.12 * W << goalTop * H;
        QTest::newRow("bottom goal line") << 0.88 * W << goalBottom * H;
        QTest::newRow("halfway line, left") << 0.12 * W << halfway * H;
        QTest::newRow("halfway line, right") << 0.88 * W << halfway * H;
        QTest::newRow("top penalty area, left side") << boxLeft * W << 0.13 * H;
        QTest::newRow("top penalty area, right side") << boxRight * W << 0.13 * H;
        // At x = 600 the point is clear of the penalty arc, which meets the front only about 195
        // px either side of the middle.
        QTest::newRow("top penalty area, front") << 0.3 * W << boxTopFront * H;
        QTest::newRow("bottom penalty area, left side") << boxLeft * W << 0.87 * H;
        QTest::newRow("bottom penalty area, right side") << boxRight * W << 0.87 * H;
        QTest::newRow("bottom penalty area, front") << 0.7 * W << boxBottomFront * H;
        QTest::newRow("top goal area, front") << midX << sixTopFront * H;
        QTest::newRow("top goal area, left side") << midX - sixHalfWidth << 0.06 * H;
        QTest::newRow("bottom goal area, front") << midX << sixBottomFront * H;
        QTest::newRow("bottom goal area, right side") << midX + sixHalfWidth << 0.94 * H;
        QTest::newRow("centre spot") << midX << halfway * H;
        QTest::newRow("centre circle, top") << midX << halfway * H - circleR;
        QTest::newRow("centre circle, bottom") << midX << halfway * H + circleR;
        QTest::newRow("centre circle, left") << midX - circleR << halfway * H;
        // At 45 degrees both offsets are the radius times the square root of 0.5, about 172 px.
        QTest::newRow("centre circle, diagonal")
            << midX + circleR * std::sqrt(0.5) << halfway * H - circleR * std::sqrt(0.5);
        QTest::newRow("top penalty spot") << midX << topSpot;
        QTest::newRow("bottom penalty spot") << midX << bottomSpot;
        // The arc is centred on the penalty spot, so its apex is near row 636, about 97 px beyond
        // the front at 539.
        QTest::newRow("top penalty arc, apex") << midX << topSpot + circleR;
        QTest::newRow("bottom penalty arc, apex") << midX << bottomSpot - circleR;
        // The arc is centred where the touchline and goal line cross; its middle lies about 18.8
        // px in from each.
        QTest::newRow("top left corner arc")
            << touchLeft * W + cornerR * std::sqrt(0.5) << goalTop * H + cornerR * std::sqrt(0.5);
        QTest::newRow("bottom right corner arc")
            << touchRight * W - cornerR * std::sqrt(0.5) << goalBottom * H - cornerR * std::sqrt(0.5);
        // The goals stand outside the pitch, so the posts are sampled 20 px behind the goal line:
        // above it here, below it at the bottom.
        QTest::newRow("top goal, left post") << midX - goalHalfWidth << goalTop * H - 20.0;
        QTest::newRow("bottom goal, right post") << midX + goalHalfWidth << goalBottom * H + 20.0;
    }

    void linesAreDark() {
        QFETCH(double, x);
        QFETCH(double, y);
        const int value = qGray(picture.pixel(at(x), at(y)));
        QVERIFY2(value < dark, qPrintable(QStringLiteral("(%1, %2) = %3").arg(at(x)).arg(at(y)).arg(value)));
    }

    void openGroundIsWhite_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");

        QTest::newRow("top penalty area, between spot and front") << midX << (topSpot + boxTopFront * H) / 2;
        QTest::newRow("bottom penalty area, between spot and front")
            << midX << (bottomSpot + boxBottomFront * H) / 2;
        // Row 1026 lies between the apex of the penalty arc, near 636, and the top of the centre
        // circle, near 1270.
        QTest::newRow("top half, middle") << midX << (boxTopFront + halfway) / 2 * H;
        QTest::newRow("bottom half, middle") << midX << (boxBottomFront + halfway) / 2 * H;
        // Half a radius each way puts the point about 0.71 of the radius from the centre, clear of
        // the circle, the spot and the halfway line.
        QTest::newRow("inside the centre circle, off the spot")
            << midX + circleR / 2 << halfway * H - circleR / 2;
        QTest::newRow("inside the top goal area")
            << midX - sixHalfWidth / 2 << (goalTop + sixTopFront) / 2 * H;
        QTest::newRow("beside the top penalty area") << (touchLeft + boxLeft) / 2 * W << 0.1 * H;
        // Halfway between the area's side and the leftmost reach of the arc's circle, and about 60
        // px past the front.
        QTest::newRow("beyond the penalty area, beside the arc")
            << (boxLeft * W + midX - circleR) / 2 << boxTopFront * H + 0.02 * H;
        QTest::newRow("outside the pitch, top left") << 0.01 * W << 0.01 * H;
        QTest::newRow("outside the pitch, beside a goal") << 0.3 * W << goalTop * H / 2;
        QTest::newRow("outside the pitch, bottom right") << 0.99 * W << 0.99 * H;
        // Just behind the goal line and between the posts, so a goal line drawn far too thick or a
        // filled goal would fail here.
        QTest::newRow("inside the bottom goal") << midX << goalBottom * H + 20.0;
    }

    void openGroundIsWhite() {
        QFETCH(double, x);
        QFETCH(double, y);
        const int value = qGray(picture.pixel(at(x), at(y)));
        QVERIFY2(value > light, qPrintable(QStringLiteral("(%1, %2) = %3").arg(at(x)).arg(at(y)).arg(value)));
    }

    // Crossing a straight line: about 12 px of ink, with the antialiased edges counted by their coverage.
    void lineThickness_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("across"); // true: walk along x, false: walk along y

        QTest::newRow("left touchline") << touchLeft * W << 0.3 * H << true;
        QTest::newRow("right touchline") << touchRight * W << 0.7 * H << true;
        QTest::newRow("penalty area side") << boxLeft * W << 0.13 * H << true;
        QTest::newRow("top goal line") << 0.12 * W << goalTop * H << false;
        QTest::newRow("halfway line") << 0.12 * W << halfway * H << false;
        QTest::newRow("bottom penalty area front") << 0.7 * W << boxBottomFront * H << false;
    }

    void lineThickness() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, across);
        double ink = 0.0;
        // The walk covers 61 pixels centred on the line. A new row needs 30 px of picture on both
        // sides and no other line within that distance, or its ink would be counted too.
        for (int d = -30; d <= 30; ++d) {
            const int px = across ? at(x) + d : at(x);
            const int py = across ? at(y) : at(y) + d;
            ink += (255 - qGray(picture.pixel(px, py))) / 255.0;
        }
        QVERIFY2(ink > 10.5 && ink < 13.5, qPrintable(QString::number(ink)));
    }

    void edgesAreAntialiased() {
        // Curves drawn with antialiasing leave grey pixels at their edges; a hard-edged drawing has none.
        int grey = 0;
        const int y0 = at(halfway * H - circleR - 10), y1 = at(halfway * H + circleR + 10);
        for (int y = y0; y <= y1; ++y)
            for (int x = at(midX - circleR - 10); x <= at(midX + circleR + 10); ++x) {
                const int v = qGray(picture.pixel(x, y));
                // Nearly solid ink and nearly bare ground are left out, so only partly covered
                // pixels count.
                if (v > 40 && v < 215)
                    ++grey;
            }
        QVERIFY2(grey > 200, qPrintable(QString::number(grey)));
    }

    void mirrorSymmetricAcross() {
        // Every line is centred across the pitch, so each row reads the same from both ends.
        int worst = 0;
        // Every third row is compared, 1009 in all. Pixel x is paired with W - 1 - x: 0 with 1999,
        // and 999 with 1000.
        for (int y = 0; y < H; y += 3) {
            for (int x = 0; x < W / 2; ++x)
                worst = std::max(worst,
                                 std::abs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(W - 1 - x, y))));
        }
        // Small differences in edge coverage pass. A black line one whole pixel off its mirror
        // place would differ by at least half the grey range somewhere and fail.
        QVERIFY2(worst < 32, qPrintable(QString::number(worst)));
    }
};

// Only a QCoreApplication is created, so the test needs no display.
QTEST_GUILESS_MAIN(TestPitch)
#include "TestPitch.moc"
