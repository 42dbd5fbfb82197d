// The edit-formation dialog: boxes filled from the tactic on display, a new formation placed, stored and
// drawn, and the refusals that leave the tactic and its file as they were.

#include "DialogFixture.h"
#include "ModelFixture.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "dialogs/FormationDialog.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The lines of a tactic file as written: each ends with CR LF.
QList<QByteArray> fileLines(const QString& path) {
    QList<QByteArray> lines = DialogTestBase::fileBytes(path).split('\n');
    // The file ends with a line break, so split() gives one empty piece too many: "a\r\nb\r\n"
    // becomes "a\r", "b\r" and "". Empty fields inside the file still hold their CR at this point
    // and are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

} // namespace

// Each test puts a tactic on display, opens the dialog through the menu, types five counts and
// confirms. The outcome is then compared in four places that must agree: the tactic in memory, the
// stored file, the markers on the board, and the dialog itself with its messages in m_errors. A
// refusal must leave the first three as they were and the dialog open with the typed text.
class TestFormationDialog : public DialogTest<FormationDialog> {
    Q_OBJECT

    QList<QLineEdit*> boxesOf() const {
        // The order is that of FormationLines, from defenders to attackers. boxTexts(), type() and
        // the layout test rely on it.
        return {m_dialog->defendersBox, m_dialog->defensiveMidfieldersBox, m_dialog->midfieldersBox,
                m_dialog->attackingMidfieldersBox, m_dialog->attackersBox};
    }

    QStringList boxTexts() const { return textsOf(boxesOf()); }

    // Takes five texts, one per box in the order of boxesOf().
    void type(const QStringList& texts) { typeInto(boxesOf(), texts); }

    void showDialog() { showThrough(m_main->changeFormationAction); }

    // An eleven-player 4-4-2 whose players carry numbers 1 to 11 and names, on display and stored.
    void showNamedTactic(const QString& name = QStringLiteral("Équipe"), bool store = true) {
        // The lines add up to 10, since the goalkeeper in slot 0 belongs to none of them.
        auto tactic = std::make_unique<Tactic>(name, 11, FormationLines{4, 0, 4, 0, 2});
        for (int i = 0; i < 11; ++i) {
            Player& player = tactic->players()[i];
            // Slot i carries number i + 1 and names of its own, so a player moved to another slot
            // or mixed up with a neighbour would be noticed.
            player.setNumber(i + 1);
            player.setName(QStringLiteral("Joueur %1").arg(i + 1));
            player.setSubstitute1(QStringLiteral("Remplaçant %1").arg(i + 1));
        }
        // Saved before it is shown, because the window takes ownership and the local pointer is
        // null afterwards.
        if (store)
            tactic->save();
        m_main->showTactic(std::move(tactic));
    }

    QString storedPath() const { return m_storage + QStringLiteral("/Équipe.tac"); }

    // One "x,y" text per marker in slot order, so that two states of the board can be compared as
    // plain lists.
    QStringList markerPlaces() const {
        QStringList places;
        for (int i = 0; i < 11; ++i)
            places << QStringLiteral("%1,%2")
                          .arg(m_main->markers[i]->pos().x())
                          .arg(m_main->markers[i]->pos().y());
        return places;
    }

private slots:
    void initTestCase() { setUpHome(); }

    void init() {
        m_errors.clear();
        QDir storage(m_storage);
        // Empties the storage folder, so a file found there later was written by the test that is
        // running.
        for (const QString& name : storage.entryList(QDir::Files))
            storage.remove(name);
        openWindows(&BoardWindow::formationDialog);
    }

    void cleanup() { dropWindows(); }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(formationDialog, m_dialog.get());
        QVERIFY(m_dialog->isHidden());
        QVERIFY(m_dialog->isWindow());
    }

    void windowLayout() {
        // A tactic has to be open first, as the menu action refuses to show the dialog without
        // one.
        showNamedTactic();
        showDialog();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QWidget* w = m_dialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Modifier la tactique"));
        QCOMPARE(w->size(), QSize(500, 170));
        QCOMPARE(m_dialog->firstColumn->width(), 201);
        // This dialog changes the formation alone: there is no box for the number of players or
        // for the tactic's name.
        QVERIFY(!m_dialog->findChild<QLineEdit*>(QStringLiteral("playerCountBox")));
        QVERIFY(!m_dialog->findChild<QLineEdit*>(QStringLiteral("tacticNameBox")));

        const QStringList labels{"Nombre de défenseurs", "Nombre de milieux défensifs", "Nombre de milieux",
                                 "Nombre de milieux offensifs", "Nombre d'attaquants"};
        const QStringList names{"defendersBox", "defensiveMidfieldersBox", "midfieldersBox",
                                "attackingMidfieldersBox", "attackersBox"};
        const QList<QLineEdit*> boxes = boxesOf();
        for (int row = 0; row < 5; ++row) {
            QLabel* label = nullptr;
            // The labels are found by the box they are buddy to, which also checks that link. If
            // none matches, the pointer stays null and the check below names the row.
            for (QLabel* candidate : m_dialog->firstColumn->findChildren<QLabel*>())
                if (candidate->buddy() == boxes[row])
                    label = candidate;
            QVERIFY2(label, qPrintable(names[row]));
            QCOMPARE(label->text(), labels[row]);
            QCOMPARE(m_dialog->findChild<QLineEdit*>(names[row]), boxes[row]);
            QCOMPARE(boxes[row]->accessibleName(), labels[row]);
            QVERIFY(boxes[row]->inputMethodHints() & Qt::ImhPreferNumbers);
            // The rows start at 2, 28, 54, 80 and 106; with boxes 22 high this leaves 4 between
            // them.
            const int top = 2 + 26 * row;
            QCOMPARE(topLeftIn(w, label).y(), top);
            QCOMPARE(topLeftIn(w, boxes[row]).y(), top);
            QCOMPARE(boxes[row]->height(), 22);
            QCOMPARE(topLeftIn(w, boxes[row]).x(), 203);
        }
        QPushButton* ok = m_dialog->okButton;
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->size(), QSize(89, 34));
        // The button's far corner is at (498, 166), so it starts at (409, 132).
        QCOMPARE(topLeftIn(w, ok) + QPoint(89, 34), QPoint(500 - 2, 170 - 4));
        QVERIFY(!ok->autoDefault());
        QList<QWidget*> order(boxes.begin(), boxes.end());
        order.append(ok);
        QCOMPARE(focusChain(w), order);
    }

    // In each row the lines add up to one less than the players, the goalkeeper being the
    // difference: 2 + 1 + 1 = 4 for five players.
    void showingFillsTheBoxes_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("formation");
        QTest::newRow("4-4-2") << 11 << QList<int>{4, 0, 4, 0, 2};
        QTest::newRow("five players") << 5 << QList<int>{2, 0, 1, 0, 1};
        QTest::newRow("every line used") << 11 << QList<int>{4, 2, 0, 3, 1};
        QTest::newRow("one line of ten") << 11 << QList<int>{0, 0, 10, 0, 0};
    }

    void showingFillsTheBoxes() {
        QFETCH(int, players);
        QFETCH(QList<int>, formation);
        // Zeroed first; the copy relies on the row having no more than the five entries the array
        // can hold.
        FormationLines postes{};
        std::copy(formation.begin(), formation.end(), postes.begin());
        m_main->showTactic(std::make_unique<Tactic>(QStringLiteral("T"), players, postes));
        showDialog();
        QStringList expected;
        // Lines without players are expected as "0", not as an empty box.
        for (int count : formation)
            expected << QString::number(count);
        QCOMPARE(boxTexts(), expected);
    }

    void reformedStoredAndRedrawn() {
        showNamedTactic();
        const QByteArray storedBefore = fileBytes(storedPath());
        const QStringList placesBefore = markerPlaces();
        showDialog();
        // 3 + 5 + 2 = 10, which fits the eleven players on display.
        type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());

        const Tactic& tactic = *m_main->activeTactic;
        QCOMPARE(tactic.playerCount(), 11);
        QCOMPARE(tactic.formation(), (FormationLines{3, 0, 5, 0, 2}));
        for (int i = 0; i < 11; ++i) {
            const Player& player = tactic.players()[i];
            // The players keep their slots, numbers and names; a new formation changes only the
            // position and the place on the pitch.
            QCOMPARE(player.number(), i + 1);
            QCOMPARE(player.name(), QStringLiteral("Joueur %1").arg(i + 1));
            QCOMPARE(player.substitute1(), QStringLiteral("Remplaçant %1").arg(i + 1));
        }
        // Slot 4 was the right defender and is now the left midfielder of a line of five.
        QCOMPARE(tactic.players()[4].position(), QStringLiteral("MG"));
        QCOMPARE(tactic.players()[4].xPercent(), 10);
        QCOMPARE(tactic.players()[4].yPercent(), 50);

        // The stored file is written again with the new places, in Windows-1252.
        const QList<QByteArray> lines = fileLines(storedPath());
        QVERIFY(fileBytes(storedPath()) != storedBefore);
        // Eight lines for each of the eleven players and four more, 92 in all, with empty fields
        // counted.
        QCOMPARE(lines.size(), 8 * 11 + 4);
        QCOMPARE(lines.mid(8 * 4, 8), (QList<QByteArray>{"MG", "5", "Joueur 5",
                                                         "Rempla\xE7"
                                                         "ant 5",
                                                         "", "", "10", "50"}));
        QCOMPARE(lines.mid(8 * 1, 8), (QList<QByteArray>{"DG", "2", "Joueur 2",
                                                         "Rempla\xE7"
                                                         "ant 2",
                                                         "", "", "17", "78"}));

        // The board is drawn again: slot 4 moved up the pitch to the midfield line.
        const QStringList placesAfter = markerPlaces();
        QVERIFY(placesAfter[4] != placesBefore[4]);
        const QRect frame = m_main->pitchFrame();
        const QPointF centre = m_main->markers[4]->sceneDiscRect().center();
        // The tactic stores percentages of the pitch frame: in a frame 600 wide, 10 percent puts
        // the centre 60 from its left edge. One unit is allowed for rounding.
        QVERIFY(qAbs(centre.x() - (frame.x() + frame.width() * 0.10)) <= 1.0);
        QVERIFY(qAbs(centre.y() - (frame.y() + frame.height() * 0.50)) <= 1.0);
        // The goalkeeper is outside the five lines and stays where he was.
        QCOMPARE(placesAfter[0], placesBefore[0]);
    }

    void emptyBoxesCountZero() {
        showNamedTactic();
        showDialog();
        type({"", "", "10", "", ""});
        // Calls the dialog's confirm() directly, without a click on the button.
        m_dialog->confirm();
        QCOMPARE(m_main->activeTactic->formation(), (FormationLines{0, 0, 10, 0, 0}));
    }

    void refusedChangesNothing_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        // The sum is 9 where 10 is needed; each count is valid by itself.
        QTest::newRow("wrong sum") << QStringList{"4", "0", "4", "0", "1"}
                                   << QStringLiteral("le nombre de joueurs ne correspond pas.");
        // Empty boxes count as zero, so this fails on the sum and not on a missing number.
        QTest::newRow("all boxes empty")
            << QStringList{"", "", "", "", ""} << QStringLiteral("le nombre de joueurs ne correspond pas.");
        QTest::newRow("letters in defenders") << QStringList{"quatre", "0", "4", "0", "2"}
                                              << QStringLiteral("Veuillez entrer un nombre de défenseurs.");
        // The text is not trimmed, so "0 " is not taken as a number.
        QTest::newRow("trailing space in defensive midfielders")
            << QStringList{"4", "0 ", "4", "0", "2"}
            << QStringLiteral("Veuillez entrer un nombre de milieux défensifs.");
        QTest::newRow("letters in midfielders") << QStringList{"4", "0", "x", "0", "2"}
                                                << QStringLiteral("Veuillez entrer un nombre de milieux.");
        QTest::newRow("letters in attacking midfielders")
            << QStringList{"4", "0", "4", "?", "2"}
            << QStringLiteral("Veuillez entrer un nombre de milieux offensifs.");
        QTest::newRow("letters in attackers") << QStringList{"4", "0", "4", "0", "deux"}
                                              << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        // -1 + 4 + 7 = 10, so the sum alone would let this pass; the sign has to be checked box by
        // box.
        QTest::newRow("negative defenders, sum right")
            << QStringList{"-1", "0", "4", "0", "7"}
            << QStringLiteral("Veuillez entrer un nombre de défenseurs.");
        // Again a sum of 10, 4 - 2 + 4 + 4, with the negative count in another box.
        QTest::newRow("negative midfielders, sum right")
            << QStringList{"4", "0", "-2", "4", "4"}
            << QStringLiteral("Veuillez entrer un nombre de milieux.");
    }

    void refusedChangesNothing() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        showNamedTactic();
        // The state is captured in memory, on disk and on the board before the dialog opens, so a
        // change made by merely showing it would be caught too.
        const QString before = snapshot(*m_main->activeTactic);
        const QByteArray storedBefore = fileBytes(storedPath());
        const QStringList placesBefore = markerPlaces();
        showDialog();
        type(typed);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        // Exactly one message: a refused box does not also report the wrong sum.
        QCOMPARE(m_errors, QStringList{message});
        QCOMPARE(snapshot(*m_main->activeTactic), before);
        QCOMPARE(fileBytes(storedPath()), storedBefore);
        QCOMPARE(markerPlaces(), placesBefore);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(boxTexts(), typed);
    }

    void menuRefusesWithNoTactic() {
        // init() opens the windows without a tactic, so the action finds none and the dialog stays
        // hidden.
        m_main->changeFormationAction->trigger();
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(m_dialog->isHidden());
    }

    void tacticClosedWhileOpen() {
        showNamedTactic();
        const QByteArray storedBefore = fileBytes(storedPath());
        showDialog();
        // The dialog stays open when its tactic is closed, so confirming has to check again that
        // there is one.
        m_main->closeAction->trigger();
        type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(!m_main->activeTactic);
        QVERIFY(m_dialog->isVisible());
        // The file of the closed tactic is still there, unchanged, and no other has appeared.
        QCOMPARE(QDir(m_storage).entryList(QDir::Files), QStringList{"Équipe.tac"});
        QCOMPARE(fileBytes(storedPath()), storedBefore);
    }

    // A tactic whose name cannot be a file name is edited in memory; the write fails, the dialog stays
    // open, and the board shows the new formation the tactic now holds, marked modified.
    void failedWriteKeepsTheEditInMemory() {
        // Not stored by the helper, since the slash in the name would make that save fail already.
        showNamedTactic(QStringLiteral("avant/arrière"), false);
        const QStringList placesBefore = markerPlaces();
        showDialog();
        type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QStringLiteral("avant/arrière")), qPrintable(m_errors[0]));
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_main->activeTactic->formation(), (FormationLines{3, 0, 5, 0, 2}));
        QCOMPARE(m_main->activeTactic->playerCount(), 11);
        const QStringList shown = markerPlaces();
        QVERIFY(shown != placesBefore);
        // Drawing the board again moves no marker, so what was on display already matched the
        // tactic.
        m_main->refreshBoard();
        QCOMPARE(markerPlaces(), shown);
        QVERIFY(m_main->isWindowModified());
        // Folders are listed too: the slash must not have led to a folder "avant", and no partial
        // file may be left.
        QCOMPARE(QDir(m_storage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        showNamedTactic();
        showDialog();
        type({"3", "0", "5", "0", "2"});
        // With the dialog already open the action must not fill the boxes again, or the typed
        // counts would be lost.
        m_main->changeFormationAction->trigger();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(boxTexts(), (QStringList{"3", "0", "5", "0", "2"}));
    }

    // Each showing reads the tactic on display at that moment; an open dialog does not follow it.
    void showingAgainReadsTheTacticOnDisplay() {
        showNamedTactic();
        showDialog();
        // Replaces the tactic while the dialog is open; its boxes still hold the counts of the
        // first one.
        m_main->showTactic(
            std::make_unique<Tactic>(QStringLiteral("Cinq"), 5, FormationLines{2, 0, 1, 0, 1}));
        QCOMPARE(boxTexts(), (QStringList{"4", "0", "4", "0", "2"}));
        // Closed first, because the menu action on an open dialog leaves the boxes alone.
        QVERIFY(m_dialog->close());
        QVERIFY(m_dialog->isHidden());
        showDialog();
        QCOMPARE(boxTexts(), (QStringList{"2", "0", "1", "0", "1"}));
    }

    void closeButtonWritesNothing() {
        showNamedTactic();
        const QString before = snapshot(*m_main->activeTactic);
        const QByteArray storedBefore = fileBytes(storedPath());
        showDialog();
        // These counts would be accepted on OK, so an unchanged tactic and file show that closing
        // discards them.
        type({"3", "0", "5", "0", "2"});
        QVERIFY(m_dialog->close());
        QCOMPARE(snapshot(*m_main->activeTactic), before);
        QCOMPARE(fileBytes(storedPath()), storedBefore);
    }
};

// Supplies main() and the application object, then runs the private slots in the order they are
// declared.
QTEST_MAIN(TestFormationDialog)
#include "TestFormationDialog.moc"
