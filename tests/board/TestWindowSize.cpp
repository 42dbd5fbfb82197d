// The main window's size when it is not maximised, and the room it always leaves the pitch.

#include "BoardFixture.h"

#include <QScreen>

class TestWindowSize : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase() { useHome(m_home); }

    void restoredGeometry_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("large screen")
            << QRect(0, 0, 1600, 1200) << QSize(880, 500) << QRect(160, 200, 1280, 800);
        QTest::newRow("second screen, to the right")
            << QRect(1920, 0, 1920, 1080) << QSize(880, 500) << QRect(2240, 140, 1280, 800);
        // 90 % of 1366 x 736 under a top bar of 32.
        QTest::newRow("laptop screen")
            << QRect(0, 32, 1366, 736) << QSize(880, 500) << QRect(68, 69, 1229, 662);
        // 90 % would be 720 wide: the minimum wins, and the window starts at the left edge.
        QTest::newRow("screen narrower than the minimum")
            << QRect(0, 0, 800, 600) << QSize(880, 500) << QRect(0, 30, 880, 540);
    }

    void restoredGeometry() {
        QFETCH(QRect, available);
        QFETCH(QSize, minimum);
        QFETCH(QRect, geometry);
        QCOMPARE(restoredGeometryFor(available, minimum), geometry);
    }

    // Shown as it is made, without being maximised, the window leaves the pitch area at least 240 x 240,
    // and so does the smallest size it takes.
    void pitchAreaStaysUsable() {
        BoardWindow form;
        QCOMPARE(form.geometry(),
                 restoredGeometryFor(form.screen()->availableGeometry(), form.minimumSizeHint()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY2(
            form.boardView->width() >= 240 && form.boardView->height() >= 240,
            qPrintable(QStringLiteral("%1x%2").arg(form.boardView->width()).arg(form.boardView->height())));

        form.resize(300, 200);
        QApplication::processEvents();
        QVERIFY(form.width() > 300);
        QCOMPARE(form.boardView->width(), 240);
        QCOMPARE(form.boardView->height(), 240);
        QVERIFY(!form.pitchFrame().isEmpty());
    }
};

QTEST_MAIN(TestWindowSize)
#include "TestWindowSize.moc"
