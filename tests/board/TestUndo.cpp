// The history: every change a coach makes (a player applied, a move, a team colour, a new formation) is
// one step that Annuler takes back and Rétablir makes again, the board showing the tactic at every point;
// successive key moves of one marker and successive changes of one colour in an open picker merge; the
// modified mark follows the history back to the last save, open or new.

#include "BoardFixture.h"

#include "dialogs/EditTactic.h"
#include "platform/Errors.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>

class TestUndo : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    std::unique_ptr<TForm1> FForm;

    TForm1& Form() { return *FForm; }
    QWidget* Canvas() { return Form().boardView->viewport(); }
    QString Stored(const QString& name) { return FStorage + u'/' + name + QStringLiteral(".tac"); }

    void Drag(int slot, QPoint by) {
        const QPoint press = Form().markers[slot]->sceneDiscRect().center().toPoint();
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Canvas(), press + by / 2);
        QTest::mouseMove(Canvas(), press + by);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, press + by);
    }

    void Key(int slot, Qt::Key key) {
        Form().boardView->focusMarker(Form().markers[slot]);
        QTest::keyClick(Canvas(), key);
    }

    void PickColour(QRgb colour) { Form().ColorPanel1->SetColor(colour); }

    // One step of a row, by its code.
    void Step(const QString& code) {
        if (code == u"edit") {
            Form().CircleClick(2);
            Form().EditNom->setText(QStringLiteral("Zidane & co"));
            Form().ButtonModifierJoueurClick();
        } else if (code == u"drag") {
            Drag(3, QPoint(70, -40));
        } else if (code == u"right") {
            Key(5, Qt::Key_Right);
        } else if (code == u"left") {
            Key(5, Qt::Key_Left);
        } else if (code == u"open picker") {
            Form().ColorButtonClick(1);
            if (!Form().ColorPanel1->isVisible())
                Form().ColorButtonClick(1);
        } else if (code == u"blue") {
            PickColour(qRgb(0, 0, 200));
        } else if (code == u"green") {
            PickColour(qRgb(0, 160, 0));
        } else if (code == u"formation") {
            TForm5 dialog;
            dialog.FormShow();
            const QStringList counts{"3", "0", "5", "0", "2"};
            QLineEdit* const boxes[5] = {dialog.EditNbDef, dialog.EditNbMDef, dialog.EditNbMil,
                                         dialog.EditNbMOff, dialog.EditNbAtt};
            for (int line = 0; line < 5; ++line)
                boxes[line]->setText(counts[line]);
            dialog.ButtonOKClick();
        } else if (code == u"save") {
            QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(code));
        }
    }

    // What the board shows of each marker: its place, its disc text and its name, and the disc colour.
    QStringList Board() {
        QStringList shown;
        for (int i = 0; i < 11; ++i)
            if (Form().markers[i]->isVisible())
                shown << QStringLiteral("%1,%2 %3 %4")
                             .arg(Form().markers[i]->pos().x())
                             .arg(Form().markers[i]->pos().y())
                             .arg(Form().markers[i]->layout().discText, Form().markers[i]->layout().tags[0].text);
        shown << Form().markers[0]->discFill().name() << QString::number(Form().ColorButton1->Color(), 16);
        return shown;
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
        QFile::remove(Stored(QStringLiteral("Histoire")));
        Form().ShowTactic(std::make_unique<TTactic>(QStringLiteral("Histoire")));
        QVERIFY(SizePictureArea(Form(), 1280, 990));
    }

    void cleanup() {
        FForm.reset();
        QCOMPARE(FErrors, QStringList());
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
        QHash<int, QStringList> tactics{{0, Form().ActiveTactic->ToStringList()}};
        for (const QString& code : steps) {
            Step(code);
            tactics[Form().UndoStack->index()] = Form().ActiveTactic->ToStringList();
        }
        QCOMPARE(Form().UndoStack->count(), count);
        QCOMPARE(Form().MenuAnnuler->isEnabled(), count > 0);
        const QByteArray stored = FileBytes(Stored(QStringLiteral("Histoire")));
        for (int k = 0; k < undos; ++k)
            Form().MenuAnnuler->trigger();
        for (int k = 0; k < redos; ++k)
            Form().MenuRetablir->trigger();
        QCOMPARE(Form().ActiveTactic->ToStringList(), tactics.value(Form().UndoStack->index()));
        QCOMPARE(Form().Modified(), modified);
        QCOMPARE(Form().isWindowModified(), modified);
        QCOMPARE(Form().MenuAnnuler->isEnabled(), Form().UndoStack->index() > 0);
        QCOMPARE(Form().MenuRetablir->isEnabled(), Form().UndoStack->index() < count);
        // Undo and redo write no file.
        QCOMPARE(FileBytes(Stored(QStringLiteral("Histoire"))), stored);
        const QStringList board = Board();
        Form().Image1Resize();
        QCOMPARE(Board(), board);
        // A save after it all writes the tactic as it stands, and clears the mark.
        Step(QStringLiteral("save"));
        QVERIFY(!Form().Modified());
        TTactic reread(QStringLiteral("Histoire"));
        reread.Import(Stored(QStringLiteral("Histoire")));
        QCOMPARE(reread.ToStringList(), Form().ActiveTactic->ToStringList());
    }

    // The items name the step, with French texts, and are greyed out with nothing to undo or redo.
    void itemsNameTheirStep() {
        QVERIFY(!Form().MenuAnnuler->isEnabled());
        QVERIFY(!Form().MenuRetablir->isEnabled());
        QCOMPARE(Form().MenuAnnuler->text(), QStringLiteral("&Annuler"));
        Step(QStringLiteral("drag"));
        QCOMPARE(Form().MenuAnnuler->text(), QStringLiteral("&Annuler le déplacement de DC"));
        Step(QStringLiteral("edit"));
        QCOMPARE(Form().MenuAnnuler->text(), QStringLiteral("&Annuler la modification de Zidane && co"));
        Form().MenuAnnuler->trigger();
        QCOMPARE(Form().MenuRetablir->text(), QStringLiteral("&Rétablir la modification de Zidane && co"));
        Form().CircleClick(7);
        Form().EditNumero->setText(QStringLiteral("10"));
        Form().ButtonModifierJoueurClick();
        QCOMPARE(Form().MenuAnnuler->text(), QStringLiteral("&Annuler la modification du joueur 10"));
        QVERIFY(!Form().MenuRetablir->isEnabled());
        QCOMPARE(Form().MenuRetablir->text(), QStringLiteral("&Rétablir"));
        Step(QStringLiteral("open picker"));
        Step(QStringLiteral("blue"));
        QCOMPARE(Form().MenuAnnuler->text(),
                 QStringLiteral("&Annuler la modification de la couleur des disques"));
        Step(QStringLiteral("formation"));
        QCOMPARE(Form().MenuAnnuler->text(), QStringLiteral("&Annuler la modification de la formation"));
        QCOMPARE(Form().MenuEdition->actions().first(), Form().MenuAnnuler);
    }

    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; in the comment memo Ctrl+Z is the memo's own undo.
    void keys() {
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        Step(QStringLiteral("drag"));
        Step(QStringLiteral("edit"));
        Form().setFocus();
        QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form().UndoStack->index(), 0);
        QVERIFY(!Form().Modified());
        QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Form().UndoStack->index(), 1);
        QTest::keyClick(&Form(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Form().UndoStack->index(), 2);

        Form().Memo2->setFocus();
        QTest::keyClicks(Form().Memo2, QStringLiteral("Bloc"));
        QCOMPARE(Form().ActiveTactic->Commentaire(), QStringList{QStringLiteral("Bloc")});
        QTest::keyClick(Form().Memo2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form().UndoStack->index(), 2);
        QVERIFY(Form().Memo2->toPlainText().size() < 4);
        // A press on a disc takes the keyboard from the memo: Ctrl+Z is then the window's again.
        QTest::mouseClick(Canvas(), Qt::LeftButton, {},
                          Form().markers[0]->sceneDiscRect().center().toPoint());
        QCOMPARE(Form().boardView->focusedMarker(), Form().markers[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form().UndoStack->index(), 1);
    }

    // The history keeps the last 5,000 steps, however many the coach makes: the oldest go, and with them the
    // way back to the stored tactic, so undoing every step left keeps the tactic modified.
    void historyKeepsTheLastFiveThousandSteps() {
        Step(QStringLiteral("save"));
        const QStringList saved = Form().ActiveTactic->ToStringList();
        QStringList afterFirst;
        // Moves of two discs in turn: no two steps in a row merge.
        for (int k = 0; k < 5001; ++k) {
            Form().MarkerNudged(k % 2, k % 4 < 2 ? 1 : -1, 0);
            if (k == 0)
                afterFirst = Form().ActiveTactic->ToStringList();
        }
        const QStringList last = Form().ActiveTactic->ToStringList();
        QCOMPARE(Form().UndoStack->count(), 5000);
        QCOMPARE(Form().UndoStack->index(), 5000);
        while (Form().MenuAnnuler->isEnabled())
            Form().MenuAnnuler->trigger();
        QCOMPARE(Form().UndoStack->index(), 0);
        QCOMPARE(Form().ActiveTactic->ToStringList(), afterFirst);
        QVERIFY(afterFirst != saved);
        QVERIFY(Form().Modified());
        while (Form().MenuRetablir->isEnabled())
            Form().MenuRetablir->trigger();
        QCOMPARE(Form().ActiveTactic->ToStringList(), last);
        QVERIFY(Form().Modified());
    }

    // A comment typed keeps the tactic modified whatever the history does.
    void aTypedCommentStaysModified() {
        Step(QStringLiteral("drag"));
        QTest::keyClicks(Form().Memo2, QStringLiteral("Pressing"));
        Form().MenuAnnuler->trigger();
        QVERIFY(Form().Modified());
        Step(QStringLiteral("save"));
        Form().MenuRetablir->trigger();
        Form().MenuAnnuler->trigger();
        QVERIFY(!Form().Modified());
    }

    // An undo refreshes what shows the player or the colour: an open editor on that slot, the colour button
    // and the panel.
    void undoRefreshesTheEditorAndTheColours() {
        Step(QStringLiteral("edit"));
        QCOMPARE(Form().EditNom->text(), QStringLiteral("Zidane & co"));
        Form().MenuAnnuler->trigger();
        QCOMPARE(Form().EditNom->text(), QString());
        QCOMPARE(Form().markers[1]->layout().tags[0].text, QString());
        const QRgb first = Form().ColorButton1->Color();
        Step(QStringLiteral("open picker"));
        Step(QStringLiteral("blue"));
        QCOMPARE(Form().ColorButton1->Color(), qRgb(0, 0, 200));
        Form().MenuAnnuler->trigger();
        QCOMPARE(Form().ColorButton1->Color(), first);
        QCOMPARE(Form().ColorPanel1->Color(), first);
        QCOMPARE(Form().markers[4]->discFill().rgba(), first);
        // The colour, a new step after an undo, took the place of the edit taken back; it can be redone.
        QCOMPARE(Form().UndoStack->count(), 1);
        QCOMPARE(Form().MenuRetablir->text(),
                 QStringLiteral("&Rétablir la modification de la couleur des disques"));
    }

    // A "Modifier" that fails changes nothing and is no step. A failure while a step is recorded (the
    // modified mark here) is reported, and does not end the program.
    void aFailureWhileAnEditIsRecordedIsReported() {
        struct TFailingMark : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::ModifiedChange)
                    throw EKalvorin(QStringLiteral("Marque impossible"));
                return false;
            }
        } failingMark;
        Form().CircleClick(2);
        Form().EditNom->setText(QStringLiteral("Zidane"));
        Form().MemoRemplacants->setPlainText(QStringLiteral("A\nB\nC"));
        QString failure;
        try {
            Form().ButtonModifierJoueurClick();
        } catch (const EKalvorin& error) {
            failure = error.Message();
        }
        QCOMPARE(failure, QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
        QCOMPARE(Form().UndoStack->count(), 0);
        QCOMPARE(Form().ActiveTactic->TabPlayer()[1].Titulaire(), QString());
        QVERIFY(!Form().Modified());

        Form().MemoRemplacants->setPlainText(QStringLiteral("A\nB"));
        Form().installEventFilter(&failingMark);
        Form().ButtonModifierJoueurClick();
        Form().removeEventFilter(&failingMark);
        QCOMPARE(FErrors.size(), 1);
        QVERIFY(FErrors[0].startsWith(QStringLiteral("Marque impossible")));
        FErrors.clear();
        QCOMPARE(Form().UndoStack->count(), 1);
        QCOMPARE(Form().ActiveTactic->TabPlayer()[1].Titulaire(), QStringLiteral("Zidane"));
        Form().MenuAnnuler->trigger();
        QCOMPARE(Form().ActiveTactic->TabPlayer()[1].Titulaire(), QString());
        QVERIFY(!Form().Modified());
    }

    // Ouvrir, Nouveau and Fermer start a new, empty history.
    void anotherTacticStartsANewHistory() {
        Step(QStringLiteral("drag"));
        Form().ShowTactic(std::make_unique<TTactic>(QStringLiteral("Autre")));
        QCOMPARE(Form().UndoStack->count(), 0);
        QVERIFY(!Form().MenuAnnuler->isEnabled());
        Step(QStringLiteral("right"));
        Form().MenuFermerClick();
        QCOMPARE(Form().UndoStack->count(), 0);
        QVERIFY(!Form().Modified());
    }

    // Modifier tactique whose save fails: the board shows the new formation, the tactic is modified, and
    // Annuler brings back the old one.
    void aFormationWhoseSaveFailsIsShownAndModified() {
        const QStringList before = Form().ActiveTactic->ToStringList();
        const QStringList board = Board();
        // A folder in the way of the file: the rename fails, even for root.
        QVERIFY(QDir().mkpath(Stored(QStringLiteral("Histoire"))));
        TForm5 dialog;
        dialog.FormShow();
        dialog.EditNbDef->setText(QStringLiteral("3"));
        dialog.EditNbMil->setText(QStringLiteral("5"));
        bool failed = false;
        try {
            dialog.ButtonOKClick();
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(QDir().rmdir(Stored(QStringLiteral("Histoire"))));
        QVERIFY(failed);
        QCOMPARE(Form().ActiveTactic->Postes(), (PPostes{3, 0, 5, 0, 2}));
        QVERIFY(Form().Modified());
        const QStringList shown = Board();
        QVERIFY(shown != board);
        Form().Image1Resize();
        QCOMPARE(Board(), shown);
        Form().MenuAnnuler->trigger();
        QCOMPARE(Form().ActiveTactic->ToStringList(), before);
        QCOMPARE(Board(), board);
        QVERIFY(!Form().Modified());
    }
};

QTEST_MAIN(TestUndo)
#include "TestUndo.moc"
