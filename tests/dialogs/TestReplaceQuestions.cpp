// The question before a file is replaced: Nouveau over a stored tactic of the same name, Enregistrer Sous and
// Exporter comme image over an existing file; and Enregistrer, which replaces the tactic's own file unasked.

#include "DialogFixture.h"
#include "QuestionBox.h"
#include "board/BoardWindow.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/NewTacticDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "platform/Errors.h"
#include "widgets/Application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QStringList kReplaceButtons{QStringLiteral("Remplacer"), QStringLiteral("Annuler")};
const QByteArray kOlderBytes("un ancien fichier\r\n");
const QStringList kNewTacticBoxes{"5", "2", "0", "1", "0", "1", "Plan"};

} // namespace

class TestReplaceQuestions : public DialogTest<NewTacticDialog> {
    Q_OBJECT

    std::unique_ptr<SaveAsDialog> m_saveAs;
    std::unique_ptr<ExportDialog> m_export;
    // A folder with a short path, so that the questions show it whole.
    QTemporaryDir m_out{QDir::tempPath() + QStringLiteral("/rq-XXXXXX")};
    QStringList m_asked;
    QList<QStringList> m_buttons;
    // The captions the questions are answered with, in order; a question beyond them is answered Annuler.
    QStringList m_answers;

    QList<QLineEdit*> newTacticBoxes() const {
        return {m_dialog->playerCountBox,
                m_dialog->defendersBox,
                m_dialog->defensiveMidfieldersBox,
                m_dialog->midfieldersBox,
                m_dialog->attackingMidfieldersBox,
                m_dialog->attackersBox,
                m_dialog->tacticNameBox};
    }

    // "Autre" on display, stored, and modified in memory (its slot 2 named Griezmann) when asked.
    void showAutre(bool modified) {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Autre"), 5, FormationLines{2, 0, 1, 0, 1});
        const QString stored = tactic->storedFilePath();
        tactic->save();
        m_main->showTactic(std::move(tactic), stored);
        if (modified) {
            m_main->markerClicked(2);
            m_main->nameBox->setText(QStringLiteral("Griezmann"));
            m_main->applyPlayerButton->click();
            QVERIFY(m_main->isWindowModified());
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_out.isValid());
        setUpHome();
        setQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            m_asked.append(text);
            m_buttons.append(buttons);
            const qsizetype chosen = m_answers.isEmpty() ? -1 : buttons.indexOf(m_answers.takeFirst());
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
    }

    void init() {
        m_errors.clear();
        m_asked.clear();
        m_buttons.clear();
        m_answers.clear();
        for (const QString& name : QDir(m_storage).entryList(QDir::Files))
            QFile::remove(m_storage + u'/' + name);
        for (const QString& name : QDir(m_out.path()).entryList(QDir::Files))
            QFile::remove(m_out.filePath(name));
        openWindows(&BoardWindow::newTacticDialog);
        m_saveAs = std::make_unique<SaveAsDialog>();
        m_export = std::make_unique<ExportDialog>();
        m_main->saveAsDialog = m_saveAs.get();
        m_main->exportDialog = m_export.get();
    }

    void cleanup() {
        m_saveAs.reset();
        m_export.reset();
        dropWindows();
    }

    // Nouveau named "Plan" with Plan.tac stored or not, over "Autre" unmodified or modified. For a modified
    // "Autre" the unsaved question comes first; then, when Plan.tac is there, the replace question. Nothing
    // is written before both.
    void newTacticOverAStoredOne_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("goesOn");
        const QString replace = QStringLiteral("replace");
        const QString unsaved = QStringLiteral("unsaved");
        QTest::newRow("no file") << false << false << QStringList() << QStringList() << true;
        QTest::newRow("Annuler") << true << false << QStringList{"Annuler"} << QStringList{replace} << false;
        QTest::newRow("Remplacer") << true << false << QStringList{"Remplacer"} << QStringList{replace}
                                   << true;
        QTest::newRow("modified, Ne pas enregistrer, Remplacer")
            << true << true << QStringList{"Ne pas enregistrer", "Remplacer"} << QStringList{unsaved, replace}
            << true;
        QTest::newRow("modified, Annuler")
            << true << true << QStringList{"Annuler"} << QStringList{unsaved} << false;
        QTest::newRow("modified, Ne pas enregistrer, Annuler")
            << true << true << QStringList{"Ne pas enregistrer", "Annuler"} << QStringList{unsaved, replace}
            << false;
    }

    void newTacticOverAStoredOne() {
        QFETCH(bool, exists);
        QFETCH(bool, modified);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, goesOn);
        showAutre(modified);
        const QString path = m_storage + QStringLiteral("/Plan.tac");
        if (exists)
            writeFileBytes(path, kOlderBytes);
        const QByteArray autre = fileBytes(m_storage + QStringLiteral("/Autre.tac"));

        showThrough(m_main->newAction);
        typeInto(newTacticBoxes(), kNewTacticBoxes);
        m_answers = answers;
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);

        QStringList expected;
        for (const QString& question : questions)
            expected << (question == u"replace"
                             ? QStringLiteral("Une tactique « Plan » existe déjà. Voulez-vous la remplacer ?")
                             : QStringLiteral("La tactique « Autre » a été modifiée. Voulez-vous enregistrer "
                                              "les modifications ?"));
        QCOMPARE(m_asked, expected);
        if (questions.contains(QStringLiteral("replace")))
            QCOMPARE(m_buttons.back(), kReplaceButtons);
        QVERIFY(m_answers.isEmpty());
        QCOMPARE(m_errors, QStringList());

        if (goesOn) {
            QVERIFY(m_dialog->isHidden());
            QCOMPARE(m_main->activeTactic->name(), QStringLiteral("Plan"));
            QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Plan"));
            QVERIFY(fileBytes(path).startsWith("GB\r\n"));
            QVERIFY(fileBytes(path).endsWith("Commentaire\r\n"));
            QVERIFY(!m_main->isWindowModified());
        } else {
            QVERIFY(m_dialog->isVisible());
            QCOMPARE(textsOf(newTacticBoxes()), kNewTacticBoxes);
            QCOMPARE(m_main->activeTactic->name(), QStringLiteral("Autre"));
            QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Autre"));
            QCOMPARE(m_main->activeTactic->players()[1].name().isEmpty(), !modified);
            QCOMPARE(m_main->isWindowModified(), modified);
            QCOMPARE(QFile::exists(path), exists);
            if (exists)
                QCOMPARE(fileBytes(path), kOlderBytes);
        }
        // "Autre" was not to be saved in any of these.
        QCOMPARE(fileBytes(m_storage + QStringLiteral("/Autre.tac")), autre);
    }

    // Enregistrer Sous and Exporter comme image, onto a file that exists or not.
    void saveAsAndExportOverAFile_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("answer");
        for (const QString& dialog : QStringList{"Enregistrer Sous", "Exporter"}) {
            QTest::addRow("%s, no file", qPrintable(dialog)) << dialog << false << QString();
            for (const QString& answer : kReplaceButtons)
                QTest::addRow("%s, %s", qPrintable(dialog), qPrintable(answer)) << dialog << true << answer;
        }
    }

    void saveAsAndExportOverAFile() {
        QFETCH(QString, dialog);
        QFETCH(bool, exists);
        QFETCH(QString, answer);
        const bool saveAs = dialog == u"Enregistrer Sous";
        showAutre(true);
        const QString path =
            m_out.filePath(saveAs ? QStringLiteral("Copie.tac") : QStringLiteral("Copie.jpg"));
        QVERIFY2(path.size() <= 60, qPrintable(path));
        if (exists)
            writeFileBytes(path, kOlderBytes);

        FileDialog* window = saveAs ? static_cast<FileDialog*>(m_saveAs.get()) : m_export.get();
        (saveAs ? m_main->saveAsAction : m_main->exportAction)->trigger();
        QVERIFY(window->isVisible());
        window->folderBox->setText(m_out.path());
        window->fileNameBox->setText(QStringLiteral("Copie"));
        m_answers = QStringList{answer};
        QTest::mouseClick(saveAs ? m_saveAs->saveButton : m_export->exportButton, Qt::LeftButton);

        const QString question =
            QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(path);
        QCOMPARE(m_asked, exists ? QStringList{question} : QStringList());
        if (exists)
            QCOMPARE(m_buttons[0], kReplaceButtons);
        QCOMPARE(m_errors, QStringList());

        const bool written = !exists || answer == u"Remplacer";
        const QByteArray bytes = fileBytes(path);
        if (written) {
            QVERIFY(window->isHidden());
            // The copy holds the tactic as on display, unsaved edit included.
            if (saveAs)
                QVERIFY(bytes.startsWith("GB\r\n") && bytes.contains("\r\nGriezmann\r\n"));
            else
                QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        } else {
            QVERIFY(window->isVisible());
            QCOMPARE(window->folderBox->text(), m_out.path());
            QCOMPARE(bytes, kOlderBytes);
        }
        // Neither dialog touches the stored tactic or its mark.
        QVERIFY(m_main->isWindowModified());
        QVERIFY(!fileBytes(m_storage + QStringLiteral("/Autre.tac")).contains("Griezmann"));
    }

    // The replace question in its real box: Annuler is both the default and the escape button, so neither
    // Enter nor Escape replaces the file.
    void replaceBoxKeysKeepTheFile_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void replaceBoxKeysKeepTheFile() {
        QFETCH(int, key);
        showAutre(false);
        const QString path = m_out.filePath(QStringLiteral("Copie.tac"));
        QVERIFY2(path.size() <= 60, qPrintable(path));
        writeFileBytes(path, kOlderBytes);
        m_main->saveAsAction->trigger();
        QVERIFY(m_saveAs->isVisible());
        m_saveAs->folderBox->setText(m_out.path());
        m_saveAs->fileNameBox->setText(QStringLiteral("Copie"));

        const SeenBox seen = answerBoxWithKey(Qt::Key(key), [&] { m_saveAs->saveButton->click(); });
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Kalvorin"));
        QCOMPARE(seen.text,
                 QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(path));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, (QStringList{"Annuler", "Remplacer"}));
        QCOMPARE(seen.defaultButton, QStringLiteral("Annuler"));
        QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(fileBytes(path), kOlderBytes);
        QVERIFY(m_saveAs->isVisible());
    }

    // Enregistrer and Ctrl+S replace the tactic's own stored file without a question.
    void saveReplacesItsOwnFileUnasked_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Enregistrer") << false;
        QTest::newRow("Ctrl+S") << true;
    }

    void saveReplacesItsOwnFileUnasked() {
        QFETCH(bool, byKey);
        showAutre(true);
        if (byKey)
            QTest::keyClick(m_main.get(), Qt::Key_S, Qt::ControlModifier);
        else
            m_main->saveAction->trigger();
        QCOMPARE(m_asked, QStringList());
        QCOMPARE(m_errors, QStringList());
        QVERIFY(fileBytes(m_storage + QStringLiteral("/Autre.tac")).contains("\r\nGriezmann\r\n"));
        QVERIFY(!m_main->isWindowModified());
    }

    // Two windows on one stored tactic: each checks, before Enregistrer replaces the tactic's own file, that
    // the file is still the one it opened or last wrote. Changed by the other window, it asks; Annuler (also
    // Enter in the real box) stores nothing and keeps the tactic modified, Remplacer stores it. A window that
    // wrote the file last replaces it unasked.
    void saveOverItsFileChangedElsewhereAsks_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Remplacer") << "Remplacer";
        QTest::newRow("Annuler") << "Annuler";
        QTest::newRow("Enter in the box") << "Enter";
    }

    void saveOverItsFileChangedElsewhereAsks() {
        QFETCH(QString, answer);
        showAutre(true);
        const QString path = m_storage + QStringLiteral("/Autre.tac");
        QByteArray theirs;
        {
            BoardWindow other;
            other.openTacticFile(path);
            other.markerClicked(3);
            other.nameBox->setText(QStringLiteral("Benzema"));
            other.applyPlayerButton->click();
            other.saveAction->trigger();
            theirs = fileBytes(path);
            QVERIFY(theirs.contains("\r\nBenzema\r\n"));
            // The file is the one this window wrote: a second save asks nothing.
            other.nameBox->setText(QStringLiteral("Benzema, Giroud"));
            other.applyPlayerButton->click();
            other.saveAction->trigger();
            QCOMPARE(m_asked, QStringList());
            theirs = fileBytes(path);
        }
        mainBoardWindow = m_main.get();

        const QString question =
            QStringLiteral(
                "Le fichier « %1 » a été modifié par un autre programme. Voulez-vous le remplacer ?")
                .arg(quotedForMessage(path));
        if (answer == u"Enter") {
            const SeenBox seen = answerBoxWithKey(Qt::Key_Return, [&] { m_main->saveAction->trigger(); });
            QVERIFY(seen.found);
            QCOMPARE(seen.text, question);
            QCOMPARE(seen.buttons, (QStringList{"Annuler", "Remplacer"}));
            QCOMPARE(seen.defaultButton, QStringLiteral("Annuler"));
            QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        } else {
            m_answers = QStringList{answer};
            m_main->saveAction->trigger();
            QCOMPARE(m_asked, QStringList{question});
            QCOMPARE(m_buttons, QList<QStringList>{kReplaceButtons});
        }
        QCOMPARE(m_errors, QStringList());
        if (answer != u"Remplacer") {
            QCOMPARE(fileBytes(path), theirs);
            QVERIFY(m_main->isWindowModified());
            return;
        }
        QVERIFY(fileBytes(path).contains("\r\nGriezmann\r\n"));
        QVERIFY(!fileBytes(path).contains("Benzema"));
        QVERIFY(!m_main->isWindowModified());
        // Written by this window now: the next save asks nothing.
        m_asked.clear();
        m_main->markerClicked(1);
        m_main->nameBox->setText(QStringLiteral("Varane"));
        m_main->applyPlayerButton->click();
        m_main->saveAction->trigger();
        QCOMPARE(m_asked, QStringList());
        QVERIFY(fileBytes(path).contains("\r\nVarane\r\n"));
    }

    // Enregistrer Sous over the tactic's own file writes that file for this window: the next Enregistrer
    // replaces it unasked.
    void saveAsOverItsOwnFileKeepsItsOwn() {
        showAutre(true);
        m_main->saveAsAction->trigger();
        m_saveAs->folderBox->setText(m_storage);
        m_saveAs->fileNameBox->setText(QStringLiteral("Autre"));
        m_answers = QStringList{QStringLiteral("Remplacer")};
        m_saveAs->saveButton->click();
        QCOMPARE(m_asked, QStringList{replaceQuestion(m_storage + QStringLiteral("/Autre.tac"))});
        m_asked.clear();
        m_main->saveAction->trigger();
        QCOMPARE(m_asked, QStringList());
        QCOMPARE(m_errors, QStringList());
        QVERIFY(!m_main->isWindowModified());
    }
};

QTEST_MAIN(TestReplaceQuestions)
#include "TestReplaceQuestions.moc"
