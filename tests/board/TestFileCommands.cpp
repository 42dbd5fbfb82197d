/*
 * Drives opening, saving, closing and the Ctrl+S key on real board windows, and compares what ends
 * up on the board, in memory and on disk. initTestCase moves the storage folder into a temporary
 * home and replaces the open dialog and the error reporter. A path put in m_chosen then travels
 * through openAction into the window, and messages come back in m_errors. Only the two recording
 * lists are cleared before each test: stored files last for the whole run, so the tests use
 * different file names.
 */
#include "BoardFixture.h"

#include "board/BoardView.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    // The folder each dialog was asked to start in, one entry per dialog, so the list also tells
    // how many were opened.
    QStringList m_chooserStarts;
    // An empty path stands for a cancelled dialog.
    QString m_chosen;

    // Opens a file as if the user picked it in the file-open dialog.
    void openTacticWindow(BoardWindow& form, const QString& path) {
        m_chosen = path;
        form.openAction->trigger();
    }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
        BoardWindow::openDialog = [this](QWidget*, const QString& start) {
            m_chooserStarts.append(start);
            return m_chosen;
        };
    }

    void init() {
        m_errors.clear();
        m_chooserStarts.clear();
    }

    void opensAStoredTactic() {
        QFile::copy(kFixtures + "/FivePlayers.tac", m_storage + "/Cinq.tac");
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        openTacticWindow(form, m_storage + "/Cinq.tac");
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(m_chooserStarts, QStringList{storageFolder()});
        QVERIFY(!storageFolder().endsWith(u'/'));
        QVERIFY(form.activeTactic);
        QCOMPARE(form.activeTactic->name(), QStringLiteral("Cinq"));
        QCOMPARE(form.activeTactic->playerCount(), 5);
        QVERIFY(form.tacticNameLabel->isVisible());
        QCOMPARE(form.tacticNameLabel->text(), QStringLiteral("Cinq"));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(form.markers[i]->isVisible(), i < 5);
        // This player has no number, so the disc shows the position instead.
        QCOMPARE(form.markers[3]->layout().discText, QStringLiteral("MC"));
    }

    void nameComesFromTheFileName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        // Only the last extension is dropped; the earlier dot belongs to the name.
        QTest::newRow("two dots") << "Attaque.4-4-2.tac"
                                  << "Attaque.4-4-2";
        QTest::newRow("no extension") << "Sans"
                                      << "Sans";
        QTest::newRow("other extension") << "Plan.txt"
                                         << "Plan";
    }

    void nameComesFromTheFileName() {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(fileName);
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", path));
        const QByteArray original = fileBytes(path);
        BoardWindow form;
        openTacticWindow(form, path);
        QCOMPARE(form.activeTactic->name(), name);
        QCOMPARE(form.tacticNameLabel->text(), name);

        // Enregistrer writes into the storage folder under that name and leaves the opened file alone.
        form.activeTactic->players()[1].setName(QStringLiteral("Varane"));
        form.saveTactic();
        // Plan.txt is saved as Plan.tac: the extension of the opened file is not carried over.
        QVERIFY(fileBytes(m_storage + "/" + name + ".tac").contains("Varane"));
        QCOMPARE(fileBytes(path), original);
    }

    // A name holding what looks like markup shows as typed in the tactic label.
    void nameShowsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << "A<b>B";
        QTest::newRow("italic and entity") << "<i>Plan &amp; co";
    }

    void nameShowsAsTyped() {
        QFETCH(QString, name);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(name + QStringLiteral(".tac"));
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", path));
        BoardWindow form;
        openTacticWindow(form, path);
        QCOMPARE(form.tacticNameLabel->text(), name);
        QCOMPARE(form.tacticNameLabel->textFormat(), Qt::PlainText);
        // Drawn as plain text, the label is as wide as the whole name, tags included.
        QVERIFY(form.tacticNameLabel->sizeHint().width() >=
                form.tacticNameLabel->fontMetrics().horizontalAdvance(name));
    }

    void cancelChangesNothing() {
        BoardWindow form;
        openTacticWindow(form, QString());
        QVERIFY(!form.activeTactic);
        // isHidden, because the test never shows the window: isVisible would be false whatever the
        // label's own state.
        QVERIFY(form.tacticNameLabel->isHidden());
        QVERIFY(m_errors.isEmpty());
    }

    // A file that cannot be read leaves the tactic on display, the board, the label and the stored file.
    void failedOpenLosesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Each row but the empty one starts from the valid file and breaks one thing, so that the
        // message can be put down to it. The rows edit a copy because replace works in place and
        // five is const.
        const QByteArray five = fileBytes(kFixtures + "/FivePlayers.tac");
        QTest::newRow("empty") << QByteArray() << "Le nombre de joueurs doit être compris entre 5 et 11.";
        QTest::newRow("bad number") << QByteArray(five).replace("GB\r\n\r\n", "GB\r\nx\r\n")
                                    << "Le texte « x » n'est pas un nombre entier valide.";
        QTest::newRow("number 0") << QByteArray(five).replace("GB\r\n\r\n", "GB\r\n0\r\n")
                                  << "Le numéro doit être compris entre 1 et 99.";
        QTest::newRow("position") << QByteArray(five).replace("\r\n50\r\n91", "\r\n50\r\n191")
                                  << "la position doit être comprise entre 0 et 100.";
        QTest::newRow("colour") << QByteArray(five).replace("FF0000", "FF00")
                                << "Probleme avec les couleurs.";
        // The cut falls just after the four bytes "AC\r\n". The player begun there is not counted,
        // so the total drops below 5 and the message is about the number of players.
        QTest::newRow("ends inside a player block")
            << five.left(five.indexOf("AC\r\n") + 4)
            << "Le nombre de joueurs doit être compris entre 5 et 11.";
    }

    void failedOpenLosesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        // From the second row on, Bon.tac is already there and QFile::copy leaves it as it is; no
        // row may change its bytes, as the last check verifies.
        QFile::copy(kFixtures + "/FivePlayers.tac", m_storage + "/Bon.tac");
        openTacticWindow(form, m_storage + "/Bon.tac");
        const Tactic* shown = form.activeTactic.get();
        // A change held only in memory: were the stored file read again, this name would be gone.
        form.activeTactic->players()[0].setName(QStringLiteral("Non enregistré"));
        const QByteArray stored = fileBytes(m_storage + "/Bon.tac");

        // The bad file carries the same name in another folder: a partial read must never replace Bon.tac.
        QTemporaryDir elsewhere;
        writeFileBytes(elsewhere.filePath("Bon.tac"), bytes);
        openTacticWindow(form, elsewhere.filePath("Bon.tac"));
        QCOMPARE(m_errors, QStringList{message});
        // The same object as before: a read that failed part-way has not taken its place.
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(form.activeTactic->players()[0].name(), QStringLiteral("Non enregistré"));
        QCOMPARE(form.activeTactic->playerCount(), 5);
        QCOMPARE(form.tacticNameLabel->text(), QStringLiteral("Bon"));
        QCOMPARE(form.markers[0]->layout().discText, QStringLiteral("GB"));
        QCOMPARE(fileBytes(m_storage + "/Bon.tac"), stored);
    }

    void openOfWhatIsNoFileNamesIt() {
        BoardWindow form;
        QTemporaryDir elsewhere;
        openTacticWindow(form, elsewhere.filePath("disparu.tac"));
        // A folder instead of a file. Each message has to name its own path, so that the coach
        // knows which choice failed.
        openTacticWindow(form, elsewhere.path());
        QCOMPARE(m_errors.size(), 2);
        QVERIFY2(m_errors[0].contains(elsewhere.filePath("disparu.tac")), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[1].contains(elsewhere.path()), qPrintable(m_errors[1]));
        QVERIFY(!form.activeTactic);
    }

    void openReplacesTheTacticOnDisplay() {
        QFile::copy(kFixtures + "/FivePlayers.tac", m_storage + "/A.tac");
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Onze")));
        // Never saved. Opening another tactic drops it, and the last check sees that it was not
        // written to disk on the way.
        form.activeTactic->players()[9].setName(QStringLiteral("perdu"));
        openTacticWindow(form, m_storage + "/A.tac");
        QCOMPARE(form.activeTactic->name(), QStringLiteral("A"));
        QCOMPARE(form.tacticNameLabel->text(), QStringLiteral("A"));
        QVERIFY(!form.markers[9]->isVisible());
        QVERIFY(!QFile::exists(m_storage + "/Onze.tac"));
    }

    void closeClearsTheBoardAndKeepsColoursAndEditorFields() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Fermée"));
        tactic->setColour({"00FF00", "0000FF", "FFFF00"});
        tactic->setComment({"note"});
        form.showTactic(std::move(tactic));
        form.markerClicked(2);
        // Typed but not applied, so it lives only in the field; closing must not clear it.
        form.nameBox->setText(QStringLiteral("tapé sans Modifier"));
        form.showColourPicker(2);

        form.closeTactic();
        QVERIFY(!form.activeTactic);
        for (const PlayerMarkerItem* marker : form.markers)
            QVERIFY(!marker->isVisible());
        QVERIFY(form.tacticNameLabel->isHidden());
        QVERIFY(form.tacticNameLabel->text().isEmpty());
        QVERIFY(form.commentBox->toPlainText().isEmpty());
        QVERIFY(form.playerEditor->isHidden());
        QVERIFY(form.outlineColourPicker->isVisible());
        // The first of the three colours is the fill: "00FF00" is green, qRgb(0, 255, 0). It stays
        // on the button and on the hidden markers after the close.
        QCOMPARE(form.fillColourButton->colours(), qRgb(0, 255, 0));
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(0, 255, 0));
        QCOMPARE(form.nameBox->text(), QStringLiteral("tapé sans Modifier"));
        QVERIFY(!QFile::exists(m_storage + "/Fermée.tac"));

        // Close with nothing on display does the same and changes nothing else.
        form.closeTactic();
        QVERIFY(m_errors.isEmpty());
    }

    void saveWritesTheTacticAsHeldInMemory() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        // The formation 2, 0, 1, 0, 1 is four players, and the goalkeeper makes 5. It has to give
        // the same positions as FivePlayers.tac, from which the expected bytes are built.
        form.showTactic(
            std::make_unique<Tactic>(QStringLiteral("Mémoire"), 5, FormationLines{2, 0, 1, 0, 1}));
        form.markerClicked(2);
        form.numberBox->setText(QStringLiteral("4"));
        form.nameBox->setText(QStringLiteral("Varane"));
        form.applyPlayerEdits();
        form.fillColourPicker->setColour(qRgb(0x11, 0x22, 0x33));
        form.commentBox->setFocus();
        QTest::keyClicks(form.commentBox, "Bloc bas");
        form.saveTactic();

        // The expected file is the sample with the same edits made by hand, so that the bytes left
        // unedited are checked too.
        QByteArray expected = fileBytes(kFixtures + "/FivePlayers.tac");
        // The first two empty lines after DC take the number 4 and the name Varane. The 25 in the
        // pattern singles out player 2, as replace changes every match.
        expected.replace("DC\r\n\r\n\r\n\r\n\r\n\r\n25", "DC\r\n4\r\nVarane\r\n\r\n\r\n\r\n25");
        expected.replace("FF0000", "112233");
        expected.append("Bloc bas\r\n");
        QCOMPARE(fileBytes(m_storage + "/Mémoire.tac"), expected);
    }

    void ctrlSSaves_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toMemo");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Ctrl+S") << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Ctrl+S while typing a comment") << int(Qt::ControlModifier) << true << true;
        // Shift or Alt held along with Ctrl does not stop the save; without Ctrl nothing is
        // written.
        QTest::newRow("Ctrl+Shift+S") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+Alt+S") << int(Qt::ControlModifier | Qt::AltModifier) << false << true;
        QTest::newRow("S") << int(Qt::NoModifier) << false << false;
        QTest::newRow("Shift+S") << int(Qt::ShiftModifier) << false << false;
    }

    void ctrlSSaves() {
        QFETCH(int, modifiers);
        QFETCH(bool, toMemo);
        QFETCH(bool, saves);
        // The rows share one file name: a file from an earlier row would make a missing save look
        // done and would fail the rows that must not save.
        QFile::remove(m_storage + "/Raccourci.tac");
        BoardWindow form;
        form.show();
        // Nothing on display: nothing to write.
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QDir(m_storage).entryList({"Raccourci*"}).isEmpty());

        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Raccourci")));
        // In one row the comment box gets the key itself, to show that a text field does not keep
        // Ctrl+S from saving.
        QTest::keyClick(toMemo ? static_cast<QWidget*>(form.commentBox) : &form, Qt::Key_S,
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QFile::exists(m_storage + "/Raccourci.tac"), saves);
        QVERIFY(m_errors.isEmpty());
    }

    // A comment of one long line without a space, and a name as long, open at once.
    void longCommentLineOpensQuickly() {
        QByteArray bytes = fileBytes(kFixtures + "/FivePlayers.tac");
        // The blank lines after GB are the number and the name: the first stays empty, the second
        // becomes 200000 letters. With the comment the file comes to some 400 kB, under the
        // 1048576-byte limit on tactic files.
        bytes.replace("GB\r\n\r\n\r\n", "GB\r\n\r\n" + QByteArray(200000, 'n') + "\r\n");
        bytes.append(QByteArray(200000, 'x') + "\r\n");
        writeFileBytes(m_storage + "/Long.tac", bytes);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        QElapsedTimer clock;
        clock.start();
        openTacticWindow(form, m_storage + "/Long.tac");
        QApplication::processEvents();
        QVERIFY(m_errors.isEmpty());
        // value(0) gives an empty string for an empty list, so a lost comment fails the comparison
        // rather than stopping the program.
        QCOMPARE(form.activeTactic->comment().value(0).size(), 200000);
        QCOMPARE(form.markers[0]->layout().tags[0].text.size(), 200000);
        // grab paints the board into a picture, so the drawing of the long name is timed as well.
        QVERIFY(!form.boardArea->grab().isNull());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void saveFailureIsReportedAndKeepsTheTactic() {
        BoardWindow form;
        // The slash makes the name unusable as a file name, and the tactic built here exists
        // nowhere but in memory.
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("a/b")));
        form.saveAction->trigger();
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(u"Impossible de créer le fichier"), qPrintable(m_errors[0]));
        QVERIFY(form.activeTactic);
    }
};

QTEST_MAIN(TestFileCommands)
#include "TestFileCommands.moc"
