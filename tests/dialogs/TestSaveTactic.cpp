// The save-as dialog: the copy it writes, the path it forms, its refusals, and the "..." folder picker
// that it shares with the export dialog.

#include "DialogFixture.h"
#include "board/Main.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
#include "widgets/Application.h"
#include "widgets/ColorPanel.h"
#include "widgets/FolderPicker.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Ends every line with CRLF, the last one included, so an empty field becomes a bare line break
// and {"a", ""} gives "a\r\n\r\n".
QByteArray Crlf(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The player blocks of the default 4-4-2 with nothing typed: poste, PosLat, PosLon per slot.
QList<QList<QByteArray>> DefaultBlocks() {
    // The order here is the order of the blocks in the file, so index 1 is the "DG" at 12/78 that
    // writesTheTacticAsHeldInMemory edits.
    const QList<std::tuple<QByteArray, QByteArray, QByteArray>> places{
        {"GB", "50", "91"}, {"DG", "12", "78"}, {"DC", "38", "78"}, {"DC", "62", "78"},
        {"DD", "88", "78"}, {"MG", "12", "50"}, {"MC", "38", "50"}, {"MC", "62", "50"},
        {"MD", "88", "50"}, {"AC", "25", "22"}, {"AC", "75", "22"}};
    QList<QList<QByteArray>> blocks;
    // Each block is eight lines: the poste, five empty ones, then the two coordinates. Typed
    // values replace the empty ones in place, so the coordinates stay seventh and eighth.
    for (const auto& [poste, lat, lon] : places)
        blocks.append({poste, "", "", "", "", "", lat, lon});
    return blocks;
}

// Lays out a whole expected file: with the eleven default blocks of eight lines, three colours and
// the comment line, that is 88 + 3 + 1 = 92 lines.
QByteArray FileOf(const QList<QList<QByteArray>>& blocks, const QList<QByteArray>& colours) {
    QList<QByteArray> lines;
    for (const QList<QByteArray>& block : blocks)
        lines += block;
    lines += colours;
    lines += "Commentaire";
    return Crlf(lines);
}

struct TPickerCall {
    QWidget* parent;
    QString title;
    QString start;
};

} // namespace

// The fixture looks after the save-as dialog and the main window. The export dialog is held here
// because two of the tests run against both dialogs, and both need the same main window.
class TestSaveTactic : public TDialogTest<TForm3> {
    Q_OBJECT
    QString FOut;
    // Owns the export dialog. The main window only gets a raw pointer to it in init(), so it has
    // to live as long as a test can trigger the export menu.
    std::unique_ptr<TForm4> FExport;

    // The file name comes from the tactic's name, so this path and the name given in
    // ShowStoredTactic must change together.
    QString StoredPath() const { return FStorage + QStringLiteral("/Équipe.tac"); }

    // Saves before handing the tactic over, so that a stored file exists to compare the copy with.
    // The main window owns the tactic afterwards.
    void ShowStoredTactic() {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Équipe"));
        tactic->Save();
        FMain->ShowTactic(std::move(tactic));
    }

    void ShowDialog() { ShowThrough(FMain->MenuEnregistrerSous); }

    // Hidden entries and directories count too, so a temporary file left behind or a folder
    // created by mistake makes the comparisons fail.
    QStringList OutFiles() const {
        return QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Data rows carry a name and not a pointer, because QTest runs a _data function before init()
    // has built the windows for its rows.
    QWidget* DialogNamed(const QString& name) const {
        return name == u"Form3" ? static_cast<QWidget*>(FDialog.get()) : static_cast<QWidget*>(FExport.get());
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        // HOME points into the temporary directory before any folder is looked up, which keeps the
        // documents folder away from the user's own.
        qputenv("HOME", FHome.path().toUtf8());
        FStorage = UseDataAndConfigHome();
        QVERIFY(QDir().mkpath(FStorage));
        // Checks that the program resolves the same storage folder as the fixture. Otherwise the
        // later comparisons, and the emptying in init(), would concern another folder.
        QCOMPARE(StorageFolder(), FStorage);
        QVERIFY(!DocumentsFolder().isEmpty());
        // The folder has to exist for realFolderDialog, which expects the file dialog to open in
        // it.
        QVERIFY(QDir().mkpath(DocumentsFolder()));
        FOut = FHome.filePath(QStringLiteral("out"));
        CatchErrors();
    }

    void init() {
        // QTest runs init() before each data row as well as each test, so errors, files and
        // windows never carry over from one row to the next.
        FErrors.clear();
        QDir(FOut).removeRecursively();
        QVERIFY(QDir().mkpath(FOut));
        QDir storage(FStorage);
        // writesTheTacticAsHeldInMemory expects a single file in the storage folder, so tactics
        // saved by earlier tests have to go.
        for (const QString& name : storage.entryList(QDir::Files))
            storage.remove(name);
        MakeWindows(&TForm1::Form3);
        FExport = std::make_unique<TForm4>();
        // Linked by hand, after MakeWindows has created the main window that receives the pointer.
        FMain->Form4 = FExport.get();
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    }

    void cleanup() {
        // Clears the picker set by folderPicker. Its lambda refers to local variables of that test
        // and must not be called once the test has returned; realFolderDialog also needs no picker
        // to be set.
        SetFolderPicker({});
        FExport.reset();
        DropWindows();
    }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(Form3, FDialog.get());
        QVERIFY(FDialog->isHidden());
        QVERIFY(FDialog->isWindow());
    }

    void windowLayout() {
        ShowStoredTactic();
        ShowDialog();
        QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
        QWidget* w = FDialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Enregistrer la tactique"));
        QCOMPARE(w->size(), QSize(490, 171));

        QCOMPARE(FDialog->Label1->text(), QStringLiteral("Enregistrez la tactique sous ..."));
        QCOMPARE(FDialog->Label3->text(), QStringLiteral("Nom du dossier"));
        QCOMPARE(FDialog->Label4->text(), QStringLiteral("Nom du fichier"));
        QCOMPARE(FDialog->Label3->buddy(), FDialog->EditNomDossier);
        QCOMPARE(FDialog->Label4->buddy(), FDialog->EditNomFichier);
        QCOMPARE(FDialog->EditNomDossier->accessibleName(), QStringLiteral("Nom du dossier"));
        QCOMPARE(FDialog->EditNomFichier->accessibleName(), QStringLiteral("Nom du fichier"));

        // From the top: each control with its height and margins.
        QCOMPARE(RectIn(w, FDialog->Label1), QRect(2, 2, 490 - 4, 17));
        // The rows add up from above: the first label ends at 2 + 17 + 2 = 21, this one at 21 + 5
        // + 17 + 5 = 48 where the folder row starts, and that row ends at 48 + 22 = 70.
        QCOMPARE(RectIn(w, FDialog->Label3), QRect(5, 21 + 5, 490 - 10, 17));
        QCOMPARE(RectIn(w, FDialog->Panel1), QRect(5, 48, 490 - 10, 22));
        QCOMPARE(RectIn(w, FDialog->Label4), QRect(5, 70 + 5, 490 - 10, 17));
        QCOMPARE(RectIn(w, FDialog->EditNomFichier), QRect(5, 97, 490 - 10, 22));
        // Anchored to the bottom right corner with a margin of 3, which puts its top left at
        // 407/122.
        QCOMPARE(RectIn(w, FDialog->Button1), QRect(490 - 3 - 80, 171 - 3 - 46, 80, 46));
        // In the folder row the box is on the left and "..." on the right.
        const QRect folder = RectIn(w, FDialog->EditNomDossier);
        const QRect dots = RectIn(w, FDialog->SpeedButton1);
        QCOMPARE(folder.left(), 5);
        QCOMPARE(dots.size(), QSize(51, 22));
        // QRect::right() is left + width - 1, so a button that leaves a margin of 5 in a width of
        // 490 reports 484.
        QCOMPARE(dots.right(), 490 - 5 - 1);
        // The width of the box itself is not fixed here; it only must not run under the button.
        QVERIFY(folder.right() < dots.left());

        QCOMPARE(FDialog->SpeedButton1->text(), QStringLiteral("..."));
        QVERIFY(FDialog->SpeedButton1->autoRaise());
        QCOMPARE(FDialog->SpeedButton1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(FDialog->Button1->text(), QStringLiteral("Enregistrer"));
        QVERIFY(!FDialog->Button1->autoDefault());
        // "..." is missing from the chain because it takes no focus, so Tab goes from the folder
        // box straight to the file name.
        QCOMPARE(FocusChain(w),
                 (QList<QWidget*>{FDialog->EditNomDossier, FDialog->EditNomFichier, FDialog->Button1}));
    }

    void centredFirstTimeThenKeptWhereLeft_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save as") << QStringLiteral("Form3");
        QTest::newRow("export") << QStringLiteral("Form4");
    }

    void centredFirstTimeThenKeptWhereLeft() {
        QFETCH(QString, dialog);
        QWidget* w = DialogNamed(dialog);
        ShowStoredTactic();
        QAction* item = dialog == u"Form3" ? FMain->MenuEnregistrerSous : FMain->MenuExporterCommeImage;
        item->trigger();
        QVERIFY(w->isVisible());
        const QRect screen = FMain->screen()->availableGeometry();
        // One pixel of tolerance, since QRect::center() rounds to whole pixels and the window and
        // the screen may round differently.
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);
        // A point near the screen's corner, far from the centre, so that a second centring could
        // not pass for a kept position.
        const QPoint elsewhere = screen.topLeft() + QPoint(23, 29);
        w->move(elsewhere);
        w->close();
        item->trigger();
        QCOMPARE(w->pos(), elsewhere);
    }

    void emptyFileNameRefused() {
        ShowStoredTactic();
        ShowDialog();
        // The folder is valid, which leaves the empty file name as the only ground for the
        // refusal.
        FDialog->EditNomDossier->setText(FOut);
        QTest::mouseClick(FDialog->Button1, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList{QStringLiteral("Entrez un nom de fichier.")});
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FDialog->EditNomDossier->text(), FOut);
        QCOMPARE(OutFiles(), QStringList());
    }

    // The copy holds the player editor's and the colour panel's changes; the stored file keeps the
    // tactic as it was saved, and the tactic keeps its name.
    void writesTheTacticAsHeldInMemory() {
        ShowStoredTactic();
        // Read before the edits, so that the comparison after saving the copy shows whether the
        // stored file was touched.
        const QByteArray stored = FileBytes(StoredPath());
        // Circles count from 1 and blocks from 0: circle 2 is the player of blocks[1] below.
        FMain->CircleClick(2);
        FMain->EditNumero->setText(QStringLiteral("7"));
        FMain->EditNom->setText(QStringLiteral("Zidane"));
        FMain->MemoRemplacants->setPlainText(QStringLiteral("Pirès"));
        FMain->ButtonModifierJoueurClick();
        FMain->ColorPanel1->SetColor(qRgb(0x00, 0x80, 0x00));
        // Checked before the dialog opens, so a failure here points to the colour panel and not to
        // the writing of the copy.
        QCOMPARE(FMain->ActiveTactic->Color()[0], QStringLiteral("008000"));

        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        QTest::mouseClick(FDialog->Button1, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FDialog->isHidden());

        QList<QList<QByteArray>> blocks = DefaultBlocks();
        // Number, name and substitutes fill the second to fourth lines of the block. The "è" is
        // the single byte E8, as in Latin-1, not the two bytes of UTF-8.
        blocks[1] = {"DG", "7", "Zidane", "Pir\xE8s", "", "", "12", "78"};
        QCOMPARE(FileBytes(FOut + "/copie.tac"), FileOf(blocks, {"008000", "000000", "000000"}));
        QCOMPARE(OutFiles(), QStringList{"copie.tac"});
        QCOMPARE(FileBytes(StoredPath()), stored);
        // The stored file still has the default blocks and FF0000, so the edits had reached the
        // tactic in memory and nowhere else.
        QCOMPARE(stored, FileOf(DefaultBlocks(), {"FF0000", "000000", "000000"}));
        QCOMPARE(QDir(FStorage).entryList(QDir::Files), QStringList{"Équipe.tac"});
        QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("Équipe"));
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Équipe"));
    }

    void pathFormedFromFolderNameAndExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << QStringLiteral("copie") << QStringLiteral("copie.tac");
        // The extension is added whatever the name ends in, so "copie.tac" becomes
        // "copie.tac.tac".
        QTest::newRow("name ending in .tac")
            << QStringLiteral("copie.tac") << QStringLiteral("copie.tac.tac");
        QTest::newRow("name with another extension")
            << QStringLiteral("copie.txt") << QStringLiteral("copie.txt.tac");
        // Spaces at either end are part of the name and are not trimmed.
        QTest::newRow("name with spaces") << QStringLiteral(" ma copie ") << QStringLiteral(" ma copie .tac");
    }

    void pathFormedFromFolderNameAndExtension() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        ShowStoredTactic();
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(name);
        FDialog->Button1Click();
        QCOMPARE(OutFiles(), QStringList{written});
        // Nothing was edited after the save, so the copy must equal the stored file byte for byte.
        QCOMPARE(FileBytes(FOut + u'/' + written), FileBytes(StoredPath()));
    }

    void replacesAnExistingFileWithoutAsking() {
        ShowStoredTactic();
        WriteFileBytes(FOut + "/copie.tac", "older content");
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        FDialog->Button1Click();
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FileBytes(FOut + "/copie.tac"), FileBytes(StoredPath()));
    }

    void missingFolderFailsAndKeepsTheDialogOpen() {
        ShowStoredTactic();
        ShowDialog();
        // init() creates the output folder but not this one below it. The empty listing at the end
        // also shows that saving did not create it.
        const QString missing = FOut + QStringLiteral("/absent");
        FDialog->EditNomDossier->setText(missing);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        QTest::mouseClick(FDialog->Button1, Qt::LeftButton);
        QCOMPARE(FErrors.size(), 1);
        // Only the full path is required in the message; the rest of its wording is left open.
        QVERIFY2(FErrors[0].contains(missing + QStringLiteral("/copie.tac")), qPrintable(FErrors[0]));
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FDialog->EditNomDossier->text(), missing);
        QCOMPARE(FDialog->EditNomFichier->text(), QStringLiteral("copie"));
        QCOMPARE(OutFiles(), QStringList());
    }

    void menuRefusesWithNoTactic() {
        // No tactic has been shown since init(), so the menu must refuse before the dialog
        // appears.
        FMain->MenuEnregistrerSous->trigger();
        QCOMPARE(FErrors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(FDialog->isHidden());
    }

    void tacticClosedWhileOpenWritesNothing() {
        ShowStoredTactic();
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        // The dialog stays open while the tactic is closed, so the button has to check for a
        // tactic again at the click. It gives the same message as the menu.
        FMain->MenuFermer->trigger();
        QTest::mouseClick(FDialog->Button1, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(FDialog->isVisible());
        QCOMPARE(OutFiles(), QStringList());
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        ShowStoredTactic();
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        QVERIFY(FDialog->close());
        QCOMPARE(OutFiles(), QStringList());
        ShowDialog();
        QCOMPARE(FDialog->EditNomDossier->text(), QString());
        QCOMPARE(FDialog->EditNomFichier->text(), QString());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        ShowStoredTactic();
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("copie"));
        // Counterpart of the previous test: the boxes are emptied when the hidden dialog is shown
        // again, not each time the menu is used.
        FMain->MenuEnregistrerSous->trigger();
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FDialog->EditNomDossier->text(), FOut);
        QCOMPARE(FDialog->EditNomFichier->text(), QStringLiteral("copie"));
    }

    // "..." in either dialog: the picker's title, its start in the documents folder whatever the box
    // holds, the chosen folder put into the box, and a cancel that keeps the box.
    void folderPicker_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save as") << QStringLiteral("Form3");
        QTest::newRow("export") << QStringLiteral("Form4");
    }

    void folderPicker() {
        QFETCH(QString, dialog);
        QWidget* w = DialogNamed(dialog);
        auto* folderBox = w->findChild<QLineEdit*>(QStringLiteral("EditNomDossier"));
        auto* dots = w->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
        QVERIFY(folderBox && dots);
        ShowStoredTactic();
        // Shown directly and not through a menu, so the same steps serve both dialogs.
        w->show();

        QList<TPickerCall> calls;
        QString answer = FOut;
        // The answer is captured by reference, so changing the variable between the clicks changes
        // what the picker returns.
        SetFolderPicker([&](QWidget* parent, const QString& title, const QString& start) {
            calls.append({parent, title, start});
            return answer;
        });
        QTest::mouseClick(dots, Qt::LeftButton);
        QCOMPARE(folderBox->text(), FOut);

        // An empty string is how the picker reports a cancel.
        answer.clear();
        // A path other than the first answer, so a cancel that put the old choice back, or emptied
        // the box, would be noticed.
        folderBox->setText(QStringLiteral("/un/autre/dossier"));
        QTest::mouseClick(dots, Qt::LeftButton);
        QCOMPARE(folderBox->text(), QStringLiteral("/un/autre/dossier"));

        QCOMPARE(calls.size(), 2);
        for (const TPickerCall& call : calls) {
            QCOMPARE(call.parent, w);
            QCOMPARE(call.title, QStringLiteral("Sélectionnez un dossier"));
            QCOMPARE(call.start, DocumentsFolder());
        }
        QCOMPARE(FErrors, QStringList());
    }

    // Without a test's answer, "..." opens the platform's folder dialog, in the documents folder.
    void realFolderDialog() {
        ShowStoredTactic();
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        QString seenTitle;
        QString seenStart;
        // Has to be called before the click: the click does not return until the folder dialog
        // closes, and the zero timer fires inside that dialog's own event loop.
        const auto answer = [&](bool accept) {
            // accept is captured by value because this inner lambda runs after the call that
            // received it has returned.
            QTimer::singleShot(0, [&, accept] {
                auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(picker);
                seenTitle = picker->windowTitle();
                seenStart = picker->directory().absolutePath();
                if (accept) {
                    picker->setDirectory(FOut);
                    // accept() is protected in QFileDialog but public in QDialog. The cast gives
                    // access, and the virtual call still runs the file dialog's version.
                    static_cast<QDialog*>(picker)->accept();
                } else {
                    picker->reject();
                }
            });
        };
        answer(false);
        QTest::mouseClick(FDialog->SpeedButton1, Qt::LeftButton);
        QCOMPARE(seenTitle, QStringLiteral("Sélectionnez un dossier"));
        QCOMPARE(seenStart, DocumentsFolder());
        QCOMPARE(FDialog->EditNomDossier->text(), FOut);

        // Another folder than the one about to be chosen, so the final comparison can only pass if
        // the accepted folder reached the box.
        FDialog->EditNomDossier->setText(QStringLiteral("/tmp"));
        answer(true);
        QTest::mouseClick(FDialog->SpeedButton1, Qt::LeftButton);
        QCOMPARE(seenStart, DocumentsFolder());
        QCOMPARE(FDialog->EditNomDossier->text(), FOut);
        QCOMPARE(FErrors, QStringList());
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestSaveTactic)
#include "TestSaveTactic.moc"
