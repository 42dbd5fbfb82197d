// The main window's board: its state at start-up, its layout, the pitch frame, the markers and their texts,
// the comment, what the window draws, and the error box.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "platform/Rounding.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

using IntList = QList<int>;

namespace {

// The one-argument constructor gives a full side of eleven, slot 0 being the goalkeeper (poste
// GB). The caller owns the tactic until showTactic takes it by move, so a test edits the players
// before that call, or later through form.activeTactic.
std::unique_ptr<Tactic> namedTactic(const QString& name = QStringLiteral("Test")) {
    auto tactic = std::make_unique<Tactic>(name);
    return tactic;
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    // Adds up until the test sets it back to 0, which it does just before each change it wants to
    // see painted.
    int count = 0;
    // The base class returns false, so the event still reaches the watched widget; returning true
    // would swallow the paint and leave the canvas undrawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. Nearly every test builds its own BoardWindow, gives the picture area a fixed size and
// then shows a tactic, because the expected pixels depend on that size. Only the home folder and
// the list of reported messages are shared between tests.
class TestBoard : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Receives each text passed to the reporter set in initTestCase, so a test can compare
    // messages without an error box on the screen.
    QStringList m_errors;

private slots:
    // Runs once, before the first test. The home folder and the reporter then stay in force for
    // the tests that follow.
    void initTestCase() {
        useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    // Runs before every test and every data row, so a message reported in one is not counted in
    // the next.
    void init() { m_errors.clear(); }

    // Uses a home of its own, because m_home is shared with the other tests. Each window lives in
    // its own block, so the first is destroyed before the second starts on the same folder.
    void startUpCreatesTheStorageFolderWhenMissing() {
        QTemporaryDir home;
        const QString storage = useHome(home, false);
        {
            BoardWindow form;
            QVERIFY(QDir(storage).exists());
            QVERIFY(QDir(storage).isEmpty());
        }
        // The content is a single byte, enough to show that a second start neither empties the
        // existing folder nor rewrites what is in it.
        writeFileBytes(storage + "/Garde.tac", "x");
        {
            BoardWindow form;
            QCOMPARE(QDir(storage).entryList(QDir::Files), QStringList{"Garde.tac"});
            QCOMPARE(fileBytes(storage + "/Garde.tac"), QByteArray("x"));
        }
        // The local home is deleted when this function returns, so the tests that follow must be
        // pointed back to the shared one.
        useHome(m_home);
    }

    void startUpState() {
        BoardWindow form;
        QCOMPARE(mainBoardWindow, &form);
        // [*] is Qt's placeholder for the modified mark: windowTitle() returns it as written, and
        // the title bar shows an asterisk there only while isWindowModified() is true.
        QCOMPARE(form.windowTitle(), QStringLiteral("Kalvorin[*]"));
        QVERIFY(!form.isWindowModified());
        QVERIFY(!form.activeTactic);
        QCOMPARE(form.activeSlot, 0);
        QCOMPARE(form.fillColourButton->colours(), qRgb(0xDC, 0x14, 0x3C));
        QCOMPARE(form.outlineColourButton->colours(), qRgb(0, 0, 0));
        QCOMPARE(form.textColourButton->colours(), qRgb(0, 0, 0));
        // The pickers start white whatever colour their buttons show. isHidden() is asked rather
        // than !isVisible(), since a child of a window that is not on screen is never visible,
        // hidden or not.
        for (ColourPicker* panel : {form.fillColourPicker, form.outlineColourPicker, form.textColourPicker}) {
            QVERIFY(panel->isHidden());
            QCOMPARE(panel->colours(), qRgb(255, 255, 255));
        }
        QVERIFY(form.tacticNameLabel->isHidden());
        QVERIFY(form.playerEditor->isHidden());
        // No tactic: the comment box takes no typing.
        QVERIFY(form.commentBox->isReadOnly());
        QVERIFY(form.commentBox->toPlainText().isEmpty());
        QCOMPARE(form.commentLabel->text(), QStringLiteral("Commentaire"));
        for (int i = 0; i < 11; ++i)
            QVERIFY(!form.markers[i]->isVisible());

        // One marker a slot, in the board's scene, the slot's number in its name.
        for (int i = 0; i < 11; ++i) {
            // Slots count from 0 and object names from 1: slot 0 is marker1 and slot 10 is
            // marker11.
            QCOMPARE(form.markers[i]->slot(), i);
            QCOMPARE(form.markers[i]->scene(), form.boardView->scene());
            QCOMPARE(form.markers[i]->objectName(), QStringLiteral("marker%1").arg(i + 1));
        }
    }

    void layoutOfTheWindow() {
        BoardWindow form;
        // The result is checked so that the test stops here, rather than comparing positions in a
        // window that did not reach the size asked for.
        QVERIFY(sizePictureArea(form, 700, 600));
        QCOMPARE(form.tacticPanel->width(), 288);
        QCOMPARE(form.commentPanel->width(), 348);
        QCOMPARE(form.colourButtonRow->height(), 23);
        const int right = form.centralWidget()->width();
        // Left to right: pitch area, comment panel, right-hand panel (2 from the window's right edge).
        const auto left = [&](QWidget* w) { return w->mapTo(form.centralWidget(), QPoint(0, 0)).x(); };
        // mapTo brings widgets with different parents into the central widget's coordinates, so
        // their left edges can be compared directly. The comment panel starts at 700 because the
        // picture area was made 700 wide.
        QCOMPARE(left(form.boardView), 0);
        QCOMPARE(left(form.commentPanel), 700);
        QCOMPARE(left(form.tacticPanel), right - 2 - 288);
        // The four colour buttons share the row, the first at its left edge, the goalkeeper's at its right.
        QCOMPARE(left(form.fillColourButton), left(form.tacticPanel));
        // Only the two outer edges of the row are fixed to the pixel. Between buttons a gap of any
        // width passes, an overlap does not.
        QVERIFY(left(form.outlineColourButton) >=
                left(form.fillColourButton) + form.fillColourButton->width());
        QVERIFY(left(form.textColourButton) >=
                left(form.outlineColourButton) + form.outlineColourButton->width());
        QVERIFY(left(form.goalkeeperColourButton) >=
                left(form.textColourButton) + form.textColourButton->width());
        QCOMPARE(left(form.goalkeeperColourButton) + form.goalkeeperColourButton->width(),
                 left(form.tacticPanel) + 288);
    }

    // The expected frame is listed as width, height, x, y, not in QRect's usual order;
    // pitchFrame() reads it by those indexes.
    void pitchFrame_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<IntList>("frame");
        // The height is the limit here: the pitch takes all 990 and is 654 wide, which leaves
        // (1280 - 654) / 2 = 313 on each side.
        QTest::newRow("1280x990") << 1280 << 990 << IntList{654, 990, 313, 0};
        // The width is the limit: 351 wide gives 531 high. The 69 pixels left over halve to 34.5,
        // and the frame starts at 34, so the half is dropped.
        QTest::newRow("351x600") << 351 << 600 << IntList{351, 531, 0, 34};
        // Where fitting to the height (or width) would reach beyond the area, the other fitting is taken:
        // the frame is always the pitch as drawn.
        QTest::newRow("352x600") << 352 << 600 << IntList{352, 533, 0, 33};
        // Again the half is dropped, not rounded to even: (800 - 605) / 2 = 97.5 gives 97, where
        // rounding half to even would give 98.
        QTest::newRow("400x800") << 400 << 800 << IntList{400, 605, 0, 97};
        QTest::newRow("300x300") << 300 << 300 << IntList{198, 300, 51, 0};
        QTest::newRow("360x1381") << 360 << 1381 << IntList{360, 545, 0, 418};
    }

    // Checks three things against the same numbers: the whole-pixel frame the window computes, the
    // rectangle the scene draws the pitch in, and the place of a marker laid out inside it.
    void pitchFrame() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(IntList, frame);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, width, height));
        const QRect computed = form.pitchFrame();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((IntList{computed.width(), computed.height(), computed.x(), computed.y()}), frame);
        // The pitch picture is drawn there, to the pixel.
        const QRectF drawn = form.boardView->boardScene()->pitchRect();
        // pitchRect() has fractional coordinates and the frame whole ones, so each side may differ
        // by up to one pixel.
        QVERIFY2(std::abs(drawn.left() - frame[2]) <= 1 && std::abs(drawn.top() - frame[3]) <= 1 &&
                     std::abs(drawn.width() - frame[0]) <= 1 && std::abs(drawn.height() - frame[1]) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.width())
                                .arg(drawn.height())));

        // The goalkeeper's disc is centred on his spot of the frame.
        form.showTactic(namedTactic());
        const QRectF disc = form.markers[0]->sceneDiscRect();
        // The goalkeeper stands at 50 % of the width and 91 % of the height. At 1280x990 that is
        // 654 * 0.50 + 313 = 640 across and 990 * 0.91 = 900.9 down. The half pixel of tolerance
        // is needed because a 65-pixel disc at a whole position has its centre on a half.
        QVERIFY(qAbs(disc.center().x() - (frame[0] * 50 / 100.0 + frame[2])) <= 0.5);
        QVERIFY(qAbs(disc.center().y() - (frame[1] * 91 / 100.0 + frame[3])) <= 0.5);
    }

    void markerAt1280x990() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 1280, 990));
        auto tactic = namedTactic();
        tactic->players()[0].setName(QStringLiteral("Lloris"));
        form.showTactic(std::move(tactic));

        const PlayerMarkerItem* marker = form.markers[0];
        QCOMPARE(marker->layout().markerSize.width(), 65.0);
        QCOMPARE(form.markers[0]->discRect().width(), 65.0);
        QCOMPARE(form.markers[0]->discRect().height(), 65.0);
        QCOMPARE(form.markers[0]->layout().discFontSize, 20.f);
        QCOMPARE(form.markers[0]->layout().discText, QStringLiteral("GB"));
        QCOMPARE(form.markers[0]->layout().tagFontSize, 14.f);
        QCOMPARE(form.markers[0]->layout().tagFontSize, 14.f);
        // The disc's centre is then 608 + 32.5 = 640.5 across and 868 + 32.5 = 900.5 down, within
        // half a pixel of the goalkeeper's spot at 640 and 900.9.
        QCOMPARE(marker->pos(), QPointF(608, 868));

        // The expected sizes are measured here with the tag font rather than written as constants,
        // because font metrics differ from one machine to another.
        const QFontMetricsF metrics(fontOfSize(14));
        const qreal boxHeight = roundHalfEven(metrics.height()) + 2;
        // The marker's height is a fixed 99, which includes the 65 of the disc, plus four tag
        // boxes. All four are counted although only the name is filled in.
        QCOMPARE(marker->layout().markerSize.height() - 4 * boxHeight, 99.0);
        // A box is its text's width, rounded half to even, plus 10. That is why the empty tag
        // below is still 10 wide.
        QCOMPARE(marker->tagBoxRect(0).width(),
                 qreal(roundHalfEven(metrics.horizontalAdvance("Lloris")) + 10));
        QCOMPARE(marker->tagBoxRect(0).height(), boxHeight);
        QCOMPARE(marker->tagBoxRect(1).width(), 10.0); // an empty text measures 0
        QCOMPARE(marker->tagRowRect(0).height(), boxHeight);
        // The name row sits right under the disc, the box centred in it.
        const QRectF row = marker->mapRectToScene(marker->tagRowRect(0));
        QCOMPARE(row.top(), 868.0 + 65);
        QCOMPARE(form.markers[0]->sceneTagBoxRect(0).center().x(), row.center().x());
    }

    // A tag may be wider than the marker that carries it. The test first checks the geometry, then
    // looks in the picture for both vertical borders, which would be missing if the drawing were
    // clipped to the marker.
    void wideTagIsDrawnWhole() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        auto tactic = namedTactic();
        tactic->players()[0].setName(QStringLiteral("Un nom de joueur bien plus large que son disque"));
        form.showTactic(std::move(tactic));
        const QRectF box = form.markers[0]->sceneTagBoxRect(0);
        const QRectF marker(form.markers[0]->pos(), form.markers[0]->layout().markerSize);
        QVERIFY(box.width() > marker.width());
        QCOMPARE(box.center().x(), marker.center().x());
        // Its border is drawn beyond the marker on both sides.
        const QImage picture = form.boardArea->grab().toImage();
        // Halfway down the box, so the row of pixels crosses the left and right borders and not
        // the top or bottom one.
        const int y = roundHalfEven(box.center().y());
        // Returns the darkest grey of three neighbouring columns, so the border is found whichever
        // way its fractional position was rounded.
        const auto darkestNear = [&](double x) {
            int darkest = 255;
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, qGray(picture.pixel(int(x) + dx, y)));
            return darkest;
        };
        // The left border has to fall inside the picture, or the next check would have nothing to
        // read.
        QVERIFY(box.left() > 0);
        // A one-pixel border on a half pixel is drawn as two grey columns.
        QVERIFY(darkestNear(box.left()) < 180);
        QVERIFY(darkestNear(box.right()) < 180);
    }

    void playerCountDecidesTheShownMarkers() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        // The formation lines leave out the goalkeeper: 2 + 0 + 1 + 0 + 1 = 4 outfield players,
        // and with him the 5 asked for.
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Cinq"), 5, FormationLines{2, 0, 1, 0, 1}));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(form.markers[i]->isVisible(), i < 5);
        // Shown in the same window, so the six markers hidden by the smaller side must come back.
        form.showTactic(namedTactic());
        for (int i = 0; i < 11; ++i)
            QVERIFY(form.markers[i]->isVisible());
    }

    // In rowsShown each character stands for one row, '1' for shown. A numero of 0 means that the
    // player is given no number.
    void discTextAndTagCascade_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QStringList>("names"); // starter, substitutes 1 to 3
        QTest::addColumn<QString>("discText");
        QTest::addColumn<QString>("rowsShown"); // name row, rows 1 to 3

        QTest::newRow("poste, no names") << 0 << QStringList{"", "", "", ""} << "GB"
                                         << "0000";
        QTest::newRow("number 10") << 10 << QStringList{"Zidane", "", "", ""} << "10"
                                   << "1000";
        QTest::newRow("all names") << 7 << QStringList{"A", "B", "C", "D"} << "7"
                                   << "1111";
        // The rows form a chain that stops at the first empty name. With no starter, B, C and D
        // all stay hidden.
        QTest::newRow("no starter hides the substitutes") << 0 << QStringList{"", "B", "C", "D"} << "GB"
                                                          << "0000";
        QTest::newRow("gap after the starter") << 0 << QStringList{"A", "", "C", ""} << "GB"
                                               << "1000";
        // A and B show, the empty second substitute ends the chain, and D is hidden although he
        // has a name.
        QTest::newRow("gap after substitute 1") << 0 << QStringList{"A", "B", "", "D"} << "GB"
                                                << "1100";
    }

    void discTextAndTagCascade() {
        QFETCH(int, numero);
        QFETCH(QStringList, names);
        QFETCH(QString, discText);
        QFETCH(QString, rowsShown);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        // Fill the tags with texts from an earlier tactic first: hidden tags must come out empty.
        auto earlier = namedTactic();
        // All four rows are filled, so a row the next tactic hides really has an old text to lose.
        earlier->players()[0].setName("x");
        earlier->players()[0].setSubstitute1("y");
        earlier->players()[0].setSubstitute2("z");
        earlier->players()[0].setSubstitute3("w");
        form.showTactic(std::move(earlier));

        auto tactic = namedTactic();
        Player& p = tactic->players()[0];
        // Without a number the disc falls back to the poste, GB for this player; with 10 it shows
        // 10 instead.
        if (numero)
            p.setNumber(numero);
        p.setName(names[0]);
        p.setSubstitute1(names[1]);
        p.setSubstitute2(names[2]);
        p.setSubstitute3(names[3]);
        form.showTactic(std::move(tactic));

        QCOMPARE(form.markers[0]->layout().discText, discText);
        const PlayerMarkerItem* marker = form.markers[0];
        // The expected top of the next shown row. It starts at the bottom of the disc and moves
        // down only for shown rows.
        double top = marker->pos().y() + marker->discRect().height();
        for (int t = 0; t < 4; ++t) {
            const bool shown = rowsShown[t] == u'1';
            QCOMPARE(marker->layout().tags[t].shown, shown);
            // A hidden row must have an empty text even when the player has that name: in the row
            // "gap after the starter", names[2] is C but tags[2].text is empty.
            QCOMPARE(marker->layout().tags[t].text, shown ? names[t] : QString());
            if (shown) { // shown rows stack from the top of the tag area
                const QRectF row = marker->mapRectToScene(marker->tagRowRect(t));
                QCOMPARE(row.top(), top);
                top += row.height();
            }
        }
    }

    void refreshWithoutTacticShowsNoMarker() {
        BoardWindow form;
        // One window goes through the three sizes in turn, so the markers are laid out again each
        // time with no tactic to take players from.
        for (const auto& [w, h] : {std::pair{300, 300}, std::pair{800, 600}, std::pair{1280, 990}}) {
            QVERIFY(sizePictureArea(form, w, h));
            for (const PlayerMarkerItem* marker : form.markers)
                QVERIFY(!marker->isVisible());
        }
    }

    // What the window draws: the discs over the pitch, in the team colour, where the frame says.
    void drawsTheTactic() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 1280, 990));
        form.showTactic(namedTactic(QStringLiteral("Quatre-quatre-deux")));
        const QImage picture = form.boardArea->grab().toImage();
        // The grabbed picture is in device pixels and the scene positions in logical ones, so each
        // position is multiplied by this ratio before a pixel is read.
        const qreal ratio = picture.devicePixelRatio();
        for (int i = 0; i < 11; ++i) {
            const QRectF disc = form.markers[i]->sceneDiscRect();
            // Between the disc text and the outline.
            const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.35);
            const QRgb pixel = picture.pixel((inside * ratio).toPoint());
            // The limits call for a strong red. The DC143C that the fill button shows at start-up
            // would not pass, since its blue is exactly 60. The goalkeeper's disc is included
            // because he wears the team's fill by default.
            QVERIFY2(qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60,
                     qPrintable(QStringLiteral("slot %1: %2").arg(i).arg(pixel, 8, 16)));
        }
        // Setting KALVORIN_SHOT to a file path keeps the picture for a look by eye; without it
        // nothing is written.
        if (qEnvironmentVariableIsSet("KALVORIN_SHOT"))
            picture.save(qEnvironmentVariable("KALVORIN_SHOT"));
    }

    // The pitch and the markers are kept as one picture: a name tag that reaches past the touchline into
    // the margin beside the pitch is in it whole.
    void tagPastTheTouchlineIsDrawnWhole() {
        BoardWindow form;
        // A wide, low area leaves large margins: at a height of 600 the pitch is about 396 wide,
        // with some 440 pixels free on each side for the tag to reach into.
        QVERIFY(sizePictureArea(form, 1280, 600));
        auto tactic = namedTactic();
        Player& keeper = tactic->players()[0];
        // At 0 % the disc's centre lies on the left touchline, so about half of the long tag falls
        // in the margin.
        keeper.setXPercent(0);
        keeper.setName(QStringLiteral("Un nom de joueur bien trop long pour tenir sur le terrain"));
        form.showTactic(std::move(tactic));
        const QImage picture = form.boardArea->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        QWidget* canvas = form.boardView->viewport();
        // The tag and the pitch are both moved into boardArea's coordinates, because that is the
        // widget the picture was taken from.
        const QRectF tag =
            form.markers[0]->sceneTagBoxRect(0).translated(canvas->mapTo(form.boardArea, QPoint()));
        const QRectF pitch = form.boardView->boardScene()->pitchRect().translated(
            form.boardView->mapTo(form.boardArea, QPoint()));
        // Without this the darkness check below could read a border inside the pitch and pass
        // without proving anything about the margin.
        QVERIFY2(tag.left() + 2 < pitch.left(), "the tag does not reach past the touchline");
        // The tag's black outline, left of the pitch.
        int darkest = 255;
        for (int dx = -1; dx <= 2; ++dx)
            darkest = std::min(darkest, qGray(picture.pixel(
                                            (QPointF(tag.left() + dx, tag.center().y()) * ratio).toPoint())));
        QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    }

    // The canvas asks for one paint for many changes: a change after that paint is painted again.
    void everyChangeAfterAPaintIsPainted() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.showTactic(namedTactic());
        // A graphics view paints on its viewport, so the filter has to watch that widget and not
        // the view itself.
        QWidget* canvas = form.boardView->viewport();
        QVERIFY(canvas);
        PaintCounter paints;
        canvas->installEventFilter(&paints);
        // Every colour differs from the one before, so each turn is a real change. Blue comes back
        // last, after green has been painted over it.
        for (const QRgb colour : {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
            paints.count = 0;
            form.fillColourPicker->setColour(colour);
            // The paint arrives through the event loop after setColour returns. QTRY_VERIFY keeps
            // that loop running until it comes or the wait times out.
            QTRY_VERIFY(paints.count > 0);
            QCOMPARE(form.markers[0]->discFill().rgb(), colour);
            // What is painted is the new colour, not a picture kept from before.
            const QImage picture = form.boardArea->grab().toImage();
            const QRectF disc =
                form.markers[0]->sceneDiscRect().translated(canvas->mapTo(form.boardArea, QPoint()));
            const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.35);
            // qRgb gives an opaque value, so the pixel's alpha bits are set before comparing and
            // only red, green and blue can differ.
            QCOMPARE(picture.pixel((inside * picture.devicePixelRatio()).toPoint()) | 0xff000000u, colour);
        }
    }

    // A change draws again only where it shows; the board it leaves is the one drawn from scratch.
    void changedBoardIsTheBoardDrawnAfresh() {
        // The changes add up: the window keeps the earlier ones when the next is applied. The text
        // of each pair is the message shown when its comparison fails.
        const std::vector<std::pair<const char*, std::function<void(BoardWindow&)>>> changes = {
            {"name",
             [](BoardWindow& f) {
                 f.activeTactic->players()[0].setName(QStringLiteral("Nom bien plus long"));
             }},
            {"number", [](BoardWindow& f) { f.activeTactic->players()[4].setNumber(77); }},
            {"substitute",
             [](BoardWindow& f) {
                 f.activeTactic->players()[6].setSubstitute1(QStringLiteral("Remplaçant"));
             }},
            {"name removed", [](BoardWindow& f) { f.activeTactic->players()[2].setName(QString()); }},
            {"moved",
             [](BoardWindow& f) {
                 f.activeTactic->players()[3].setXPercent(12);
                 f.activeTactic->players()[3].setYPercent(40);
             }},
            {"moved past the touchline", [](BoardWindow& f) { f.activeTactic->players()[5].setXPercent(0); }},
            {"colours",
             [](BoardWindow& f) {
                 f.activeTactic->setColour({"C03030", "203080", "F0F0A0"});
             }},
            {"fewer players",
             [](BoardWindow& f) {
                 // The new formation must suit the new count: 3 + 2 + 1 + 1 + 0 = 7 outfield
                 // players and the goalkeeper make 8.
                 f.activeTactic->setPlayerCount(8);
                 f.activeTactic->placeInFormation({3, 2, 1, 1, 0});
             }},
        };
        // Makes the same named side every time, then applies the first `applied` changes. They
        // write straight into the tactic, past the window's own editing, so refreshBoard() has to
        // be called afterwards to bring the board up to date.
        const auto build = [&](BoardWindow& form, std::size_t applied) {
            auto tactic = namedTactic();
            for (int i = 0; i < tactic->playerCount(); ++i)
                tactic->players()[i].setName(QStringLiteral("Joueur %1").arg(i));
            form.showTactic(std::move(tactic));
            for (std::size_t k = 0; k < applied; ++k)
                changes[k].second(form);
            form.refreshBoard();
        };
        BoardWindow changed;
        QVERIFY(sizePictureArea(changed, 800, 600));
        build(changed, 0);
        // The screen is read back below, which means something only once the window is really on
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&changed));
        for (std::size_t k = 0; k < changes.size(); ++k) {
            changes[k].second(changed);
            changed.refreshBoard();
            // Lets the event loop run, so that the repaint asked for by refreshBoard() reaches the
            // screen before it is read.
            QTest::qWait(20);
            // What reached the window (the changed places drawn straight to it), and the board's kept
            // picture (brought up to date when rendered).
            const QPoint at = changed.boardView->mapTo(&changed, QPoint());
            // Read before grab() makes the view render itself again, so this shows what the
            // ordinary repaint left on the screen. Both sides are later compared in RGB32, which
            // leaves out any difference of pixel format.
            const QImage onScreen = changed.screen()
                                        ->grabWindow(changed.winId(), at.x(), at.y(),
                                                     changed.boardView->width(), changed.boardView->height())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            const QImage shown = changed.boardView->grab().toImage();
            BoardWindow afresh;
            QVERIFY(sizePictureArea(afresh, 800, 600));
            // The running window has had changes 0 to k, which is k + 1 of them: at k = 2 the
            // fresh one gets the first three.
            build(afresh, k + 1);
            QVERIFY(QTest::qWaitForWindowExposed(&afresh));
            QCOMPARE(afresh.boardView->size(), changed.boardView->size());
            const QImage drawn = afresh.boardView->grab().toImage();
            // The two comparisons fail for different reasons: this one when the view's own
            // rendering is out of date, the next when the repaint on the screen missed a place.
            QVERIFY2(shown == drawn, changes[k].first);
            QVERIFY2(onScreen == drawn.convertToFormat(QImage::Format_RGB32), changes[k].first);
        }
    }

    // A full stop is added unless the message already ends with a full stop or an exclamation
    // mark. Letters, digits, a slash and a closing guillemet all get one.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Entrez un numéro"
                                << "Entrez un numéro.";
        QTest::newRow("full stop") << "L'enregistrement du bitmap a échoué."
                                   << "L'enregistrement du bitmap a échoué.";
        QTest::newRow("exclamation") << "Attention !"
                                     << "Attention !";
        QTest::newRow("closing guillemet") << "fichier « a »"
                                           << "fichier « a ».";
        QTest::newRow("digit") << "compris entre 1 et 99"
                               << "compris entre 1 et 99.";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        // An empty message stays empty and does not become a lone full stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxTextFor(message), shown);
    }

    // With no tactic there is no player to edit, so the click must end in one reported message and
    // leave the window working. Opening a colour picker afterwards shows that it still responds.
    void handlerFailureIsReportedAndTheLoopGoesOn() {
        BoardWindow form;
        // The window has to be shown, as the picker's isVisible() below would be false inside a
        // window that is not.
        form.show();
        // Set by hand, because without a tactic no marker is visible to be clicked.
        form.activeSlot = 3;
        QTest::mouseClick(form.applyPlayerButton, Qt::LeftButton); // no tactic on display
        QCOMPARE(m_errors, QStringList{"Aucun joueur à modifier."});
        form.showColourPicker(1);
        QVERIFY(form.fillColourPicker->isVisible());
    }
};

// Supplies main(), which creates the application object the widgets need and runs the test slots.
// The .moc file is included after it because a class with Q_OBJECT declared in a .cpp needs its
// generated code in the same file.
QTEST_MAIN(TestBoard)
#include "TestBoard.moc"
