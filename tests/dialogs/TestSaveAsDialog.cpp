// The save-as dialog: the copy it writes, the path it forms, its refusals, and the "..." folder picker
// that it shares with the export dialog.

#include "DialogFixture.h"
#include "board/BoardWindow.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"
#include "widgets/FolderPicker.h"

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

// Every entry gets its own CRLF, the last one included, so an empty entry becomes a bare line end:
// {"GB", ""} gives "GB\r\n\r\n".
QByteArray crlf(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The player blocks of the default 4-4-2 with nothing typed: poste, xPercent, yPercent per slot.
QList<QList<QByteArray>> defaultBlocks() {
    // The order of the rows is the slot order of the file: one GB, then rows of four, four and
    // two. Slot numbers in the board window count from 1, so marker 2 is the DG at index 1.
    const QList<std::tuple<QByteArray, QByteArray, QByteArray>> places{
        {"GB", "50", "91"}, {"DG", "12", "78"}, {"DC", "38", "78"}, {"DC", "62", "78"},
        {"DD", "88", "78"}, {"MG", "12", "50"}, {"MC", "38", "50"}, {"MC", "62", "50"},
        {"MD", "88", "50"}, {"AC", "25", "22"}, {"AC", "75", "22"}};
    QList<QList<QByteArray>> blocks;
    // A block is eight lines. Between the poste and the two percentages are five that stay empty
    // until the player is edited; the first three of them take the number, the name and the
    // substitutes.
    for (const auto& [poste, lat, lon] : places)
        blocks.append({poste, "", "", "", "", "", lat, lon});
    return blocks;
}

// Builds the complete expected bytes, so a comparison with it also catches extra or missing lines.
// Eleven blocks of eight lines, three colours and the closing "Commentaire" make 92 lines.
QByteArray fileOf(const QList<QList<QByteArray>>& blocks, const QList<QByteArray>& colours) {
    QList<QByteArray> lines;
    // Adding a list to a QList appends its elements one by one, so the eight lines of a block land
    // flat in the file's order.
    for (const QList<QByteArray>& block : blocks)
        lines += block;
    lines += colours;
    lines += "Commentaire";
    return crlf(lines);
}

// What one click on "..." handed to the picker. The calls are recorded first and compared after
// both clicks; the parent is only compared, not owned.
struct PickerCall {
    QWidget* parent;
    QString title;
    QString start;
};

} // namespace

// Each case runs on fresh windows and an empty output folder, both set up in init(). Most cases
// store a tactic, open the dialog from the menu, fill its boxes, save, and then compare the bytes
// on disk and the caught error messages. The export dialog is here as well because placement and
// the folder picker are checked on both dialogs with the same code.
class TestSaveAsDialog : public DialogTest<SaveAsDialog> {
    Q_OBJECT
    QString m_out;
    // Owned here; the board window gets only a plain pointer to it in init(), and cleanup()
    // destroys it before the windows are dropped.
    std::unique_ptr<ExportDialog> m_export;

    QString storedPath() const { return m_storage + QStringLiteral("/Équipe.tac"); }

    // The tactic is saved before it is moved into the board window, since the local pointer is
    // empty afterwards. The stored file then serves as the reference that copies are compared
    // with.
    void showStoredTactic() {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Équipe"));
        tactic->save();
        m_main->showTactic(std::move(tactic));
    }

    // Goes through the menu action and not a plain show(), so the board window's check for an open
    // tactic is passed too. A tactic therefore has to be on display first.
    void showDialog() { showThrough(m_main->saveAsAction); }

    // Hidden entries and folders are listed too, so a leftover temporary file or a folder created
    // by mistake makes the comparison fail.
    QStringList outFiles() const {
        return QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Turns the name in a data row into the dialog; a name other than "saveAsDialog" gives the
    // export dialog. The casts give both branches of the conditional one common type.
    QWidget* dialogNamed(const QString& name) const {
        return name == u"saveAsDialog" ? static_cast<QWidget*>(m_dialog.get())
                                       : static_cast<QWidget*>(m_export.get());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // HOME is redirected before a folder is looked up, so that paths derived from it fall
        // under m_home.
        qputenv("HOME", m_home.path().toUtf8());
        m_storage = useDataAndConfigHome();
        QVERIFY(QDir().mkpath(m_storage));
        QCOMPARE(storageFolder(), m_storage);
        QVERIFY(!documentsFolder().isEmpty());
        // realFolderDialog() expects the picker to open in this folder, so it has to exist.
        QVERIFY(QDir().mkpath(documentsFolder()));
        // Only the path is settled here; init() creates the folder afresh for each case.
        m_out = m_home.filePath(QStringLiteral("out"));
        catchErrors();
    }

    void init() {
        m_errors.clear();
        // On the first run the folder is not there yet, which does no harm: the result is ignored,
        // and the mkpath() that follows is the step that is verified.
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        QDir storage(m_storage);
        // Files left by an earlier case would break the check that storage holds nothing but
        // "Équipe.tac".
        for (const QString& name : storage.entryList(QDir::Files))
            storage.remove(name);
        makeWindows(&BoardWindow::saveAsDialog);
        m_export = std::make_unique<ExportDialog>();
        // The export action reaches its dialog through this pointer, so it is set before a case
        // can trigger the action.
        m_main->exportDialog = m_export.get();
        showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanup() {
        // The picker installed by folderPicker() refers to locals of that method and must not
        // outlive it. cleanup() also runs after a failed case, so the reset cannot be skipped.
        // realFolderDialog() depends on it too, as it needs no picker installed.
        setFolderPicker({});
        m_export.reset();
        dropWindows();
    }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(saveAsDialog, m_dialog.get());
        QVERIFY(m_dialog->isHidden());
        QVERIFY(m_dialog->isWindow());
    }

    void windowLayout() {
        showStoredTactic();
        showDialog();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QWidget* w = m_dialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Enregistrer la tactique"));
        QCOMPARE(w->size(), QSize(490, 171));

        QCOMPARE(m_dialog->titleLabel->text(), QStringLiteral("Enregistrez la tactique sous ..."));
        QCOMPARE(m_dialog->folderLabel->text(), QStringLiteral("Nom du dossier"));
        QCOMPARE(m_dialog->fileNameLabel->text(), QStringLiteral("Nom du fichier"));
        QCOMPARE(m_dialog->folderLabel->buddy(), m_dialog->folderBox);
        QCOMPARE(m_dialog->fileNameLabel->buddy(), m_dialog->fileNameBox);
        QCOMPARE(m_dialog->folderBox->accessibleName(), QStringLiteral("Nom du dossier"));
        QCOMPARE(m_dialog->fileNameBox->accessibleName(), QStringLiteral("Nom du fichier"));

        // From the top: each control with its height and margins.
        QCOMPARE(rectIn(w, m_dialog->titleLabel), QRect(2, 2, 490 - 4, 17));
        // The rows add up from the top: the title ends at 2 + 17 = 19 and its margin of 2 gives
        // 21; this label starts 5 lower at 26 and ends at 43, and 5 more give 48 for the folder
        // row. That row ends at 70, the next label spans 75 to 92, and the name box starts at 97.
        QCOMPARE(rectIn(w, m_dialog->folderLabel), QRect(5, 21 + 5, 490 - 10, 17));
        QCOMPARE(rectIn(w, m_dialog->firstColumn), QRect(5, 48, 490 - 10, 22));
        QCOMPARE(rectIn(w, m_dialog->fileNameLabel), QRect(5, 70 + 5, 490 - 10, 17));
        QCOMPARE(rectIn(w, m_dialog->fileNameBox), QRect(5, 97, 490 - 10, 22));
        // Placed from the bottom right corner with a margin of 3: x = 490 - 3 - 80 = 407 and y =
        // 171 - 3 - 46 = 122, which is 3 below the end of the name box at 119.
        QCOMPARE(rectIn(w, m_dialog->saveButton), QRect(490 - 3 - 80, 171 - 3 - 46, 80, 46));
        // In the folder row the box is on the left and "..." on the right.
        const QRect folder = rectIn(w, m_dialog->folderBox);
        const QRect dots = rectIn(w, m_dialog->browseButton);
        QCOMPARE(folder.left(), 5);
        QCOMPARE(dots.size(), QSize(51, 22));
        // QRect::right() is left + width - 1, hence the extra 1: a button that stops 5 short of
        // the edge has right() = 484.
        QCOMPARE(dots.right(), 490 - 5 - 1);
        QVERIFY(folder.right() < dots.left());

        QCOMPARE(m_dialog->browseButton->text(), QStringLiteral("..."));
        QVERIFY(m_dialog->browseButton->autoRaise());
        // Without a focus policy the button stays out of the Tab order, which is why the chain
        // checked below goes from the folder box straight to the name box.
        QCOMPARE(m_dialog->browseButton->focusPolicy(), Qt::NoFocus);
        QCOMPARE(m_dialog->saveButton->text(), QStringLiteral("Enregistrer"));
        QVERIFY(!m_dialog->saveButton->autoDefault());
        QCOMPARE(focusChain(w),
                 (QList<QWidget*>{m_dialog->folderBox, m_dialog->fileNameBox, m_dialog->saveButton}));
    }

    void centredFirstTimeThenKeptWhereLeft_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save as") << QStringLiteral("saveAsDialog");
        QTest::newRow("export") << QStringLiteral("exportDialog");
    }

    void centredFirstTimeThenKeptWhereLeft() {
        QFETCH(QString, dialog);
        QWidget* w = dialogNamed(dialog);
        showStoredTactic();
        QAction* item = dialog == u"saveAsDialog" ? m_main->saveAsAction : m_main->exportAction;
        item->trigger();
        QVERIFY(w->isVisible());
        const QRect screen = m_main->screen()->availableGeometry();
        // One pixel of tolerance, because centring halves whole numbers and an odd difference in
        // size cannot be split evenly.
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);
        // A spot near the corner, so a second centring would show. move() and pos() both count the
        // window frame, so the two positions can be compared directly; geometry() leaves the frame
        // out.
        const QPoint elsewhere = screen.topLeft() + QPoint(23, 29);
        w->move(elsewhere);
        w->close();
        item->trigger();
        QCOMPARE(w->pos(), elsewhere);
    }

    void emptyFileNameRefused() {
        showStoredTactic();
        showDialog();
        // The folder is valid, so the empty name is the only reason left for the refusal.
        m_dialog->folderBox->setText(m_out);
        QTest::mouseClick(m_dialog->saveButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Entrez un nom de fichier.")});
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->folderBox->text(), m_out);
        QCOMPARE(outFiles(), QStringList());
    }

    // The copy holds the player editor's and the colour panel's changes; the stored file keeps the
    // tactic as it was saved, and the tactic keeps its name.
    void writesTheTacticAsHeldInMemory() {
        showStoredTactic();
        // Read before the edits, to prove later that saving a copy leaves the stored file as it
        // was.
        const QByteArray stored = fileBytes(storedPath());
        // The marker is clicked before the boxes are filled, because the edits apply to the
        // selected player, here slot 2.
        m_main->markerClicked(2);
        m_main->numberBox->setText(QStringLiteral("7"));
        m_main->nameBox->setText(QStringLiteral("Zidane"));
        m_main->substitutesBox->setPlainText(QStringLiteral("Pirès"));
        m_main->applyPlayerEdits();
        m_main->fillColourPicker->setColour(qRgb(0x00, 0x80, 0x00));
        // Colours are held as six hex digits, red first and without a "#": (0x00, 0x80, 0x00)
        // becomes "008000".
        QCOMPARE(m_main->activeTactic->colours()[0], QStringLiteral("008000"));

        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        QTest::mouseClick(m_dialog->saveButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());

        QList<QList<QByteArray>> blocks = defaultBlocks();
        // The file is written in a one-byte encoding: "è" is the single byte E8, where UTF-8 would
        // give C3 A8. The escape in the literal ends at the "s", which is not a hex digit.
        blocks[1] = {"DG", "7", "Zidane", "Pir\xE8s", "", "", "12", "78"};
        QCOMPARE(fileBytes(m_out + "/copie.tac"), fileOf(blocks, {"008000", "000000", "000000"}));
        QCOMPARE(outFiles(), QStringList{"copie.tac"});
        QCOMPARE(fileBytes(storedPath()), stored);
        // Comparing the stored bytes with their earlier copy shows only that they did not change;
        // this line also pins what they are, with the first colour still FF0000.
        QCOMPARE(stored, fileOf(defaultBlocks(), {"FF0000", "000000", "000000"}));
        QCOMPARE(QDir(m_storage).entryList(QDir::Files), QStringList{"Équipe.tac"});
        QCOMPARE(m_main->activeTactic->name(), QStringLiteral("Équipe"));
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Équipe"));
    }

    void pathFormedFromFolderNameAndExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << QStringLiteral("copie") << QStringLiteral("copie.tac");
        // The extension is added whatever the name ends in, so "copie.tac" gives "copie.tac.tac".
        // Spaces at either end are kept.
        QTest::newRow("name ending in .tac")
            << QStringLiteral("copie.tac") << QStringLiteral("copie.tac.tac");
        QTest::newRow("name with another extension")
            << QStringLiteral("copie.txt") << QStringLiteral("copie.txt.tac");
        QTest::newRow("name with spaces") << QStringLiteral(" ma copie ") << QStringLiteral(" ma copie .tac");
    }

    void pathFormedFromFolderNameAndExtension() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        showStoredTactic();
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(name);
        m_dialog->saveCopy();
        QCOMPARE(outFiles(), QStringList{written});
        // Nothing was edited since the tactic was stored, so the copy must match the stored file
        // byte for byte.
        QCOMPARE(fileBytes(m_out + u'/' + written), fileBytes(storedPath()));
    }

    void replacesAnExistingFileWithoutAsking() {
        showStoredTactic();
        writeFileBytes(m_out + "/copie.tac", "older content");
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        // Calls saveCopy() itself. The replace question belongs to the path through the button,
        // which TestReplaceQuestions covers with the same situation.
        m_dialog->saveCopy();
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(fileBytes(m_out + "/copie.tac"), fileBytes(storedPath()));
    }

    void missingFolderFailsAndKeepsTheDialogOpen() {
        showStoredTactic();
        showDialog();
        const QString missing = m_out + QStringLiteral("/absent");
        m_dialog->folderBox->setText(missing);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        QTest::mouseClick(m_dialog->saveButton, Qt::LeftButton);
        QCOMPARE(m_errors.size(), 1);
        // Only the full path is looked for; the rest of the message is left open.
        QVERIFY2(m_errors[0].contains(missing + QStringLiteral("/copie.tac")), qPrintable(m_errors[0]));
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->folderBox->text(), missing);
        QCOMPARE(m_dialog->fileNameBox->text(), QStringLiteral("copie"));
        // The listing includes folders, so this also shows that "absent" was not created on the
        // way.
        QCOMPARE(outFiles(), QStringList());
    }

    void menuRefusesWithNoTactic() {
        // No tactic is shown first, and the action is triggered directly because the dialog is
        // expected to stay hidden.
        m_main->saveAsAction->trigger();
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(m_dialog->isHidden());
    }

    void tacticClosedWhileOpenWritesNothing() {
        showStoredTactic();
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        // Closing the tactic leaves the dialog open with its boxes filled, so the dialog has to
        // look for the tactic when the button is clicked, not when it was opened.
        m_main->closeAction->trigger();
        QTest::mouseClick(m_dialog->saveButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(outFiles(), QStringList());
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        showStoredTactic();
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        // Closing only hides the dialog; the same object is shown again, so the empty boxes come
        // from showing it and not from a new dialog.
        QVERIFY(m_dialog->close());
        QCOMPARE(outFiles(), QStringList());
        showDialog();
        QCOMPARE(m_dialog->folderBox->text(), QString());
        QCOMPARE(m_dialog->fileNameBox->text(), QString());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        showStoredTactic();
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("copie"));
        // The dialog is already visible, so the action must not clear the boxes as it does after a
        // close.
        m_main->saveAsAction->trigger();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->folderBox->text(), m_out);
        QCOMPARE(m_dialog->fileNameBox->text(), QStringLiteral("copie"));
    }

    // "..." in either dialog: the picker's title, its start in the documents folder whatever the box
    // holds, the chosen folder put into the box, and a cancel that keeps the box.
    void folderPicker_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("save as") << QStringLiteral("saveAsDialog");
        QTest::newRow("export") << QStringLiteral("exportDialog");
    }

    void folderPicker() {
        QFETCH(QString, dialog);
        QWidget* w = dialogNamed(dialog);
        // Found by object name, so one body serves both dialogs; both must keep the names
        // "folderBox" and "browseButton".
        auto* folderBox = w->findChild<QLineEdit*>(QStringLiteral("folderBox"));
        auto* dots = w->findChild<QToolButton*>(QStringLiteral("browseButton"));
        QVERIFY(folderBox && dots);
        showStoredTactic();
        w->show();

        QList<PickerCall> calls;
        QString answer = m_out;
        // The answer is captured by reference: changing the local between clicks changes what the
        // picker returns.
        setFolderPicker([&](QWidget* parent, const QString& title, const QString& start) {
            calls.append({parent, title, start});
            return answer;
        });
        QTest::mouseClick(dots, Qt::LeftButton);
        QCOMPARE(folderBox->text(), m_out);

        // An empty string stands for a cancelled picker. The box gets another path first, so that
        // keeping it can be told from receiving m_out again.
        answer.clear();
        folderBox->setText(QStringLiteral("/un/autre/dossier"));
        QTest::mouseClick(dots, Qt::LeftButton);
        QCOMPARE(folderBox->text(), QStringLiteral("/un/autre/dossier"));

        QCOMPARE(calls.size(), 2);
        for (const PickerCall& call : calls) {
            QCOMPARE(call.parent, w);
            QCOMPARE(call.title, QStringLiteral("Sélectionnez un dossier"));
            QCOMPARE(call.start, documentsFolder());
        }
        QCOMPARE(m_errors, QStringList());
    }

    // Without a test's answer, "..." opens the platform's folder dialog, in the documents folder.
    void realFolderDialog() {
        showStoredTactic();
        showDialog();
        m_dialog->folderBox->setText(m_out);
        QString seenTitle;
        QString seenStart;
        const auto answer = [&](bool accept) {
            // The click below blocks in the modal dialog's own event loop, so the answer is queued
            // beforehand and runs inside that loop. "accept" is copied because it is gone once
            // this outer lambda returns; the other captures are locals of the test that outlive
            // the click.
            QTimer::singleShot(0, [&, accept] {
                auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(picker);
                seenTitle = picker->windowTitle();
                seenStart = picker->directory().absolutePath();
                if (accept) {
                    picker->setDirectory(m_out);
                    // QFileDialog declares accept() protected, while QDialog has it public. The
                    // call is virtual, so the file dialog's own version still runs.
                    static_cast<QDialog*>(picker)->accept();
                } else {
                    picker->reject();
                }
            });
        };
        answer(false);
        QTest::mouseClick(m_dialog->browseButton, Qt::LeftButton);
        QCOMPARE(seenTitle, QStringLiteral("Sélectionnez un dossier"));
        QCOMPARE(seenStart, documentsFolder());
        QCOMPARE(m_dialog->folderBox->text(), m_out);

        // A folder other than m_out and the documents folder, so the checks show both that the
        // picker's start ignores the box and that the chosen folder replaces its text.
        m_dialog->folderBox->setText(QStringLiteral("/tmp"));
        answer(true);
        QTest::mouseClick(m_dialog->browseButton, Qt::LeftButton);
        QCOMPARE(seenStart, documentsFolder());
        QCOMPARE(m_dialog->folderBox->text(), m_out);
        QCOMPARE(m_errors, QStringList());
    }
};

// Supplies main() with an application object and runs the private slots, each between init() and
// cleanup(), once per row where a _data method exists. The class is declared in a .cpp file, so
// its moc output has to be included after it.
QTEST_MAIN(TestSaveAsDialog)
#include "TestSaveAsDialog.moc"
