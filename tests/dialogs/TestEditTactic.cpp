// The edit-formation dialog: boxes filled from the tactic on display, a new formation placed, stored and
// drawn, and the refusals that leave the tactic and its file as they were.

#include "DialogFixture.h"
#include "ModelFixture.h"
#include "board/Main.h"
#include "dialogs/EditTactic.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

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
QList<QByteArray> FileLines(const QString& path) {
    // Splitting "a\r\nb\r\n" at LF gives "a\r", "b\r" and an empty tail after the last LF. The
    // tail is dropped here, so the number of entries equals the number of lines. An empty file
    // splits into one empty entry, which goes the same way and leaves an empty list.
    QList<QByteArray> lines = TDialogTestBase::FileBytes(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The last byte goes without a check that it is CR. A line ended by a bare LF would therefore
    // lose its final character, and the comparisons with the expected lines would show it.
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

} // namespace

// The tests drive the dialog as a user would: a tactic goes on display in the main window, the
// menu action opens the dialog, five counts are typed and OK is pressed. What follows is checked
// in four places: the tactic in memory, its file in the storage folder, the marker positions on
// the board and the list of caught error messages. The windows are new for each test, while the
// storage folder is shared by the whole class and emptied in init().
class TestEditTactic : public TDialogTest<TForm5> {
    Q_OBJECT

    QList<QLineEdit*> Boxes() const {
        // The order matters: defenders, defensive midfielders, midfielders, attacking midfielders,
        // attackers. It is the order of the counts in PPostes, and the typed lists, the expected
        // texts and the rows of the layout test are matched to it by position.
        return {FDialog->EditNbDef, FDialog->EditNbMDef, FDialog->EditNbMil, FDialog->EditNbMOff,
                FDialog->EditNbAtt};
    }

    QStringList BoxTexts() const { return TextsOf(Boxes()); }

    void Type(const QStringList& texts) { TypeInto(Boxes(), texts); }

    void ShowDialog() { ShowThrough(FMain->MenuModifierTactique); }

    // An eleven-player 4-4-2 whose players carry numbers 1 to 11 and names, on display and stored.
    void ShowNamedTactic(const QString& name = QStringLiteral("Équipe"), bool store = true) {
        // The five counts leave out the goalkeeper: 4+0+4+0+2 is 10, one less than the 11 players.
        auto tactic = std::make_unique<TTactic>(name, 11, PPostes{4, 0, 4, 0, 2});
        for (int i = 0; i < 11; ++i) {
            // Values differ from slot to slot, so a player who lands in the wrong slot after an
            // edit is noticed. Slot 4, for instance, holds number 5, "Joueur 5" and "Remplaçant
            // 5".
            TPlayer& player = tactic->TabPlayer()[i];
            player.SetNumero(i + 1);
            player.SetTitulaire(QStringLiteral("Joueur %1").arg(i + 1));
            player.SetRemp1(QStringLiteral("Remplaçant %1").arg(i + 1));
        }
        // Saving has to come before the move below, which hands the tactic to the main window and
        // leaves this pointer null.
        if (store)
            tactic->Save();
        FMain->ShowTactic(std::move(tactic));
    }

    // Matches the default name of ShowNamedTactic(); a tactic shown under another name is not
    // stored here.
    QString StoredPath() const { return FStorage + QStringLiteral("/Équipe.tac"); }

    QStringList MarkerPlaces() const {
        QStringList places;
        // Reads eleven markers, indexed by player slot, so it suits the eleven-player tactics. The
        // "x,y" texts let two layouts be compared as lists, with the differing entry printed on
        // failure.
        for (int i = 0; i < 11; ++i)
            places << QStringLiteral("%1,%2")
                          .arg(FMain->markers[i]->pos().x())
                          .arg(FMain->markers[i]->pos().y());
        return places;
    }

private slots:
    void initTestCase() { SetUpHome(); }

    void init() {
        FErrors.clear();
        // Files left by the previous test would upset the checks that list the folder. The loop
        // runs over a list of names taken beforehand, so removing files does not disturb it.
        QDir storage(FStorage);
        for (const QString& name : storage.entryList(QDir::Files))
            storage.remove(name);
        OpenWindows(&TForm1::Form5);
    }

    void cleanup() { DropWindows(); }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(Form5, FDialog.get());
        QVERIFY(FDialog->isHidden());
        QVERIFY(FDialog->isWindow());
    }

    void windowLayout() {
        ShowNamedTactic();
        ShowDialog();
        // Positions are read once the window is on screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
        QWidget* w = FDialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Modifier la tactique"));
        QCOMPARE(w->size(), QSize(500, 170));
        QCOMPARE(FDialog->Panel1->width(), 201);
        // The number of players and the tactic's name cannot be edited here, so no box with either
        // object name may exist.
        QVERIFY(!FDialog->findChild<QLineEdit*>(QStringLiteral("EditNbPlayer")));
        QVERIFY(!FDialog->findChild<QLineEdit*>(QStringLiteral("EditNomTact")));

        const QStringList labels{"Nombre de défenseurs", "Nombre de milieux défensifs", "Nombre de milieux",
                                 "Nombre de milieux offensifs", "Nombre d'attaquants"};
        const QStringList names{"EditNbDef", "EditNbMDef", "EditNbMil", "EditNbMOff", "EditNbAtt"};
        const QList<QLineEdit*> boxes = Boxes();
        for (int row = 0; row < 5; ++row) {
            // The label is found through its buddy link, not its place or text, so the test also
            // proves that each label is tied to its box. Without such a link the pointer stays
            // null, and the check after the loop stops the test before it is used.
            QLabel* label = nullptr;
            for (QLabel* candidate : FDialog->Panel1->findChildren<QLabel*>())
                if (candidate->buddy() == boxes[row])
                    label = candidate;
            QVERIFY2(label, qPrintable(names[row]));
            QCOMPARE(label->text(), labels[row]);
            QCOMPARE(FDialog->findChild<QLineEdit*>(names[row]), boxes[row]);
            QCOMPARE(boxes[row]->accessibleName(), labels[row]);
            QVERIFY(boxes[row]->inputMethodHints() & Qt::ImhPreferNumbers);
            // Rows are 26 pixels apart, giving tops of 2, 28, 54, 80 and 106. With boxes 22 high,
            // 4 pixels stay free between two rows.
            const int top = 2 + 26 * row;
            QCOMPARE(TopLeftIn(w, label).y(), top);
            QCOMPARE(TopLeftIn(w, boxes[row]).y(), top);
            QCOMPARE(boxes[row]->height(), 22);
            QCOMPARE(TopLeftIn(w, boxes[row]).x(), 203);
        }
        QPushButton* ok = FDialog->ButtonOK;
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->size(), QSize(89, 34));
        // Compares the button's bottom right corner: 2 pixels from the right edge and 4 from the
        // bottom, so its top left corner is at (409, 132).
        QCOMPARE(TopLeftIn(w, ok) + QPoint(89, 34), QPoint(500 - 2, 170 - 4));
        QVERIFY(!ok->autoDefault());
        // Tab must go down the boxes in row order and end on the button.
        QList<QWidget*> order(boxes.begin(), boxes.end());
        order.append(ok);
        QCOMPARE(FocusChain(w), order);
    }

    void showingFillsTheBoxes_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("formation");
        // In each row the formation adds up to the players less the goalkeeper: 10 for eleven
        // players, 2+0+1+0+1 = 4 for five.
        QTest::newRow("4-4-2") << 11 << QList<int>{4, 0, 4, 0, 2};
        QTest::newRow("five players") << 5 << QList<int>{2, 0, 1, 0, 1};
        QTest::newRow("every line used") << 11 << QList<int>{4, 2, 0, 3, 1};
        QTest::newRow("one line of ten") << 11 << QList<int>{0, 0, 10, 0, 0};
    }

    void showingFillsTheBoxes() {
        QFETCH(int, players);
        QFETCH(QList<int>, formation);
        PPostes postes{};
        // The copy does not check the target's length, so a data row must not hold more counts
        // than PPostes has places.
        std::copy(formation.begin(), formation.end(), postes.begin());
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("T"), players, postes));
        ShowDialog();
        QStringList expected;
        for (int count : formation)
            expected << QString::number(count);
        QCOMPARE(BoxTexts(), expected);
    }

    void reformedStoredAndRedrawn() {
        ShowNamedTactic();
        // File and marker places are noted before the edit, so that the later checks can prove
        // both really changed.
        const QByteArray storedBefore = FileBytes(StoredPath());
        const QStringList placesBefore = MarkerPlaces();
        ShowDialog();
        // 3+0+5+0+2 is 10 again, so the new formation fits the eleven players and is accepted.
        Type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FDialog->isHidden());

        const TTactic& tactic = *FMain->ActiveTactic;
        QCOMPARE(tactic.nbPlayer(), 11);
        QCOMPARE(tactic.Postes(), (PPostes{3, 0, 5, 0, 2}));
        // A new formation changes the places on the pitch; number and names stay with their slot.
        for (int i = 0; i < 11; ++i) {
            const TPlayer& player = tactic.TabPlayer()[i];
            QCOMPARE(player.Numero(), i + 1);
            QCOMPARE(player.Titulaire(), QStringLiteral("Joueur %1").arg(i + 1));
            QCOMPARE(player.Remp1(), QStringLiteral("Remplaçant %1").arg(i + 1));
        }
        // Slot 4 was the right defender and is now the left midfielder of a line of five.
        QCOMPARE(tactic.TabPlayer()[4].Poste(), QStringLiteral("MG"));
        // Both are percentages of the pitch frame, as the marker check further down shows by using
        // 0.10 of its width and 0.50 of its height.
        QCOMPARE(tactic.TabPlayer()[4].PosLat(), 10);
        QCOMPARE(tactic.TabPlayer()[4].PosLon(), 50);

        // The stored file is written again with the new places, in Windows-1252.
        const QList<QByteArray> lines = FileLines(StoredPath());
        QVERIFY(FileBytes(StoredPath()) != storedBefore);
        // Eight lines for each of the eleven players and four more for the tactic make 92.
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
        const QStringList placesAfter = MarkerPlaces();
        QVERIFY(placesAfter[4] != placesBefore[4]);
        // The expected centre comes from the frame, not from fixed pixels, so the check holds at
        // other window sizes. One pixel of leeway absorbs rounding.
        const QRect frame = FMain->pitchFrame();
        const QPointF centre = FMain->markers[4]->sceneDiscRect().center();
        QVERIFY(qAbs(centre.x() - (frame.x() + frame.width() * 0.10)) <= 1.0);
        QVERIFY(qAbs(centre.y() - (frame.y() + frame.height() * 0.50)) <= 1.0);
        // Slot 0 is the goalkeeper, who is outside the five counts and so stays put.
        QCOMPARE(placesAfter[0], placesBefore[0]);
    }

    void emptyBoxesCountZero() {
        ShowNamedTactic();
        ShowDialog();
        // The empty boxes must add nothing: 0+0+10+0+0 matches the ten outfield players.
        Type({"", "", "10", "", ""});
        FDialog->ButtonOKClick();
        QCOMPARE(FMain->ActiveTactic->Postes(), (PPostes{0, 0, 10, 0, 0}));
    }

    void refusedChangesNothing_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        // 4+0+4+0+1 is 9, one short of the ten needed.
        QTest::newRow("wrong sum") << QStringList{"4", "0", "4", "0", "1"}
                                   << QStringLiteral("le nombre de joueurs ne correspond pas.");
        // Empty boxes are valid zeros, so the refusal comes from the sum and not from a box that
        // lacks a number.
        QTest::newRow("all boxes empty")
            << QStringList{"", "", "", "", ""} << QStringLiteral("le nombre de joueurs ne correspond pas.");
        QTest::newRow("letters in defenders") << QStringList{"quatre", "0", "4", "0", "2"}
                                              << QStringLiteral("Veuillez entrer un nombre de défenseurs.");
        // Read without its space, this formation would add up to 10. The refusal shows that the
        // text is not trimmed before it is converted.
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
        // -1+0+4+0+7 is 10, so the sum alone would let it through; the sign has to be checked box
        // by box.
        QTest::newRow("negative defenders, sum right")
            << QStringList{"-1", "0", "4", "0", "7"}
            << QStringLiteral("Veuillez entrer un nombre de défenseurs.");
        QTest::newRow("negative midfielders, sum right")
            << QStringList{"4", "0", "-2", "4", "4"}
            << QStringLiteral("Veuillez entrer un nombre de milieux.");
    }

    void refusedChangesNothing() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        ShowNamedTactic();
        const QString before = Snapshot(*FMain->ActiveTactic);
        const QByteArray storedBefore = FileBytes(StoredPath());
        const QStringList placesBefore = MarkerPlaces();
        ShowDialog();
        Type(typed);
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        // Comparing the whole list also proves that one message appears, not one per check.
        QCOMPARE(FErrors, QStringList{message});
        QCOMPARE(Snapshot(*FMain->ActiveTactic), before);
        QCOMPARE(FileBytes(StoredPath()), storedBefore);
        QCOMPARE(MarkerPlaces(), placesBefore);
        QVERIFY(FDialog->isVisible());
        // The typed texts stay as they were, so the user can correct them instead of starting
        // over.
        QCOMPARE(BoxTexts(), typed);
    }

    void menuRefusesWithNoTactic() {
        // init() puts no tactic on display, so the menu action itself has to refuse and leave the
        // dialog hidden.
        FMain->MenuModifierTactique->trigger();
        QCOMPARE(FErrors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(FDialog->isHidden());
    }

    void tacticClosedWhileOpen() {
        ShowNamedTactic();
        const QByteArray storedBefore = FileBytes(StoredPath());
        ShowDialog();
        // The dialog was opened with a tactic on display, which is gone by the time OK is clicked.
        // The check made on opening is therefore not enough: the button must look for the tactic
        // again.
        FMain->MenuFermer->trigger();
        Type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QVERIFY(!FMain->ActiveTactic);
        QVERIFY(FDialog->isVisible());
        QCOMPARE(QDir(FStorage).entryList(QDir::Files), QStringList{"Équipe.tac"});
        QCOMPARE(FileBytes(StoredPath()), storedBefore);
    }

    // A tactic whose name cannot be a file name is edited in memory; the write fails, the dialog stays
    // open, and the board shows the new formation the tactic now holds, marked modified.
    void failedWriteKeepsTheEditInMemory() {
        // The slash would be taken as a folder separator in the file name. The helper is told not
        // to store the tactic, since the write is meant to fail later, from the dialog.
        ShowNamedTactic(QStringLiteral("avant/arrière"), false);
        const QStringList placesBefore = MarkerPlaces();
        ShowDialog();
        Type({"3", "0", "5", "0", "2"});
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        // One message is expected and it must name the tactic; the rest of its wording is left
        // open.
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(QStringLiteral("avant/arrière")), qPrintable(FErrors[0]));
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FMain->ActiveTactic->Postes(), (PPostes{3, 0, 5, 0, 2}));
        QCOMPARE(FMain->ActiveTactic->nbPlayer(), 11);
        const QStringList shown = MarkerPlaces();
        QVERIFY(shown != placesBefore);
        // Laying the markers out again must give the same places, which proves that the board
        // already matched the formation in memory.
        FMain->Image1Resize();
        QCOMPARE(MarkerPlaces(), shown);
        QVERIFY(FMain->isWindowModified());
        // Folders are listed too, so a folder "avant" made from the first half of the name would
        // be caught, as would a partial file.
        QCOMPARE(QDir(FStorage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        ShowNamedTactic();
        ShowDialog();
        Type({"3", "0", "5", "0", "2"});
        // A second trigger must not refill the boxes, or 4-4-2 would replace what the user has
        // typed.
        FMain->MenuModifierTactique->trigger();
        QVERIFY(FDialog->isVisible());
        QCOMPARE(BoxTexts(), (QStringList{"3", "0", "5", "0", "2"}));
    }

    // Each showing reads the tactic on display at that moment; an open dialog does not follow it.
    void showingAgainReadsTheTacticOnDisplay() {
        ShowNamedTactic();
        ShowDialog();
        // Replaces the tactic under the open dialog. The boxes keep 4-4-2 until the dialog is
        // closed and shown again, when they take the five-player formation.
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("Cinq"), 5, PPostes{2, 0, 1, 0, 1}));
        QCOMPARE(BoxTexts(), (QStringList{"4", "0", "4", "0", "2"}));
        QVERIFY(FDialog->close());
        QVERIFY(FDialog->isHidden());
        ShowDialog();
        QCOMPARE(BoxTexts(), (QStringList{"2", "0", "1", "0", "1"}));
    }

    void closeButtonWritesNothing() {
        ShowNamedTactic();
        const QString before = Snapshot(*FMain->ActiveTactic);
        const QByteArray storedBefore = FileBytes(StoredPath());
        ShowDialog();
        Type({"3", "0", "5", "0", "2"});
        QVERIFY(FDialog->close());
        // What was typed reaches the tactic through OK; closing the window drops it.
        QCOMPARE(Snapshot(*FMain->ActiveTactic), before);
        QCOMPARE(FileBytes(StoredPath()), storedBefore);
    }
};

// The macro supplies main() with a QApplication and runs the private slots as tests. The moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestEditTactic)
#include "TestEditTactic.moc"
