// The colour swatch button and the colour picker panel of the "team colours" row.

#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QAccessible>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

namespace {

// Panel geometry as the user sees it: the opacity strip is the rightmost column of the panel,
// the hue strip the column just left of it, the saturation/value area everything further left.
constexpr int PanelWidth = 284;
// Counts back from the right edge because the tests vary the width: 200 gives 186, 284 gives 270
// and 300 gives 286.
int alphaStripX(const QWidget& panel) {
    return panel.width() - 14;
}
// At the usual width this is x 240, thirty pixels before the opacity strip's point, so a click
// here cannot land on that one.
int hueStripX(const QWidget& panel) {
    return panel.width() - 44;
}

// The largest difference allowed applies to each channel by itself, not to their sum: at tolerance
// 3, being off by 3 in red and in blue still passes. Since alpha is compared too, a translucent
// pick must be made opaque before it meets a screen pixel.
bool isNear(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Width 8, base 16 and a zero as filler keep the alpha digits in place: fully transparent black
// prints as #00000000 rather than #0.
QString hexOf(QRgb c) {
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

// grab() paints the widget into a pixmap whether or not it is on screen, so the tests of the
// button's look need no window. Converting to one format makes pixel values comparable with QRgb
// constants.
QImage snapshot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The tests share no widget or counter; what they share is the helpers above and showPanel. A new
// test with a table needs a slot of its own name plus _data, which Qt Test looks up by name.
class TestColourWidgets : public QObject {
    Q_OBJECT

private slots:
    void buttonSize();
    void buttonShowsColour_data();
    void buttonShowsColour();
    void buttonShowsTransparency();
    void buttonClick();
    void buttonKeyboard();
    void buttonAccessibleName();

    void panelInitial();
    void panelSetColor_data();
    void panelSetColor();
    void panelAlphaStrip_data();
    void panelAlphaStrip();
    void panelAlphaStripOrder();
    void panelHueStrip_data();
    void panelHueStrip();
    void panelSaturationValue_data();
    void panelSaturationValue();
    void panelKeepsHueOfGrey();
    void panelDragStaysInArea();

private:
    // Mouse tests call this before clicking, so that the panel has its final width and is exposed
    // when the events arrive. The height passed back is the panel's own, which is fixed.
    void showPanel(ColourPicker& panel, int width = PanelWidth) {
        panel.resize(width, panel.height());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
};

// The look tests resize the button to this hint, so their pixel margins are reckoned on 80 by 23.
void TestColourWidgets::buttonSize() {
    ColourButton button;
    QCOMPARE(button.sizeHint(), QSize(80, 23));
}

void TestColourWidgets::buttonShowsColour_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("red") << qRgb(255, 0, 0);
    QTest::newRow("navy") << qRgb(10, 20, 120);
    QTest::newRow("black") << qRgb(0, 0, 0);
    QTest::newRow("odd green") << qRgb(33, 201, 77);
}

void TestColourWidgets::buttonShowsColour() {
    QFETCH(QRgb, colour);
    ColourButton button;
    button.resize(button.sizeHint());
    button.setColour(colour);
    QCOMPARE(button.colours(), colour);
    // The picture is taken after the colour is set, so it shows what was painted, while the
    // comparison above covers the stored value.
    const QImage image = snapshot(button);
    const QPoint centre(image.width() / 2, image.height() / 2);
    QCOMPARE(hexOf(image.pixel(centre)), hexOf(colour));
    // The swatch fills the button: well away from the centre, near each side, it is still the colour.
    QCOMPARE(hexOf(image.pixel(6, centre.y())), hexOf(colour));
    // Six pixels remain to the right of this sample, as many as lie to the left of the other: x 73
    // and x 6 in a width of 80.
    QCOMPARE(hexOf(image.pixel(image.width() - 7, centre.y())), hexOf(colour));

    // Changing the colour repaints with the new one.
    const QRgb other = qRgb(255 - qRed(colour), 255 - qGreen(colour), 128);
    // Red and green are mirrored, and no integer equals its own mirror in 255, so the repaint is
    // bound to be visible: black becomes (0xff, 0xff, 0x80).
    button.setColour(other);
    QCOMPARE(hexOf(snapshot(button).pixel(centre)), hexOf(other));
}

void TestColourWidgets::buttonShowsTransparency() {
    ColourButton button;
    button.resize(button.sizeHint());
    // Returns the set of colours found at least six pixels from the edges, rows 6 to 16 at a
    // height of 23. A set makes its size the number of shades, however many pixels have each.
    auto interiorColours = [&button](QRgb colour) {
        button.setColour(colour);
        const QImage image = snapshot(button);
        QSet<QRgb> colours;
        for (int y = 6; y < image.height() - 6; ++y)
            for (int x = 6; x < image.width() - 6; ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    // Run first with an opaque colour to show that nothing but the swatch lies within the margin;
    // the count of two below then speaks for the checkerboard.
    QCOMPARE(interiorColours(qRgba(200, 0, 0, 255)).size(), 1);
    // Half transparent: the checkerboard shows through as two alternating shades, both reddish.
    const QSet<QRgb> seeThrough = interiorColours(qRgba(200, 0, 0, 128));
    QCOMPARE(seeThrough.size(), 2);
    for (QRgb c : seeThrough) {
        // Neither shade may be the plain colour, or part of the swatch would have been painted as
        // if opaque.
        QVERIFY(c != qRgb(200, 0, 0));
        // Half of 200 adds about 100 to red and nothing to green, while a grey square behind adds
        // equally to both. The threshold of 50 leaves room for rounding.
        QVERIFY2(qRed(c) > qGreen(c) + 50, qPrintable(hexOf(c)));
    }
}

void TestColourWidgets::buttonClick() {
    ColourButton button;
    button.resize(button.sizeHint());
    button.setColour(qRgb(1, 2, 3));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The spy listens before the first click, and its count runs on: 1 after the centre, 2 after
    // the corner.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(clicked.count(), 2);
    // It only reports the click; the colour is the caller's business.
    QCOMPARE(button.colours(), qRgb(1, 2, 3));
}

void TestColourWidgets::buttonKeyboard() {
    QWidget window;
    // Gives the focus a place to start from. It comes before the button among the window's
    // children, which puts it just ahead in the default tab order.
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* button = new ColourButton(&window);
    button->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    before->setFocus();
    // The policy is a set of bits, so this accepts tab focus alone as well as combined with click
    // or wheel focus.
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Sent to the window rather than to the button, so the focus has to travel there by itself.
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
}

void TestColourWidgets::buttonAccessibleName() {
    ColourButton button;
    button.setAccessibleName(QStringLiteral("Couleur du maillot"));
    // The interface belongs to Qt's accessibility layer, so the test does not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Couleur du maillot"));
    QCOMPARE(face->role(), QAccessible::Button);
}

void TestColourWidgets::panelInitial() {
    ColourPicker panel;
    // A fresh panel is opaque white, which the opacity order test relies on when it shows one
    // without setting a colour.
    QCOMPARE(panel.colours(), qRgba(255, 255, 255, 255));
    QCOMPARE(panel.height(), 150);
    QCOMPARE(panel.minimumHeight(), 150);
    QCOMPARE(panel.maximumHeight(), 150);
    // Tests the flag instead of one policy, so any horizontal policy that asks for extra room
    // passes.
    QVERIFY(panel.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    QVERIFY(panel.minimumSizeHint().width() <= 200);
}

// Rows pair two colours with the number of changed signals due for the step from the first to the
// second. They cover each kind of step: opacity alone, a single unit, and greys, where hue says
// nothing.
void TestColourWidgets::panelSetColor_data() {
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<int>("expected");
    const QRgb white = qRgba(255, 255, 255, 255);
    QTest::newRow("white again") << white << white << 0;
    QTest::newRow("white to red") << white << qRgb(255, 0, 0) << 1;
    QTest::newRow("opacity only") << white << qRgba(255, 255, 255, 128) << 1;
    // At alpha 0 nothing of the colour is visible, yet red, green and blue must come back as
    // given.
    QTest::newRow("fully transparent") << qRgb(10, 200, 30) << qRgba(10, 200, 30, 0) << 1;
    QTest::newRow("one unit of blue") << qRgb(16, 32, 48) << qRgb(16, 32, 49) << 1;
    QTest::newRow("same odd colour") << qRgba(1, 2, 3, 77) << qRgba(1, 2, 3, 77) << 0;
    QTest::newRow("same grey") << qRgb(128, 128, 128) << qRgb(128, 128, 128) << 0;
    QTest::newRow("grey to black") << qRgb(128, 128, 128) << qRgb(0, 0, 0) << 1;
    // Tells 254 from 255 at the lowest visible opacity, where multiplying by alpha would round
    // both to 1.
    QTest::newRow("near white") << qRgba(254, 253, 252, 1) << qRgba(255, 253, 252, 1) << 1;
}

void TestColourWidgets::panelSetColor() {
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    QFETCH(int, expected);
    ColourPicker panel;
    panel.setColour(first);
    QCOMPARE(hexOf(panel.colours()), hexOf(first));
    // Created between the two calls, so the signal of the first colour, if there was one, is not
    // counted.
    QSignalSpy changes(&panel, &ColourPicker::changed);
    panel.setColour(second);
    QCOMPARE(changes.count(), expected);
    QCOMPARE(hexOf(panel.colours()), hexOf(second));
    // Setting it once more is never a change.
    panel.setColour(second);
    QCOMPARE(changes.count(), expected);
}

void TestColourWidgets::panelAlphaStrip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QRgb>("start");
    QTest::newRow("narrow, white") << 200 << qRgb(255, 255, 255);
    QTest::newRow("usual, red") << PanelWidth << qRgb(220, 10, 10);
    QTest::newRow("wide, grey") << 300 << qRgb(90, 90, 90);
}

void TestColourWidgets::panelAlphaStrip() {
    QFETCH(int, width);
    QFETCH(QRgb, start);
    ColourPicker panel;
    panel.setColour(start);
    showPanel(panel, width);
    QSignalSpy changes(&panel, &ColourPicker::changed);
    // A click is a press and a release at the same point, and together they must report a single
    // change.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(alphaStripX(panel), 110));
    QCOMPARE(changes.count(), 1);
    QVERIFY2(qAlpha(panel.colours()) < 255, qPrintable(hexOf(panel.colours())));
    QVERIFY2(qAlpha(panel.colours()) > 0, qPrintable(hexOf(panel.colours())));
    // Only the opacity moves.
    QCOMPARE(hexOf(panel.colours() | 0xFF000000u), hexOf(start));
}

void TestColourWidgets::panelAlphaStripOrder() {
    ColourPicker panel;
    showPanel(panel);
    // From the top of the strip to its bottom, the colour grows more transparent, fully so at the bottom.
    int previous = 256;
    // Each row lies below the one before, so the alpha must fall strictly. The start of 256 is one
    // above the highest alpha, which lets row 0 pass with 255.
    for (int y : {0, 30, 60, 90, 120, 149}) {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(alphaStripX(panel), y));
        const int alpha = qAlpha(panel.colours());
        QVERIFY2(alpha < previous, qPrintable(QStringLiteral("y %1: alpha %2").arg(y).arg(alpha)));
        previous = alpha;
    }
    QCOMPARE(previous, 0);
    // The strip must work upwards too, from fully transparent back to opaque.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(alphaStripX(panel), 0));
    QCOMPARE(qAlpha(panel.colours()), 255);
}

void TestColourWidgets::panelHueStrip_data() {
    QTest::addColumn<int>("y");
    QTest::newRow("upper") << 30;
    QTest::newRow("middle") << 75;
    QTest::newRow("lower") << 120;
}

void TestColourWidgets::panelHueStrip() {
    QFETCH(int, y);
    ColourPicker panel;
    // Pure red leaves saturation and value at their full amount, so a new hue appears unmixed, as
    // in the strip. The alpha of 200 is there to be found again after the click.
    panel.setColour(qRgba(255, 0, 0, 200));
    showPanel(panel);
    const QPoint click(hueStripX(panel), y);
    // Taken ahead of the click, so that nothing the pick itself draws can change the pixel being
    // compared.
    const QRgb shown = snapshot(panel).pixel(click);
    QSignalSpy changes(&panel, &ColourPicker::changed);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, click);
    QCOMPARE(changes.count(), 1);
    // The picked colour is the hue shown where the user clicked, at the opacity held before.
    QVERIFY2(isNear(panel.colours() | 0xFF000000u, shown, 3),
             qPrintable(hexOf(panel.colours()) + " / " + hexOf(shown)));
    QCOMPARE(qAlpha(panel.colours()), 200);
}

// The points keep to x 200 or less, well left of the hue strip's 240 at the usual width, and
// spread over pale, dark and saturated parts.
void TestColourWidgets::panelSaturationValue_data() {
    QTest::addColumn<QPoint>("click");
    QTest::newRow("pale top left") << QPoint(20, 30);
    QTest::newRow("dark bottom left") << QPoint(60, 120);
    QTest::newRow("middle") << QPoint(120, 70);
    QTest::newRow("dark saturated") << QPoint(180, 140);
    QTest::newRow("bright saturated") << QPoint(200, 60);
}

void TestColourWidgets::panelSaturationValue() {
    QFETCH(QPoint, click);
    ColourPicker panel;
    // Sets the hue in which the area is shaded, 210 degrees, as blue leads and green stands half
    // way between red's 32 and blue's 224.
    panel.setColour(qRgb(32, 128, 224));
    showPanel(panel);
    const QRgb shown = snapshot(panel).pixel(click);
    QSignalSpy changes(&panel, &ColourPicker::changed);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, click);
    QCOMPARE(changes.count(), 1);
    // The area's pixel is opaque and so is the pick, so alpha needs no masking here, unlike in the
    // hue test.
    QVERIFY2(isNear(panel.colours(), shown, 4), qPrintable(hexOf(panel.colours()) + " / " + hexOf(shown)));
}

void TestColourWidgets::panelKeepsHueOfGrey() {
    ColourPicker panel;
    showPanel(panel);
    // Dragging from inside the saturation/value area out past its top right corner picks that corner.
    auto pickBrightest = [&panel] {
        // Pressing at (100, 50) ties the drag to the area. The target column belongs to the
        // opacity strip, so a plain click there would not reach the corner of the area.
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(&panel, QPoint(panel.width() - 1, 0));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(panel.width() - 1, 0));
    };

    // Green, then a grey: picking a saturated colour brings the green back, not red.
    panel.setColour(qRgb(0, 255, 0));
    // Grey could be read as hue 0, which is red. The pick that follows must give green, so the hue
    // has to outlive the grey.
    panel.setColour(qRgb(128, 128, 128));
    pickBrightest();
    QVERIFY2(isNear(panel.colours(), qRgb(0, 255, 0), 3), qPrintable(hexOf(panel.colours())));

    // On white, choosing a hue changes nothing visible yet, but the hue is remembered.
    panel.setColour(qRgb(255, 255, 255));
    const QPoint hueClick(hueStripX(panel), 100);
    const QRgb hueShown = snapshot(panel).pixel(hueClick);
    QSignalSpy changes(&panel, &ColourPicker::changed);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, hueClick);
    // Without saturation, every hue gives the same white, so there is no new colour to report
    // although the panel has taken the hue.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(panel.colours(), qRgb(255, 255, 255));
    pickBrightest();
    // At least one, because the drag may report a colour at the press and another at the corner.
    QVERIFY(changes.count() >= 1);
    QVERIFY2(isNear(panel.colours(), hueShown, 3),
             qPrintable(hexOf(panel.colours()) + " / " + hexOf(hueShown)));
}

void TestColourWidgets::panelDragStaysInArea() {
    ColourPicker panel;
    panel.setColour(qRgb(255, 0, 0));
    showPanel(panel);
    QSignalSpy changes(&panel, &ColourPicker::changed);
    // The press alone already picks a colour. At x 10 it is a pale red, whose green is the
    // yardstick for the next step.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(10, 75));
    QCOMPARE(changes.count(), 1);
    const QRgb pale = panel.colours();
    QTest::mouseMove(&panel, QPoint(100, 75));
    QCOMPARE(changes.count(), 2);
    QVERIFY(qRed(panel.colours()) > qGreen(panel.colours()));
    QVERIFY(qGreen(panel.colours()) < qGreen(pale));
    // Dragged over the strips, the pick stays in the saturation/value area, clamped to its right edge:
    // fully saturated red, opacity untouched.
    QTest::mouseMove(&panel, QPoint(alphaStripX(panel), 75));
    // Leaving the area does not end the drag: the move still picks and reports once, now at the
    // edge.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(qGreen(panel.colours()), 0);
    QCOMPARE(qBlue(panel.colours()), 0);
    // The row is the middle one, so the value is well below full and red cannot be expected at
    // 255.
    QVERIFY(qRed(panel.colours()) > 100);
    QCOMPARE(qAlpha(panel.colours()), 255);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(alphaStripX(panel), 75));
    // Kept after the release, so that the comparison below concerns the later move alone.
    const QRgb released = panel.colours();
    // Moving after the release picks nothing.
    QTest::mouseMove(&panel, QPoint(10, 10));
    QCOMPARE(panel.colours(), released);
    QCOMPARE(changes.count(), 3);
}

// Creates the application object with widget support, without which no QWidget can be built.
QTEST_MAIN(TestColourWidgets)
#include "TestColourWidgets.moc"
