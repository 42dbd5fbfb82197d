// What the dialogs refuse and leave as it was: line counts so large that their sum wraps round to the player
// count, in the new-tactic and edit-formation dialogs; an empty folder box in the save-as and export
// dialogs, which would otherwise write at the root or in the working folder; a read-only file to replace.

#include "DialogFixture.h"
#include "ModelFixture.h"
#include "Unprivileged.h"
#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "dialogs/EditTactic.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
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

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestDialogRefusals : public TDialogTestBase {
    Q_OBJECT

    std::unique_ptr<TForm2> FNew;
    std::unique_ptr<TForm3> FSaveAs;
    std::unique_ptr<TForm4> FExport;
    std::unique_ptr<TForm5> FEdit;

    QString StoredPath() const { return FStorage + QStringLiteral("/Équipe.tac"); }

    // An eleven-player 4-4-2 with numbers and names, stored and on display.
    void ShowStoredTactic() {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Équipe"));
        for (int i = 0; i < 11; ++i) {
            tactic->TabPlayer()[i].SetNumero(i + 1);
            tactic->TabPlayer()[i].SetTitulaire(QStringLiteral("Joueur %1").arg(i + 1));
        }
        tactic->SetCommentaire({QStringLiteral("Bloc médian")});
        tactic->Save();
        FMain->ShowTactic(std::move(tactic));
    }

    // The dialog of a file command and its button.
    std::pair<TFileDialog*, QPushButton*> FileDialog(const QString& command) {
        if (command == u"Enregistrer")
            return {FSaveAs.get(), FSaveAs->Button1};
        return {FExport.get(), FExport->ButtonExporter};
    }

    QAction* MenuItem(const QString& command) {
        return command == u"Enregistrer" ? FMain->MenuEnregistrerSous : FMain->MenuExporterCommeImage;
    }

private slots:
    void initTestCase() { SetUpHome(); }

    void init() {
        FErrors.clear();
        for (const QString& name : Entries(FStorage))
            QVERIFY(QFile::remove(FStorage + u'/' + name));
        FMain = std::make_unique<TForm1>();
        FNew = std::make_unique<TForm2>();
        FSaveAs = std::make_unique<TForm3>();
        FExport = std::make_unique<TForm4>();
        FEdit = std::make_unique<TForm5>();
        FMain->Form2 = FNew.get();
        FMain->Form3 = FSaveAs.get();
        FMain->Form4 = FExport.get();
        FMain->Form5 = FEdit.get();
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        ShowStoredTactic();
    }

    void cleanup() {
        FEdit.reset();
        FExport.reset();
        FSaveAs.reset();
        FNew.reset();
        FMain.reset();
    }

    // ---- Line counts ---------------------------------------------------------------------------------

    void hugeCountsRefused_data() {
        QTest::addColumn<QStringList>("counts");
        // 1 + 2 × 2147483647 + 12 is 11 in 32-bit arithmetic.
        QTest::newRow("sum wraps to 11") << QStringList{"2147483647", "2147483647", "12", "0", "0"};
        QTest::newRow("one huge count") << QStringList{"0", "0", "0", "0", "2147483647"};
        QTest::newRow("eleven in a line") << QStringList{"11", "0", "0", "0", "0"};
    }

    // The edit-formation dialog says so, and the tactic on display, the board and its file stay.
    void hugeCountsRefused() {
        QFETCH(QStringList, counts);
        const QString memory = Snapshot(*FMain->ActiveTactic);
        const QByteArray stored = FileBytes(StoredPath());
        FMain->MenuModifierTactique->trigger();
        QVERIFY(FEdit->isVisible());
        const QList<QLineEdit*> boxes{FEdit->EditNbDef, FEdit->EditNbMDef, FEdit->EditNbMil,
                                      FEdit->EditNbMOff, FEdit->EditNbAtt};
        TypeInto(boxes, counts);
        QTest::mouseClick(FEdit->ButtonOK, Qt::LeftButton);

        QCOMPARE(FErrors, QStringList{QStringLiteral("le nombre de joueurs ne correspond pas.")});
        QCOMPARE(Snapshot(*FMain->ActiveTactic), memory);
        QCOMPARE(FileBytes(StoredPath()), stored);
        QVERIFY(FEdit->isVisible());
        QCOMPARE(TextsOf(boxes), counts);
    }

    // The new-tactic dialog: no tactic made, no file, the tactic on display stays.
    void hugeCountsRefusedForANewTactic_data() { hugeCountsRefused_data(); }

    void hugeCountsRefusedForANewTactic() {
        QFETCH(QStringList, counts);
        const TTactic* shown = FMain->ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        const QStringList stored = Entries(FStorage);
        FMain->MenuNew->trigger();
        QVERIFY(FNew->isVisible());
        const QList<QLineEdit*> boxes{FNew->EditNbPlayer, FNew->EditNbDef, FNew->EditNbMDef, FNew->EditNbMil,
                                      FNew->EditNbMOff,   FNew->EditNbAtt, FNew->EditNomTact};
        const QStringList typed = QStringList{"11"} + counts + QStringList{"Débordement"};
        TypeInto(boxes, typed);
        QTest::mouseClick(FNew->ButtonOK, Qt::LeftButton);

        QCOMPARE(FErrors, QStringList{QStringLiteral("Le nombre de joueurs n'est pas bon.")});
        QCOMPARE(FMain->ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*shown), memory);
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Équipe"));
        QCOMPARE(Entries(FStorage), stored);
        QVERIFY(FNew->isVisible());
        QCOMPARE(TextsOf(boxes), typed);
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
        QTemporaryDir working;
        QVERIFY(QDir::setCurrent(working.path()));
        const QStringList root = Entries(QStringLiteral("/"));
        const QStringList stored = Entries(FStorage);

        const auto [dialog, button] = FileDialog(command);
        QCOMPARE(button->text(), command);
        MenuItem(command)->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->EditNomDossier->text(), QString());
        dialog->EditNomFichier->setText(fileName);
        QTest::mouseClick(button, Qt::LeftButton);
        const QStringList inWorking = Entries(working.path());
        QVERIFY(QDir::setCurrent(previous));

        QCOMPARE(FErrors, QStringList{QStringLiteral("Veuillez choisir un dossier.")});
        QCOMPARE(inWorking, QStringList());
        QCOMPARE(Entries(QStringLiteral("/")), root);
        QCOMPARE(Entries(FStorage), stored);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->EditNomDossier->text(), QString());
        QCOMPARE(dialog->EditNomFichier->text(), fileName);
    }

    // ---- Read-only file ------------------------------------------------------------------------------

    void readOnlyFileKept_data() { emptyFolderBoxRefused_data(); }

    void readOnlyFileKept() {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        QTemporaryDir folder;
        const QString path =
            folder.filePath(command == u"Enregistrer" ? fileName + QStringLiteral(".tac") : fileName);
        WriteFileBytes(path, "ancien contenu\r\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        // The folder is open to anyone: only the file's own permission refuses the write.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);

        const auto [dialog, button] = FileDialog(command);
        MenuItem(command)->trigger();
        dialog->EditNomDossier->setText(folder.path());
        dialog->EditNomFichier->setText(fileName);
        {
            const TUnprivileged coach;
            QVERIFY(coach.Bound());
            QTest::mouseClick(button, Qt::LeftButton);
        }

        QCOMPARE(
            FErrors,
            QStringList{
                QStringLiteral("Impossible de créer le fichier « %1 » : accès refusé.").arg(Quoted(path))});
        QCOMPARE(FileBytes(path), QByteArray("ancien contenu\r\n"));
        QCOMPARE(Entries(folder.path()), QStringList{QFileInfo(path).fileName()});
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(TestDialogRefusals)
#include "TestDialogRefusals.moc"
