// The team's colours: the three buttons and their panels, the colours of the tactic as the board shows them
// and as the tactic keeps them.

#include "BoardFixture.h"

#include "widgets/Application.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

#include <QSignalSpy>

class TestTeamColours : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QStringList FErrors;

private slots:
    void initTestCase() {
        UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    void init() { FErrors.clear(); }

    void colorButtonsTogglePanels() {
        TForm1 form;
        form.show();
        form.ColorButtonClick(1);
        QVERIFY(form.ColorPanel1->isVisible());
        QTest::mouseClick(form.ColorButton2, Qt::LeftButton);
        QVERIFY(!form.ColorPanel1->isVisible());
        QVERIFY(form.ColorPanel2->isVisible());
        QTest::mouseClick(form.ColorButton2, Qt::LeftButton);
        QVERIFY(!form.ColorPanel1->isVisible() && !form.ColorPanel2->isVisible() &&
                !form.ColorPanel3->isVisible());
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
        QCOMPARE(HexToAlphaColor(text), QRgb(value));
        QCOMPARE(AlphaColorToHex(value), back);
        QCOMPARE(AlphaColorToHex(value & 0x00FFFFFFu), back); // opacity dropped
        QVERIFY_THROWS_EXCEPTION(std::exception, HexToAlphaColor("GG0000"));
    }

    void panelChangeRecoloursEveryDiscAndTheTactic() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Cinq"), 5, PPostes{2, 0, 1, 0, 1}));
        form.ColorPanel1->SetColor(qRgb(0, 0x80, 0));
        form.ColorPanel2->SetColor(qRgb(0, 0, 0xFF));
        form.ColorPanel3->SetColor(qRgb(0xFF, 0xFF, 0));
        for (int i = 0; i < 11; ++i) { // hidden markers too
            QCOMPARE(form.markers[i]->discFill().rgba(), qRgb(0, 0x80, 0));
            QCOMPARE(form.markers[i]->discOutline().rgba(), qRgb(0, 0, 0xFF));
            QCOMPARE(form.markers[i]->discTextColour().rgba(), qRgb(0xFF, 0xFF, 0));
        }
        QCOMPARE(form.ColorButton1->Color(), qRgb(0, 0x80, 0));
        QCOMPARE(form.ActiveTactic->Color(), (PColor{"008000", "0000FF", "FFFF00"}));

        // Partly transparent on the board, opaque in the tactic; the next refresh makes it opaque again.
        form.ColorPanel1->SetColor(qRgba(0xFF, 0, 0, 0x80));
        QCOMPARE(qAlpha(form.markers[3]->discFill().rgba()), 0x80);
        QCOMPARE(form.ActiveTactic->Color()[0], QStringLiteral("FF0000"));
        QVERIFY(SizePictureArea(form, 820, 600));
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgb(0xFF, 0, 0));
        QCOMPARE(form.ColorPanel1->Color(), qRgb(0xFF, 0, 0));
    }

    void displayedColoursReachTheBoard() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        QSignalSpy changes(form.ColorPanel1, &TColorPanel::Change);

        auto lower = std::make_unique<TTactic>(QStringLiteral("Test"));
        lower->SetColor({"ffffff", "00ff00", "0000ff"});
        form.ShowTactic(std::move(lower));
        // White discs show white, although the panel already held white and reported nothing.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(255, 255, 255));
        QCOMPARE(form.ColorButton1->Color(), qRgb(255, 255, 255));
        // A colour that changed the panel comes back into the tactic in upper case; one that did not stays.
        QCOMPARE(form.ActiveTactic->Color(), (PColor{"ffffff", "00FF00", "0000FF"}));

        // The same colours again: no panel reports a change.
        QSignalSpy changes2(form.ColorPanel2, &TColorPanel::Change);
        auto same = std::make_unique<TTactic>(QStringLiteral("Test"));
        same->SetColor({"ffffff", "00ff00", "0000ff"});
        form.ShowTactic(std::move(same));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(changes2.count(), 0);
        QCOMPARE(form.markers[5]->discOutline().rgba(), qRgb(0, 255, 0));
    }

    void colourPickedWithoutTacticStaysOnTheBoard() {
        TForm1 form;
        form.ColorPanel3->SetColor(qRgb(0x12, 0x34, 0x56));
        QCOMPARE(form.markers[7]->discTextColour().rgba(), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(form.ColorButton3->Color(), qRgb(0x12, 0x34, 0x56));
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TestTeamColours)
#include "TestTeamColours.moc"
