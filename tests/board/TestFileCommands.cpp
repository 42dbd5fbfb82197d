#include "BoardFixture.h"

#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "platform/Folders.h"
#include "board/BoardView.h"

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

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    QStringList FChooserStarts;
    QString FChosen;

    // Opens a file as if the user picked it in the file-open dialog.
    void Open(TForm1& form, const QString& path) {
        FChosen = path;
        form.MenuOuvrir->trigger();
    }

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
        TForm1::OpenDialog1 = [this](QWidget*, const QString& start) {
            FChooserStarts.append(start);
            return FChosen;
        };
    }

    void init() {
        FErrors.clear();
        FChooserStarts.clear();
    }

    void opensAStoredTactic() {
        QFile::copy(kFixtures + "/FivePlayers.tac", FStorage + "/Cinq.tac");
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        Open(form, FStorage + "/Cinq.tac");
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(FChooserStarts, QStringList{StorageFolder()});
        QVERIFY(!StorageFolder().endsWith(u'/'));
        QVERIFY(form.ActiveTactic);
        QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Cinq"));
        QCOMPARE(form.ActiveTactic->nbPlayer(), 5);
        QVERIFY(form.LabelTactique->isVisible());
        QCOMPARE(form.LabelTactique->text(), QStringLiteral("Cinq"));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(form.markers[i]->isVisible(), i < 5);
        QCOMPARE(form.markers[3]->layout().discText, QStringLiteral("MC"));
    }

    void nameComesFromTheFileName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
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
        const QByteArray original = FileBytes(path);
        TForm1 form;
        Open(form, path);
        QCOMPARE(form.ActiveTactic->Name(), name);
        QCOMPARE(form.LabelTactique->text(), name);

        // Enregistrer writes into the storage folder under that name and leaves the opened file alone.
        form.ActiveTactic->TabPlayer()[1].SetTitulaire(QStringLiteral("Varane"));
        form.MenuEnregistrerClick();
        QVERIFY(FileBytes(FStorage + "/" + name + ".tac").contains("Varane"));
        QCOMPARE(FileBytes(path), original);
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
        TForm1 form;
        Open(form, path);
        QCOMPARE(form.LabelTactique->text(), name);
        QCOMPARE(form.LabelTactique->textFormat(), Qt::PlainText);
        // Drawn as plain text, the label is as wide as the whole name, tags included.
        QVERIFY(form.LabelTactique->sizeHint().width() >=
                form.LabelTactique->fontMetrics().horizontalAdvance(name));
    }

    void cancelChangesNothing() {
        TForm1 form;
        Open(form, QString());
        QVERIFY(!form.ActiveTactic);
        QVERIFY(form.LabelTactique->isHidden());
        QVERIFY(FErrors.isEmpty());
    }

    // A file that cannot be read leaves the tactic on display, the board, the label and the stored file.
    void failedOpenLosesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray five = FileBytes(kFixtures + "/FivePlayers.tac");
        QTest::newRow("empty") << QByteArray() << "Le nombre de joueurs doit être compris entre 5 et 11.";
        QTest::newRow("bad number") << QByteArray(five).replace("GB\r\n\r\n", "GB\r\nx\r\n")
                                    << "Le texte « x » n'est pas un nombre entier valide.";
        QTest::newRow("number 0") << QByteArray(five).replace("GB\r\n\r\n", "GB\r\n0\r\n")
                                  << "Le numéro doit être compris entre 1 et 99.";
        QTest::newRow("position") << QByteArray(five).replace("\r\n50\r\n91", "\r\n50\r\n191")
                                  << "la position doit être comprise entre 0 et 100.";
        QTest::newRow("colour") << QByteArray(five).replace("FF0000", "FF00")
                                << "Probleme avec les couleurs.";
        QTest::newRow("ends inside a player block")
            << five.left(five.indexOf("AC\r\n") + 4)
            << "Le nombre de joueurs doit être compris entre 5 et 11.";
    }

    void failedOpenLosesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        QFile::copy(kFixtures + "/FivePlayers.tac", FStorage + "/Bon.tac");
        Open(form, FStorage + "/Bon.tac");
        const TTactic* shown = form.ActiveTactic.get();
        form.ActiveTactic->TabPlayer()[0].SetTitulaire(QStringLiteral("Non enregistré"));
        const QByteArray stored = FileBytes(FStorage + "/Bon.tac");

        // The bad file carries the same name in another folder: a partial read must never replace Bon.tac.
        QTemporaryDir elsewhere;
        WriteFileBytes(elsewhere.filePath("Bon.tac"), bytes);
        Open(form, elsewhere.filePath("Bon.tac"));
        QCOMPARE(FErrors, QStringList{message});
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(form.ActiveTactic->TabPlayer()[0].Titulaire(), QStringLiteral("Non enregistré"));
        QCOMPARE(form.ActiveTactic->nbPlayer(), 5);
        QCOMPARE(form.LabelTactique->text(), QStringLiteral("Bon"));
        QCOMPARE(form.markers[0]->layout().discText, QStringLiteral("GB"));
        QCOMPARE(FileBytes(FStorage + "/Bon.tac"), stored);
    }

    void openOfWhatIsNoFileNamesIt() {
        TForm1 form;
        QTemporaryDir elsewhere;
        Open(form, elsewhere.filePath("disparu.tac"));
        Open(form, elsewhere.path());
        QCOMPARE(FErrors.size(), 2);
        QVERIFY2(FErrors[0].contains(elsewhere.filePath("disparu.tac")), qPrintable(FErrors[0]));
        QVERIFY2(FErrors[1].contains(elsewhere.path()), qPrintable(FErrors[1]));
        QVERIFY(!form.ActiveTactic);
    }

    void openReplacesTheTacticOnDisplay() {
        QFile::copy(kFixtures + "/FivePlayers.tac", FStorage + "/A.tac");
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Onze")));
        form.ActiveTactic->TabPlayer()[9].SetTitulaire(QStringLiteral("perdu"));
        Open(form, FStorage + "/A.tac");
        QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("A"));
        QCOMPARE(form.LabelTactique->text(), QStringLiteral("A"));
        QVERIFY(!form.markers[9]->isVisible());
        QVERIFY(!QFile::exists(FStorage + "/Onze.tac"));
    }

    void closeClearsTheBoardAndKeepsColoursAndEditorFields() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Fermée"));
        tactic->SetColor({"00FF00", "0000FF", "FFFF00"});
        tactic->SetCommentaire({"note"});
        form.ShowTactic(std::move(tactic));
        form.CircleClick(2);
        form.EditNom->setText(QStringLiteral("tapé sans Modifier"));
        form.ColorButtonClick(2);

        form.MenuFermerClick();
        QVERIFY(!form.ActiveTactic);
        for (const PlayerMarkerItem* marker : form.markers)
            QVERIFY(!marker->isVisible());
        QVERIFY(form.LabelTactique->isHidden());
        QVERIFY(form.LabelTactique->text().isEmpty());
        QVERIFY(form.Memo2->toPlainText().isEmpty());
        QVERIFY(form.PanelModifierJoueur->isHidden());
        QVERIFY(form.ColorPanel2->isVisible());
        QCOMPARE(form.ColorButton1->Color(), qRgb(0, 255, 0));
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(0, 255, 0));
        QCOMPARE(form.EditNom->text(), QStringLiteral("tapé sans Modifier"));
        QVERIFY(!QFile::exists(FStorage + "/Fermée.tac"));

        // Close with nothing on display does the same and changes nothing else.
        form.MenuFermerClick();
        QVERIFY(FErrors.isEmpty());
    }

    void saveWritesTheTacticAsHeldInMemory() {
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Mémoire"), 5, PPostes{2, 0, 1, 0, 1}));
        form.CircleClick(2);
        form.EditNumero->setText(QStringLiteral("4"));
        form.EditNom->setText(QStringLiteral("Varane"));
        form.ButtonModifierJoueurClick();
        form.ColorPanel1->SetColor(qRgb(0x11, 0x22, 0x33));
        form.Memo2->setFocus();
        QTest::keyClicks(form.Memo2, "Bloc bas");
        form.MenuEnregistrerClick();

        QByteArray expected = FileBytes(kFixtures + "/FivePlayers.tac");
        expected.replace("DC\r\n\r\n\r\n\r\n\r\n\r\n25", "DC\r\n4\r\nVarane\r\n\r\n\r\n\r\n25");
        expected.replace("FF0000", "112233");
        expected.append("Bloc bas\r\n");
        QCOMPARE(FileBytes(FStorage + "/Mémoire.tac"), expected);
    }

    void ctrlSSaves_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toMemo");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Ctrl+S") << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Ctrl+S while typing a comment") << int(Qt::ControlModifier) << true << true;
        QTest::newRow("Ctrl+Shift+S") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+Alt+S") << int(Qt::ControlModifier | Qt::AltModifier) << false << true;
        QTest::newRow("S") << int(Qt::NoModifier) << false << false;
        QTest::newRow("Shift+S") << int(Qt::ShiftModifier) << false << false;
    }

    void ctrlSSaves() {
        QFETCH(int, modifiers);
        QFETCH(bool, toMemo);
        QFETCH(bool, saves);
        QFile::remove(FStorage + "/Raccourci.tac");
        TForm1 form;
        form.show();
        // Nothing on display: nothing to write.
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QDir(FStorage).entryList({"Raccourci*"}).isEmpty());

        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Raccourci")));
        QTest::keyClick(toMemo ? static_cast<QWidget*>(form.Memo2) : &form, Qt::Key_S,
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QFile::exists(FStorage + "/Raccourci.tac"), saves);
        QVERIFY(FErrors.isEmpty());
    }

    // A comment of one long line without a space, and a name as long, open at once.
    void longCommentLineOpensQuickly() {
        QByteArray bytes = FileBytes(kFixtures + "/FivePlayers.tac");
        bytes.replace("GB\r\n\r\n\r\n", "GB\r\n\r\n" + QByteArray(200000, 'n') + "\r\n");
        bytes.append(QByteArray(200000, 'x') + "\r\n");
        WriteFileBytes(FStorage + "/Long.tac", bytes);
        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        QElapsedTimer clock;
        clock.start();
        Open(form, FStorage + "/Long.tac");
        QApplication::processEvents();
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(form.ActiveTactic->Commentaire().value(0).size(), 200000);
        QCOMPARE(form.markers[0]->layout().tags[0].text.size(), 200000);
        QVERIFY(!form.Layout1->grab().isNull());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void saveFailureIsReportedAndKeepsTheTactic() {
        TForm1 form;
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("a/b")));
        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].startsWith(u"Impossible de créer le fichier"), qPrintable(FErrors[0]));
        QVERIFY(form.ActiveTactic);
    }
};

QTEST_MAIN(TestFileCommands)
#include "TestFileCommands.moc"
