// Unsaved changes of the tactic on display: which changes mark the window as modified and which commands
// clear the mark, and the question asked before a modified tactic is dropped by closing the window, Fermer,
// Ouvrir or Nouveau, with what each answer does to the display, the stored file and the windows.

#include "BoardFixture.h"
#include "QuestionBox.h"

#include "dialogs/AddTactic.h"
#include "dialogs/EditTactic.h"
#include "dialogs/SaveTactic.h"
#include "widgets/Application.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <memory>

namespace {

const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);
const QString kUnsavedQuestion =
    QStringLiteral("La tactique « Plan » a été modifiée. Voulez-vous enregistrer les modifications ?");
const QStringList kUnsavedButtons{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"),
                                  QStringLiteral("Annuler")};
// What Nouveau is given in the tests: a five-player tactic "Neuve".
const QStringList kNewTacticBoxes{"5", "2", "0", "1", "0", "1", "Neuve"};

// The main window with the dialogs that the tests drive through its menus.
struct TWindows {
    TForm1 form;
    TForm2 nouveau;
    TForm3 sous;
    TForm5 modifier;

    TWindows() {
        form.Form2 = &nouveau;
        form.Form3 = &sous;
        form.Form5 = &modifier;
    }

    QList<QLineEdit*> NewTacticBoxes() const {
        return {nouveau.EditNbPlayer, nouveau.EditNbDef, nouveau.EditNbMDef, nouveau.EditNbMil,
                nouveau.EditNbMOff,   nouveau.EditNbAtt, nouveau.EditNomTact};
    }

    QStringList NewTacticTexts() const {
        QStringList texts;
        for (const QLineEdit* box : NewTacticBoxes())
            texts.append(box->text());
        return texts;
    }

    // Fichier > Nouveau, the boxes filled, OK clicked.
    void New(const QStringList& texts) {
        form.MenuNew->trigger();
        const QList<QLineEdit*> boxes = NewTacticBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
        nouveau.ButtonOK->click();
    }

    // A player edit applied with "Modifier" on slot 2.
    void ModifyPlayer(const QString& number, const QString& name, const QString& substitutes = QString()) {
        form.CircleClick(2);
        form.EditNumero->setText(number);
        form.EditNom->setText(name);
        form.MemoRemplacants->setPlainText(substitutes);
        form.ButtonModifierJoueur->click();
    }
};

} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QTemporaryDir FElsewhere;
    QString FStorage;
    QStringList FErrors;
    QString FChosen;
    // The questions asked, their buttons, and the caption of the button each one is answered with.
    QStringList FAsked;
    QList<QStringList> FButtons;
    QString FAnswer;

    QString PlanPath() const { return FStorage + QStringLiteral("/Plan.tac"); }

    void Open(TForm1& form, const QString& path) {
        FChosen = path;
        form.MenuOuvrir->trigger();
    }

    // Plan.tac stored from the five-player sample (with the given bytes, when given) and opened.
    void OpenPlan(TForm1& form, const QByteArray& bytes = QByteArray()) {
        WriteFileBytes(PlanPath(), bytes.isEmpty() ? FileBytes(kFixtures + "/FivePlayers.tac") : bytes);
        Open(form, PlanPath());
    }

    // The caption the window system shows: "Kalvorin*" while the tactic holds changes, "Kalvorin" otherwise.
    static QString ShownCaption(TForm1& form) {
        form.winId();
        return form.windowHandle()->title();
    }

    static bool IsMarkedModified(TForm1& form) {
        return form.isWindowModified() && ShownCaption(form) == QStringLiteral("Kalvorin*");
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        QVERIFY(FElsewhere.isValid());
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        SetQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            FAsked.append(text);
            FButtons.append(buttons);
            const qsizetype chosen = buttons.indexOf(FAnswer);
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) { return FChosen; };
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", FElsewhere.filePath("Autre.tac")));
        // The tests close the main window; the application goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() {
        FErrors.clear();
        FAsked.clear();
        FButtons.clear();
        FAnswer = QStringLiteral("Ne pas enregistrer");
        for (const QString& name : QDir(FStorage).entryList(QDir::Files))
            QFile::remove(FStorage + u'/' + name);
    }

    // Each change, after Plan.tac was opened: whether the window marks the tactic as modified, the error
    // boxes shown, and the stored file, which no change touches before Enregistrer.
    void changesThatMarkTheTactic_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QStringList>("errors");
        const QStringList none;
        QTest::newRow("just opened") << "nothing" << false << none;
        QTest::newRow("opened with lower-case colours") << "lower-case file" << false << none;
        QTest::newRow("window resized after lower-case colours")
            << "lower-case file, resized" << false << none;
        QTest::newRow("Modifier: name") << "name" << true << none;
        QTest::newRow("Modifier: number") << "number" << true << none;
        QTest::newRow("Modifier: number abc") << "number abc" << false << QStringList{"Entrez un numéro."};
        QTest::newRow("Modifier: number 100")
            << "number 100" << false << QStringList{"Le numéro doit être compris entre 1 et 99."};
        QTest::newRow("Modifier: three substitutes, nothing applied")
            << "three substitutes" << false << QStringList{"On ne peut mettre que 2 remplaçants maximum."};
        QTest::newRow("disc colour") << "colour 1" << true << none;
        QTest::newRow("outline colour") << "colour 2" << true << none;
        QTest::newRow("text colour") << "colour 3" << true << none;
        QTest::newRow("same colour, other opacity") << "opacity" << false << none;
        QTest::newRow("comment typed") << "comment" << true << none;
    }

    void changesThatMarkTheTactic() {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        QFETCH(QStringList, errors);
        TWindows w;
        TForm1& form = w.form;
        QVERIFY(SizePictureArea(form, 800, 600));
        QByteArray bytes = FileBytes(kFixtures + "/FivePlayers.tac");
        if (change.startsWith(u"lower-case"))
            bytes.replace("FF0000", "ffc0de");
        OpenPlan(form, bytes);
        QVERIFY(FErrors.isEmpty());
        QVERIFY(!IsMarkedModified(form));

        if (change == u"lower-case file, resized")
            QVERIFY(SizePictureArea(form, 700, 500));
        else if (change == u"name")
            w.ModifyPlayer(QString(), QStringLiteral("Griezmann"));
        else if (change == u"number")
            w.ModifyPlayer(QStringLiteral("4"), QString());
        else if (change == u"number abc")
            w.ModifyPlayer(QStringLiteral("abc"), QStringLiteral("Griezmann"));
        else if (change == u"number 100")
            w.ModifyPlayer(QStringLiteral("100"), QStringLiteral("Griezmann"));
        else if (change == u"three substitutes")
            w.ModifyPlayer(QString(), QStringLiteral("Griezmann"), QStringLiteral("Un\nDeux\nTrois"));
        else if (change == u"colour 1")
            form.ColorPanel1->SetColor(qRgb(0x11, 0x22, 0x33));
        else if (change == u"colour 2")
            form.ColorPanel2->SetColor(qRgb(0xFF, 0xFF, 0xFF));
        else if (change == u"colour 3")
            form.ColorPanel3->SetColor(qRgb(0x00, 0x80, 0x00));
        else if (change == u"opacity") {
            QCOMPARE(form.ColorPanel1->Color(), qRgb(0xFF, 0x00, 0x00));
            form.ColorPanel1->SetColor(qRgba(0xFF, 0x00, 0x00, 0x40));
        } else if (change == u"comment") {
            form.Memo2->setFocus();
            QTest::keyClicks(form.Memo2, "Bloc bas");
        }

        QCOMPARE(FErrors, errors);
        QCOMPARE(form.isWindowModified(), modified);
        QCOMPARE(ShownCaption(form), modified ? QStringLiteral("Kalvorin*") : QStringLiteral("Kalvorin"));
        QCOMPARE(FileBytes(PlanPath()), bytes);
        QVERIFY(FAsked.isEmpty());
        // Enregistrer writes exactly what was marked: with no mark, the stored bytes come back (colours
        // written in capitals); with one, the change is in the file.
        form.MenuEnregistrer->trigger();
        QVERIFY(!form.isWindowModified());
        QCOMPARE(FileBytes(PlanPath()) != QByteArray(bytes).replace("ffc0de", "FFC0DE"), modified);
    }

    // The commands after which the tactic on display is as stored, or not: each from a tactic unmodified and
    // from one modified.
    void commandsThatClearTheMark_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("modifiedBefore");
        QTest::addColumn<bool>("modifiedAfter");
        const QStringList commands{"Enregistrer",       "Ctrl+S",          "Ouvrir", "Nouveau",
                                   "Modifier tactique", "Enregistrer Sous"};
        for (const QString& command : commands)
            for (const bool before : {false, true})
                QTest::addRow("%s, %s", qPrintable(command), before ? "modified" : "unmodified")
                    << command << before << (command == u"Enregistrer Sous" && before);
    }

    void commandsThatClearTheMark() {
        QFETCH(QString, command);
        QFETCH(bool, modifiedBefore);
        QFETCH(bool, modifiedAfter);
        TWindows w;
        TForm1& form = w.form;
        QVERIFY(SizePictureArea(form, 800, 600));
        OpenPlan(form);
        if (modifiedBefore)
            w.ModifyPlayer(QString(), QStringLiteral("Griezmann"));
        QCOMPARE(IsMarkedModified(form), modifiedBefore);

        if (command == u"Enregistrer") {
            form.MenuEnregistrer->trigger();
        } else if (command == u"Ctrl+S") {
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        } else if (command == u"Ouvrir") {
            Open(form, FElsewhere.filePath("Autre.tac"));
            QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Autre"));
        } else if (command == u"Nouveau") {
            w.New(kNewTacticBoxes);
            QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Neuve"));
        } else if (command == u"Modifier tactique") {
            form.MenuModifierTactique->trigger();
            QVERIFY(w.modifier.isVisible());
            w.modifier.EditNbDef->setText(QStringLiteral("1"));
            w.modifier.EditNbMDef->setText(QStringLiteral("1"));
            w.modifier.ButtonOK->click();
            QVERIFY(w.modifier.isHidden());
            QCOMPARE(form.ActiveTactic->Postes()[1], 1);
        } else if (command == u"Enregistrer Sous") {
            const QByteArray stored = FileBytes(PlanPath());
            form.MenuEnregistrerSous->trigger();
            w.sous.EditNomDossier->setText(FElsewhere.path());
            w.sous.EditNomFichier->setText(QStringLiteral("Copie"));
            w.sous.Button1->click();
            QVERIFY(w.sous.isHidden());
            // The copy holds the tactic as on display; the stored file is left as it was.
            QCOMPARE(FileBytes(FElsewhere.filePath("Copie.tac")).contains("Griezmann"), modifiedBefore);
            QCOMPARE(FileBytes(PlanPath()), stored);
            QFile::remove(FElsewhere.filePath("Copie.tac"));
        }
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(IsMarkedModified(form), modifiedAfter);
        // The commands that store the tactic on display wrote its edits.
        if (command == u"Enregistrer" || command == u"Ctrl+S" || command == u"Modifier tactique")
            QCOMPARE(FileBytes(PlanPath()).contains("Griezmann"), modifiedBefore);
    }

    // A write that fails in Modifier tactique leaves the new formation in memory: it is unsaved.
    void failedStoreOfModifierTactiqueLeavesTheMark() {
        TWindows w;
        TForm1& form = w.form;
        OpenPlan(form);
        const QString away = FStorage + QStringLiteral("-ailleurs");
        QVERIFY(QDir().rename(FStorage, away));
        form.MenuModifierTactique->trigger();
        w.modifier.EditNbDef->setText(QStringLiteral("1"));
        w.modifier.EditNbMDef->setText(QStringLiteral("1"));
        w.modifier.ButtonOK->click();
        QVERIFY(QDir().rename(away, FStorage));
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].startsWith(u"Impossible de créer le fichier « "), qPrintable(FErrors[0]));
        QCOMPARE(form.ActiveTactic->Postes()[1], 1);
        QVERIFY(IsMarkedModified(form));
    }

    // Closing the window, Fermer, Ouvrir and Nouveau with no tactic, Plan unmodified, or Plan modified (its
    // slot 2 named Griezmann), answered with each button; "save fails" has the storage folder gone.
    void questionBeforeTheTacticIsDropped_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("answer");
        const QStringList actions{"close", "Fermer", "Ouvrir", "Nouveau"};
        for (const QString& action : actions) {
            for (const QString& state : QStringList{"no tactic", "unmodified"})
                QTest::addRow("%s, %s", qPrintable(action), qPrintable(state))
                    << action << state << QStringLiteral("Enregistrer");
            for (const QString& answer : kUnsavedButtons)
                QTest::addRow("%s, modified, %s", qPrintable(action), qPrintable(answer))
                    << action << QStringLiteral("modified") << answer;
            QTest::addRow("%s, modified, Enregistrer, save fails", qPrintable(action))
                << action << QStringLiteral("modified, save fails") << QStringLiteral("Enregistrer");
        }
        // An Open that is cancelled or cannot read its file asks nothing, even if the answer would save.
        QTest::newRow("Ouvrir cancelled, modified") << "Ouvrir cancelled"
                                                    << "modified"
                                                    << "Enregistrer";
        QTest::newRow("Ouvrir of a bad file, modified") << "Ouvrir bad file"
                                                        << "modified"
                                                        << "Enregistrer";
    }

    void questionBeforeTheTacticIsDropped() {
        QFETCH(QString, action);
        QFETCH(QString, state);
        QFETCH(QString, answer);
        const bool modified = state.startsWith(u"modified");
        const bool saveFails = state.endsWith(u"save fails");
        const bool fileChosen =
            action == u"close" || action == u"Fermer" || action == u"Ouvrir" || action == u"Nouveau";
        const bool asked = modified && fileChosen;
        const bool goesOn = fileChosen && (!asked || answer == u"Ne pas enregistrer" ||
                                           (answer == u"Enregistrer" && !saveFails));
        const bool saved = asked && answer == u"Enregistrer" && !saveFails;

        TWindows w;
        TForm1& form = w.form;
        QVERIFY(SizePictureArea(form, 800, 600));
        const QByteArray original = FileBytes(kFixtures + "/FivePlayers.tac");
        WriteFileBytes(PlanPath(), original);
        if (state != u"no tactic")
            Open(form, PlanPath());
        if (modified)
            w.ModifyPlayer(QString(), QStringLiteral("Griezmann"));
        QCOMPARE(IsMarkedModified(form), modified);
        const QString away = FStorage + QStringLiteral("-ailleurs");
        if (saveFails)
            QVERIFY(QDir().rename(FStorage, away));

        FAnswer = answer;
        bool closed = false;
        if (action == u"close") {
            closed = form.close();
        } else if (action == u"Fermer") {
            form.MenuFermer->trigger();
        } else if (action == u"Ouvrir") {
            Open(form, FElsewhere.filePath("Autre.tac"));
        } else if (action == u"Ouvrir cancelled") {
            Open(form, QString());
        } else if (action == u"Ouvrir bad file") {
            WriteFileBytes(FElsewhere.filePath("Mauvais.tac"), "GB\r\n");
            Open(form, FElsewhere.filePath("Mauvais.tac"));
        } else if (action == u"Nouveau") {
            w.New(kNewTacticBoxes);
        }
        if (saveFails)
            QVERIFY(QDir().rename(away, FStorage));

        // The question, with its buttons, asked once when a modified tactic was to be dropped.
        QCOMPARE(FAsked, asked ? QStringList{kUnsavedQuestion} : QStringList());
        if (asked)
            QCOMPARE(FButtons.value(0), kUnsavedButtons);

        // A failed save shows its message; a bad file shows the reader's.
        if (saveFails) {
            QCOMPARE(FErrors.size(), 1);
            QVERIFY2(FErrors[0].startsWith(u"Impossible de créer le fichier « "), qPrintable(FErrors[0]));
        } else if (action == u"Ouvrir bad file") {
            QCOMPARE(FErrors.size(), 1);
        } else {
            QCOMPARE(FErrors, QStringList());
        }

        // What is on display: the tactic that replaced Plan, none after Fermer, or Plan still.
        QString shown = state == u"no tactic" ? QString() : QStringLiteral("Plan");
        if (goesOn && action == u"Fermer")
            shown.clear();
        else if (goesOn && action == u"Ouvrir")
            shown = QStringLiteral("Autre");
        else if (goesOn && action == u"Nouveau")
            shown = QStringLiteral("Neuve");
        QCOMPARE(form.ActiveTactic ? form.ActiveTactic->Name() : QString(), shown);
        QCOMPARE(!form.LabelTactique->isHidden(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(form.LabelTactique->text(), shown);
        if (shown == u"Plan")
            QCOMPARE(form.ActiveTactic->TabPlayer()[1].Titulaire().isEmpty(), !modified);

        // The mark: gone with the tactic dropped or saved, kept when the tactic stays unsaved.
        if (!goesOn || action != u"close")
            QCOMPARE(IsMarkedModified(form), goesOn ? false : modified);
        else if (saved)
            QVERIFY(!IsMarkedModified(form));

        // Plan.tac holds the edits only when they were saved.
        const QByteArray stored = FileBytes(PlanPath());
        QCOMPARE(stored.contains("Griezmann"), saved);
        if (!saved)
            QCOMPARE(stored, original);
        QCOMPARE(QFile::exists(FStorage + "/Neuve.tac"), action == u"Nouveau" && goesOn);

        // The window closes only when closing goes on; Nouveau's dialog stays open with its boxes otherwise.
        QCOMPARE(closed, action == u"close" && goesOn);
        QCOMPARE(form.isVisible(), !(action == u"close" && goesOn));
        if (action == u"Nouveau") {
            QCOMPARE(w.nouveau.isVisible(), !goesOn);
            if (!goesOn)
                QCOMPARE(w.NewTacticTexts(), kNewTacticBoxes);
        }
    }

    // Ouvrir of the very file of the modified tactic on display: the file is read before the question, and
    // Enregistrer then rewrites it. What goes on display is the file as stored after the answer, so that the
    // edits saved are neither lost from view nor written over by the next Enregistrer.
    void openOfTheModifiedTacticsOwnFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("edited");
        QTest::newRow("Enregistrer") << "Enregistrer" << true;
        QTest::newRow("Ne pas enregistrer") << "Ne pas enregistrer" << false;
    }

    void openOfTheModifiedTacticsOwnFile() {
        QFETCH(QString, answer);
        QFETCH(bool, edited);
        TWindows w;
        TForm1& form = w.form;
        QVERIFY(SizePictureArea(form, 800, 600));
        OpenPlan(form);
        w.ModifyPlayer(QString(), QStringLiteral("Griezmann"));
        FAnswer = answer;
        Open(form, PlanPath());
        QCOMPARE(FAsked, QStringList{kUnsavedQuestion});
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Plan"));
        QCOMPARE(form.ActiveTactic->TabPlayer()[1].Titulaire(),
                 edited ? QStringLiteral("Griezmann") : QString());
        QCOMPARE(form.markers[1]->layout().tags[0].text, edited ? QStringLiteral("Griezmann") : QString());
        QVERIFY(!IsMarkedModified(form));
        QCOMPARE(FileBytes(PlanPath()).contains("Griezmann"), edited);
        form.MenuEnregistrer->trigger();
        QCOMPARE(FileBytes(PlanPath()).contains("Griezmann"), edited);
    }

    // The question in its real box: Enregistrer is the default, taken by Enter, and Annuler the escape
    // button, taken by Escape.
    void questionBoxKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("Enter saves and closes") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false;
    }

    void questionBoxKeys() {
        QFETCH(int, key);
        QFETCH(bool, goesOn);
        TWindows w;
        TForm1& form = w.form;
        QVERIFY(SizePictureArea(form, 800, 600));
        OpenPlan(form);
        w.ModifyPlayer(QString(), QStringLiteral("Griezmann"));

        const TSeenBox seen = AnswerBoxWithKey(Qt::Key(key), [&] { form.MenuFermer->trigger(); });
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Kalvorin"));
        QCOMPARE(seen.text, kUnsavedQuestion);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QStringList expected = kUnsavedButtons;
        expected.sort();
        QCOMPARE(seen.buttons, expected);
        QCOMPARE(seen.defaultButton, QStringLiteral("Enregistrer"));
        QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(!form.ActiveTactic, goesOn);
        QCOMPARE(IsMarkedModified(form), !goesOn);
        QCOMPARE(FileBytes(PlanPath()).contains("Griezmann"), goesOn);
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "TestUnsavedChanges.moc"
