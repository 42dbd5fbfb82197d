// The colour swatch button and the colour picker panel of the "team colours" row.

#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"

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
// Measured from the right edge, so that the point stays in the strip at whatever width a test
// gives the panel: 270 at the usual 284, 186 at 200, 286 at 300.
int AlphaStripX(const QWidget& panel) {
    return panel.width() - 14;
}
// Thirty pixels left of the opacity strip's point: 240 in a panel of the usual width.
int HueStripX(const QWidget& panel) {
    return panel.width() - 44;
}

// Compares channel by channel with an inclusive bound: at tolerance 3, 200 and 203 are near, 200
// and 204 are not. Opacity counts as well, so a caller holding a translucent colour sets its alpha
// to 255 before comparing it with a screen pixel.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Eight digits padded with zeros, alpha first, so that a failed comparison prints readable
// colours: opaque red gives #ffff0000.
QString Hex(QRgb c) {
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Renders the widget off screen, so it works for one that was not shown. The fixed format gives
// pixel() plain ARGB values to compare. Tests use one point both to click and to read a pixel,
// which presumes one image pixel per widget unit.
QImage Snapshot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Every test builds its own widget, so none depends on the order they run in. Qt Test calls a slot
// ending in _data first and runs the slot of the same name once per row.
class TestColorWidgets : public QObject {
    Q_OBJECT

private slots:
    void ButtonSize();
    void ButtonShowsColour_data();
    void ButtonShowsColour();
    void ButtonShowsTransparency();
    void ButtonClick();
    void ButtonKeyboard();
    void ButtonAccessibleName();

    void PanelInitial();
    void PanelSetColor_data();
    void PanelSetColor();
    void PanelAlphaStrip_data();
    void PanelAlphaStrip();
    void PanelAlphaStripOrder();
    void PanelHueStrip_data();
    void PanelHueStrip();
    void PanelSaturationValue_data();
    void PanelSaturationValue();
    void PanelKeepsHueOfGrey();
    void PanelDragStaysInArea();

private:
    // Changes the width alone, as the panel's height is fixed. The size is set before showing, so
    // the strip positions worked out from width() hold once the window is exposed.
    void ShowPanel(TColorPanel& panel, int width = PanelWidth) {
        panel.resize(width, panel.height());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
};

void TestColorWidgets::ButtonSize() {
    TColorButton button;
    QCOMPARE(button.sizeHint(), QSize(80, 23));
}

// The colours differ in what they can catch: extreme channels, a dark one, plain black, and one
// whose three channels are unequal and far from the ends.
void TestColorWidgets::ButtonShowsColour_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("red") << qRgb(255, 0, 0);
    QTest::newRow("navy") << qRgb(10, 20, 120);
    QTest::newRow("black") << qRgb(0, 0, 0);
    QTest::newRow("odd green") << qRgb(33, 201, 77);
}

void TestColorWidgets::ButtonShowsColour() {
    QFETCH(QRgb, colour);
    TColorButton button;
    button.resize(button.sizeHint());
    button.SetColor(colour);
    QCOMPARE(button.Color(), colour);
    const QImage image = Snapshot(button);
    const QPoint centre(image.width() / 2, image.height() / 2);
    QCOMPARE(Hex(image.pixel(centre)), Hex(colour));
    // The swatch fills the button: well away from the centre, near each side, it is still the colour.
    QCOMPARE(Hex(image.pixel(6, centre.y())), Hex(colour));
    // Mirrors the left sample: at a width of 80 this is x 73, with six pixels beyond it, just as x
    // 6 has six before it.
    QCOMPARE(Hex(image.pixel(image.width() - 7, centre.y())), Hex(colour));

    // Changing the colour repaints with the new one.
    const QRgb other = qRgb(255 - qRed(colour), 255 - qGreen(colour), 128);
    // A channel cannot equal 255 minus itself, as 255 is odd, so this colour surely differs from
    // the first: navy (10, 20, 120) becomes (245, 235, 128).
    button.SetColor(other);
    QCOMPARE(Hex(Snapshot(button).pixel(centre)), Hex(other));
}

void TestColorWidgets::ButtonShowsTransparency() {
    TColorButton button;
    button.resize(button.sizeHint());
    // Collects the distinct colours inside a margin of six pixels, which keeps the button's edge
    // out of the count. At 80 by 23 that leaves 68 by 11 pixels.
    auto interiorColours = [&button](QRgb colour) {
        button.SetColor(colour);
        const QImage image = Snapshot(button);
        QSet<QRgb> colours;
        for (int y = 6; y < image.height() - 6; ++y)
            for (int x = 6; x < image.width() - 6; ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    // The opaque case is the control: one single colour proves that the margin is wide enough, so
    // a second colour below can come from transparency alone.
    QCOMPARE(interiorColours(qRgba(200, 0, 0, 255)).size(), 1);
    // Half transparent: the checkerboard shows through as two alternating shades, both reddish.
    const QSet<QRgb> seeThrough = interiorColours(qRgba(200, 0, 0, 128));
    QCOMPARE(seeThrough.size(), 2);
    for (QRgb c : seeThrough) {
        QVERIFY(c != qRgb(200, 0, 0));
        // Alpha 128 gives about 100 of the 200 red and no green. Over a grey square both channels
        // gain the same amount, so the gap stays near 100 however light the square is, well above
        // 50.
        QVERIFY2(qRed(c) > qGreen(c) + 50, qPrintable(Hex(c)));
    }
}

void TestColorWidgets::ButtonClick() {
    TColorButton button;
    button.resize(button.sizeHint());
    button.SetColor(qRgb(1, 2, 3));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(clicked.count(), 1);
    // A point near the corner, outside the interior sampled for colours, must react like the
    // centre.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(clicked.count(), 2);
    // It only reports the click; the colour is the caller's business.
    QCOMPARE(button.Color(), qRgb(1, 2, 3));
}

void TestColorWidgets::ButtonKeyboard() {
    QWidget window;
    // Created before the button, because Qt's default tab order follows the order of creation: one
    // Tab from here must land on the button.
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* button = new TColorButton(&window);
    button->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Keyboard focus needs an active window, hence the activation before the focus is set.
    window.activateWindow();
    before->setFocus();
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    // Sends both press and release; a QAbstractButton emits clicked on the release of Space.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
}

void TestColorWidgets::ButtonAccessibleName() {
    TColorButton button;
    button.setAccessibleName(QStringLiteral("Couleur du maillot"));
    // Asks through the interface that screen readers use, so both the name and the button role are
    // checked as they are exposed to them.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Couleur du maillot"));
    QCOMPARE(face->role(), QAccessible::Button);
}

void TestColorWidgets::PanelInitial() {
    TColorPanel panel;
    QCOMPARE(panel.Color(), qRgba(255, 255, 255, 255));
    // Height, minimum and maximum agree, so the height is fixed. The mouse tests rely on it: their
    // y positions run from 0 to 149.
    QCOMPARE(panel.height(), 150);
    QCOMPARE(panel.minimumHeight(), 150);
    QCOMPARE(panel.maximumHeight(), 150);
    QVERIFY(panel.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    // The opacity test shows the panel at a width of 200, so the minimum may not exceed that.
    QVERIFY(panel.minimumSizeHint().width() <= 200);
}

// The last column is the number of Change signals that the second SetColor must cause, 0 for an
// equal colour and 1 otherwise.
void TestColorWidgets::PanelSetColor_data() {
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<int>("expected");
    const QRgb white = qRgba(255, 255, 255, 255);
    QTest::newRow("white again") << white << white << 0;
    QTest::newRow("white to red") << white << qRgb(255, 0, 0) << 1;
    QTest::newRow("opacity only") << white << qRgba(255, 255, 255, 128) << 1;
    QTest::newRow("fully transparent") << qRgb(10, 200, 30) << qRgba(10, 200, 30, 0) << 1;
    // The smallest possible step must be kept and reported; a colour held as rounded hue,
    // saturation and value could lose it.
    QTest::newRow("one unit of blue") << qRgb(16, 32, 48) << qRgb(16, 32, 49) << 1;
    QTest::newRow("same odd colour") << qRgba(1, 2, 3, 77) << qRgba(1, 2, 3, 77) << 0;
    QTest::newRow("same grey") << qRgb(128, 128, 128) << qRgb(128, 128, 128) << 0;
    QTest::newRow("grey to black") << qRgb(128, 128, 128) << qRgb(0, 0, 0) << 1;
    // At alpha 1, premultiplied storage would turn both 254 and 255 into 1 and miss the change.
    QTest::newRow("near white") << qRgba(254, 253, 252, 1) << qRgba(255, 253, 252, 1) << 1;
}

void TestColorWidgets::PanelSetColor() {
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    QFETCH(int, expected);
    TColorPanel panel;
    panel.SetColor(first);
    QCOMPARE(Hex(panel.Color()), Hex(first));
    // Attached after the first colour is set, so the count covers the second one alone.
    QSignalSpy changes(&panel, &TColorPanel::Change);
    panel.SetColor(second);
    QCOMPARE(changes.count(), expected);
    QCOMPARE(Hex(panel.Color()), Hex(second));
    // Setting it once more is never a change.
    panel.SetColor(second);
    QCOMPARE(changes.count(), expected);
}

void TestColorWidgets::PanelAlphaStrip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QRgb>("start");
    QTest::newRow("narrow, white") << 200 << qRgb(255, 255, 255);
    QTest::newRow("usual, red") << PanelWidth << qRgb(220, 10, 10);
    QTest::newRow("wide, grey") << 300 << qRgb(90, 90, 90);
}

void TestColorWidgets::PanelAlphaStrip() {
    QFETCH(int, width);
    QFETCH(QRgb, start);
    TColorPanel panel;
    panel.SetColor(start);
    ShowPanel(panel, width);
    QSignalSpy changes(&panel, &TColorPanel::Change);
    // Row 110 lies between the ends of the strip, so the alpha must fall strictly between 0 and
    // 255.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(AlphaStripX(panel), 110));
    QCOMPARE(changes.count(), 1);
    QVERIFY2(qAlpha(panel.Color()) < 255, qPrintable(Hex(panel.Color())));
    QVERIFY2(qAlpha(panel.Color()) > 0, qPrintable(Hex(panel.Color())));
    // Only the opacity moves.
    QCOMPARE(Hex(panel.Color() | 0xFF000000u), Hex(start));
}

void TestColorWidgets::PanelAlphaStripOrder() {
    TColorPanel panel;
    ShowPanel(panel);
    // From the top of the strip to its bottom, the colour grows more transparent, fully so at the bottom.
    int previous = 256;
    // Starting from 256 lets the first click give the full 255 and still pass the strict
    // comparison. Row 149 is the last one of a height of 150.
    for (int y : {0, 30, 60, 90, 120, 149}) {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(AlphaStripX(panel), y));
        const int alpha = qAlpha(panel.Color());
        QVERIFY2(alpha < previous, qPrintable(QStringLiteral("y %1: alpha %2").arg(y).arg(alpha)));
        previous = alpha;
    }
    QCOMPARE(previous, 0);
    // Going back to the top shows that full transparency is not a dead end: the opacity returns
    // whole.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(AlphaStripX(panel), 0));
    QCOMPARE(qAlpha(panel.Color()), 255);
}

void TestColorWidgets::PanelHueStrip_data() {
    QTest::addColumn<int>("y");
    QTest::newRow("upper") << 30;
    QTest::newRow("middle") << 75;
    QTest::newRow("lower") << 120;
}

void TestColorWidgets::PanelHueStrip() {
    QFETCH(int, y);
    TColorPanel panel;
    // Full saturation and value make the picked colour the pure hue, directly comparable with the
    // strip's pixel. An alpha of 200 would reveal a click that resets the opacity.
    panel.SetColor(qRgba(255, 0, 0, 200));
    ShowPanel(panel);
    const QPoint click(HueStripX(panel), y);
    // Read before the click, while the strip still shows the state the user aims at.
    const QRgb shown = Snapshot(panel).pixel(click);
    QSignalSpy changes(&panel, &TColorPanel::Change);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, click);
    QCOMPARE(changes.count(), 1);
    // The picked colour is the hue shown where the user clicked, at the opacity held before.
    QVERIFY2(Near(panel.Color() | 0xFF000000u, shown, 3),
             qPrintable(Hex(panel.Color()) + " / " + Hex(shown)));
    QCOMPARE(qAlpha(panel.Color()), 200);
}

void TestColorWidgets::PanelSaturationValue_data() {
    QTest::addColumn<QPoint>("click");
    QTest::newRow("pale top left") << QPoint(20, 30);
    QTest::newRow("dark bottom left") << QPoint(60, 120);
    QTest::newRow("middle") << QPoint(120, 70);
    QTest::newRow("dark saturated") << QPoint(180, 140);
    QTest::newRow("bright saturated") << QPoint(200, 60);
}

void TestColorWidgets::PanelSaturationValue() {
    QFETCH(QPoint, click);
    TColorPanel panel;
    // A hue of 210 degrees: the channels span 192, and 60 * (4 + (32 - 128) / 192) is 210. All
    // three channels differ, so mixing them up would show.
    panel.SetColor(qRgb(32, 128, 224));
    ShowPanel(panel);
    const QRgb shown = Snapshot(panel).pixel(click);
    QSignalSpy changes(&panel, &TColorPanel::Change);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, click);
    QCOMPARE(changes.count(), 1);
    QVERIFY2(Near(panel.Color(), shown, 4), qPrintable(Hex(panel.Color()) + " / " + Hex(shown)));
}

void TestColorWidgets::PanelKeepsHueOfGrey() {
    TColorPanel panel;
    ShowPanel(panel);
    // Dragging from inside the saturation/value area out past its top right corner picks that corner.
    auto pickBrightest = [&panel] {
        // The press has to start inside the area: the corner point, x 283 at the usual width, lies
        // in the opacity strip's column and a press there would pick an opacity instead.
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(&panel, QPoint(panel.width() - 1, 0));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(panel.width() - 1, 0));
    };

    // Green, then a grey: picking a saturated colour brings the green back, not red.
    panel.SetColor(qRgb(0, 255, 0));
    // A grey carries no hue of its own, so the panel has to keep the green's 120 degrees apart
    // from the colour. Falling back to 0 would give red.
    panel.SetColor(qRgb(128, 128, 128));
    pickBrightest();
    QVERIFY2(Near(panel.Color(), qRgb(0, 255, 0), 3), qPrintable(Hex(panel.Color())));

    // On white, choosing a hue changes nothing visible yet, but the hue is remembered.
    panel.SetColor(qRgb(255, 255, 255));
    const QPoint hueClick(HueStripX(panel), 100);
    const QRgb hueShown = Snapshot(panel).pixel(hueClick);
    QSignalSpy changes(&panel, &TColorPanel::Change);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, hueClick);
    // White has no saturation, so it stays the same colour under a new hue, and Change reports
    // colours, not hues.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(panel.Color(), qRgb(255, 255, 255));
    pickBrightest();
    // The press and the move may both change the colour, so the exact number is left open.
    QVERIFY(changes.count() >= 1);
    QVERIFY2(Near(panel.Color(), hueShown, 3), qPrintable(Hex(panel.Color()) + " / " + Hex(hueShown)));
}

void TestColorWidgets::PanelDragStaysInArea() {
    TColorPanel panel;
    panel.SetColor(qRgb(255, 0, 0));
    ShowPanel(panel);
    QSignalSpy changes(&panel, &TColorPanel::Change);
    // Near the left edge the saturation is low, which gives a pale red to compare the next picks
    // with.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(10, 75));
    QCOMPARE(changes.count(), 1);
    const QRgb pale = panel.Color();
    QTest::mouseMove(&panel, QPoint(100, 75));
    QCOMPARE(changes.count(), 2);
    QVERIFY(qRed(panel.Color()) > qGreen(panel.Color()));
    // With red as the hue, less green means more saturation: moving right from x 10 to x 100 must
    // lower it.
    QVERIFY(qGreen(panel.Color()) < qGreen(pale));
    // Dragged over the strips, the pick stays in the saturation/value area, clamped to its right edge:
    // fully saturated red, opacity untouched.
    QTest::mouseMove(&panel, QPoint(AlphaStripX(panel), 75));
    QCOMPARE(changes.count(), 3);
    QCOMPARE(qGreen(panel.Color()), 0);
    QCOMPARE(qBlue(panel.Color()), 0);
    // Row 75 is half way down, where the value has dropped, so red is not expected at 255, just
    // clearly above black.
    QVERIFY(qRed(panel.Color()) > 100);
    QCOMPARE(qAlpha(panel.Color()), 255);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(AlphaStripX(panel), 75));
    const QRgb released = panel.Color();
    // Moving after the release picks nothing.
    QTest::mouseMove(&panel, QPoint(10, 10));
    QCOMPARE(panel.Color(), released);
    QCOMPARE(changes.count(), 3);
}

// Widgets need a full application object, which this macro creates before it runs the tests.
QTEST_MAIN(TestColorWidgets)
#include "TestColorWidgets.moc"
