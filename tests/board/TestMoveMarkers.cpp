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

bool IsCrimson(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}

} // namespace

class TestMoveMarkers : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    std::unique_ptr<TForm1> FForm;

    TForm1& Form() { return *FForm; }
    QWidget* Canvas() { return Form().boardView->viewport(); }

    void Open(int players, const QString& name) {
        auto tactic = players == 11 ? std::make_unique<TTactic>(name)
                                    : std::make_unique<TTactic>(name, players, PPostes{2, 0, 1, 0, 1});
        Form().ShowTactic(std::move(tactic));
    }

    // The place of slot i as the stored file holds it: PosLat, PosLon.
    QPoint StoredPlace(const QString& name, int i) {
        const QStringList lines =
            QString::fromLatin1(FileBytes(FStorage + u'/' + name + QStringLiteral(".tac")))
                .split(QStringLiteral("\r\n"));
        if (lines.size() < 8 * (i + 1))
            return QPoint(-1, -1);
        return QPoint(lines[8 * i + 6].toInt(), lines[8 * i + 7].toInt());
    }

    // Where a refresh puts the centre of a disc at these percentages.
    QPointF FramePoint(QPoint place) {
        const QRect frame = Form().pitchFrame();
        return QPointF(frame.x() + frame.width() * place.x() / 100.0,
                       frame.y() + frame.height() * place.y() / 100.0);
    }

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    void init() {
        FErrors.clear();
        FForm = std::make_unique<TForm1>();
    }

    void cleanup() {
        FForm.reset();
        QCOMPARE(FErrors, QStringList());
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
        Open(players, name);
        QVERIFY(SizePictureArea(Form(), area.width(), area.height()));
        const TPlayer before = Form().ActiveTactic->TabPlayer()[slot];
        const PlayerMarkerItem* disc = Form().markers[slot];
        const QPoint press = disc->sceneDiscRect().center().toPoint();
        const QPointF centre = disc->sceneDiscRect().center();

        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(Canvas(), press + move * step / 4);
        if (escape)
            QTest::keyClick(Canvas(), Qt::Key_Escape);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, press + move);
        QApplication::processEvents();

        const bool dragged = move.manhattanLength() >= QApplication::startDragDistance() && !escape;
        QCOMPARE(Form().PanelModifierJoueur->isVisible(),
                 move.manhattanLength() < QApplication::startDragDistance());
        QCOMPARE(Form().Modified(), dragged);

        QPoint expected(before.PosLat(), before.PosLon());
        if (dragged) {
            const QRect frame = Form().pitchFrame();
            const QPointF dropped = centre + move;
            expected = QPoint(std::clamp(Round((dropped.x() - frame.x()) * 100 / frame.width()), 0, 100),
                              std::clamp(Round((dropped.y() - frame.y()) * 100 / frame.height()), 0, 100));
        }
        QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(StoredPlace(name, slot), expected);
        QVERIFY(!Form().Modified());

        // The disc stands where a refresh puts it, and is drawn there.
        const QPointF drawnCentre = disc->sceneDiscRect().center();
        const QPointF wanted = FramePoint(expected);
        QVERIFY2(qAbs(drawnCentre.x() - wanted.x()) <= 1 && qAbs(drawnCentre.y() - wanted.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(drawnCentre.x()).arg(drawnCentre.y())));
        Form().Image1Resize();
        QCOMPARE(disc->sceneDiscRect().center(), drawnCentre);
        const QImage board = Form().boardView->grab().toImage();
        const qreal ratio = board.devicePixelRatio();
        const QPointF above = drawnCentre - QPointF(0, disc->discRect().height() * 0.3);
        if (QRectF(board.rect()).contains(above * ratio))
            QVERIFY(IsCrimson(board.pixel((above * ratio).toPoint())));
    }

    // While dragged, the marker follows the pointer drawn above the rest, and the kept picture of the other
    // markers is not made again at each step.
    void aDraggedMarkerFollowsThePointer() {
        Open(11, QStringLiteral("Suivre"));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
        const PlayerMarkerItem* disc = Form().markers[6];
        const QPointF placed = disc->pos();
        const QPoint press = disc->sceneDiscRect().center().toPoint();
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Canvas(), press + QPoint(40, 0));
        QCOMPARE(Form().boardView->liftedMarker(), Form().markers[6]);
        QTest::mouseMove(Canvas(), press + QPoint(100, 60));
        QCOMPARE(Form().boardView->liftedMarker(), Form().markers[6]);
        QCOMPARE(disc->pos() - placed, QPointF(100, 60));
        const QImage board = Form().boardView->grab().toImage();
        const QPoint grabbedAt = press + QPoint(100, 60) - QPoint(0, int(disc->discRect().height() * 0.3));
        QVERIFY(IsCrimson(board.pixel(grabbedAt * board.devicePixelRatio())));
        // The place it left shows the pitch.
        QVERIFY(!IsCrimson(board.pixel((press - QPoint(0, int(disc->discRect().height() * 0.3))) *
                                       board.devicePixelRatio())));
        // Losing the window's activation puts it back.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(Form().boardView, &deactivate);
        QCOMPARE(Form().boardView->liftedMarker(), nullptr);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, press + QPoint(100, 60));
        QVERIFY(!Form().Modified());
        QCOMPARE(disc->sceneDiscRect().center().toPoint(), press);
    }

    // A marker takes presses on its disc and its tags only: a press on the name tag of the marker on top does
    // nothing and reaches no disc beneath; beside that tag, the disc beneath takes it.
    void aTagTakesPressesButDoesNothing() {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Dessus"));
        TPlayer& top = tactic->TabPlayer()[8]; // drawn above slot 1
        top.SetPosLat(50);
        top.SetPosLon(40);
        top.SetTitulaire(QStringLiteral("Ali"));
        TPlayer& beneath = tactic->TabPlayer()[1];
        beneath.SetPosLat(50);
        beneath.SetPosLon(45);
        Form().ShowTactic(std::move(tactic));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
        const QRectF tag = Form().markers[8]->sceneTagBoxRect(0);
        QVERIFY(Form().markers[1]->sceneDiscRect().contains(tag.center()));
        const QPoint press = tag.center().toPoint();
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Canvas(), press + QPoint(60, 60));
        QCOMPARE(Form().boardView->liftedMarker(), nullptr);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, press + QPoint(60, 60));
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, press);
        QVERIFY(!Form().PanelModifierJoueur->isVisible());
        QVERIFY(!Form().Modified());

        // Beside the tag, under the upper marker's empty part, the disc beneath is clicked.
        const QRectF disc = Form().markers[1]->sceneDiscRect();
        const QPoint beside(int(tag.left()) - 3, int(disc.center().y()));
        QVERIFY(disc.contains(beside));
        QVERIFY(QRectF(Form().markers[8]->pos(), Form().markers[8]->layout().markerSize).contains(beside));
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, beside);
        QVERIFY(Form().PanelModifierJoueur->isVisible());
        QCOMPARE(Form().ActiveIndex, 1);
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
        Open(11, QStringLiteral("Historique"));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        // One step to take back (Ctrl+Z) or, taken back already, to make again (Ctrl+Y).
        Form().boardView->focusMarker(Form().markers[earlier]);
        QTest::keyClick(Canvas(), Qt::Key_Right);
        if (key == Qt::Key_Y)
            QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form().UndoStack->count(), 1);
        QCOMPARE(Form().UndoStack->index(), key == Qt::Key_Y ? 0 : 1);
        const QStringList before = Form().ActiveTactic->ToStringList();

        const PlayerMarkerItem* disc = Form().markers[5];
        const QPointF centre = disc->sceneDiscRect().center();
        const QPoint press = centre.toPoint();
        const QPoint pointer = press + QPoint(90, -50);
        // Where the disc's centre goes with the pointer.
        const QPointF carried = centre + (pointer - press);
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        if (lifted)
            QTest::mouseMove(Canvas(), press + QPoint(60, -30));
        QTest::keyClick(Canvas(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(Form().ActiveTactic->ToStringList(), before);
        QTest::mouseMove(Canvas(), pointer);
        QCOMPARE(Form().boardView->liftedMarker(), Form().markers[5]);
        QCOMPARE(disc->sceneDiscRect().center(), carried);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, pointer);

        const QRect frame = Form().pitchFrame();
        const QPoint expected(Round((carried.x() - frame.x()) * 100.0 / frame.width()),
                              Round((carried.y() - frame.y()) * 100.0 / frame.height()));
        const TPlayer& dropped = Form().ActiveTactic->TabPlayer()[5];
        QCOMPARE(QPoint(dropped.PosLat(), dropped.PosLon()), expected);
        QCOMPARE(QLineF(disc->sceneDiscRect().center(), FramePoint(expected)).length() <= 1, true);
        // The earlier step is as it was, the drop one more: the other players did not change.
        QCOMPARE(Form().UndoStack->index(), key == Qt::Key_Y ? 1 : 2);
        const QStringList after = Form().ActiveTactic->ToStringList();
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
        Open(11, QStringLiteral("Redimensionner"));
        QVERIFY(SizePictureArea(Form(), from.width(), from.height()));
        const PlayerMarkerItem* disc = Form().markers[9];
        // Pressed above the disc's number: that point of the disc stays under the pointer.
        const QRectF bounds = disc->sceneDiscRect();
        const QPointF grab(bounds.width() * 0.5, bounds.height() * 0.2);
        const QPoint press = (bounds.topLeft() + grab).toPoint();
        const QPoint pointer = press + QPoint(-70, 140);
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Canvas(), press + QPoint(-30, 60));
        QTest::mouseMove(Canvas(), pointer);
        const QPointF onScreen = Canvas()->mapToGlobal(QPointF(pointer));

        QVERIFY(SizePictureArea(Form(), to.width(), to.height()));
        QCOMPARE(Form().boardView->liftedMarker(), Form().markers[9]);
        const QPointF now = Canvas()->mapFromGlobal(onScreen);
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
        const QImage board = Form().boardView->grab().toImage();
        const QPoint inBoard = Form().boardView->mapFromGlobal(onScreen.toPoint());
        QVERIFY(IsCrimson(board.pixel(inBoard * board.devicePixelRatio())));

        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, now.toPoint());
        const QRect frame = Form().pitchFrame();
        const QPointF centre = now - drawnGrab + QPointF(placed.width(), placed.height()) / 2;
        const QPoint expected(std::clamp(Round((centre.x() - frame.x()) * 100.0 / frame.width()), 0, 100),
                              std::clamp(Round((centre.y() - frame.y()) * 100.0 / frame.height()), 0, 100));
        const TPlayer& dropped = Form().ActiveTactic->TabPlayer()[9];
        QCOMPARE(QPoint(dropped.PosLat(), dropped.PosLon()), expected);
    }

    void onlyTheLeftButtonDrags() {
        Open(11, QStringLiteral("Droit"));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
        const QPoint press = Form().markers[2]->sceneDiscRect().center().toPoint();
        QTest::mousePress(Canvas(), Qt::RightButton, {}, press);
        QTest::mouseMove(Canvas(), press + QPoint(80, 80));
        QTest::mouseRelease(Canvas(), Qt::RightButton, {}, press + QPoint(80, 80));
        QCOMPARE(Form().boardView->liftedMarker(), nullptr);
        QVERIFY(!Form().Modified());
        QVERIFY(!Form().PanelModifierJoueur->isVisible());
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
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Flèches"));
        tactic->TabPlayer()[0].SetPosLat(start.x());
        tactic->TabPlayer()[0].SetPosLon(start.y());
        Form().ShowTactic(std::move(tactic));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
        Form().boardView->focusMarker(Form().markers[0]);
        QCOMPARE(Form().boardView->focusedMarker(), Form().markers[0]);
        for (const int key : keys)
            QTest::keyClick(Canvas(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        const TPlayer& keeper = Form().ActiveTactic->TabPlayer()[0];
        QCOMPARE(QPoint(keeper.PosLat(), keeper.PosLon()), end);
        const QPointF centre = Form().markers[0]->sceneDiscRect().center();
        QVERIFY(QLineF(centre, FramePoint(end)).length() <= 1);
        QCOMPARE(Form().Modified(), end != start);
        QCOMPARE(Form().UndoStack->count(), end != start ? 1 : 0);
        // What a screen reader hears of the focused marker.
        QAccessibleInterface* marker = QAccessible::queryAccessibleInterface(Form().markers[0]);
        QVERIFY(marker);
        QCOMPARE(marker->text(QAccessible::Description),
                 QStringLiteral("à %1 % de la largeur, %2 % de la hauteur").arg(end.x()).arg(end.y()));
    }
};

QTEST_MAIN(TestMoveMarkers)
#include "TestMoveMarkers.moc"
