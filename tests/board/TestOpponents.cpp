// The other team on the board: where its players stand, how the coach edits and moves them, the steps of the
// history, what a screen reader hears, and the file that brings them back.

#include "BoardFixture.h"

#include "board/BallItem.h"
#include "model/Opponents.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUndoStack>

class TestOpponents : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;

    static Opponents opponentsFor(const Tactic& tactic, int count, const FormationLines& formation) {
        return placedOpponents(count, formation, tactic.playerCount(), tactic.formation(),
                               {0xFF1E50C8u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFD700u});
    }

    static bool discsOverlap(const PlayerMarkerItem* a, const PlayerMarkerItem* b) {
        const QPointF d = a->sceneDiscRect().center() - b->sceneDiscRect().center();
        return std::hypot(d.x(), d.y()) < a->sceneDiscRect().width() - 0.5;
    }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() { m_errors.clear(); }

    // None, five or eleven: turned round (their goalkeeper at the top), in their colours, none of their
    // discs over one of ours at its place, drawn under ours; the change is one step.
    void opponentsArePlacedClearOfOurs_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<FormationLines>("formation");
        QTest::newRow("none") << 0 << FormationLines{};
        QTest::newRow("five") << 5 << FormationLines{2, 0, 1, 0, 1};
        QTest::newRow("eleven, 4-4-2") << 11 << FormationLines{4, 0, 4, 0, 2};
        QTest::newRow("eleven, 3-4-3") << 11 << FormationLines{3, 0, 4, 0, 3};
    }

    void opponentsArePlacedClearOfOurs() {
        QFETCH(int, count);
        QFETCH(FormationLines, formation);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Match")));
        const Opponents opponents = count ? opponentsFor(*form.activeTactic, count, formation) : Opponents{};
        form.changeOpponents(opponents);
        QCOMPARE(form.isModified(), count != 0);
        QCOMPARE(form.undoStack->count(), count != 0 ? 1 : 0);
        for (int i = 0; i < 11; ++i) {
            PlayerMarkerItem* marker = form.opponentMarkers[i];
            QCOMPARE(marker->isVisible(), i < count);
            if (i >= count)
                continue;
            QVERIFY(marker->zValue() < form.markers[0]->zValue());
            for (PlayerMarkerItem* ours : form.markers)
                QVERIFY2(!discsOverlap(marker, ours), qPrintable(QString::number(i)));
            const bool goalkeeper = form.activeTactic->additions().opponents.players[i].position() == "GB";
            QCOMPARE(marker->discFill().rgba(), goalkeeper ? 0xFFFFD700u : 0xFF1E50C8u);
            QCOMPARE(marker->discTextColour().rgba(), 0xFFFFFFFFu);
        }
        if (count) {
            // Their goalkeeper stands at the top, their attackers come down toward our goal.
            QVERIFY(form.opponentMarkers[0]->sceneDiscRect().center().y() <
                    form.markers[0]->sceneDiscRect().center().y() - 200);
            QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler la modification des adversaires"));
            form.undoStack->undo();
            QVERIFY(!form.opponentMarkers[0]->isVisible());
            QVERIFY(!form.isModified());
            form.undoStack->redo();
            QCOMPARE(form.activeTactic->additions().opponents, opponents);
        }
        QVERIFY(m_errors.isEmpty());
    }

    // A click opens the editor on an opponent, without substitutes; Modifier and an arrow key are steps that
    // name him; Tab reaches the opponents after our players and before the ball, and a screen reader names
    // them.
    void anOpponentIsEditedMovedAndNamed() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Match"), 5, FormationLines{2, 0, 1, 0, 1}));
        form.changeOpponents(opponentsFor(*form.activeTactic, 5, {2, 0, 1, 0, 1}));
        form.ballAction->trigger();

        PlayerMarkerItem* striker = form.opponentMarkers[4];
        const QPoint centre = form.boardView->mapFromScene(striker->sceneDiscRect().center());
        QTest::mouseClick(form.boardView->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(form.playerEditor->isVisible());
        QVERIFY(!form.substitutesBox->isVisible());
        QCOMPARE(form.positionBox->text(), form.activeTactic->additions().opponents.players[4].position());
        form.numberBox->setText(QStringLiteral("9"));
        form.nameBox->setText(QStringLiteral("Kane"));
        form.applyPlayerEdits();
        QCOMPARE(form.activeTactic->additions().opponents.players[4].number(), 9);
        QCOMPARE(striker->layout().discText, QStringLiteral("9"));
        QCOMPARE(striker->layout().tags[0].text, QStringLiteral("Kane"));
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler la modification de l'adversaire Kane"));

        const Player before = form.activeTactic->additions().opponents.players[4];
        form.boardView->setFocus();
        form.boardView->focusMarker(striker);
        QTest::keyClick(form.boardView, Qt::Key_Down);
        QCOMPARE(form.activeTactic->additions().opponents.players[4].yPercent(), before.yPercent() + 1);
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler le déplacement de l'adversaire Kane"));

        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form.boardView);
        QCOMPARE(board->childCount(), 5 + 5 + 1);
        QAccessibleInterface* named = board->child(9);
        QCOMPARE(named->text(QAccessible::Name), QStringLiteral("Adversaire 9 Kane"));
        QCOMPARE(named->text(QAccessible::Description),
                 QStringLiteral("à %1 % de la largeur, %2 % de la hauteur")
                     .arg(before.xPercent())
                     .arg(before.yPercent() + 1));
        // Tab: our last player, their five, then the ball.
        form.boardView->focusMarker(form.markers[4]);
        QTest::keyClick(form.boardView, Qt::Key_Tab);
        QCOMPARE(form.boardView->focusedMarker(), form.opponentMarkers[0]);
        form.boardView->focusMarker(form.opponentMarkers[4]);
        QTest::keyClick(form.boardView, Qt::Key_Tab);
        QCOMPARE(form.boardView->focusedMarker(), static_cast<PlayerMarkerItem*>(form.ballMarker));

        form.undoStack->undo();
        form.undoStack->undo();
        QCOMPARE(form.activeTactic->additions().opponents.players[4].number(), 0);
        QVERIFY(m_errors.isEmpty());
    }

    // Where one of theirs lies under one of ours, a click goes to ours.
    void aClickOnAnOverlapGoesToOurPlayer() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Match")));
        Opponents opponents = opponentsFor(*form.activeTactic, 5, {2, 0, 1, 0, 1});
        const Player& ours = form.activeTactic->players()[9];
        opponents.players[2].setXPercent(ours.xPercent());
        opponents.players[2].setYPercent(ours.yPercent());
        form.changeOpponents(opponents);
        const QPoint centre = form.boardView->mapFromScene(form.markers[9]->sceneDiscRect().center());
        QTest::mouseClick(form.boardView->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(form.activeSlot, 9);
        QVERIFY(form.substitutesBox->isVisible());
    }

    // Saved with its opponents, the tactic reopens drawn the same; the lines before the NUL are those of the
    // tactic without them; Modifier tactique leaves them as they are.
    void opponentsSaveAndReopen() {
        const QString name = QStringLiteral("Derby");
        BoardWindow first;
        QVERIFY(sizePictureArea(first, 700, 600));
        first.showTactic(std::make_unique<Tactic>(name));
        first.changeOpponents(opponentsFor(*first.activeTactic, 11, {4, 0, 4, 0, 2}));
        const Tactic before = *first.activeTactic;
        first.placeInFormation({3, 0, 5, 0, 2});
        QCOMPARE(first.activeTactic->additions().opponents, before.additions().opponents);
        first.saveAction->trigger();
        QVERIFY(m_errors.isEmpty());

        const QString path = m_storage + u'/' + name + QStringLiteral(".tac");
        const QByteArray bytes = fileBytes(path);
        Tactic plain = *first.activeTactic;
        plain.setAdditions({});
        QCOMPARE(bytes.left(bytes.indexOf('\0')), plain.fileBytes());
        BoardWindow second;
        QVERIFY(sizePictureArea(second, 700, 600));
        second.openTacticFile(path);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(second.activeTactic->sameContent(*first.activeTactic));
        QCOMPARE(second.boardView->grab().toImage(), first.boardView->grab().toImage());
    }
};

QTEST_MAIN(TestOpponents)
#include "TestOpponents.moc"
