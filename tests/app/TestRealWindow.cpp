// Starts the real program in an X server and looks at what it draws.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 1000;

bool IsDark(QRgb pixel) {
    return qGray(pixel) < 96;
}
bool IsWhite(QRgb pixel) {
    return qGray(pixel) > 248;
} // the menu bar is a light grey
bool IsCrimson(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}

} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT

    QImage Screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

private slots:
    void showsThePitchAndNoMarker() {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        // -geometry is Qt's own option: without a window manager nothing would maximise the window.
        program.start(KALVORIN_BINARY,
                      {"-geometry", QStringLiteral("%1x%2+0+0").arg(kWindowWidth).arg(kWindowHeight)});
        QVERIFY(program.waitForStarted());

        // The picture area lies left of the comment panel (348) and the right-hand panel (288 + 2 x 2),
        // under the grey menu bar.
        const int W = kWindowWidth - 348 - 292;
        QImage screen;
        int top = -1;
        int H = 0;
        int drawnWidth = 0;
        int xo = 0;
        const auto at = [&](double fx, double fy) {
            return screen.pixel(int(xo + fx * drawnWidth), int(top + fy * H));
        };
        // Wait until the window shows the pitch's left touchline.
        QElapsedTimer clock;
        clock.start();
        bool drawn = false;
        while (!drawn && clock.elapsed() < 15000) {
            QTest::qWait(200);
            screen = Screen();
            top = -1;
            for (int y = 0; y < 100 && top < 0; ++y)
                if (IsWhite(screen.pixel(2, y)) && IsWhite(screen.pixel(2, y + 1)))
                    top = y;
            if (top < 0)
                continue;
            H = kWindowHeight - top;
            drawnWidth = int(std::nearbyint(2000.0 * H / 3027));
            xo = (W - drawnWidth) / 2;
            drawn = IsDark(at(0.025, 0.30));
        }
        if (!drawn)
            screen.save(QDir::temp().filePath("kalvorin-real-window.png"));
        QVERIFY2(drawn, "the window did not show the pitch");
        QVERIFY(QDir(home.path() + "/Kalvorin").exists());

        QVERIFY2(IsDark(at(0.025, 0.30)), "left touchline");
        QVERIFY2(IsDark(at(0.975, 0.70)), "right touchline");
        QVERIFY2(IsDark(at(0.20, 0.50)), "halfway line");
        QVERIFY2(IsDark(at(0.10, 0.033)), "top goal line");
        QVERIFY2(IsWhite(at(0.5, 0.16)), "inside the top penalty area");
        QVERIFY2(IsWhite(at(0.5, 0.84)), "inside the bottom penalty area");
        QVERIFY2(IsWhite(at(0.3, 0.30)), "open pitch");

        // No marker before a tactic is opened.
        int crimson = 0;
        for (int y = top; y < kWindowHeight; y += 2)
            for (int x = 0; x < W; x += 2)
                crimson += IsCrimson(screen.pixel(x, y));
        QCOMPARE(crimson, 0);
        // The first colour button is crimson.
        int buttonCrimson = 0;
        for (int y = top; y < top + 80; ++y)
            for (int x = kWindowWidth - 290; x < kWindowWidth - 200; ++x)
                buttonCrimson += IsCrimson(screen.pixel(x, y));
        QVERIFY(buttonCrimson > 500);

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }
};

QTEST_MAIN(TestRealWindow)
#include "TestRealWindow.moc"
