// What the dialogs refuse and leave as it was: line counts so large that their sum wraps round to the player
// count, in the new-tactic and edit-formation dialogs; an empty folder box in the save-as and export
// dialogs, which would otherwise write at the root or in the working folder; a read-only file to replace.

#include "DialogFixture.h"
#include "ModelFixture.h"
#include "Unprivileged.h"
#include "board/BoardWindow.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/FormationDialog.h"
#include "dialogs/NewTacticDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "widgets/Application.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists whatever a stray write could leave: hidden files, folders and, through System, oddities
// such as broken links. Sorting by name lets a listing taken before be compared with one taken
// after.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// Each test notes the state of the tactic, the files or the folders, has one dialog try something
// it must refuse, and compares. A refusal means one exact message, an open dialog and nothing
// changed. The test owns the dialogs; the main window gets bare pointers to them.
class TestDialogRefusals : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<NewTacticDialog> m_new;
    std::unique_ptr<SaveAsDialog> m_saveAs;
    std::unique_ptr<ExportDialog> m_export;
    std::unique_ptr<FormationDialog> m_edit;

    QString storedPath() const { return m_storage + QStringLiteral("/Équipe.tac"); }

    // An eleven-player 4-4-2 with numbers and names, stored and on display.
    void showStoredTactic() {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Équipe"));
        for (int i = 0; i < 11; ++i) {
            tactic->players()[i].setNumber(i + 1);
            tactic->players()[i].setName(QStringLiteral("Joueur %1").arg(i + 1));
        }
        tactic->setComment({QStringLiteral("Bloc médian")});
        // Saving comes before the move: after it, tactic is null and the window has taken the
        // object over.
        tactic->save();
        m_main->showTactic(std::move(tactic));
    }

    // The dialog of a file command and its button.
    std::pair<FileDialog*, QPushButton*> fileDialog(const QString& command) {
        // The command is also the button's text. Anything other than "Enregistrer" means export,
        // here and in menuItem(). Both dialogs are returned as FileDialog, which has the folder
        // and file name boxes, so one test body serves for both.
        if (command == u"Enregistrer")
            return {m_saveAs.get(), m_saveAs->saveButton};
        return {m_export.get(), m_export->exportButton};
    }

    QAction* menuItem(const QString& command) {
        return command == u"Enregistrer" ? m_main->saveAsAction : m_main->exportAction;
    }

private slots:
    void initTestCase() { setUpHome(); }

    // The folder is emptied before showStoredTactic() stores its tactic, so each row starts from a
    // fresh file. A file that cannot be removed fails the test here rather than confusing a later
    // comparison.
    void init() {
        m_errors.clear();
        for (const QString& name : entries(m_storage))
            QVERIFY(QFile::remove(m_storage + u'/' + name));
        m_main = std::make_unique<BoardWindow>();
        m_new = std::make_unique<NewTacticDialog>();
        m_saveAs = std::make_unique<SaveAsDialog>();
        m_export = std::make_unique<ExportDialog>();
        m_edit = std::make_unique<FormationDialog>();
        m_main->newTacticDialog = m_new.get();
        m_main->saveAsDialog = m_saveAs.get();
        m_main->exportDialog = m_export.get();
        m_main->formationDialog = m_edit.get();
        showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        showStoredTactic();
    }

    // The reverse of init(): dialogs first, window last. The window was given bare pointers to
    // them, so nothing should be triggered in between.
    void cleanup() {
        m_edit.reset();
        m_export.reset();
        m_saveAs.reset();
        m_new.reset();
        m_main.reset();
    }

    // ---- Line counts ---------------------------------------------------------------------------------

    void hugeCountsRefused_data() {
        QTest::addColumn<QStringList>("counts");
        // 1 + 2 × 2147483647 + 12 is 11 in 32-bit arithmetic.
        QTest::newRow("sum wraps to 11") << QStringList{"2147483647", "2147483647", "12", "0", "0"};
        // 1 + 2147483647 is one more than a signed 32-bit number can hold, so the goalkeeper alone
        // is enough to overflow.
        QTest::newRow("one huge count") << QStringList{"0", "0", "0", "0", "2147483647"};
        // Nothing overflows here: 1 + 11 is 12. A check that forgot the goalkeeper would find 11
        // and accept it.
        QTest::newRow("eleven in a line") << QStringList{"11", "0", "0", "0", "0"};
    }

    // The edit-formation dialog says so, and the tactic on display, the board and its file stay.
    void hugeCountsRefused() {
        QFETCH(QStringList, counts);
        // The tactic is noted twice, as it is in memory and as bytes in its file, since either
        // could change without the other.
        const QString memory = snapshot(*m_main->activeTactic);
        const QByteArray stored = fileBytes(storedPath());
        m_main->changeFormationAction->trigger();
        QVERIFY(m_edit->isVisible());
        const QList<QLineEdit*> boxes{m_edit->defendersBox, m_edit->defensiveMidfieldersBox,
                                      m_edit->midfieldersBox, m_edit->attackingMidfieldersBox,
                                      m_edit->attackersBox};
        typeInto(boxes, counts);
        QTest::mouseClick(m_edit->okButton, Qt::LeftButton);

        QCOMPARE(m_errors, QStringList{QStringLiteral("le nombre de joueurs ne correspond pas.")});
        QCOMPARE(snapshot(*m_main->activeTactic), memory);
        QCOMPARE(fileBytes(storedPath()), stored);
        QVERIFY(m_edit->isVisible());
        QCOMPARE(textsOf(boxes), counts);
    }

    // The new-tactic dialog: no tactic made, no file, the tactic on display stays.
    void hugeCountsRefusedForANewTactic_data() { hugeCountsRefused_data(); }

    void hugeCountsRefusedForANewTactic() {
        QFETCH(QStringList, counts);
        const Tactic* shown = m_main->activeTactic.get();
        const QString memory = snapshot(*shown);
        const QStringList stored = entries(m_storage);
        m_main->newAction->trigger();
        QVERIFY(m_new->isVisible());
        const QList<QLineEdit*> boxes{m_new->playerCountBox,
                                      m_new->defendersBox,
                                      m_new->defensiveMidfieldersBox,
                                      m_new->midfieldersBox,
                                      m_new->attackingMidfieldersBox,
                                      m_new->attackersBox,
                                      m_new->tacticNameBox};
        // The count and the name go around the same five numbers the edit dialog gets. That dialog
        // compares with the eleven players of the stored tactic, this one with the "11" typed
        // here.
        const QStringList typed = QStringList{"11"} + counts + QStringList{"Débordement"};
        typeInto(boxes, typed);
        QTest::mouseClick(m_new->okButton, Qt::LeftButton);

        QCOMPARE(m_errors, QStringList{QStringLiteral("Le nombre de joueurs n'est pas bon.")});
        // The address is compared first because the next line reads through shown, which is valid
        // only while the window still holds that tactic. A failing QCOMPARE returns before that.
        QCOMPARE(m_main->activeTactic.get(), shown);
        QCOMPARE(snapshot(*shown), memory);
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Équipe"));
        QCOMPARE(entries(m_storage), stored);
        QVERIFY(m_new->isVisible());
        QCOMPARE(textsOf(boxes), typed);
    }

    // ---- Folder box ----------------------------------------------------------------------------------

    void emptyFolderBoxRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("save as") << "Enregistrer"
                                 << "Copie";
        QTest::newRow("export") << "Exporter"
                                << "Tableau.png";
    }

    // Nothing is written anywhere, neither in the working folder nor at the root; the dialog stays open with
    // what was typed.
    void emptyFolderBoxRefused() {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        const QString previous = QDir::currentPath();
        // A new, empty working folder makes a relative path visible: a file written to plain
        // "Tableau.png" would land here and turn up in inWorking.
        QTemporaryDir working;
        QVERIFY(QDir::setCurrent(working.path()));
        const QStringList root = entries(QStringLiteral("/"));
        const QStringList stored = entries(m_storage);

        const auto [dialog, button] = fileDialog(command);
        QCOMPARE(button->text(), command);
        menuItem(command)->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->folderBox->text(), QString());
        dialog->fileNameBox->setText(fileName);
        QTest::mouseClick(button, Qt::LeftButton);
        // The listing is taken and the former working folder restored before the comparisons
        // below: a failing one leaves the function, and the temporary folder is deleted on the way
        // out.
        const QStringList inWorking = entries(working.path());
        QVERIFY(QDir::setCurrent(previous));

        QCOMPARE(m_errors, QStringList{QStringLiteral("Veuillez choisir un dossier.")});
        QCOMPARE(inWorking, QStringList());
        QCOMPARE(entries(QStringLiteral("/")), root);
        QCOMPARE(entries(m_storage), stored);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->folderBox->text(), QString());
        QCOMPARE(dialog->fileNameBox->text(), fileName);
    }

    // ---- Read-only file ------------------------------------------------------------------------------

    void readOnlyFileKept_data() { emptyFolderBoxRefused_data(); }

    void readOnlyFileKept() {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        QTemporaryDir folder;
        // Save as adds the ending to what is typed, so "Copie" becomes "Copie.tac"; export takes
        // "Tableau.png" as it stands.
        const QString path =
            folder.filePath(command == u"Enregistrer" ? fileName + QStringLiteral(".tac") : fileName);
        writeFileBytes(path, "ancien contenu\r\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        // The folder is open to anyone: only the file's own permission refuses the write.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);

        const auto [dialog, button] = fileDialog(command);
        menuItem(command)->trigger();
        dialog->folderBox->setText(folder.path());
        dialog->fileNameBox->setText(fileName);
        {
            // A process running as root can write to a 0444 file all the same, so the mode alone
            // would not guarantee a refusal. The object lives for the click only; the comparisons
            // come after its scope has ended.
            const Unprivileged coach;
            QVERIFY(coach.bound());
            QTest::mouseClick(button, Qt::LeftButton);
        }

        QCOMPARE(m_errors, QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : accès refusé.")
                                           .arg(quotedForMessage(path))});
        QCOMPARE(fileBytes(path), QByteArray("ancien contenu\r\n"));
        // In a folder open to all, a new file could be written beside the old one and renamed over
        // it. The bytes above rule out the replacement, and this listing a leftover, even a hidden
        // one.
        QCOMPARE(entries(folder.path()), QStringList{QFileInfo(path).fileName()});
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(TestDialogRefusals)
#include "TestDialogRefusals.moc"
