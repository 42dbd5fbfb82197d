// The question before a file is replaced: Nouveau over a stored tactic of the same name, Enregistrer Sous and
// Exporter comme image over an existing file; and Enregistrer, which replaces the tactic's own file unasked.

#include "DialogFixture.h"
#include "QuestionBox.h"
#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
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

class TestReplaceQuestions : public TDialogTest<TForm2> {
    Q_OBJECT

    std::unique_ptr<TForm3> FSaveAs;
    std::unique_ptr<TForm4> FExport;
    // A folder with a short path, so that the questions show it whole.
    QTemporaryDir FOut{QDir::tempPath() + QStringLiteral("/rq-XXXXXX")};
    QStringList FAsked;
    QList<QStringList> FButtons;
    // The captions the questions are answered with, in order; a question beyond them is answered Annuler.
    QStringList FAnswers;

    QList<QLineEdit*> NewTacticBoxes() const {
        return {FDialog->EditNbPlayer, FDialog->EditNbDef, FDialog->EditNbMDef, FDialog->EditNbMil,
                FDialog->EditNbMOff,   FDialog->EditNbAtt, FDialog->EditNomTact};
    }

    // "Autre" on display, stored, and modified in memory (its slot 2 named Griezmann) when asked.
    void ShowAutre(bool modified) {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Autre"), 5, PPostes{2, 0, 1, 0, 1});
        const QString stored = tactic->StoredFilePath();
        tactic->Save();
        FMain->ShowTactic(std::move(tactic), stored);
        if (modified) {
            FMain->CircleClick(2);
            FMain->EditNom->setText(QStringLiteral("Griezmann"));
            FMain->ButtonModifierJoueur->click();
            QVERIFY(FMain->isWindowModified());
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(FOut.isValid());
        SetUpHome();
        SetQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            FAsked.append(text);
            FButtons.append(buttons);
            const qsizetype chosen = FAnswers.isEmpty() ? -1 : buttons.indexOf(FAnswers.takeFirst());
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
    }

    void init() {
        FErrors.clear();
        FAsked.clear();
        FButtons.clear();
        FAnswers.clear();
        for (const QString& name : QDir(FStorage).entryList(QDir::Files))
            QFile::remove(FStorage + u'/' + name);
        for (const QString& name : QDir(FOut.path()).entryList(QDir::Files))
            QFile::remove(FOut.filePath(name));
        OpenWindows(&TForm1::Form2);
        FSaveAs = std::make_unique<TForm3>();
        FExport = std::make_unique<TForm4>();
        FMain->Form3 = FSaveAs.get();
        FMain->Form4 = FExport.get();
    }

    void cleanup() {
        FSaveAs.reset();
        FExport.reset();
        DropWindows();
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
        ShowAutre(modified);
        const QString path = FStorage + QStringLiteral("/Plan.tac");
        if (exists)
            WriteFileBytes(path, kOlderBytes);
        const QByteArray autre = FileBytes(FStorage + QStringLiteral("/Autre.tac"));

        ShowThrough(FMain->MenuNew);
        TypeInto(NewTacticBoxes(), kNewTacticBoxes);
        FAnswers = answers;
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);

        QStringList expected;
        for (const QString& question : questions)
            expected << (question == u"replace"
                             ? QStringLiteral("Une tactique « Plan » existe déjà. Voulez-vous la remplacer ?")
                             : QStringLiteral("La tactique « Autre » a été modifiée. Voulez-vous enregistrer "
                                              "les modifications ?"));
        QCOMPARE(FAsked, expected);
        if (questions.contains(QStringLiteral("replace")))
            QCOMPARE(FButtons.back(), kReplaceButtons);
        QVERIFY(FAnswers.isEmpty());
        QCOMPARE(FErrors, QStringList());

        if (goesOn) {
            QVERIFY(FDialog->isHidden());
            QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("Plan"));
            QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Plan"));
            QVERIFY(FileBytes(path).startsWith("GB\r\n"));
            QVERIFY(FileBytes(path).endsWith("Commentaire\r\n"));
            QVERIFY(!FMain->isWindowModified());
        } else {
            QVERIFY(FDialog->isVisible());
            QCOMPARE(TextsOf(NewTacticBoxes()), kNewTacticBoxes);
            QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("Autre"));
            QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Autre"));
            QCOMPARE(FMain->ActiveTactic->TabPlayer()[1].Titulaire().isEmpty(), !modified);
            QCOMPARE(FMain->isWindowModified(), modified);
            QCOMPARE(QFile::exists(path), exists);
            if (exists)
                QCOMPARE(FileBytes(path), kOlderBytes);
        }
        // "Autre" was not to be saved in any of these.
        QCOMPARE(FileBytes(FStorage + QStringLiteral("/Autre.tac")), autre);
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
        ShowAutre(true);
        const QString path =
            FOut.filePath(saveAs ? QStringLiteral("Copie.tac") : QStringLiteral("Copie.jpg"));
        QVERIFY2(path.size() <= 60, qPrintable(path));
        if (exists)
            WriteFileBytes(path, kOlderBytes);

        TFileDialog* window = saveAs ? static_cast<TFileDialog*>(FSaveAs.get()) : FExport.get();
        (saveAs ? FMain->MenuEnregistrerSous : FMain->MenuExporterCommeImage)->trigger();
        QVERIFY(window->isVisible());
        window->EditNomDossier->setText(FOut.path());
        window->EditNomFichier->setText(QStringLiteral("Copie"));
        FAnswers = QStringList{answer};
        QTest::mouseClick(saveAs ? FSaveAs->Button1 : FExport->ButtonExporter, Qt::LeftButton);

        const QString question =
            QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(path);
        QCOMPARE(FAsked, exists ? QStringList{question} : QStringList());
        if (exists)
            QCOMPARE(FButtons[0], kReplaceButtons);
        QCOMPARE(FErrors, QStringList());

        const bool written = !exists || answer == u"Remplacer";
        const QByteArray bytes = FileBytes(path);
        if (written) {
            QVERIFY(window->isHidden());
            // The copy holds the tactic as on display, unsaved edit included.
            if (saveAs)
                QVERIFY(bytes.startsWith("GB\r\n") && bytes.contains("\r\nGriezmann\r\n"));
            else
                QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        } else {
            QVERIFY(window->isVisible());
            QCOMPARE(window->EditNomDossier->text(), FOut.path());
            QCOMPARE(bytes, kOlderBytes);
        }
        // Neither dialog touches the stored tactic or its mark.
        QVERIFY(FMain->isWindowModified());
        QVERIFY(!FileBytes(FStorage + QStringLiteral("/Autre.tac")).contains("Griezmann"));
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
        ShowAutre(false);
        const QString path = FOut.filePath(QStringLiteral("Copie.tac"));
        QVERIFY2(path.size() <= 60, qPrintable(path));
        WriteFileBytes(path, kOlderBytes);
        FMain->MenuEnregistrerSous->trigger();
        QVERIFY(FSaveAs->isVisible());
        FSaveAs->EditNomDossier->setText(FOut.path());
        FSaveAs->EditNomFichier->setText(QStringLiteral("Copie"));

        const TSeenBox seen = AnswerBoxWithKey(Qt::Key(key), [&] { FSaveAs->Button1->click(); });
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Kalvorin"));
        QCOMPARE(seen.text,
                 QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(path));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, (QStringList{"Annuler", "Remplacer"}));
        QCOMPARE(seen.defaultButton, QStringLiteral("Annuler"));
        QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FileBytes(path), kOlderBytes);
        QVERIFY(FSaveAs->isVisible());
    }

    // Enregistrer and Ctrl+S replace the tactic's own stored file without a question.
    void saveReplacesItsOwnFileUnasked_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Enregistrer") << false;
        QTest::newRow("Ctrl+S") << true;
    }

    void saveReplacesItsOwnFileUnasked() {
        QFETCH(bool, byKey);
        ShowAutre(true);
        if (byKey)
            QTest::keyClick(FMain.get(), Qt::Key_S, Qt::ControlModifier);
        else
            FMain->MenuEnregistrer->trigger();
        QCOMPARE(FAsked, QStringList());
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FileBytes(FStorage + QStringLiteral("/Autre.tac")).contains("\r\nGriezmann\r\n"));
        QVERIFY(!FMain->isWindowModified());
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
        ShowAutre(true);
        const QString path = FStorage + QStringLiteral("/Autre.tac");
        QByteArray theirs;
        {
            TForm1 other;
            other.OpenTacticFile(path);
            other.CircleClick(3);
            other.EditNom->setText(QStringLiteral("Benzema"));
            other.ButtonModifierJoueur->click();
            other.MenuEnregistrer->trigger();
            theirs = FileBytes(path);
            QVERIFY(theirs.contains("\r\nBenzema\r\n"));
            // The file is the one this window wrote: a second save asks nothing.
            other.EditNom->setText(QStringLiteral("Benzema, Giroud"));
            other.ButtonModifierJoueur->click();
            other.MenuEnregistrer->trigger();
            QCOMPARE(FAsked, QStringList());
            theirs = FileBytes(path);
        }
        Form1 = FMain.get();

        const QString question =
            QStringLiteral(
                "Le fichier « %1 » a été modifié par un autre programme. Voulez-vous le remplacer ?")
                .arg(Quoted(path));
        if (answer == u"Enter") {
            const TSeenBox seen =
                AnswerBoxWithKey(Qt::Key_Return, [&] { FMain->MenuEnregistrer->trigger(); });
            QVERIFY(seen.found);
            QCOMPARE(seen.text, question);
            QCOMPARE(seen.buttons, (QStringList{"Annuler", "Remplacer"}));
            QCOMPARE(seen.defaultButton, QStringLiteral("Annuler"));
            QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        } else {
            FAnswers = QStringList{answer};
            FMain->MenuEnregistrer->trigger();
            QCOMPARE(FAsked, QStringList{question});
            QCOMPARE(FButtons, QList<QStringList>{kReplaceButtons});
        }
        QCOMPARE(FErrors, QStringList());
        if (answer != u"Remplacer") {
            QCOMPARE(FileBytes(path), theirs);
            QVERIFY(FMain->isWindowModified());
            return;
        }
        QVERIFY(FileBytes(path).contains("\r\nGriezmann\r\n"));
        QVERIFY(!FileBytes(path).contains("Benzema"));
        QVERIFY(!FMain->isWindowModified());
        // Written by this window now: the next save asks nothing.
        FAsked.clear();
        FMain->CircleClick(1);
        FMain->EditNom->setText(QStringLiteral("Varane"));
        FMain->ButtonModifierJoueur->click();
        FMain->MenuEnregistrer->trigger();
        QCOMPARE(FAsked, QStringList());
        QVERIFY(FileBytes(path).contains("\r\nVarane\r\n"));
    }

    // Enregistrer Sous over the tactic's own file writes that file for this window: the next Enregistrer
    // replaces it unasked.
    void saveAsOverItsOwnFileKeepsItsOwn() {
        ShowAutre(true);
        FMain->MenuEnregistrerSous->trigger();
        FSaveAs->EditNomDossier->setText(FStorage);
        FSaveAs->EditNomFichier->setText(QStringLiteral("Autre"));
        FAnswers = QStringList{QStringLiteral("Remplacer")};
        FSaveAs->Button1->click();
        QCOMPARE(FAsked, QStringList{ReplaceQuestion(FStorage + QStringLiteral("/Autre.tac"))});
        FAsked.clear();
        FMain->MenuEnregistrer->trigger();
        QCOMPARE(FAsked, QStringList());
        QCOMPARE(FErrors, QStringList());
        QVERIFY(!FMain->isWindowModified());
    }
};

QTEST_MAIN(TestReplaceQuestions)
#include "TestReplaceQuestions.moc"
