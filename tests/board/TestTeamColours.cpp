// The team's colours: the three buttons and their panels, the colours of the tactic as the board shows them
// and as the tactic keeps them.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QSignalSpy>

class TestTeamColours : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QStringList m_errors;

private slots:
    void initTestCase() {
        useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() { m_errors.clear(); }

    void colorButtonsTogglePanels() {
        BoardWindow form;
        form.show();
        form.showColourPicker(1);
        QVERIFY(form.fillColourPicker->isVisible());
        QTest::mouseClick(form.outlineColourButton, Qt::LeftButton);
        QVERIFY(!form.fillColourPicker->isVisible());
        QVERIFY(form.outlineColourPicker->isVisible());
        QTest::mouseClick(form.outlineColourButton, Qt::LeftButton);
        QVERIFY(!form.fillColourPicker->isVisible() && !form.outlineColourPicker->isVisible() &&
                !form.textColourPicker->isVisible());
    }

    void colorConversions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QString>("back");
        QTest::newRow("red") << "FF0000" << 0xFFFF0000u << "FF0000";
        QTest::newRow("black") << "000000" << 0xFF000000u << "000000";
        QTest::newRow("lower case") << "1a2b3c" << 0xFF1A2B3Cu << "1A2B3C";
    }

    void colorConversions() {
        QFETCH(QString, text);
        QFETCH(uint, value);
        QFETCH(QString, back);
        QCOMPARE(colourFromHex(text), QRgb(value));
        QCOMPARE(hexFromColour(value), back);
        QCOMPARE(hexFromColour(value & 0x00FFFFFFu), back); // opacity dropped
        QVERIFY_THROWS_EXCEPTION(std::exception, colourFromHex("GG0000"));
    }

    void panelChangeRecoloursEveryDiscAndTheTactic() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Cinq"), 5, FormationLines{2, 0, 1, 0, 1}));
        form.fillColourPicker->setColour(qRgb(0, 0x80, 0));
        form.outlineColourPicker->setColour(qRgb(0, 0, 0xFF));
        form.textColourPicker->setColour(qRgb(0xFF, 0xFF, 0));
        for (int i = 0; i < 11; ++i) { // hidden markers too
            QCOMPARE(form.markers[i]->discFill().rgba(), qRgb(0, 0x80, 0));
            QCOMPARE(form.markers[i]->discOutline().rgba(), qRgb(0, 0, 0xFF));
            QCOMPARE(form.markers[i]->discTextColour().rgba(), qRgb(0xFF, 0xFF, 0));
        }
        QCOMPARE(form.fillColourButton->colours(), qRgb(0, 0x80, 0));
        QCOMPARE(form.activeTactic->colours(), (ColourTexts{"008000", "0000FF", "FFFF00"}));

        // Partly transparent on the board and in the tactic: the colour line holds the colour, the additions
        // its opacity, and a refresh keeps it.
        form.fillColourPicker->setColour(qRgba(0xFF, 0, 0, 0x80));
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgba(0xFF, 0, 0, 0x80));
        QCOMPARE(form.activeTactic->colours()[0], QStringLiteral("FF0000"));
        QCOMPARE(form.activeTactic->additions().opacities, (std::array<int, 3>{0x80, 255, 255}));
        QVERIFY(sizePictureArea(form, 820, 600));
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgba(0xFF, 0, 0, 0x80));
        QCOMPARE(form.fillColourPicker->colours(), qRgba(0xFF, 0, 0, 0x80));
    }

    void displayedColoursReachTheBoard() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        QSignalSpy changes(form.fillColourPicker, &ColourPicker::changed);

        auto lower = std::make_unique<Tactic>(QStringLiteral("Test"));
        lower->setColour({"ffffff", "00ff00", "0000ff"});
        form.showTactic(std::move(lower));
        // White discs show white, although the panel already held white and reported nothing.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(255, 255, 255));
        QCOMPARE(form.fillColourButton->colours(), qRgb(255, 255, 255));
        // A colour that changed the panel comes back into the tactic in upper case; one that did not stays.
        QCOMPARE(form.activeTactic->colours(), (ColourTexts{"ffffff", "00FF00", "0000FF"}));

        // The same colours again: no panel reports a change.
        QSignalSpy changes2(form.outlineColourPicker, &ColourPicker::changed);
        auto same = std::make_unique<Tactic>(QStringLiteral("Test"));
        same->setColour({"ffffff", "00ff00", "0000ff"});
        form.showTactic(std::move(same));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(changes2.count(), 0);
        QCOMPARE(form.markers[5]->discOutline().rgba(), qRgb(0, 255, 0));
    }

    void colourPickedWithoutTacticStaysOnTheBoard() {
        BoardWindow form;
        form.textColourPicker->setColour(qRgb(0x12, 0x34, 0x56));
        QCOMPARE(form.markers[7]->discTextColour().rgba(), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(form.textColourButton->colours(), qRgb(0x12, 0x34, 0x56));
        QVERIFY(m_errors.isEmpty());
    }
};

QTEST_MAIN(TestTeamColours)
#include "TestTeamColours.moc"
