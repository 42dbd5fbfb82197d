// The history: every change a coach makes (a player applied, a move, a team colour, a new formation) is
// one step that Annuler takes back and Rétablir makes again, the board showing the tactic at every point;
// successive key moves of one marker and successive changes of one colour in an open picker merge; the
// modified mark follows the history back to the last save, open or new.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "dialogs/FormationDialog.h"
#include "platform/Errors.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>

class TestUndo : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;

    BoardWindow& boardWindow() { return *m_form; }
    QWidget* canvas() { return boardWindow().boardView->viewport(); }
    QString storedPathOf(const QString& name) { return m_storage + u'/' + name + QStringLiteral(".tac"); }

    void drag(int slot, QPoint by) {
        const QPoint press = boardWindow().markers[slot]->sceneDiscRect().center().toPoint();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas(), press + by / 2);
        QTest::mouseMove(canvas(), press + by);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + by);
    }

    void pressKey(int slot, Qt::Key key) {
        boardWindow().boardView->focusMarker(boardWindow().markers[slot]);
        QTest::keyClick(canvas(), key);
    }

    void pickColour(QRgb colour) { boardWindow().fillColourPicker->setColour(colour); }

    // One step of a row, by its code.
    void stepOf(const QString& code) {
        if (code == u"edit") {
            boardWindow().markerClicked(2);
            boardWindow().nameBox->setText(QStringLiteral("Zidane & co"));
            boardWindow().applyPlayerEdits();
        } else if (code == u"drag") {
            drag(3, QPoint(70, -40));
        } else if (code == u"right") {
            pressKey(5, Qt::Key_Right);
        } else if (code == u"left") {
            pressKey(5, Qt::Key_Left);
        } else if (code == u"open picker") {
            boardWindow().showColourPicker(1);
            if (!boardWindow().fillColourPicker->isVisible())
                boardWindow().showColourPicker(1);
        } else if (code == u"blue") {
            pickColour(qRgb(0, 0, 200));
        } else if (code == u"green") {
            pickColour(qRgb(0, 160, 0));
        } else if (code == u"formation") {
            FormationDialog dialog;
            dialog.prepareToShow();
            const QStringList counts{"3", "0", "5", "0", "2"};
            QLineEdit* const boxes[5] = {dialog.defendersBox, dialog.defensiveMidfieldersBox,
                                         dialog.midfieldersBox, dialog.attackingMidfieldersBox,
                                         dialog.attackersBox};
            for (int line = 0; line < 5; ++line)
                boxes[line]->setText(counts[line]);
            dialog.confirm();
        } else if (code == u"save") {
            QTest::keyClick(&boardWindow(), Qt::Key_S, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(code));
        }
    }

    // What the board shows of each marker: its place, its disc text and its name, and the disc colour.
    QStringList boardState() {
        QStringList shown;
        for (int i = 0; i < 11; ++i)
            if (boardWindow().markers[i]->isVisible())
                shown << QStringLiteral("%1,%2 %3 %4")
                             .arg(boardWindow().markers[i]->pos().x())
                             .arg(boardWindow().markers[i]->pos().y())
                             .arg(boardWindow().markers[i]->layout().discText,
                                  boardWindow().markers[i]->layout().tags[0].text);
        shown << boardWindow().markers[0]->discFill().name()
              << QString::number(boardWindow().fillColourButton->colours(), 16);
        return shown;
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
        QFile::remove(storedPathOf(QStringLiteral("Histoire")));
        boardWindow().showTactic(std::make_unique<Tactic>(QStringLiteral("Histoire")));
        QVERIFY(sizePictureArea(boardWindow(), 1280, 990));
    }

    void cleanup() {
        m_form.reset();
        QCOMPARE(m_errors, QStringList());
    }

    void steps_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("undos");
        QTest::addColumn<int>("redos");
        QTest::addColumn<int>("count"); // steps in the history
        QTest::addColumn<bool>("modified");
        const auto row = [](const char* name, QStringList steps, int undos, int redos, int count,
                            bool modified) {
            QTest::newRow(name) << steps << undos << redos << count << modified;
        };
        row("edit, undo", {"edit"}, 1, 0, 1, false);
        row("edit, undo, redo", {"edit"}, 1, 1, 1, true);
        row("drag, undo", {"drag"}, 1, 0, 1, false);
        row("drag, undo, redo", {"drag"}, 1, 1, 1, true);
        row("two key moves are one step", {"right", "right"}, 1, 0, 1, false);
        row("three key moves, no undo", {"right", "right", "right"}, 0, 0, 1, true);
        row("a key move and back is no step", {"right", "left"}, 0, 0, 0, false);
        row("two colours in one opening are one step", {"open picker", "blue", "green"}, 1, 0, 1, false);
        row("two openings are two steps", {"open picker", "blue", "open picker", "green"}, 1, 0, 2, true);
        row("three kinds, three undos, two redos", {"edit", "drag", "open picker", "blue"}, 3, 2, 3, true);
        row("three kinds, undo past the start", {"edit", "drag", "open picker", "blue"}, 5, 0, 3, false);
        row("edit, save, undo", {"edit", "save"}, 1, 0, 1, true);
        row("edit, save, undo, redo", {"edit", "save"}, 1, 1, 1, false);
        row("a key move after a save is a step of its own", {"right", "save", "right"}, 1, 0, 2, false);
        row("formation, undo", {"formation"}, 1, 0, 1, true);
        row("formation, undo, redo", {"formation"}, 1, 1, 1, false);
        row("drag, formation, two undos", {"drag", "formation"}, 2, 0, 2, true);
    }

    // Each step, undo and redo checked against the tactic as it stood at that point of the history, the
    // board against a refresh of it, and the modified mark.
    void steps() {
        QFETCH(QStringList, steps);
        QFETCH(int, undos);
        QFETCH(int, redos);
        QFETCH(int, count);
        QFETCH(bool, modified);
        QHash<int, QStringList> tactics{{0, boardWindow().activeTactic->toLines()}};
        for (const QString& code : steps) {
            stepOf(code);
            tactics[boardWindow().undoStack->index()] = boardWindow().activeTactic->toLines();
        }
        QCOMPARE(boardWindow().undoStack->count(), count);
        QCOMPARE(boardWindow().undoAction->isEnabled(), count > 0);
        const QByteArray stored = fileBytes(storedPathOf(QStringLiteral("Histoire")));
        for (int k = 0; k < undos; ++k)
            boardWindow().undoAction->trigger();
        for (int k = 0; k < redos; ++k)
            boardWindow().redoAction->trigger();
        QCOMPARE(boardWindow().activeTactic->toLines(), tactics.value(boardWindow().undoStack->index()));
        QCOMPARE(boardWindow().isModified(), modified);
        QCOMPARE(boardWindow().isWindowModified(), modified);
        QCOMPARE(boardWindow().undoAction->isEnabled(), boardWindow().undoStack->index() > 0);
        QCOMPARE(boardWindow().redoAction->isEnabled(), boardWindow().undoStack->index() < count);
        // Undo and redo write no file.
        QCOMPARE(fileBytes(storedPathOf(QStringLiteral("Histoire"))), stored);
        const QStringList board = boardState();
        boardWindow().refreshBoard();
        QCOMPARE(boardState(), board);
        // A save after it all writes the tactic as it stands, and clears the mark.
        stepOf(QStringLiteral("save"));
        QVERIFY(!boardWindow().isModified());
        Tactic reread(QStringLiteral("Histoire"));
        reread.load(storedPathOf(QStringLiteral("Histoire")));
        QCOMPARE(reread.toLines(), boardWindow().activeTactic->toLines());
    }

    // The items name the step, with French texts, and are greyed out with nothing to undo or redo.
    void itemsNameTheirStep() {
        QVERIFY(!boardWindow().undoAction->isEnabled());
        QVERIFY(!boardWindow().redoAction->isEnabled());
        QCOMPARE(boardWindow().undoAction->text(), QStringLiteral("&Annuler"));
        stepOf(QStringLiteral("drag"));
        QCOMPARE(boardWindow().undoAction->text(), QStringLiteral("&Annuler le déplacement de DC"));
        stepOf(QStringLiteral("edit"));
        QCOMPARE(boardWindow().undoAction->text(),
                 QStringLiteral("&Annuler la modification de Zidane && co"));
        boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().redoAction->text(),
                 QStringLiteral("&Rétablir la modification de Zidane && co"));
        boardWindow().markerClicked(7);
        boardWindow().numberBox->setText(QStringLiteral("10"));
        boardWindow().applyPlayerEdits();
        QCOMPARE(boardWindow().undoAction->text(), QStringLiteral("&Annuler la modification du joueur 10"));
        QVERIFY(!boardWindow().redoAction->isEnabled());
        QCOMPARE(boardWindow().redoAction->text(), QStringLiteral("&Rétablir"));
        stepOf(QStringLiteral("open picker"));
        stepOf(QStringLiteral("blue"));
        QCOMPARE(boardWindow().undoAction->text(),
                 QStringLiteral("&Annuler la modification de la couleur des disques"));
        stepOf(QStringLiteral("formation"));
        QCOMPARE(boardWindow().undoAction->text(),
                 QStringLiteral("&Annuler la modification de la formation"));
        QCOMPARE(boardWindow().editMenu->actions().first(), boardWindow().undoAction);
    }

    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; in the comment memo Ctrl+Z is the memo's own undo.
    void keys() {
        boardWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&boardWindow()));
        stepOf(QStringLiteral("drag"));
        stepOf(QStringLiteral("edit"));
        boardWindow().setFocus();
        QTest::keyClick(&boardWindow(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&boardWindow(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boardWindow().undoStack->index(), 0);
        QVERIFY(!boardWindow().isModified());
        QTest::keyClick(&boardWindow(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(boardWindow().undoStack->index(), 1);
        QTest::keyClick(&boardWindow(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(boardWindow().undoStack->index(), 2);

        boardWindow().commentBox->setFocus();
        QTest::keyClicks(boardWindow().commentBox, QStringLiteral("Bloc"));
        QCOMPARE(boardWindow().activeTactic->comment(), QStringList{QStringLiteral("Bloc")});
        QTest::keyClick(boardWindow().commentBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boardWindow().undoStack->index(), 2);
        QVERIFY(boardWindow().commentBox->toPlainText().size() < 4);
        // A press on a disc takes the keyboard from the memo: Ctrl+Z is then the window's again.
        QTest::mouseClick(canvas(), Qt::LeftButton, {},
                          boardWindow().markers[0]->sceneDiscRect().center().toPoint());
        QCOMPARE(boardWindow().boardView->focusedMarker(), boardWindow().markers[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boardWindow().undoStack->index(), 1);
    }

    // The history keeps the last 5,000 steps, however many the coach makes: the oldest go, and with them the
    // way back to the stored tactic, so undoing every step left keeps the tactic modified.
    void historyKeepsTheLastFiveThousandSteps() {
        stepOf(QStringLiteral("save"));
        const QStringList saved = boardWindow().activeTactic->toLines();
        QStringList afterFirst;
        // Moves of two discs in turn: no two steps in a row merge.
        for (int k = 0; k < 5001; ++k) {
            boardWindow().markerNudged(k % 2, k % 4 < 2 ? 1 : -1, 0);
            if (k == 0)
                afterFirst = boardWindow().activeTactic->toLines();
        }
        const QStringList last = boardWindow().activeTactic->toLines();
        QCOMPARE(boardWindow().undoStack->count(), 5000);
        QCOMPARE(boardWindow().undoStack->index(), 5000);
        while (boardWindow().undoAction->isEnabled())
            boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().undoStack->index(), 0);
        QCOMPARE(boardWindow().activeTactic->toLines(), afterFirst);
        QVERIFY(afterFirst != saved);
        QVERIFY(boardWindow().isModified());
        while (boardWindow().redoAction->isEnabled())
            boardWindow().redoAction->trigger();
        QCOMPARE(boardWindow().activeTactic->toLines(), last);
        QVERIFY(boardWindow().isModified());
    }

    // A comment typed keeps the tactic modified whatever the history does.
    void aTypedCommentStaysModified() {
        stepOf(QStringLiteral("drag"));
        QTest::keyClicks(boardWindow().commentBox, QStringLiteral("Pressing"));
        boardWindow().undoAction->trigger();
        QVERIFY(boardWindow().isModified());
        stepOf(QStringLiteral("save"));
        boardWindow().redoAction->trigger();
        boardWindow().undoAction->trigger();
        QVERIFY(!boardWindow().isModified());
    }

    // An undo refreshes what shows the player or the colour: an open editor on that slot, the colour button
    // and the panel.
    void undoRefreshesTheEditorAndTheColours() {
        stepOf(QStringLiteral("edit"));
        QCOMPARE(boardWindow().nameBox->text(), QStringLiteral("Zidane & co"));
        boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().nameBox->text(), QString());
        QCOMPARE(boardWindow().markers[1]->layout().tags[0].text, QString());
        const QRgb first = boardWindow().fillColourButton->colours();
        stepOf(QStringLiteral("open picker"));
        stepOf(QStringLiteral("blue"));
        QCOMPARE(boardWindow().fillColourButton->colours(), qRgb(0, 0, 200));
        boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().fillColourButton->colours(), first);
        QCOMPARE(boardWindow().fillColourPicker->colours(), first);
        QCOMPARE(boardWindow().markers[4]->discFill().rgba(), first);
        // The colour, a new step after an undo, took the place of the edit taken back; it can be redone.
        QCOMPARE(boardWindow().undoStack->count(), 1);
        QCOMPARE(boardWindow().redoAction->text(),
                 QStringLiteral("&Rétablir la modification de la couleur des disques"));
    }

    // A "Modifier" that fails changes nothing and is no step. A failure while a step is recorded (the
    // modified mark here) is reported, and does not end the program.
    void aFailureWhileAnEditIsRecordedIsReported() {
        struct FailingMark : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::ModifiedChange)
                    throw KalvorinError(QStringLiteral("Marque impossible"));
                return false;
            }
        } failingMark;
        boardWindow().markerClicked(2);
        boardWindow().nameBox->setText(QStringLiteral("Zidane"));
        boardWindow().substitutesBox->setPlainText(QStringLiteral("A\nB\nC"));
        QString failure;
        try {
            boardWindow().applyPlayerEdits();
        } catch (const KalvorinError& error) {
            failure = error.message();
        }
        QCOMPARE(failure, QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
        QCOMPARE(boardWindow().undoStack->count(), 0);
        QCOMPARE(boardWindow().activeTactic->players()[1].name(), QString());
        QVERIFY(!boardWindow().isModified());

        boardWindow().substitutesBox->setPlainText(QStringLiteral("A\nB"));
        boardWindow().installEventFilter(&failingMark);
        boardWindow().applyPlayerEdits();
        boardWindow().removeEventFilter(&failingMark);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors[0].startsWith(QStringLiteral("Marque impossible")));
        m_errors.clear();
        QCOMPARE(boardWindow().undoStack->count(), 1);
        QCOMPARE(boardWindow().activeTactic->players()[1].name(), QStringLiteral("Zidane"));
        boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().activeTactic->players()[1].name(), QString());
        QVERIFY(!boardWindow().isModified());
    }

    // Ouvrir, Nouveau and Fermer start a new, empty history.
    void anotherTacticStartsANewHistory() {
        stepOf(QStringLiteral("drag"));
        boardWindow().showTactic(std::make_unique<Tactic>(QStringLiteral("Autre")));
        QCOMPARE(boardWindow().undoStack->count(), 0);
        QVERIFY(!boardWindow().undoAction->isEnabled());
        stepOf(QStringLiteral("right"));
        boardWindow().closeTactic();
        QCOMPARE(boardWindow().undoStack->count(), 0);
        QVERIFY(!boardWindow().isModified());
    }

    // Modifier tactique whose save fails: the board shows the new formation, the tactic is modified, and
    // Annuler brings back the old one.
    void aFormationWhoseSaveFailsIsShownAndModified() {
        const QStringList before = boardWindow().activeTactic->toLines();
        const QStringList board = boardState();
        // A folder in the way of the file: the rename fails, even for root.
        QVERIFY(QDir().mkpath(storedPathOf(QStringLiteral("Histoire"))));
        FormationDialog dialog;
        dialog.prepareToShow();
        dialog.defendersBox->setText(QStringLiteral("3"));
        dialog.midfieldersBox->setText(QStringLiteral("5"));
        bool failed = false;
        try {
            dialog.confirm();
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(QDir().rmdir(storedPathOf(QStringLiteral("Histoire"))));
        QVERIFY(failed);
        QCOMPARE(boardWindow().activeTactic->formation(), (FormationLines{3, 0, 5, 0, 2}));
        QVERIFY(boardWindow().isModified());
        const QStringList shown = boardState();
        QVERIFY(shown != board);
        boardWindow().refreshBoard();
        QCOMPARE(boardState(), shown);
        boardWindow().undoAction->trigger();
        QCOMPARE(boardWindow().activeTactic->toLines(), before);
        QCOMPARE(boardState(), board);
        QVERIFY(!boardWindow().isModified());
    }
};

QTEST_MAIN(TestUndo)
#include "TestUndo.moc"
