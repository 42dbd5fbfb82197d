// The drawings as painted on a pitch of grass: where arrows end and how their lines look, zones, texts and
// cones, what a click hits, the same picture in SVG, and the key to the arrows of the match sheet.

#include "board/DrawnItemPainting.h"
#include "widgets/VectorWriter.h"

#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>
#include <functional>

// Paints drawings over a plain green picture and reads the pixels back to check them. The helpers
// turn pitch percentages into pixels, paint the items with the tested function, then measure how
// much of a colour a pixel holds, how far ink reaches along a direction, or which rectangle it
// fills. Expected places are computed here from the same frame the painter is given, so a wrong
// mapping shows as an offset in pixels. The types registered as metatypes are those the _data
// slots put in table columns, which Qt Test can only store once they are declared.
Q_DECLARE_METATYPE(ArrowKind)
Q_DECLARE_METATYPE(ArrowStyle)
Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(DrawnItem)
Q_DECLARE_METATYPE(ZoneShape)

namespace {

const QColor kGrass(0x2A, 0x7A, 0x34);
// The frame below leaves a margin of 40 pixels at the left and right and 30 at the top and bottom,
// so ink that spills outside the pitch is still in the picture and can be measured.
const QSize kPicture(580, 480);
const QRectF kFrame(40, 30, 500, 420);

// Percentages of the frame to picture pixels: {60, 51} gives x = 40 + 500 * 0.60 = 340 and y = 30
// + 420 * 0.51 = 244.2.
QPointF at(PitchPoint place) {
    return {kFrame.x() + kFrame.width() * place.x / 100, kFrame.y() + kFrame.height() * place.y / 100};
}

// The vector must not be null, since its length is the divisor.
QPointF unit(QPointF v) {
    return v / std::hypot(v.x(), v.y());
}
// A quarter turn that keeps the length: (1, 0) becomes (0, 1), which points down in the picture
// because y grows downwards.
QPointF across(QPointF direction) {
    return {-direction.y(), direction.x()};
}

QImage grass() {
    QImage picture(kPicture, QImage::Format_ARGB32);
    picture.fill(kGrass);
    return picture;
}

// Items are painted in the order given, so a later one covers an earlier one where they overlap.
QImage painted(const std::vector<DrawnItem>& items, const Phase& phase, const DrawingStyles& styles = {}) {
    QImage picture = grass();
    QPainter painter(&picture);
    for (const DrawnItem& item : items)
        paintDrawnItem(painter, item, phase, styles, kFrame);
    return picture;
}

QColor pixelAt(const QImage& picture, QPointF point) {
    // Rounding down, not towards zero, matters left of and above the picture: -0.5 becomes -1,
    // which is outside, where a plain cast would read pixel 0.
    const QPoint pixel(int(std::floor(point.x())), int(std::floor(point.y())));
    // A point outside the picture counts as grass, so searches may run past the edge and simply
    // find no ink there.
    return picture.rect().contains(pixel) ? picture.pixelColor(pixel) : kGrass;
}

// How much of colour the pixel holds over the grass, from 0 (grass) to 1.
double share(const QImage& picture, QPointF point, const QColor& colour) {
    const QColor pixel = pixelAt(picture, point);
    const double d[3] = {double(colour.red() - kGrass.red()), double(colour.green() - kGrass.green()),
                         double(colour.blue() - kGrass.blue())};
    const double p[3] = {double(pixel.red() - kGrass.red()), double(pixel.green() - kGrass.green()),
                         double(pixel.blue() - kGrass.blue())};
    // Projects the pixel's difference from the grass onto the colour's difference from the grass.
    // A pixel blended half and half gives 0.5, which is why antialiased edges are judged against
    // that value. The result is not clamped, so another colour can fall below 0 or above 1, and
    // colour must differ from the grass or the divisor is zero.
    return (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

bool close(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Where, from point along direction, the last pixel mostly of colour lies, searched from `from` to `to`.
double lastInk(const QImage& picture, QPointF point, QPointF direction, const QColor& colour, double from,
               double to) {
    // Stays NaN when no ink is found. Every comparison with NaN is false, so the callers' range
    // checks then fail instead of passing on a made-up distance.
    double last = std::nan("");
    // The distance is signed along direction: negative is short of the point, positive beyond it.
    // Steps of a quarter pixel keep the error well under the tolerance of one pixel the tests
    // allow.
    for (double s = from; s <= to; s += 0.25)
        if (share(picture, point + s * direction, colour) > 0.5)
            last = s;
    return last;
}

// The rectangle of every pixel that is not grass.
QRect inkRect(const QImage& picture) {
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!close(picture.pixelColor(x, y), kGrass, 8))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool holdsColour(const QImage& picture, const QColor& colour, int tolerance) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (close(picture.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

DrawnItem freeArrow(ArrowKind kind, PitchPoint from, PitchPoint to) {
    // Neither end names a holder, and the control point and own colour stay unset, so the arrow is
    // straight, takes its kind's colour and does not depend on the phase.
    return {Arrow{kind, {from}, {to}, {}, {}}, {}};
}

Phase phaseWithPlayers() {
    Phase phase;
    // Our player 1, the opponent 1 and the ball all stand at {60, 51}, so one expected position
    // serves whichever of them holds an arrow's end.
    phase.ours = {{10, 51}, {60, 51}, {30, 20}};
    phase.opponents = {{90, 51}, {60, 51}};
    phase.ball = PitchPlace{60, 51};
    return phase;
}

} // namespace

// Qt Test runs each private slot as a test; one with a matching _data slot runs once for each row
// of its table. The class has no members, so each test builds its own pictures and phases and
// their order does not matter.
class TestDrawnItemPainting : public QObject {
    Q_OBJECT

private slots:
    void arrowsEndAtTheirTipInTheirKindsLook_data() {
        QTest::addColumn<ArrowKind>("kind");
        QTest::addColumn<ArrowStyle>("style");
        QTest::addColumn<Argb>("own");
        // An own colour of 0 stands for none, here and in the text rows: the test then leaves the
        // optional colour unset.
        for (ArrowKind kind : kArrowKinds)
            QTest::newRow(qPrintable(arrowKindName(kind))) << kind << defaultArrowStyle(kind) << Argb(0);
        QTest::newRow("passe ondulée bleue")
            << ArrowKind::Pass << ArrowStyle{LineStyle::Wavy, 0xFF3050FFu, 8} << Argb(0);
        QTest::newRow("course pointillée épaisse")
            << ArrowKind::Run << ArrowStyle{LineStyle::Dashed, 0xFFFFFFFFu, 12} << Argb(0);
        QTest::newRow("couleur propre")
            << ArrowKind::Run << defaultArrowStyle(ArrowKind::Run) << Argb(0xFFE01010u);
    }

    // The head's tip lands on the end point; the line is whole, broken in dashes, or waves across its way.
    void arrowsEndAtTheirTipInTheirKindsLook() {
        QFETCH(ArrowKind, kind);
        QFETCH(ArrowStyle, style);
        QFETCH(Argb, own);
        DrawingStyles styles;
        // Only the style of the kind under test is replaced; the other kinds keep their defaults.
        styles.of(kind) = style;
        DrawnItem item = freeArrow(kind, {15, 75}, {80, 25});
        if (own)
            std::get<Arrow>(item.shape).colour = own;
        const QColor colour = QColor::fromRgba(own ? own : style.colour);
        const QImage picture = painted({item}, Phase{}, styles);

        const QPointF start = at({15, 75});
        const QPointF end = at({80, 25});
        const QPointF direction = unit(end - start);
        // Looks up to 20 pixels short of the end point and 20 beyond it, so a head that stops
        // early and one that overshoots both give a measured distance.
        const double tip = lastInk(picture, end, direction, colour, -20, 20);
        QVERIFY2(qAbs(tip) <= 1, qPrintable(QString::number(tip)));
        // Six pixels behind the tip the middle of the arrow must be solid colour, which rules out
        // a hollow head or a gap just before it.
        QVERIFY(close(pixelAt(picture, end - 6 * direction), colour, 10));

        // Along the middle of the line: where no ink crosses it, and how far from it the ink goes.
        const double pen = kFrame.width() * style.width / 1000;
        const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
        int gaps = 0;
        double widest = 0;
        // Samples from 25 % to 65 % of the way, about 97 to 252 pixels of the 387 between the
        // ends. This keeps clear of the head, whose breadth would be taken for a wave.
        for (double s = 0.25 * length; s < 0.65 * length; s += 0.5) {
            bool crossed = false;
            // Scans six pen widths and 3 pixels to each side, 27 pixels for a pen of 4, so that a
            // wavy line is still met at its crests and does not count as a gap.
            for (double t = -6 * pen - 3; t <= 6 * pen + 3; t += 0.5)
                if (share(picture, start + s * direction + t * across(direction), colour) > 0.5) {
                    crossed = true;
                    widest = std::max(widest, qAbs(t));
                }
            gaps += crossed ? 0 : 1;
        }
        // Checked both ways: a dashed line must show at least one gap, and a whole or wavy one
        // none.
        QCOMPARE(gaps > 0, style.line == LineStyle::Dashed);
        // For a pen of 4 pixels a wave must reach at least 8 from the middle, while a straight
        // line may reach only 3: half the pen and a pixel for antialiasing.
        if (style.line == LineStyle::Wavy)
            QVERIFY2(widest >= 2 * pen, qPrintable(QString::number(widest)));
        else
            QVERIFY2(widest <= pen / 2 + 1, qPrintable(QString::number(widest)));
    }

    void attachedEndsFollowWhatTheyHold_data() {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<int>("slot");
        // The radius is a fraction of the frame's width: 0.05 is 25 pixels for a player, 0.025 is
        // 12.5 for the ball.
        QTest::addColumn<double>("radius");
        QTest::newRow("joueur") << Holder::Ours << 1 << 0.05;
        QTest::newRow("adversaire") << Holder::Opponent << 1 << 0.05;
        // The slot is not used for the ball, as a phase has only one.
        QTest::newRow("ballon") << Holder::Ball << 0 << 0.025;
    }

    // An end attached to a player stops outside his disc, to the ball outside the ball, and moves with them;
    // two ends too close are taken back to the middle and no further.
    void attachedEndsFollowWhatTheyHold() {
        QFETCH(Holder, holder);
        QFETCH(int, slot);
        QFETCH(double, radius);
        Phase phase = phaseWithPlayers();
        // The attached end carries its own point, {5, 5}, far from the holder at {60, 51}. Ink
        // found by the holder shows that the holder's place wins over the stored point.
        Arrow arrow{ArrowKind::Pass, {{20, 51}}, {{5, 5}, holder, slot}, {}, {}};
        const QColor colour = QColor::fromRgba(defaultArrowStyle(ArrowKind::Pass).colour);
        const QPointF right(1, 0);

        const QPointF held = at({60, 51});
        const double before = lastInk(painted({{arrow, {}}}, phase), held, right, colour, -60, 10);
        // The tip must stop between one and two radii short of the holder's centre: 25 to 50
        // pixels for a player, 12.5 to 25 for the ball.
        QVERIFY2(before < -radius * kFrame.width() && before > -2 * radius * kFrame.width(),
                 qPrintable(QString::number(before)));
        const QPainterPath line = arrowCentreLine(arrow, phase, kFrame);
        // The free start must stay exactly on its point: only ends attached to something are
        // pulled back.
        QCOMPARE(line.pointAtPercent(0), at({20, 51}));
        // The line ends at the tip painted; the tip's last pixel, a sliver of the head, may be less than half
        // covered.
        QVERIFY2(qAbs(line.pointAtPercent(1).x() - (held.x() + before)) <= 1.5,
                 qPrintable(QString::number(line.pointAtPercent(1).x() - held.x())));

        // Moved a tenth of the pitch further along the arrow, the end goes as far.
        const auto moveTo = [&](PitchPlace place) {
            if (holder == Holder::Ours)
                phase.ours[slot] = place;
            else if (holder == Holder::Opponent)
                phase.opponents[slot] = place;
            else
                phase.ball = place;
        };
        moveTo({70, 51});
        // Measured from the holder's new centre, 50 pixels to the right of the old one, so an end
        // that follows correctly gives the same distance as before.
        const double after = lastInk(painted({{arrow, {}}}, phase), at({70, 51}), right, colour, -60, 10);
        QVERIFY2(qAbs(after - before) <= 1, qPrintable(QString("%1 %2").arg(before).arg(after)));

        // From a player's disc to what stands 3 % away: both ends stop at the middle.
        moveTo({13, 51});
        arrow.from = {{0, 0}, Holder::Ours, 0};
        const QPainterPath short_ = arrowCentreLine(arrow, phase, kFrame);
        const QPointF middle = (at({10, 51}) + at({13, 51})) / 2;
        for (const double percent : {0.0, 1.0}) {
            const QPointF point = short_.pointAtPercent(percent);
            QVERIFY2(std::hypot(point.x() - middle.x(), point.y() - middle.y()) < 0.5,
                     qPrintable(QString("%1 %2").arg(point.x()).arg(point.y())));
        }
    }

    void zonesBlendTheirFillOverTheGrass_data() {
        QTest::addColumn<ZoneShape>("shape");
        QTest::addColumn<Argb>("fill");
        QTest::newRow("rectangle") << ZoneShape::Rectangle << Argb(0x80FF2020u);
        QTest::newRow("ellipse") << ZoneShape::Ellipse << Argb(0x5020A0FFu);
    }

    void zonesBlendTheirFillOverTheGrass() {
        QFETCH(ZoneShape, shape);
        QFETCH(Argb, fill);
        // The corners are given bottom right first, so the zone has to put them in order itself.
        const Zone zone{shape, {60, 70}, {20, 20}, fill, 0xFFFFFFFFu};
        const QImage picture = painted({{zone, {}}}, Phase{});
        const QColor over = QColor::fromRgba(fill);
        const double alpha = over.alphaF();
        // Ordinary blending, channel by channel. For the fill 0x80FF2020 alpha is 128 / 255, about
        // 0.502, and the red is 0.502 * 255 + 0.498 * 42, or 149.
        const QColor blend(std::lround(alpha * over.red() + (1 - alpha) * kGrass.red()),
                           std::lround(alpha * over.green() + (1 - alpha) * kGrass.green()),
                           std::lround(alpha * over.blue() + (1 - alpha) * kGrass.blue()));
        const QRectF rect = QRectF(at({20, 20}), at({60, 70}));
        QVERIFY(close(pixelAt(picture, rect.center()), blend, 2));
        // Near a corner, inside the rectangle but outside the ellipse.
        const QPointF corner = rect.topLeft() + QPointF(rect.width(), rect.height()) * 0.08;
        QVERIFY(close(pixelAt(picture, corner), shape == ZoneShape::Rectangle ? blend : kGrass, 2));
        QVERIFY(close(pixelAt(picture, rect.topLeft() - QPointF(4, 4)), kGrass, 0));
        // The middle of the left side is on the outline of both shapes, since an ellipse touches
        // its rectangle there.
        QVERIFY(share(picture, QPointF(rect.left(), rect.center().y()), Qt::white) > 0.5);
    }

    void textsAreCentredOnTheirPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Argb>("own");
        QTest::newRow("sombre") << QStringLiteral("Pressing ici") << Argb(0);
        QTest::newRow("deux lignes jaunes") << QStringLiteral("Bloc\nbas") << Argb(0xFFFFE000u);
    }

    // The ink, outline included, is centred on the place; the letters are in the label's colour, edged with
    // what stands out from them: light around dark letters, dark around light ones.
    void textsAreCentredOnTheirPlace() {
        QFETCH(QString, text);
        QFETCH(Argb, own);
        TextLabel label{{35, 60}, text, {}};
        if (own)
            label.colour = own;
        const QImage picture = painted({{label, {}}}, Phase{});
        const QRect ink = inkRect(picture);
        // Converting to QRectF first keeps half pixels, which the centre of an integer QRect would
        // round away.
        const QPointF centre = QRectF(ink).center();
        QVERIFY2(qAbs(centre.x() - at(label.place).x()) <= 1 && qAbs(centre.y() - at(label.place).y()) <= 1,
                 qPrintable(QString("%1 %2").arg(centre.x()).arg(centre.y())));
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        QVERIFY(ink.height() >= lines * 0.015 * kFrame.height() &&
                ink.height() <= lines * 0.05 * kFrame.height());
        QVERIFY(holdsColour(picture, QColor::fromRgba(own ? own : kDefaultLabelColour), 6));
        const bool darkLetters = QColor::fromRgba(own ? own : kDefaultLabelColour).lightness() < 128;
        bool edged = false;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const int lightness = picture.pixelColor(x, y).lightness();
                // The grass has a lightness of 82, so a light edge must exceed 122 and a dark one
                // fall below 41. Neither the grass nor its blend with the letters alone can meet
                // that.
                edged = edged || (darkLetters ? lightness > kGrass.lightness() + 40
                                              : lightness < kGrass.lightness() / 2);
            }
        QVERIFY(edged);
    }

    void aTextInPixelsLooksAsItsPaths_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("1:1") << 1.0 << QPointF(0, 0);
        QTest::newRow("1:1, décalé") << 1.0 << QPointF(0.3, 0.7);
        QTest::newRow("2:1, décalé") << 2.0 << QPointF(0.25, 0.5);
    }

    // A painter of pixels draws a text from a picture of it, any other painter draws its paths: both give the
    // same ink, whatever the device's scale and wherever the painter starts, within the rounding of the text
    // to whole pixels.
    void aTextInPixelsLooksAsItsPaths() {
        QFETCH(double, scale);
        QFETCH(QPointF, shift);
        const DrawnItem item{TextLabel{{35, 60}, QStringLiteral("Bloc\nbas"), {}}, {}};
        const auto onGrass = [&](const std::function<void(QPainter&)>& paint) {
            // At scale 2 the image has 1160 by 960 real pixels, but the device pixel ratio keeps
            // the painter's coordinates at 580 by 480. The ink is then compared in real pixels, so
            // the tolerance of 1 is stricter at that scale.
            QImage picture(kPicture * scale, QImage::Format_ARGB32);
            picture.setDevicePixelRatio(scale);
            picture.fill(kGrass);
            QPainter painter(&picture);
            painter.translate(shift);
            paint(painter);
            return picture;
        };
        // A QPicture records painting commands instead of pixels, which makes the item take the
        // path branch. Recording has to end before the picture is replayed.
        QPicture paths;
        QPainter recorder(&paths);
        paintDrawnItem(recorder, item, Phase{}, {}, kFrame);
        recorder.end();
        // The shift is applied at replay and not while recording, so both pictures start from the
        // same translated painter.
        const QImage fromPaths = onGrass([&](QPainter& painter) { painter.drawPicture(0, 0, paths); });
        const QImage fromPixels =
            onGrass([&](QPainter& painter) { paintDrawnItem(painter, item, Phase{}, {}, kFrame); });
        const QRect pathInk = inkRect(fromPaths);
        const QRect pixelInk = inkRect(fromPixels);
        // Without this, two pictures with no ink would agree with each other and the test would
        // pass.
        QVERIFY(!pathInk.isEmpty());
        QVERIFY2(qAbs(pathInk.left() - pixelInk.left()) <= 1 && qAbs(pathInk.top() - pixelInk.top()) <= 1 &&
                     qAbs(pathInk.right() - pixelInk.right()) <= 1 &&
                     qAbs(pathInk.bottom() - pixelInk.bottom()) <= 1,
                 qPrintable(QString("%1,%2 %3x%4 / %5,%6 %7x%8")
                                .arg(pathInk.x())
                                .arg(pathInk.y())
                                .arg(pathInk.width())
                                .arg(pathInk.height())
                                .arg(pixelInk.x())
                                .arg(pixelInk.y())
                                .arg(pixelInk.width())
                                .arg(pixelInk.height())));
        // As much ink: how far each pixel's lightness is from the grass, summed.
        const auto lightness = [&](const QImage& picture) {
            double sum = 0;
            // The margin of 2 pixels around the ink of the paths takes in the other text too, as
            // its edges were just checked to lie within 1 pixel.
            for (int y = pathInk.top() - 2; y <= pathInk.bottom() + 2; ++y)
                for (int x = pathInk.left() - 2; x <= pathInk.right() + 2; ++x)
                    sum += qAbs(picture.pixelColor(x, y).lightnessF() - kGrass.lightnessF());
            return sum;
        };
        const double pathLight = lightness(fromPaths);
        QVERIFY2(qAbs(lightness(fromPixels) - pathLight) <= 0.03 * qAbs(pathLight),
                 qPrintable(QString("%1 / %2").arg(lightness(fromPixels)).arg(pathLight)));
    }

    void whatAClickHits_data() {
        QTest::addColumn<DrawnItem>("item");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        QTest::addColumn<QColor>("colour");
        const QPointF a = at({20, 30});
        const QPointF b = at({70, 30});
        const QPointF control = at({45, 80});
        // The line runs level at y = 156. A click 4.5 pixels below its middle must hit and one 15
        // pixels below must miss.
        QTest::newRow("flèche droite")
            << freeArrow(ArrowKind::Pass, {20, 30}, {70, 30}) << (a + b) / 2 + QPointF(0, 4.5)
            << (a + b) / 2 + QPointF(0, 15) << QColor::fromRgba(defaultArrowStyle(ArrowKind::Pass).colour);
        DrawnItem curved = freeArrow(ArrowKind::Run, {20, 30}, {70, 30});
        std::get<Arrow>(curved.shape).control = PitchPoint{45, 80};
        // The inside point is the quadratic curve at its halfway parameter: y = 0.25 * 156 + 0.5 *
        // 366 + 0.25 * 156 = 261. The outside point is the middle of the straight chord, at y =
        // 156, so the area between curve and chord must not count as part of the arrow.
        QTest::newRow("flèche courbe") << curved << 0.25 * a + 0.5 * control + 0.25 * b << (a + b) / 2
                                       << QColor::fromRgba(defaultArrowStyle(ArrowKind::Run).colour);
        const QRectF zone(at({30, 40}), at({70, 80}));
        QTest::newRow("zone ovale") << DrawnItem{Zone{ZoneShape::Ellipse, {30, 40}, {70, 80}, 0xFF3366CCu},
                                                 {}}
                                    << zone.center() << zone.topLeft() + QPointF(6, 6)
                                    << QColor(0x33, 0x66, 0xCC);
        QTest::newRow("texte") << DrawnItem{TextLabel{{50, 50}, QStringLiteral("Ici"), {}}, {}}
                               << at({50, 50}) << at({50, 50}) + QPointF(0, 25)
                               << QColor::fromRgba(kDefaultLabelColour);
        QTest::newRow("cône") << DrawnItem{Cone{{50, 50}}, {}} << at({50, 50}) + QPointF(0, 4)
                              << at({50, 50}) + QPointF(5, -4) << QColor(0xFF, 0x7A, 0x00);
    }

    // The shape holds the point on the item and not the one beside it; all the paint lies within the
    // bounds.
    void whatAClickHits() {
        QFETCH(DrawnItem, item);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        QFETCH(QColor, colour);
        const QPainterPath shape = drawnItemShape(item, Phase{}, DrawingStyles{}, kFrame);
        QVERIFY(shape.contains(inside));
        QVERIFY(!shape.contains(outside));
        const QImage picture = painted({item}, Phase{});
        const QRect ink = inkRect(picture);
        QVERIFY(!ink.isEmpty());
        const QRectF bounds = drawnItemBounds(item, Phase{}, DrawingStyles{}, kFrame);
        // The bounds must hold the painted pixels whole, including the outlines, and not just the
        // item's own geometry.
        QVERIFY2(
            bounds.contains(QRectF(ink)),
            qPrintable(QString("%1 %2 %3 %4").arg(ink.x()).arg(ink.y()).arg(ink.right()).arg(ink.bottom())));
        QVERIFY(holdsColour(picture, colour, 6));
    }

    // In SVG every drawing is a path, no picture and no text, and drawn back it lands where the raster one
    // does.
    void svgIsVectorAndLandsAsTheRaster() {
        const Phase phase = phaseWithPlayers();
        const std::vector<DrawnItem> items{
            {Zone{ZoneShape::Rectangle, {5, 5}, {40, 30}}, {}},
            {TextLabel{{70, 15}, QStringLiteral("Côté fort"), {}}, {}},
            {Cone{{20, 80}}, {}},
            freeArrow(ArrowKind::Dribble, {30, 60}, {80, 80}),
        };
        // The callback paints with the same function, frame and order as the raster picture, so
        // any difference comes from the SVG.
        const QByteArray svg = svgBytes(kPicture, QStringLiteral("Dessins"), [&](QPainter& painter) {
            for (const DrawnItem& item : items)
                paintDrawnItem(painter, item, phase, DrawingStyles{}, kFrame);
        });
        QVERIFY(svg.contains("<path"));
        QVERIFY(!svg.contains("<image"));
        QVERIFY(!svg.contains("<text"));

        QImage back = grass();
        {
            // The inner block ends the painter before the pixels of the image are read.
            QPainter painter(&back);
            QSvgRenderer renderer(svg);
            QVERIFY(renderer.isValid());
            // Rendering into a rectangle of the picture's size makes one SVG unit one pixel, so
            // both results can be compared directly.
            renderer.render(&painter, QRectF(QPointF(0, 0), kPicture));
        }
        const QImage raster = painted(items, phase);
        const QPointF end = at({80, 80});
        const QPointF direction = unit(end - at({30, 60}));
        const QColor colour = QColor::fromRgba(defaultArrowStyle(ArrowKind::Dribble).colour);
        const double rasterTip = lastInk(raster, end, direction, colour, -20, 20);
        const double svgTip = lastInk(back, end, direction, colour, -20, 20);
        QVERIFY2(qAbs(rasterTip - svgTip) <= 1, qPrintable(QString("%1 %2").arg(rasterTip).arg(svgTip)));
        const QRect rasterInk = inkRect(raster);
        const QRect svgInk = inkRect(back);
        for (const auto& [x, y] : {std::pair(rasterInk.topLeft(), svgInk.topLeft()),
                                   std::pair(rasterInk.bottomRight(), svgInk.bottomRight())})
            QVERIFY((x - y).manhattanLength() <= 2);
    }

    // One row for each kind listed, in a fixed order, each in its kind's colour; nothing beyond the room
    // the legend asks for.
    void legendHasOneRowPerKind() {
        QImage page(400, 300, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QFont font;
        font.setPixelSize(14);
        // Dribble is listed twice and ahead of Pass, to show that repeats are merged and that the
        // order of the list is ignored.
        const std::vector<ArrowKind> kinds{ArrowKind::Dribble, ArrowKind::Pass, ArrowKind::Dribble};
        const QSizeF size = arrowLegendSize(kinds, font, &page);
        QVERIFY(arrowLegendSize({}, font, &page).isEmpty());
        // Three entries but two distinct kinds: the height must be exactly that of two single
        // rows, with no extra room around them. The bands cut out below rely on this.
        QCOMPARE(arrowLegendSize({ArrowKind::Pass}, font, &page).height() * 2, size.height());
        const QRectF area(QPointF(20, 30), size);
        {
            QPainter painter(&page);
            painter.setPen(Qt::black);
            paintArrowLegend(painter, kinds, DrawingStyles{}, area, font);
        }
        const ArrowKind order[] = {ArrowKind::Pass, ArrowKind::Dribble};
        for (int row = 0; row < 2; ++row) {
            const QImage band = page.copy(
                QRectF(area.x(), area.y() + row * size.height() / 2, size.width(), size.height() / 2)
                    .toRect());
            QVERIFY(holdsColour(band, QColor::fromRgba(defaultArrowStyle(order[row]).colour), 6));
            QVERIFY(holdsColour(band, Qt::black, 40));
        }
        // The kind that was not asked for must leave no trace of its colour anywhere on the page.
        QVERIFY(!holdsColour(page, QColor::fromRgba(defaultArrowStyle(ArrowKind::Run).colour), 6));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) != QColor(Qt::white))
                    QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)),
                             qPrintable(QString("%1 %2").arg(x).arg(y)));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source and not
// in a header.
QTEST_MAIN(TestDrawnItemPainting)
#include "TestDrawnItemPainting.moc"
