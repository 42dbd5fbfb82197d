// Moving players by hand: a marker dragged with the mouse lands on the nearest whole percentages of the
// pitch frame, which Ctrl+S writes; a short press stays a click that opens the player editor; Escape puts
// the player back; the arrow keys move the focused marker, and a screen reader hears where it stands.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "platform/Rounding.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QUndoStack>

namespace {

bool isCrimson(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}

} // namespace

class TestMoveMarkers : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;

    BoardWindow& boardWindow() { return *m_form; }
    QWidget* canvas() { return boardWindow().boardView->viewport(); }

    void openTacticWindow(int players, const QString& name) {
        auto tactic = players == 11 ? std::make_unique<Tactic>(name)
                                    : std::make_unique<Tactic>(name, players, FormationLines{2, 0, 1, 0, 1});
        boardWindow().showTactic(std::move(tactic));
    }

    // The place of slot i as the stored file holds it: xPercent, yPercent.
    QPoint storedPlace(const QString& name, int i) {
        const QStringList lines =
            QString::fromLatin1(fileBytes(m_storage + u'/' + name + QStringLiteral(".tac")))
                .split(QStringLiteral("\r\n"));
        if (lines.size() < 8 * (i + 1))
            return QPoint(-1, -1);
        return QPoint(lines[8 * i + 6].toInt(), lines[8 * i + 7].toInt());
    }

    // Where a refresh puts the centre of a disc at these percentages.
    QPointF framePoint(QPoint place) {
        const QRect frame = boardWindow().pitchFrame();
        return QPointF(frame.x() + frame.width() * place.x() / 100.0,
                       frame.y() + frame.height() * place.y() / 100.0);
    }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
    }

    void cleanup() {
        m_form.reset();
        QCOMPARE(m_errors, QStringList());
    }

    void drags_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("escape");
        const int near = QApplication::startDragDistance() - 1;
        QTest::newRow("11, wide, below the drag distance")
            << 11 << QSize(1280, 990) << 5 << QPoint(near, 0) << false;
        QTest::newRow("11, wide, a drag") << 11 << QSize(1280, 990) << 5 << QPoint(61, -47) << false;
        QTest::newRow("11, wide, just past the distance")
            << 11 << QSize(1280, 990) << 9 << QPoint(near + 1, 0) << false;
        QTest::newRow("11, wide, out past the bottom left")
            << 11 << QSize(1280, 990) << 0 << QPoint(-2000, 3000) << false;
        QTest::newRow("11, wide, out past the top right")
            << 11 << QSize(1280, 990) << 10 << QPoint(900, -900) << false;
        QTest::newRow("11, wide, Escape") << 11 << QSize(1280, 990) << 3 << QPoint(80, 80) << true;
        QTest::newRow("5, narrow, a drag") << 5 << QSize(300, 600) << 2 << QPoint(33, 41) << false;
        QTest::newRow("5, narrow, below the distance")
            << 5 << QSize(300, 600) << 1 << QPoint(0, near) << false;
        QTest::newRow("5, narrow, Escape") << 5 << QSize(300, 600) << 4 << QPoint(-40, 12) << true;
        QTest::newRow("5, just wide, a drag") << 5 << QSize(352, 600) << 4 << QPoint(-17, 26) << false;
        QTest::newRow("11, landscape, a drag") << 11 << QSize(900, 420) << 7 << QPoint(-25, 30) << false;
        QTest::newRow("11, landscape, out past the left")
            << 11 << QSize(900, 420) << 7 << QPoint(-800, 0) << false;
    }

    // The table: the stored place after Ctrl+S, where the disc is drawn, and whether the editor opened.
    void drags() {
        QFETCH(int, players);
        QFETCH(QSize, area);
        QFETCH(int, slot);
        QFETCH(QPoint, move);
        QFETCH(bool, escape);
        const QString name = QStringLiteral("Glisser");
        openTacticWindow(players, name);
        QVERIFY(sizePictureArea(boardWindow(), area.width(), area.height()));
        const Player before = boardWindow().activeTactic->players()[slot];
        const PlayerMarkerItem* disc = boardWindow().markers[slot];
        const QPoint press = disc->sceneDiscRect().center().toPoint();
        const QPointF centre = disc->sceneDiscRect().center();

        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas(), press + move * step / 4);
        if (escape)
            QTest::keyClick(canvas(), Qt::Key_Escape);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + move);
        QApplication::processEvents();

        const bool dragged = move.manhattanLength() >= QApplication::startDragDistance() && !escape;
        QCOMPARE(boardWindow().playerEditor->isVisible(),
                 move.manhattanLength() < QApplication::startDragDistance());
        QCOMPARE(boardWindow().isModified(), dragged);

        QPoint expected(before.xPercent(), before.yPercent());
        if (dragged) {
            const QRect frame = boardWindow().pitchFrame();
            const QPointF dropped = centre + move;
            expected =
                QPoint(std::clamp(roundHalfEven((dropped.x() - frame.x()) * 100 / frame.width()), 0, 100),
                       std::clamp(roundHalfEven((dropped.y() - frame.y()) * 100 / frame.height()), 0, 100));
        }
        QTest::keyClick(&boardWindow(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(storedPlace(name, slot), expected);
        QVERIFY(!boardWindow().isModified());

        // The disc stands where a refresh puts it, and is drawn there.
        const QPointF drawnCentre = disc->sceneDiscRect().center();
        const QPointF wanted = framePoint(expected);
        QVERIFY2(qAbs(drawnCentre.x() - wanted.x()) <= 1 && qAbs(drawnCentre.y() - wanted.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(drawnCentre.x()).arg(drawnCentre.y())));
        boardWindow().refreshBoard();
        QCOMPARE(disc->sceneDiscRect().center(), drawnCentre);
        const QImage board = boardWindow().boardView->grab().toImage();
        const qreal ratio = board.devicePixelRatio();
        const QPointF above = drawnCentre - QPointF(0, disc->discRect().height() * 0.3);
        if (QRectF(board.rect()).contains(above * ratio))
            QVERIFY(isCrimson(board.pixel((above * ratio).toPoint())));
    }

    // While dragged, the marker follows the pointer drawn above the rest, and the kept picture of the other
    // markers is not made again at each step.
    void aDraggedMarkerFollowsThePointer() {
        openTacticWindow(11, QStringLiteral("Suivre"));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
        const PlayerMarkerItem* disc = boardWindow().markers[6];
        const QPointF placed = disc->pos();
        const QPoint press = disc->sceneDiscRect().center().toPoint();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas(), press + QPoint(40, 0));
        QCOMPARE(boardWindow().boardView->liftedMarker(), boardWindow().markers[6]);
        QTest::mouseMove(canvas(), press + QPoint(100, 60));
        QCOMPARE(boardWindow().boardView->liftedMarker(), boardWindow().markers[6]);
        QCOMPARE(disc->pos() - placed, QPointF(100, 60));
        const QImage board = boardWindow().boardView->grab().toImage();
        const QPoint grabbedAt = press + QPoint(100, 60) - QPoint(0, int(disc->discRect().height() * 0.3));
        QVERIFY(isCrimson(board.pixel(grabbedAt * board.devicePixelRatio())));
        // The place it left shows the pitch.
        QVERIFY(!isCrimson(board.pixel((press - QPoint(0, int(disc->discRect().height() * 0.3))) *
                                       board.devicePixelRatio())));
        // Losing the window's activation puts it back.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(boardWindow().boardView, &deactivate);
        QCOMPARE(boardWindow().boardView->liftedMarker(), nullptr);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + QPoint(100, 60));
        QVERIFY(!boardWindow().isModified());
        QCOMPARE(disc->sceneDiscRect().center().toPoint(), press);
    }

    // A marker takes presses on its disc and its tags only: a press on the name tag of the marker on top does
    // nothing and reaches no disc beneath; beside that tag, the disc beneath takes it.
    void aTagTakesPressesButDoesNothing() {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Dessus"));
        Player& top = tactic->players()[8]; // drawn above slot 1
        top.setXPercent(50);
        top.setYPercent(40);
        top.setName(QStringLiteral("Ali"));
        Player& beneath = tactic->players()[1];
        beneath.setXPercent(50);
        beneath.setYPercent(45);
        boardWindow().showTactic(std::move(tactic));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
        const QRectF tag = boardWindow().markers[8]->sceneTagBoxRect(0);
        QVERIFY(boardWindow().markers[1]->sceneDiscRect().contains(tag.center()));
        const QPoint press = tag.center().toPoint();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas(), press + QPoint(60, 60));
        QCOMPARE(boardWindow().boardView->liftedMarker(), nullptr);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + QPoint(60, 60));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, press);
        QVERIFY(!boardWindow().playerEditor->isVisible());
        QVERIFY(!boardWindow().isModified());

        // Beside the tag, under the upper marker's empty part, the disc beneath is clicked.
        const QRectF disc = boardWindow().markers[1]->sceneDiscRect();
        const QPoint beside(int(tag.left()) - 3, int(disc.center().y()));
        QVERIFY(disc.contains(beside));
        QVERIFY(QRectF(boardWindow().markers[8]->pos(), boardWindow().markers[8]->layout().markerSize)
                    .contains(beside));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, beside);
        QVERIFY(boardWindow().playerEditor->isVisible());
        QCOMPARE(boardWindow().activeSlot, 1);
    }

    // Annuler and Rétablir during a drag do nothing: the tactic does not change under the lifted marker,
    // which stays under the pointer and lands where it is released. The earlier move is of the dragged
    // marker or of another one; the key comes once the marker is lifted, or while the button is held
    // before the pointer went beyond the drag distance.
    void historyKeysDuringADrag_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<bool>("lifted");
        QTest::newRow("Ctrl+Z, the same marker, lifted") << int(Qt::Key_Z) << 5 << true;
        QTest::newRow("Ctrl+Z, another marker, lifted") << int(Qt::Key_Z) << 2 << true;
        QTest::newRow("Ctrl+Y, the same marker, lifted") << int(Qt::Key_Y) << 5 << true;
        QTest::newRow("Ctrl+Z, the same marker, pressed") << int(Qt::Key_Z) << 5 << false;
        QTest::newRow("Ctrl+Y, the same marker, pressed") << int(Qt::Key_Y) << 5 << false;
    }

    void historyKeysDuringADrag() {
        QFETCH(int, key);
        QFETCH(int, earlier);
        QFETCH(bool, lifted);
        openTacticWindow(11, QStringLiteral("Historique"));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
        boardWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&boardWindow()));
        // One step to take back (Ctrl+Z) or, taken back already, to make again (Ctrl+Y).
        boardWindow().boardView->focusMarker(boardWindow().markers[earlier]);
        QTest::keyClick(canvas(), Qt::Key_Right);
        if (key == Qt::Key_Y)
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boardWindow().undoStack->count(), 1);
        QCOMPARE(boardWindow().undoStack->index(), key == Qt::Key_Y ? 0 : 1);
        const QStringList before = boardWindow().activeTactic->toLines();

        const PlayerMarkerItem* disc = boardWindow().markers[5];
        const QPointF centre = disc->sceneDiscRect().center();
        const QPoint press = centre.toPoint();
        const QPoint pointer = press + QPoint(90, -50);
        // Where the disc's centre goes with the pointer.
        const QPointF carried = centre + (pointer - press);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        if (lifted)
            QTest::mouseMove(canvas(), press + QPoint(60, -30));
        QTest::keyClick(canvas(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(boardWindow().activeTactic->toLines(), before);
        QTest::mouseMove(canvas(), pointer);
        QCOMPARE(boardWindow().boardView->liftedMarker(), boardWindow().markers[5]);
        QCOMPARE(disc->sceneDiscRect().center(), carried);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, pointer);

        const QRect frame = boardWindow().pitchFrame();
        const QPoint expected(roundHalfEven((carried.x() - frame.x()) * 100.0 / frame.width()),
                              roundHalfEven((carried.y() - frame.y()) * 100.0 / frame.height()));
        const Player& dropped = boardWindow().activeTactic->players()[5];
        QCOMPARE(QPoint(dropped.xPercent(), dropped.yPercent()), expected);
        QCOMPARE(QLineF(disc->sceneDiscRect().center(), framePoint(expected)).length() <= 1, true);
        // The earlier step is as it was, the drop one more: the other players did not change.
        QCOMPARE(boardWindow().undoStack->index(), key == Qt::Key_Y ? 1 : 2);
        const QStringList after = boardWindow().activeTactic->toLines();
        for (qsizetype line = 0; line < after.size(); ++line)
            if (line / 8 != 5)
                QCOMPARE(after[line], before[line]);
    }

    // A window resized during a drag places the markers again: the lifted one stays under the pointer, and
    // the drop lands where the pointer is in the new frame.
    void aResizeDuringADrag_data() {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::newRow("smaller") << QSize(1280, 990) << QSize(900, 700);
        QTest::newRow("larger") << QSize(900, 700) << QSize(1280, 990);
        QTest::newRow("landscape to portrait") << QSize(1100, 600) << QSize(600, 900);
    }

    void aResizeDuringADrag() {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        openTacticWindow(11, QStringLiteral("Redimensionner"));
        QVERIFY(sizePictureArea(boardWindow(), from.width(), from.height()));
        const PlayerMarkerItem* disc = boardWindow().markers[9];
        // Pressed above the disc's number: that point of the disc stays under the pointer.
        const QRectF bounds = disc->sceneDiscRect();
        const QPointF grab(bounds.width() * 0.5, bounds.height() * 0.2);
        const QPoint press = (bounds.topLeft() + grab).toPoint();
        const QPoint pointer = press + QPoint(-70, 140);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas(), press + QPoint(-30, 60));
        QTest::mouseMove(canvas(), pointer);
        const QPointF onScreen = canvas()->mapToGlobal(QPointF(pointer));

        QVERIFY(sizePictureArea(boardWindow(), to.width(), to.height()));
        QCOMPARE(boardWindow().boardView->liftedMarker(), boardWindow().markers[9]);
        const QPointF now = canvas()->mapFromGlobal(onScreen);
        const QRectF placed = disc->sceneDiscRect();
        QVERIFY(placed != bounds);
        const QPointF drawnGrab(grab.x() * placed.width() / bounds.width(),
                                grab.y() * placed.height() / bounds.height());
        const QPointF held = placed.topLeft() + drawnGrab;
        QVERIFY2(
            QLineF(held, now).length() <= 1.5,
            qPrintable(
                QStringLiteral("%1,%2 against %3,%4").arg(held.x()).arg(held.y()).arg(now.x()).arg(now.y())));
        // The disc is drawn there: its colour is under the pointer.
        const QImage board = boardWindow().boardView->grab().toImage();
        const QPoint inBoard = boardWindow().boardView->mapFromGlobal(onScreen.toPoint());
        QVERIFY(isCrimson(board.pixel(inBoard * board.devicePixelRatio())));

        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, now.toPoint());
        const QRect frame = boardWindow().pitchFrame();
        const QPointF centre = now - drawnGrab + QPointF(placed.width(), placed.height()) / 2;
        const QPoint expected(
            std::clamp(roundHalfEven((centre.x() - frame.x()) * 100.0 / frame.width()), 0, 100),
            std::clamp(roundHalfEven((centre.y() - frame.y()) * 100.0 / frame.height()), 0, 100));
        const Player& dropped = boardWindow().activeTactic->players()[9];
        QCOMPARE(QPoint(dropped.xPercent(), dropped.yPercent()), expected);
    }

    void onlyTheLeftButtonDrags() {
        openTacticWindow(11, QStringLiteral("Droit"));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
        const QPoint press = boardWindow().markers[2]->sceneDiscRect().center().toPoint();
        QTest::mousePress(canvas(), Qt::RightButton, {}, press);
        QTest::mouseMove(canvas(), press + QPoint(80, 80));
        QTest::mouseRelease(canvas(), Qt::RightButton, {}, press + QPoint(80, 80));
        QCOMPARE(boardWindow().boardView->liftedMarker(), nullptr);
        QVERIFY(!boardWindow().isModified());
        QVERIFY(!boardWindow().playerEditor->isVisible());
    }

    void arrowKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << false << QPoint(50, 91) << QPoint(51, 91);
        QTest::newRow("shift up twice")
            << QList<int>{Qt::Key_Up, Qt::Key_Up} << true << QPoint(50, 91) << QPoint(50, 81);
        QTest::newRow("shift down, held at 100")
            << QList<int>{Qt::Key_Down, Qt::Key_Down} << true << QPoint(50, 91) << QPoint(50, 100);
        QTest::newRow("left, held at 0")
            << QList<int>{Qt::Key_Left, Qt::Key_Left} << false << QPoint(1, 50) << QPoint(0, 50);
    }

    void arrowKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, shift);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Flèches"));
        tactic->players()[0].setXPercent(start.x());
        tactic->players()[0].setYPercent(start.y());
        boardWindow().showTactic(std::move(tactic));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
        boardWindow().boardView->focusMarker(boardWindow().markers[0]);
        QCOMPARE(boardWindow().boardView->focusedMarker(), boardWindow().markers[0]);
        for (const int key : keys)
            QTest::keyClick(canvas(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        const Player& keeper = boardWindow().activeTactic->players()[0];
        QCOMPARE(QPoint(keeper.xPercent(), keeper.yPercent()), end);
        const QPointF centre = boardWindow().markers[0]->sceneDiscRect().center();
        QVERIFY(QLineF(centre, framePoint(end)).length() <= 1);
        QCOMPARE(boardWindow().isModified(), end != start);
        QCOMPARE(boardWindow().undoStack->count(), end != start ? 1 : 0);
        // What a screen reader hears of the focused marker.
        QAccessibleInterface* marker = QAccessible::queryAccessibleInterface(boardWindow().markers[0]);
        QVERIFY(marker);
        QCOMPARE(marker->text(QAccessible::Description),
                 QStringLiteral("à %1 % de la largeur, %2 % de la hauteur").arg(end.x()).arg(end.y()));
    }
};

QTEST_MAIN(TestMoveMarkers)
#include "TestMoveMarkers.moc"
