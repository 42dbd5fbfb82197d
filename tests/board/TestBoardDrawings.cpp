// Drawing on the board with the mouse: each tool from its key, arrows attached to what they start or end on,
// a drawn item selected, moved and deleted in Sélection, a text typed in place, each a step of the history,
// and a disc over a drawing still taking its clicks.

#include "BoardFixture.h"

#include "board/BoardDrawings.h"
#include "board/BoardView.h"
#include "board/DrawingItem.h"

#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QUndoStack>

namespace {

QPoint boardPoint(const BoardWindow& form, double x, double y) {
    const QRect frame = form.pitchFrame();
    return QPointF(frame.x() + frame.width() * x / 100.0, frame.y() + frame.height() * y / 100.0).toPoint();
}

void dragOnBoard(BoardWindow& form, QPoint from, QPoint to) {
    QWidget* canvas = form.boardView->viewport();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + (to - from) * step / 4);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

} // namespace

class TestBoardDrawings : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;

    BoardWindow& form() { return *m_form; }
    std::vector<DrawnItem> drawn() { return form().activeTactic->phase(form().currentPhase).drawings; }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
        QVERIFY(sizePictureArea(form(), 700, 600));
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().showTactic(
            std::make_unique<Tactic>(QStringLiteral("Dessins"), 7, FormationLines{2, 0, 2, 0, 2}));
        form().boardView->setFocus();
    }

    void cleanup() {
        m_form.reset();
        QCOMPARE(m_errors, QStringList());
    }

    // Each tool's key, then a drag across empty grass: one item of that kind, one step named after it;
    // Annuler takes it off, Rétablir puts it back; Escape goes back to Sélection.
    void eachToolDrawsOneItem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("type");
        QTest::newRow("Course") << int(Qt::Key_C) << "l'ajout d'une course" << 0;
        QTest::newRow("Passe") << int(Qt::Key_P) << "l'ajout d'une passe" << 0;
        QTest::newRow("Conduite") << int(Qt::Key_D) << "l'ajout d'une conduite" << 0;
        QTest::newRow("Zone rectangulaire") << int(Qt::Key_R) << "l'ajout d'une zone" << 1;
        QTest::newRow("Zone ovale") << int(Qt::Key_O) << "l'ajout d'une zone" << 1;
        QTest::newRow("Cône") << int(Qt::Key_N) << "l'ajout d'un cône" << 3;
    }

    void eachToolDrawsOneItem() {
        QFETCH(int, key);
        QFETCH(QString, step);
        QFETCH(int, type);
        QTest::keyClick(form().boardView, Qt::Key(key));
        QVERIFY(form().drawings->tool() != BoardDrawings::Tool::Selection);
        dragOnBoard(form(), boardPoint(form(), 20, 35), boardPoint(form(), 45, 45));
        QCOMPARE(drawn().size(), std::size_t(1));
        QCOMPARE(int(drawn()[0].shape.index()), type);
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler ") + step);
        QCOMPARE(form().drawings->items.size(), std::size_t(1));
        QVERIFY(form().drawings->items[0]->zValue() < form().opponentMarkers[0]->zValue());
        QVERIFY(form().isModified());
        const std::vector<DrawnItem> items = drawn();
        if (const auto* arrow = std::get_if<Arrow>(&items[0].shape)) {
            QCOMPARE(arrow->from.holder, Holder::Nobody);
            QVERIFY2(qAbs(arrow->from.place.x - 20) < 0.3 && qAbs(arrow->to.place.y - 45) < 0.3,
                     qPrintable(QStringLiteral("%1 %2").arg(arrow->from.place.x).arg(arrow->to.place.y)));
        }
        form().undoAction->trigger();
        QVERIFY(drawn().empty() && form().drawings->items.empty());
        form().redoAction->trigger();
        QCOMPARE(drawn().size(), std::size_t(1));
        QTest::keyClick(form().boardView, Qt::Key_Escape);
        QCOMPARE(form().drawings->tool(), BoardDrawings::Tool::Selection);
    }

    // An arrow started on a disc is attached to that player and follows him when he moves, in that phase.
    void anArrowFollowsItsPlayer() {
        QTest::keyClick(form().boardView, Qt::Key_P);
        const QPoint disc = form().markers[2]->sceneDiscRect().center().toPoint();
        dragOnBoard(form(), disc, boardPoint(form(), 80, 30));
        const Arrow arrow = std::get<Arrow>(drawn().at(0).shape);
        QCOMPARE(arrow.from.holder, Holder::Ours);
        QCOMPARE(arrow.from.slot, 2);
        const QRectF before = form().drawings->items[0]->boundingRect();
        QTest::keyClick(form().boardView, Qt::Key_Escape);
        form().markerNudged(2, 0, -10);
        const QRectF after = form().drawings->items[0]->boundingRect();
        QVERIFY2(after.bottom() < before.bottom() - 20,
                 qPrintable(QStringLiteral("%1 %2").arg(before.bottom()).arg(after.bottom())));
        // One press of the arrow key on the player, one step: the drawing is not a change of its own.
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler le déplacement de DC"));
    }

    // An arrow held by a player at each end does not move when dragged: it goes back between them.
    void anArrowHeldAtBothEndsGoesBack() {
        QTest::keyClick(form().boardView, Qt::Key_P);
        const QPoint from = form().markers[2]->sceneDiscRect().center().toPoint();
        const QPoint to = form().markers[3]->sceneDiscRect().center().toPoint();
        dragOnBoard(form(), from, to);
        const DrawnItem drawnBefore = drawn().at(0);
        QCOMPARE(std::get<Arrow>(drawnBefore.shape).to.holder, Holder::Ours);
        QTest::keyClick(form().boardView, Qt::Key_S);
        // Off the middle, where a selected arrow has the handle that bends it.
        const QPoint onLine = from + (to - from) * 0.35;
        QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, onLine);
        QVERIFY(form().drawings->items[0]->isSelected());
        dragOnBoard(form(), onLine, onLine + QPoint(0, 50));
        QVERIFY(drawn().at(0) == drawnBefore);
        QCOMPARE(form().drawings->items[0]->pos(), QPointF());
    }

    // In Sélection a click selects a drawn item, a drag moves it, Suppr deletes it; a disc over a drawing
    // still opens the editor.
    void selectMoveAndDelete() {
        QTest::keyClick(form().boardView, Qt::Key_R);
        dragOnBoard(form(), boardPoint(form(), 5, 40), boardPoint(form(), 95, 60));
        QTest::keyClick(form().boardView, Qt::Key_S);
        QCOMPARE(form().drawings->tool(), BoardDrawings::Tool::Selection);
        const Zone zone = std::get<Zone>(drawn().at(0).shape);

        // A disc inside the zone: the editor opens on him, the zone stays unselected.
        const QPoint disc = form().markers[3]->sceneDiscRect().center().toPoint();
        QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, disc);
        QVERIFY(form().playerEditor->isVisible());
        QVERIFY(!form().drawings->items[0]->isSelected());

        const QPoint inside = boardPoint(form(), 8, 50);
        QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, inside);
        QVERIFY(form().drawings->items[0]->isSelected());
        dragOnBoard(form(), inside, inside + QPoint(0, -60));
        const Zone moved = std::get<Zone>(drawn().at(0).shape);
        const double dy = 60 * 100.0 / form().pitchFrame().height();
        QVERIFY2(qAbs(moved.from.y - (zone.from.y - dy)) < 0.3, qPrintable(QString::number(moved.from.y)));
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler le déplacement d'un dessin"));

        form().drawings->items[0]->setSelected(true);
        QTest::keyClick(form().boardView, Qt::Key_Delete);
        QVERIFY(drawn().empty());
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler la suppression d'un dessin"));
        form().undoAction->trigger();
        QCOMPARE(std::get<Zone>(drawn().at(0).shape), moved);
    }

    // With Texte a click opens a box where the label is typed: Entrée keeps it, Escape drops it.
    void aTextIsTypedInPlace() {
        QTest::keyClick(form().boardView, Qt::Key_T);
        QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, boardPoint(form(), 50, 30));
        QLineEdit* box = form().drawings->labelBox();
        QVERIFY(box && box->isVisible());
        QTest::keyClicks(box, QStringLiteral("2 contre 1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(drawn().size(), std::size_t(1));
        const TextLabel label = std::get<TextLabel>(drawn()[0].shape);
        QCOMPARE(label.text, QStringLiteral("2 contre 1"));
        QVERIFY(qAbs(label.place.x - 50) < 0.3 && qAbs(label.place.y - 30) < 0.3);
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler l'ajout d'un texte"));

        QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, boardPoint(form(), 50, 60));
        QVERIFY(form().drawings->labelBox());
        QTest::keyClicks(form().drawings->labelBox(), QStringLiteral("Pressing"));
        QTest::keyClick(form().drawings->labelBox(), Qt::Key_Escape);
        QTRY_VERIFY(!form().drawings->labelBox());
        QCOMPARE(drawn().size(), std::size_t(1));
    }

    // The middle handle of a selected straight arrow curves it through the point it is dropped at; its end
    // handle dropped on a disc attaches it there.
    void handlesReshapeAnArrow() {
        QTest::keyClick(form().boardView, Qt::Key_P);
        dragOnBoard(form(), boardPoint(form(), 20, 30), boardPoint(form(), 60, 30));
        QTest::keyClick(form().boardView, Qt::Key_S);
        // The screen shows the selected arrow's handles: a white square at its middle, on the black line.
        const QPoint middle = boardPoint(form(), 40, 30);
        const auto middleOnScreen = [&] { return form().boardView->grab().toImage().pixel(middle); };
        QCOMPARE(QColor(middleOnScreen()).lightness() < 100, true);
        form().drawings->items[0]->setSelected(true);
        QCOMPARE(QColor(middleOnScreen()), QColor(Qt::white));
        dragOnBoard(form(), boardPoint(form(), 40, 30), boardPoint(form(), 40, 20));
        Arrow arrow = std::get<Arrow>(drawn().at(0).shape);
        QVERIFY(arrow.control);
        // Halfway along the curve is where the handle was dropped.
        const double middleY = (arrow.from.place.y + 2 * arrow.control->y + arrow.to.place.y) / 4;
        QVERIFY2(qAbs(middleY - 20) < 0.3, qPrintable(QString::number(middleY)));
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler la modification d'un dessin"));

        form().drawings->items[0]->setSelected(true);
        const QPoint disc = form().markers[4]->sceneDiscRect().center().toPoint();
        dragOnBoard(form(), boardPoint(form(), 60, 30), disc);
        arrow = std::get<Arrow>(drawn().at(0).shape);
        QCOMPARE(arrow.to.holder, Holder::Ours);
        QCOMPARE(arrow.to.slot, 4);
        form().undoAction->trigger();
        QCOMPARE(std::get<Arrow>(drawn().at(0).shape).to.holder, Holder::Nobody);
    }

    // A selected arrow changes kind and colour; the arrows' look of the tactic changes as one step; the
    // match sheet has a key to the kinds drawn.
    void restyledAndInTheKey() {
        QTest::keyClick(form().boardView, Qt::Key_C);
        dragOnBoard(form(), boardPoint(form(), 20, 30), boardPoint(form(), 60, 30));
        form().drawings->items[0]->setSelected(true);
        form().drawings->changeKind(ArrowKind::Dribble);
        QCOMPARE(std::get<Arrow>(drawn().at(0).shape).kind, ArrowKind::Dribble);
        QCOMPARE(form().undoAction->text(), QStringLiteral("&Annuler le changement de type d'une flèche"));
        form().drawings->changeColour(qRgb(0x7A, 0x26, 0x3A));
        QCOMPARE(std::get<Arrow>(drawn().at(0).shape).colour, std::optional<Argb>(0xFF7A263Au));

        DrawingStyles styles;
        styles.of(ArrowKind::Run).line = LineStyle::Solid;
        BoardDrawings::stylesDialog = [&styles](QWidget*, const DrawingStyles&) { return styles; };
        form().drawings->stylesAction->trigger();
        QCOMPARE(form().activeTactic->additions().drawingStyles, styles);
        QCOMPARE(form().undoAction->text(),
                 QStringLiteral("&Annuler la modification de l'apparence des flèches"));
        form().undoAction->trigger();
        QCOMPARE(form().activeTactic->additions().drawingStyles, DrawingStyles{});

        const QString path = m_home.path() + QStringLiteral("/Cle.pdf");
        form().exportMatchSheet(path);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(words.contains(QStringLiteral("Légende")) && words.contains(QStringLiteral("Conduite")) &&
                     !words.contains(QStringLiteral("Passe")),
                 qPrintable(words));
    }

    // Tab goes on from the players to the drawings; a screen reader hears each by its name; the arrow keys
    // move the one with the focus and Suppr deletes it.
    void drawingsFromTheKeyboard() {
        form().activeTactic->players()[2].setNumber(8);
        form().activeTactic->players()[6].setNumber(10);
        QTest::keyClick(form().boardView, Qt::Key_P);
        dragOnBoard(form(), form().markers[2]->sceneDiscRect().center().toPoint(),
                    form().markers[6]->sceneDiscRect().center().toPoint());
        QTest::keyClick(form().boardView, Qt::Key_R);
        dragOnBoard(form(), boardPoint(form(), 5, 40), boardPoint(form(), 30, 50));
        QTest::keyClick(form().boardView, Qt::Key_Escape);

        form().boardView->focusMarker(form().markers[6]);
        QTest::keyClick(form().boardView, Qt::Key_Tab);
        QCOMPARE(form().boardView->focusedDrawing(), form().drawings->items[0]);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form().boardView);
        QCOMPARE(board->childCount(), 7 + 2);
        QCOMPARE(board->focusChild()->text(QAccessible::Name), QStringLiteral("Passe de 8 vers 10"));
        QTest::keyClick(form().boardView, Qt::Key_Tab);
        QCOMPARE(board->focusChild()->text(QAccessible::Name), QStringLiteral("Zone rectangulaire"));
        QVERIFY(form().drawings->items[1]->isSelected() && !form().drawings->items[0]->isSelected());

        QTest::keyClick(form().boardView, Qt::Key_Down, Qt::ShiftModifier);
        const Zone zone = std::get<Zone>(drawn().at(1).shape);
        QVERIFY2(qAbs(zone.from.y - 45) < 0.3, qPrintable(QString::number(zone.from.y)));
        QCOMPARE(form().boardView->focusedDrawing(), form().drawings->items[1]);
        QTest::keyClick(form().boardView, Qt::Key_Delete);
        QCOMPARE(drawn().size(), std::size_t(1));
        // The focus goes back to what is left.
        QCOMPARE(form().boardView->focusedDrawing(), form().drawings->items[0]);
    }

    // The screen, a picture rendered from the board and its SVG drawn back show a drawing at the same
    // place, within a pixel; the SVG holds it as paths.
    void oneDrawingInEveryOutput() {
        QTest::keyClick(form().boardView, Qt::Key_P);
        dragOnBoard(form(), boardPoint(form(), 20, 30), boardPoint(form(), 60, 45));
        form().drawings->items[0]->setSelected(true);
        form().drawings->changeColour(qRgb(255, 0, 255));
        form().boardView->scene()->clearSelection();
        QApplication::processEvents();

        BoardScene* scene = form().boardView->boardScene();
        const QSize size = form().boardView->viewport()->size();
        const auto rendered = [scene, size](QPaintDevice& device) {
            QPainter painter(&device);
            const UncachedPainting shapes(scene);
            scene->render(&painter, QRectF(QPointF(), QSizeF(size)), QRectF(QPointF(), QSizeF(size)));
        };
        QImage raster(size, QImage::Format_ARGB32);
        raster.fill(Qt::white);
        rendered(raster);
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(), size));
        rendered(generator);
        QVERIFY(svg.data().contains("<path") && !svg.data().contains("<image"));
        QImage drawnBack(size, QImage::Format_ARGB32);
        drawnBack.fill(Qt::white);
        {
            QPainter painter(&drawnBack);
            QSvgRenderer(svg.data()).render(&painter);
        }
        const auto magenta = [](const QImage& image) {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.blue() > 200 && c.green() < 60)
                        box |= QRect(x, y, 1, 1);
                }
            return box;
        };
        const QRect screen = magenta(form().boardView->grab().toImage());
        QVERIFY(screen.width() > 50);
        for (const QRect& other : {magenta(raster), magenta(drawnBack)})
            QVERIFY2(qAbs(other.left() - screen.left()) <= 1 && qAbs(other.top() - screen.top()) <= 1 &&
                         qAbs(other.right() - screen.right()) <= 1 &&
                         qAbs(other.bottom() - screen.bottom()) <= 1,
                     qPrintable(QStringLiteral("%1,%2 %3x%4 against %5,%6 %7x%8")
                                    .arg(other.x())
                                    .arg(other.y())
                                    .arg(other.width())
                                    .arg(other.height())
                                    .arg(screen.x())
                                    .arg(screen.y())
                                    .arg(screen.width())
                                    .arg(screen.height())));
    }

    // Saved and opened again, the drawings come back as drawn; a drawing belongs to its phase and a new
    // phase starts with a copy of them.
    void drawingsThroughTheFileAndThePhases() {
        QTest::keyClick(form().boardView, Qt::Key_D);
        dragOnBoard(form(), boardPoint(form(), 30, 70), boardPoint(form(), 60, 55));
        form().addPhaseAction->trigger();
        QCOMPARE(drawn().size(), std::size_t(1));
        QTest::keyClick(form().boardView, Qt::Key_N);
        dragOnBoard(form(), boardPoint(form(), 70, 20), boardPoint(form(), 70, 20));
        QCOMPARE(drawn().size(), std::size_t(2));
        QCOMPARE(form().activeTactic->phase(0).drawings.size(), std::size_t(1));
        form().saveAction->trigger();

        BoardWindow second;
        QVERIFY(sizePictureArea(second, 700, 600));
        second.openTacticFile(m_storage + QStringLiteral("/Dessins.tac"));
        QCOMPARE(second.activeTactic->phases(), form().activeTactic->phases());
        QCOMPARE(second.drawings->items.size(), std::size_t(1));
        second.nextPhaseAction->trigger();
        QCOMPARE(second.drawings->items.size(), std::size_t(2));
    }
};

QTEST_MAIN(TestBoardDrawings)
#include "TestBoardDrawings.moc"
