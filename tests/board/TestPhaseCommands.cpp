// The phases on the board: the Phases menu, the strip and the keys; moves that change one phase; every step
// undone and redone; the file that brings them back; the match sheet's smaller boards; what a screen reader
// hears.

#include "BoardFixture.h"

#include "board/BallItem.h"
#include "board/BoardView.h"
#include "board/PhaseStrip.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Where each shown marker of ours stands on the board, read back from its disc as a drop reads it.
std::vector<PitchPlace> placesOnTheBoard(const BoardWindow& form) {
    std::vector<PitchPlace> places;
    for (int i = 0; i < form.activeTactic->playerCount(); ++i)
        places.push_back(placeInFrame(form.markers[i]->sceneDiscRect().center(), form.pitchFrame()));
    return places;
}

QPointF framePoint(const BoardWindow& form, PitchPlace place) {
    const QRect frame = form.pitchFrame();
    return QPointF(frame.x() + frame.width() * place.xPercent / 100.0,
                   frame.y() + frame.height() * place.yPercent / 100.0);
}

void drag(BoardWindow& form, PlayerMarkerItem* marker, PitchPlace to) {
    QWidget* canvas = form.boardView->viewport();
    const QPoint press = marker->sceneDiscRect().center().toPoint();
    const QPoint drop = framePoint(form, to).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, press);
    QTest::mouseMove(canvas, press + (drop - press) / 2);
    QTest::mouseMove(canvas, drop);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, drop);
}

// What the history of the test below puts back: the phases and the one on display.
struct Moment {
    std::vector<Phase> phases;
    int shown;
    friend bool operator==(const Moment&, const Moment&) = default;
};

Moment momentOf(const BoardWindow& form) {
    return {form.activeTactic->phases(), form.currentPhase};
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pixels of two pictures of a strip more than two levels apart, its scroll buttons left out: they are
// the style's own widgets, whose antialiased edges come out a shade apart between two pictures.
int differingPixels(const QTabBar& strip, const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    QRegion buttons;
    for (const QToolButton* button : strip.findChildren<QToolButton*>())
        if (button->isVisible())
            buttons += button->geometry().adjusted(-1, -1, 1, 1);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            differing += !buttons.contains(QPoint(x, y)) &&
                         (qAbs(p.red() - q.red()) > 2 || qAbs(p.green() - q.green()) > 2 ||
                          qAbs(p.blue() - q.blue()) > 2);
        }
    return differing;
}

} // namespace

class TestPhaseCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    std::optional<QString> m_typedName;

    static std::unique_ptr<Tactic> sevenPlayers(const QString& name) {
        auto tactic = std::make_unique<Tactic>(name, 7, FormationLines{2, 0, 2, 0, 2});
        const QString names[] = {"Donnarumma", "Hakimi",      "Marquinhos", "Mendes",
                                 "Vitinha",    "Zaïre-Emery", "Dembélé"};
        for (int i = 0; i < 7; ++i)
            tactic->players()[std::size_t(i)].setName(names[i]);
        return tactic;
    }

    static QStringList stripNames(const BoardWindow& form) {
        QStringList names;
        for (int i = 0; i < form.phaseStrip->count(); ++i)
            names << form.phaseStrip->tabText(i);
        return names;
    }

    // The board shows the phase on display: every marker, the strip's mark.
    static bool boardShowsCurrentPhase(const BoardWindow& form) {
        const Phase shown = form.activeTactic->phase(form.currentPhase);
        return placesOnTheBoard(form) == shown.ours && form.phaseStrip->currentIndex() == form.currentPhase &&
               (!shown.ball ||
                placeInFrame(form.ballMarker->sceneDiscRect().center(), form.pitchFrame()) == *shown.ball);
    }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
        BoardWindow::phaseNameDialog = [this](QWidget*, const QString&) { return m_typedName; };
    }

    void init() { m_errors.clear(); }

    // Four phases built, players and the ball moved in each, one phase moved, renamed and removed: each step
    // undone and redone puts back the phases and shows the phase it changes; saved and reopened, the tactic
    // holds the same phases and opens on the first.
    void fourPhasesThroughTheHistoryAndTheFile() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        QVERIFY(!form.addPhaseAction->isEnabled() && !form.phaseStrip->isVisible());
        form.showTactic(sevenPlayers(QStringLiteral("Pressing")));
        form.ballAction->trigger();
        QCOMPARE(stripNames(form), QStringList{"Phase 1"});
        QVERIFY(!form.removePhaseAction->isEnabled());

        std::vector<Moment> moments{momentOf(form)};
        QStringList steps;
        const auto step = [&] {
            moments.push_back(momentOf(form));
            steps << form.undoAction->text();
            QVERIFY(boardShowsCurrentPhase(form));
        };
        for (int k = 1; k < 4; ++k) {
            form.addPhaseAction->trigger();
            step();
            // A copy of the phase before it, which becomes current.
            QCOMPARE(form.currentPhase, k);
            const PitchPlace before = form.activeTactic->phase(k).ours[std::size_t(k)];
            QCOMPARE(form.activeTactic->phase(k - 1).ours[std::size_t(k)], before);
            const PitchPlace to{10 * k, 20 + 10 * k};
            drag(form, form.markers[std::size_t(k)], to);
            step();
            QCOMPARE(form.activeTactic->phase(k).ours[std::size_t(k)], to);
            QCOMPARE(form.activeTactic->phase(k - 1).ours[std::size_t(k)], before);
        }
        QCOMPARE(stripNames(form), (QStringList{"Phase 1", "Phase 2", "Phase 3", "Phase 4"}));
        // The ball moves in the phase on display only.
        form.boardView->setFocus();
        form.boardView->focusMarker(form.ballMarker);
        QTest::keyClick(form.boardView, Qt::Key_Up);
        step();
        QCOMPARE(form.activeTactic->phase(3).ball, (PitchPlace{50, 49}));
        QCOMPARE(form.activeTactic->phase(2).ball, (PitchPlace{50, 50}));

        // Phase 4 goes before phase 3 by Alt+←, is renamed, then phase 2 is removed.
        QTest::keyClick(form.boardView, Qt::Key_Left, Qt::AltModifier);
        step();
        QCOMPARE(stripNames(form), (QStringList{"Phase 1", "Phase 2", "Phase 4", "Phase 3"}));
        QCOMPARE(form.currentPhase, 2);
        m_typedName = QStringLiteral("  Pressing haut ");
        form.renamePhaseAction->trigger();
        step();
        QTest::keyClick(form.boardView, Qt::Key_PageUp);
        QCOMPARE(form.currentPhase, 1);
        form.removePhaseAction->trigger();
        step();
        QCOMPARE(stripNames(form), (QStringList{"Phase 1", "Pressing haut", "Phase 3"}));

        QCOMPARE(steps, (QStringList{
                            "&Annuler l'ajout de la phase « Phase 2 »",
                            "&Annuler le déplacement de Hakimi dans « Phase 2 »",
                            "&Annuler l'ajout de la phase « Phase 3 »",
                            "&Annuler le déplacement de Marquinhos dans « Phase 3 »",
                            "&Annuler l'ajout de la phase « Phase 4 »",
                            "&Annuler le déplacement de Mendes dans « Phase 4 »",
                            "&Annuler le déplacement du ballon dans « Phase 4 »",
                            "&Annuler le déplacement de la phase « Phase 4 »",
                            "&Annuler le changement de nom de la phase « Phase 4 »",
                            "&Annuler la suppression de la phase « Phase 2 »",
                        }));

        // Back through every step, then forward again.
        for (std::size_t k = moments.size() - 1; k-- > 0;) {
            form.undoAction->trigger();
            QCOMPARE(form.activeTactic->phases(), moments[k].phases);
            QVERIFY(boardShowsCurrentPhase(form));
        }
        form.undoAction->trigger();
        QVERIFY(!form.isModified());
        form.redoAction->trigger();
        for (std::size_t k = 1; k < moments.size(); ++k) {
            form.redoAction->trigger();
            QCOMPARE(momentOf(form), moments[k]);
            QVERIFY(boardShowsCurrentPhase(form));
        }

        form.saveAction->trigger();
        QCOMPARE(m_errors, QStringList());
        BoardWindow second;
        QVERIFY(sizePictureArea(second, 700, 600));
        second.openTacticFile(m_storage + QStringLiteral("/Pressing.tac"));
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(second.activeTactic->phases(), form.activeTactic->phases());
        QCOMPARE(second.currentPhase, 0);
        QVERIFY(boardShowsCurrentPhase(second));
        second.nextPhaseAction->trigger();
        QCOMPARE(second.currentPhase, 1);
        QVERIFY(boardShowsCurrentPhase(second));
        QVERIFY(!second.isModified() && !second.undoAction->isEnabled());
    }

    // A phase added then removed, or renamed and named back, leaves a tactic that is written as one never
    // given phases.
    void oneDefaultPhaseIsWrittenAsBefore() {
        const QByteArray plain = sevenPlayers(QStringLiteral("Seul"))->fileBytes();
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Seul")));
        form.addPhaseAction->trigger();
        form.removePhaseAction->trigger();
        m_typedName = QStringLiteral("Autre");
        form.renamePhaseAction->trigger();
        m_typedName = QStringLiteral("Phase 1");
        form.renamePhaseAction->trigger();
        QCOMPARE(form.activeTactic->fileBytes(), plain);
        QVERIFY(!plain.contains('\0'));
        // Cancelled, or an empty name: nothing changes; the empty name is refused with a message.
        const int steps = form.undoStack->count();
        m_typedName.reset();
        form.renamePhaseAction->trigger();
        m_typedName = QStringLiteral("   ");
        form.renamePhaseAction->trigger();
        QCOMPARE(form.undoStack->count(), steps);
        QCOMPARE(m_errors, QStringList{"Le nom d'une phase ne peut pas être vide."});
    }

    // Page Up, Page Down and Alt+arrows act while the board or the strip has the focus, never in a text box.
    void keysActOnTheBoardAndTheStripOnly_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("acts");
        QTest::newRow("board") << "boardView" << true;
        QTest::newRow("strip") << "phaseStrip" << true;
        QTest::newRow("comment") << "commentBox" << false;
        QTest::newRow("player name") << "nameBox" << false;
    }

    void keysActOnTheBoardAndTheStripOnly() {
        QFETCH(QString, focus);
        QFETCH(bool, acts);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.showTactic(sevenPlayers(QStringLiteral("Clavier")));
        form.addPhaseAction->trigger();
        form.addPhaseAction->trigger();
        form.showPhase(1);
        form.markerClicked(1);
        auto* target = form.findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_PageDown);
        QCOMPARE(form.currentPhase, acts ? 2 : 1);
        QTest::keyClick(target, Qt::Key_PageUp);
        QCOMPARE(form.currentPhase, 1);
        const int steps = form.undoStack->count();
        QTest::keyClick(target, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(form.undoStack->count(), steps + (acts ? 1 : 0));
        QCOMPARE(form.currentPhase, acts ? 2 : 1);
        QCOMPARE(form.activeTactic->phase(2).name,
                 acts ? QStringLiteral("Phase 2") : QStringLiteral("Phase 3"));
    }

    // A click on a tab shows its phase, no change to the tactic; a tab dragged along the strip moves its
    // phase as one step.
    void theStripChoosesAndMoves() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Bande")));
        form.addPhaseAction->trigger();
        form.addPhaseAction->trigger();
        form.saveAction->trigger();
        QVERIFY(!form.isModified());
        PhaseStrip* strip = form.phaseStrip;
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(form.currentPhase, 0);
        QVERIFY(boardShowsCurrentPhase(form));
        QVERIFY(!form.isModified());

        const QPoint from = strip->tabRect(0).center();
        const QPoint to = strip->tabRect(2).center() + QPoint(strip->tabRect(2).width() / 4, 0);
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(strip, from + (to - from) * step / 8);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, to);
        // Once the strip has finished with the drop.
        QTRY_COMPARE(form.activeTactic->phase(2).name, QStringLiteral("Phase 1"));
        QCOMPARE(stripNames(form), (QStringList{"Phase 2", "Phase 3", "Phase 1"}));
        QCOMPARE(form.currentPhase, 2);
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler le déplacement de la phase « Phase 1 »"));
        QVERIFY(form.isModified());
        form.undoAction->trigger();
        QCOMPARE(stripNames(form), (QStringList{"Phase 1", "Phase 2", "Phase 3"}));
    }

    // The strip keeps the shapes of its tabs as pictures: it looks as the style draws it, pixel for pixel
    // within rounding, with the current tab and tabs cut by the strip's end.
    void theStripLooksAsTheStyleDrawsIt() {
        PhaseStrip strip;
        QStringList names;
        for (int k = 1; k <= 12; ++k)
            names << QStringLiteral("Phase %1").arg(k);
        strip.showPhases(names, 2);
        strip.resize(500, strip.height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The second picture is painted from the kept shapes.
        strip.grab();
        const QImage kept = strip.grab().toImage();
        strip.showPhases(names, 3);
        strip.showPhases(names, 2);
        QCOMPARE(strip.grab().toImage(), kept);
        strip.setStyle(QApplication::style());
        const QImage drawn = strip.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                colours.insert(drawn.pixel(x, y));
        QVERIFY2(colours.size() > 8, "the strip painted nothing");
        QCOMPARE(differingPixels(strip, kept, drawn), 0);

        // The tabs out of sight are told only where they are: scrolled to the middle of a long strip, the
        // strip looks as a tab bar that tells every tab everything.
        for (int k = 13; k <= 40; ++k)
            names << QStringLiteral("Phase %1").arg(k);
        strip.showPhases(names, 20);
        QTabBar whole;
        whole.setDocumentMode(true);
        whole.setUsesScrollButtons(true);
        whole.setElideMode(Qt::ElideRight);
        whole.setExpanding(false);
        for (const QString& name : names)
            whole.addTab(name);
        whole.setCurrentIndex(20);
        whole.setFixedSize(strip.size());
        whole.show();
        QVERIFY(QTest::qWaitForWindowExposed(&whole));
        QCOMPARE(differingPixels(strip, strip.grab().toImage(), whole.grab().toImage()), 0);
    }

    // Modifier tactique places our players in the phase on display only; the opponents' dialog starts from
    // their places there; both are one step that shows that phase when undone.
    void formationAndOpponentsInOnePhase() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Formation")));
        form.addPhaseAction->trigger();
        const std::vector<PitchPlace> first = form.activeTactic->phase(0).ours;
        form.placeInFormation({3, 0, 2, 0, 1});
        const Phase second = form.activeTactic->phase(1);
        QCOMPARE(form.activeTactic->phase(0).ours, first);
        QVERIFY(second.ours != first);
        QCOMPARE(form.activeTactic->formation(), (FormationLines{3, 0, 2, 0, 1}));
        QVERIFY(boardShowsCurrentPhase(form));

        form.showPhase(0);
        form.undoAction->trigger();
        QCOMPARE(form.currentPhase, 1);
        QCOMPARE(form.activeTactic->phase(1).ours, first);
        QVERIFY(boardShowsCurrentPhase(form));
    }

    // The match sheet shows the first phase on its first page, then every later phase under its name; the
    // screen still shows the phase it showed.
    void theMatchSheetShowsEveryPhase() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Feuille")));
        // The goalkeeper in a colour of his own, to be found on the pages.
        form.applyColour(BoardWindow::kGoalkeeperColour, qRgb(0, 0, 255));
        const int heights[3] = {20, 50, 80};
        for (int k = 0; k < 3; ++k) {
            form.addPhaseAction->trigger();
            form.markerDropped(0, framePoint(form, {50, heights[k]}));
        }
        m_typedName = QStringLiteral("Contre-pressing");
        form.renamePhaseAction->trigger();
        form.showPhase(1);
        const std::vector<PitchPlace> shown = placesOnTheBoard(form);

        const QString path = m_home.path() + QStringLiteral("/Feuille.pdf");
        form.exportMatchSheet(path);
        QCOMPARE(form.currentPhase, 1);
        QCOMPARE(placesOnTheBoard(form), shown);
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
        const qsizetype two = text.indexOf(QStringLiteral("Phase 2"));
        const qsizetype three = text.indexOf(QStringLiteral("Phase 3"));
        const qsizetype four = text.indexOf(QStringLiteral("Contre-pressing"));
        QVERIFY2(two > 0 && two < three && three < four, qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Phase 1")));

        // Each later board holds the goalkeeper in blue, higher up the page the higher he stands.
        const QString prefix = m_home.path() + QStringLiteral("/page");
        run(QStringLiteral("pdftoppm"), {"-r", "50", "-png", path, prefix});
        QImage all;
        for (const QString& page : QDir(m_home.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
            const QImage image(m_home.path() + u'/' + page);
            if (all.isNull())
                all = QImage(image.width(), 0, QImage::Format_RGB32);
            QImage joined(image.width(), all.height() + image.height(), QImage::Format_RGB32);
            QPainter painter(&joined);
            painter.drawImage(0, 0, all);
            painter.drawImage(0, all.height(), image);
            painter.end();
            all = joined;
        }
        QVERIFY(!all.isNull());
        // Blue columns grouped in blobs, left to right: the first page's goalkeeper first.
        std::vector<QPointF> blobs;
        std::vector<int> counts;
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x) {
                const QRgb p = all.pixel(x, y);
                if (qBlue(p) < 200 || qRed(p) > 60 || qGreen(p) > 60)
                    continue;
                std::size_t b = 0;
                while (b < blobs.size() && QLineF(blobs[b] / counts[b], QPointF(x, y)).length() > 15)
                    ++b;
                if (b == blobs.size()) {
                    blobs.emplace_back(0, 0);
                    counts.push_back(0);
                }
                blobs[b] += QPointF(x, y);
                ++counts[b];
            }
        QCOMPARE(blobs.size(), std::size_t(4));
        std::vector<double> ys;
        for (std::size_t b = 1; b < 4; ++b)
            ys.push_back(blobs[b].y() / counts[b]);
        QVERIFY(ys[0] < ys[1] && ys[1] < ys[2]);
        QCOMPARE(m_errors, QStringList());
    }

    // The board's name tells the phase on display, and changes with it; a tactic of one phase keeps its name.
    void screenReadersHearThePhase() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Lecteur")));
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form.boardView);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Terrain"));
        form.addPhaseAction->trigger();
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Terrain, Phase 2 (phase 2 sur 2)"));
        form.showPhase(0);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Terrain, Phase 1 (phase 1 sur 2)"));
        form.undoAction->trigger();
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Terrain"));
    }
};

QTEST_MAIN(TestPhaseCommands)
#include "TestPhaseCommands.moc"
