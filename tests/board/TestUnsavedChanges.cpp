// Unsaved changes of the tactic on display: which changes mark the window as modified and which commands
// clear the mark, and the question asked before a modified tactic is dropped by closing the window, Fermer,
// Ouvrir or Nouveau, with what each answer does to the display, the stored file and the windows.

#include "BoardFixture.h"
#include "QuestionBox.h"

#include "board/BoardView.h"
#include "dialogs/FormationDialog.h"
#include "dialogs/NewTacticDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"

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
struct Windows {
    BoardWindow form;
    NewTacticDialog nouveau;
    SaveAsDialog sous;
    FormationDialog modifier;

    Windows() {
        form.newTacticDialog = &nouveau;
        form.saveAsDialog = &sous;
        form.formationDialog = &modifier;
    }

    QList<QLineEdit*> newTacticBoxes() const {
        return {nouveau.playerCountBox,
                nouveau.defendersBox,
                nouveau.defensiveMidfieldersBox,
                nouveau.midfieldersBox,
                nouveau.attackingMidfieldersBox,
                nouveau.attackersBox,
                nouveau.tacticNameBox};
    }

    QStringList newTacticTexts() const {
        QStringList texts;
        for (const QLineEdit* box : newTacticBoxes())
            texts.append(box->text());
        return texts;
    }

    // Fichier > Nouveau, the boxes filled, OK clicked.
    void newTacticThroughMenu(const QStringList& texts) {
        form.newAction->trigger();
        const QList<QLineEdit*> boxes = newTacticBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
        nouveau.okButton->click();
    }

    // A player edit applied with "Modifier" on slot 2.
    void modifyPlayer(const QString& number, const QString& name, const QString& substitutes = QString()) {
        form.markerClicked(2);
        form.numberBox->setText(number);
        form.nameBox->setText(name);
        form.substitutesBox->setPlainText(substitutes);
        form.applyPlayerButton->click();
    }
};

} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
    QString m_storage;
    QStringList m_errors;
    QString m_chosen;
    // The questions asked, their buttons, and the caption of the button each one is answered with.
    QStringList m_asked;
    QList<QStringList> m_buttons;
    QString m_answer;

    QString planPath() const { return m_storage + QStringLiteral("/Plan.tac"); }

    void openTacticWindow(BoardWindow& form, const QString& path) {
        m_chosen = path;
        form.openAction->trigger();
    }

    // Plan.tac stored from the five-player sample (with the given bytes, when given) and opened.
    void openPlan(BoardWindow& form, const QByteArray& bytes = QByteArray()) {
        writeFileBytes(planPath(), bytes.isEmpty() ? fileBytes(kFixtures + "/FivePlayers.tac") : bytes);
        openTacticWindow(form, planPath());
    }

    // The caption the window system shows: "Kalvorin*" while the tactic holds changes, "Kalvorin" otherwise.
    static QString shownCaption(BoardWindow& form) {
        form.winId();
        return form.windowHandle()->title();
    }

    static bool isMarkedModified(BoardWindow& form) {
        return form.isWindowModified() && shownCaption(form) == QStringLiteral("Kalvorin*");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QVERIFY(m_elsewhere.isValid());
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        setQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            m_asked.append(text);
            m_buttons.append(buttons);
            const qsizetype chosen = buttons.indexOf(m_answer);
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
        BoardWindow::openDialog = [this](QWidget*, const QString&) { return m_chosen; };
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", m_elsewhere.filePath("Autre.tac")));
        // The tests close the main window; the application goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() {
        m_errors.clear();
        m_asked.clear();
        m_buttons.clear();
        m_answer = QStringLiteral("Ne pas enregistrer");
        for (const QString& name : QDir(m_storage).entryList(QDir::Files))
            QFile::remove(m_storage + u'/' + name);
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
        QTest::newRow("same colour, other opacity") << "opacity" << true << none;
        QTest::newRow("comment typed") << "comment" << true << none;
    }

    void changesThatMarkTheTactic() {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        QFETCH(QStringList, errors);
        Windows w;
        BoardWindow& form = w.form;
        QVERIFY(sizePictureArea(form, 800, 600));
        QByteArray bytes = fileBytes(kFixtures + "/FivePlayers.tac");
        if (change.startsWith(u"lower-case"))
            bytes.replace("FF0000", "ffc0de");
        openPlan(form, bytes);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(!isMarkedModified(form));

        if (change == u"lower-case file, resized")
            QVERIFY(sizePictureArea(form, 700, 500));
        else if (change == u"name")
            w.modifyPlayer(QString(), QStringLiteral("Griezmann"));
        else if (change == u"number")
            w.modifyPlayer(QStringLiteral("4"), QString());
        else if (change == u"number abc")
            w.modifyPlayer(QStringLiteral("abc"), QStringLiteral("Griezmann"));
        else if (change == u"number 100")
            w.modifyPlayer(QStringLiteral("100"), QStringLiteral("Griezmann"));
        else if (change == u"three substitutes")
            w.modifyPlayer(QString(), QStringLiteral("Griezmann"), QStringLiteral("Un\nDeux\nTrois"));
        else if (change == u"colour 1")
            form.fillColourPicker->setColour(qRgb(0x11, 0x22, 0x33));
        else if (change == u"colour 2")
            form.outlineColourPicker->setColour(qRgb(0xFF, 0xFF, 0xFF));
        else if (change == u"colour 3")
            form.textColourPicker->setColour(qRgb(0x00, 0x80, 0x00));
        else if (change == u"opacity") {
            QCOMPARE(form.fillColourPicker->colours(), qRgb(0xFF, 0x00, 0x00));
            form.fillColourPicker->setColour(qRgba(0xFF, 0x00, 0x00, 0x40));
        } else if (change == u"comment") {
            form.commentBox->setFocus();
            QTest::keyClicks(form.commentBox, "Bloc bas");
        }

        QCOMPARE(m_errors, errors);
        QCOMPARE(form.isWindowModified(), modified);
        QCOMPARE(shownCaption(form), modified ? QStringLiteral("Kalvorin*") : QStringLiteral("Kalvorin"));
        QCOMPARE(fileBytes(planPath()), bytes);
        QVERIFY(m_asked.isEmpty());
        // Enregistrer writes exactly what was marked: with no mark, the stored bytes come back (colours
        // written in capitals); with one, the change is in the file.
        form.saveAction->trigger();
        QVERIFY(!form.isWindowModified());
        QCOMPARE(fileBytes(planPath()) != QByteArray(bytes).replace("ffc0de", "FFC0DE"), modified);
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
        Windows w;
        BoardWindow& form = w.form;
        QVERIFY(sizePictureArea(form, 800, 600));
        openPlan(form);
        if (modifiedBefore)
            w.modifyPlayer(QString(), QStringLiteral("Griezmann"));
        QCOMPARE(isMarkedModified(form), modifiedBefore);

        if (command == u"Enregistrer") {
            form.saveAction->trigger();
        } else if (command == u"Ctrl+S") {
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        } else if (command == u"Ouvrir") {
            openTacticWindow(form, m_elsewhere.filePath("Autre.tac"));
            QCOMPARE(form.activeTactic->name(), QStringLiteral("Autre"));
        } else if (command == u"Nouveau") {
            w.newTacticThroughMenu(kNewTacticBoxes);
            QCOMPARE(form.activeTactic->name(), QStringLiteral("Neuve"));
        } else if (command == u"Modifier tactique") {
            form.changeFormationAction->trigger();
            QVERIFY(w.modifier.isVisible());
            w.modifier.defendersBox->setText(QStringLiteral("1"));
            w.modifier.defensiveMidfieldersBox->setText(QStringLiteral("1"));
            w.modifier.okButton->click();
            QVERIFY(w.modifier.isHidden());
            QCOMPARE(form.activeTactic->formation()[1], 1);
        } else if (command == u"Enregistrer Sous") {
            const QByteArray stored = fileBytes(planPath());
            form.saveAsAction->trigger();
            w.sous.folderBox->setText(m_elsewhere.path());
            w.sous.fileNameBox->setText(QStringLiteral("Copie"));
            w.sous.saveButton->click();
            QVERIFY(w.sous.isHidden());
            // The copy holds the tactic as on display; the stored file is left as it was.
            QCOMPARE(fileBytes(m_elsewhere.filePath("Copie.tac")).contains("Griezmann"), modifiedBefore);
            QCOMPARE(fileBytes(planPath()), stored);
            QFile::remove(m_elsewhere.filePath("Copie.tac"));
        }
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(isMarkedModified(form), modifiedAfter);
        // The commands that store the tactic on display wrote its edits.
        if (command == u"Enregistrer" || command == u"Ctrl+S" || command == u"Modifier tactique")
            QCOMPARE(fileBytes(planPath()).contains("Griezmann"), modifiedBefore);
    }

    // A write that fails in Modifier tactique leaves the new formation in memory: it is unsaved.
    void failedStoreOfModifierTactiqueLeavesTheMark() {
        Windows w;
        BoardWindow& form = w.form;
        openPlan(form);
        const QString away = m_storage + QStringLiteral("-ailleurs");
        QVERIFY(QDir().rename(m_storage, away));
        form.changeFormationAction->trigger();
        w.modifier.defendersBox->setText(QStringLiteral("1"));
        w.modifier.defensiveMidfieldersBox->setText(QStringLiteral("1"));
        w.modifier.okButton->click();
        QVERIFY(QDir().rename(away, m_storage));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(u"Impossible de créer le fichier « "), qPrintable(m_errors[0]));
        QCOMPARE(form.activeTactic->formation()[1], 1);
        QVERIFY(isMarkedModified(form));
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

        Windows w;
        BoardWindow& form = w.form;
        QVERIFY(sizePictureArea(form, 800, 600));
        const QByteArray original = fileBytes(kFixtures + "/FivePlayers.tac");
        writeFileBytes(planPath(), original);
        if (state != u"no tactic")
            openTacticWindow(form, planPath());
        if (modified)
            w.modifyPlayer(QString(), QStringLiteral("Griezmann"));
        QCOMPARE(isMarkedModified(form), modified);
        const QString away = m_storage + QStringLiteral("-ailleurs");
        if (saveFails)
            QVERIFY(QDir().rename(m_storage, away));

        m_answer = answer;
        bool closed = false;
        if (action == u"close") {
            closed = form.close();
        } else if (action == u"Fermer") {
            form.closeAction->trigger();
        } else if (action == u"Ouvrir") {
            openTacticWindow(form, m_elsewhere.filePath("Autre.tac"));
        } else if (action == u"Ouvrir cancelled") {
            openTacticWindow(form, QString());
        } else if (action == u"Ouvrir bad file") {
            writeFileBytes(m_elsewhere.filePath("Mauvais.tac"), "GB\r\n");
            openTacticWindow(form, m_elsewhere.filePath("Mauvais.tac"));
        } else if (action == u"Nouveau") {
            w.newTacticThroughMenu(kNewTacticBoxes);
        }
        if (saveFails)
            QVERIFY(QDir().rename(away, m_storage));

        // The question, with its buttons, asked once when a modified tactic was to be dropped.
        QCOMPARE(m_asked, asked ? QStringList{kUnsavedQuestion} : QStringList());
        if (asked)
            QCOMPARE(m_buttons.value(0), kUnsavedButtons);

        // A failed save shows its message; a bad file shows the reader's.
        if (saveFails) {
            QCOMPARE(m_errors.size(), 1);
            QVERIFY2(m_errors[0].startsWith(u"Impossible de créer le fichier « "), qPrintable(m_errors[0]));
        } else if (action == u"Ouvrir bad file") {
            QCOMPARE(m_errors.size(), 1);
        } else {
            QCOMPARE(m_errors, QStringList());
        }

        // What is on display: the tactic that replaced Plan, none after Fermer, or Plan still.
        QString shown = state == u"no tactic" ? QString() : QStringLiteral("Plan");
        if (goesOn && action == u"Fermer")
            shown.clear();
        else if (goesOn && action == u"Ouvrir")
            shown = QStringLiteral("Autre");
        else if (goesOn && action == u"Nouveau")
            shown = QStringLiteral("Neuve");
        QCOMPARE(form.activeTactic ? form.activeTactic->name() : QString(), shown);
        QCOMPARE(!form.tacticNameLabel->isHidden(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(form.tacticNameLabel->text(), shown);
        if (shown == u"Plan")
            QCOMPARE(form.activeTactic->players()[1].name().isEmpty(), !modified);

        // The mark: gone with the tactic dropped or saved, kept when the tactic stays unsaved.
        if (!goesOn || action != u"close")
            QCOMPARE(isMarkedModified(form), goesOn ? false : modified);
        else if (saved)
            QVERIFY(!isMarkedModified(form));

        // Plan.tac holds the edits only when they were saved.
        const QByteArray stored = fileBytes(planPath());
        QCOMPARE(stored.contains("Griezmann"), saved);
        if (!saved)
            QCOMPARE(stored, original);
        QCOMPARE(QFile::exists(m_storage + "/Neuve.tac"), action == u"Nouveau" && goesOn);

        // The window closes only when closing goes on; Nouveau's dialog stays open with its boxes otherwise.
        QCOMPARE(closed, action == u"close" && goesOn);
        QCOMPARE(form.isVisible(), !(action == u"close" && goesOn));
        if (action == u"Nouveau") {
            QCOMPARE(w.nouveau.isVisible(), !goesOn);
            if (!goesOn)
                QCOMPARE(w.newTacticTexts(), kNewTacticBoxes);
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
        Windows w;
        BoardWindow& form = w.form;
        QVERIFY(sizePictureArea(form, 800, 600));
        openPlan(form);
        w.modifyPlayer(QString(), QStringLiteral("Griezmann"));
        m_answer = answer;
        openTacticWindow(form, planPath());
        QCOMPARE(m_asked, QStringList{kUnsavedQuestion});
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(form.activeTactic->name(), QStringLiteral("Plan"));
        QCOMPARE(form.activeTactic->players()[1].name(), edited ? QStringLiteral("Griezmann") : QString());
        QCOMPARE(form.markers[1]->layout().tags[0].text, edited ? QStringLiteral("Griezmann") : QString());
        QVERIFY(!isMarkedModified(form));
        QCOMPARE(fileBytes(planPath()).contains("Griezmann"), edited);
        form.saveAction->trigger();
        QCOMPARE(fileBytes(planPath()).contains("Griezmann"), edited);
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
        Windows w;
        BoardWindow& form = w.form;
        QVERIFY(sizePictureArea(form, 800, 600));
        openPlan(form);
        w.modifyPlayer(QString(), QStringLiteral("Griezmann"));

        const SeenBox seen = answerBoxWithKey(Qt::Key(key), [&] { form.closeAction->trigger(); });
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Kalvorin"));
        QCOMPARE(seen.text, kUnsavedQuestion);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QStringList expected = kUnsavedButtons;
        expected.sort();
        QCOMPARE(seen.buttons, expected);
        QCOMPARE(seen.defaultButton, QStringLiteral("Enregistrer"));
        QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(!form.activeTactic, goesOn);
        QCOMPARE(isMarkedModified(form), !goesOn);
        QCOMPARE(fileBytes(planPath()).contains("Griezmann"), goesOn);
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "TestUnsavedChanges.moc"
