// The new-tactic dialog: its window, the order of its checks, the tactic it stores and puts on display,
// and what showing, closing and the menu do to its boxes.

#include "DialogFixture.h"
#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "widgets/Application.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "board/BoardView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A tactic file as the default placement writes it: no numbers, no names, the default colours, an empty
// comment. Each entry is poste, PosLat, PosLon.
QByteArray NewTacticFile(const QList<std::tuple<const char*, int, int>>& places) {
    // Each player takes eight lines ended by CR LF: the poste, five empty ones, then lat and lon.
    // With a two-letter poste and two-digit places that makes 22 bytes; the four closing lines add
    // 37.
    QByteArray bytes;
    for (const auto& [poste, lat, lon] : places)
        bytes += QByteArray(poste) + "\r\n\r\n\r\n\r\n\r\n\r\n" + QByteArray::number(lat) + "\r\n" +
                 QByteArray::number(lon) + "\r\n";
    return bytes + "FF0000\r\n000000\r\n000000\r\nCommentaire\r\n";
}

} // namespace

// Drives the dialog as a user would: the menu shows it, the boxes are filled, OK is clicked or its
// handler called. The outcome is then read from the collected messages, the dialog, the board and
// the storage folder. init() empties the folder and the message list and opens the windows before
// each test, and cleanup() drops them after it, so no test builds on another.
class TestAddTactic : public TDialogTest<TForm2> {
    Q_OBJECT

    QList<QLineEdit*> Boxes() const {
        // The helpers and the data rows rely on this order: player count, the five lines from
        // defence to attack, then the name. windowLayout() also takes it as the order of the rows
        // from top to bottom and of the focus chain.
        return {FDialog->EditNbPlayer, FDialog->EditNbDef, FDialog->EditNbMDef, FDialog->EditNbMil,
                FDialog->EditNbMOff,   FDialog->EditNbAtt, FDialog->EditNomTact};
    }

    QStringList BoxTexts() const { return TextsOf(Boxes()); }

    // The texts go by position in Boxes(). The callers here pass seven, with "" for a box to be
    // left empty.
    void Type(const QStringList& texts) { TypeInto(Boxes(), texts); }

    // Going through the menu entry matters for the tests on emptied and kept boxes: they cover the
    // command itself and not a bare show().
    void ShowDialog() { ShowThrough(FMain->MenuNew); }

    // Hidden files are listed too, because a name that starts with a dot gives a dot file: ".."
    // would become "...tac", which a plain listing leaves out. Folders are not listed.
    QStringList StoredFiles() const { return QDir(FStorage).entryList(QDir::Files | QDir::Hidden); }

    // One line per marker, hidden ones included: 1 or 0 for visible, the disc's text, then the
    // position. Two such lists are equal only if no marker moved, changed its text, appeared or
    // vanished.
    QStringList BoardState() const {
        QStringList state;
        for (int i = 0; i < 11; ++i)
            state << QStringLiteral("%1 %2 %3 %4")
                         .arg(FMain->markers[i]->isVisible())
                         .arg(FMain->markers[i]->layout().discText)
                         .arg(FMain->markers[i]->pos().x())
                         .arg(FMain->markers[i]->pos().y());
        return state;
    }

private slots:
    void initTestCase() { SetUpHome(); }

    // Runs before every test and every data row. Without the clearing, the exact comparisons of
    // FErrors and StoredFiles() would see what an earlier row left behind.
    void init() {
        FErrors.clear();
        for (const QString& name : StoredFiles())
            QFile::remove(FStorage + u'/' + name);
        OpenWindows(&TForm1::Form2);
    }

    void cleanup() { DropWindows(); }

    // The dialog exists before it is ever shown, and the global Form2 points at that same object.
    // It is a window of its own with no parent widget, so no parent deletes it.
    void createdHiddenWithItsGlobal() {
        QCOMPARE(Form2, FDialog.get());
        QVERIFY(FDialog->isHidden());
        QVERIFY(FDialog->isWindow());
        QVERIFY(!FDialog->parentWidget());
    }

    // Pins the layout in pixels: two panels side by side, split at x = 201, with the labels in the
    // left one and the boxes lined up against them on the right.
    void windowLayout() {
        ShowDialog();
        QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
        QWidget* w = FDialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ajouter une tactique"));
        QCOMPARE(w->size(), QSize(498, 215));
        QCOMPARE(FDialog->Panel1->width(), 201);
        QCOMPARE(TopLeftIn(w, FDialog->Panel2).x(), 201);

        const QStringList labels{"Nombre de joueurs",           "Nombre de défenseurs",
                                 "Nombre de milieux défensifs", "Nombre de milieux",
                                 "Nombre de milieux offensifs", "Nombre d'attaquants",
                                 "Nom de la tactique"};
        const QStringList names{"EditNbPlayer", "EditNbDef", "EditNbMDef", "EditNbMil",
                                "EditNbMOff",   "EditNbAtt", "EditNomTact"};
        const QList<QLineEdit*> boxes = Boxes();
        for (int row = 0; row < 7; ++row) {
            // A label is found through the box it is the buddy of, not by its text or its place,
            // so a label tied to the wrong box fails even if the window looks right.
            QLabel* label = nullptr;
            for (QLabel* candidate : FDialog->Panel1->findChildren<QLabel*>())
                if (candidate->buddy() == boxes[row])
                    label = candidate;
            QVERIFY2(label, qPrintable(names[row]));
            QCOMPARE(label->text(), labels[row]);
            QCOMPARE(boxes[row]->objectName(), names[row]);
            QCOMPARE(FDialog->findChild<QLineEdit*>(names[row]), boxes[row]);
            QCOMPARE(boxes[row]->accessibleName(), labels[row]);
            QVERIFY(boxes[row]->inputMethodHints() & Qt::ImhPreferNumbers);
            // Rows 22 high with a margin of 2: row k starts at 2 + 26 k, label and box alike.
            const int top = 2 + 26 * row;
            QCOMPARE(TopLeftIn(w, label).y(), top);
            QCOMPARE(TopLeftIn(w, boxes[row]).y(), top);
            QCOMPARE(label->height(), 22);
            QCOMPARE(boxes[row]->height(), 22);
            QCOMPARE(TopLeftIn(w, label).x(), 2);
            QCOMPARE(TopLeftIn(w, boxes[row]).x(), 203);
            // The box takes the rest of the width, from 203 to 496, which is 293 pixels.
            QCOMPARE(TopLeftIn(w, boxes[row]).x() + boxes[row]->width(), 498 - 2);
        }

        QPushButton* ok = FDialog->ButtonOK;
        QCOMPARE(ok->objectName(), QStringLiteral("ButtonOK"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->size(), QSize(89, 27));
        const QPoint okAt = TopLeftIn(w, ok);
        // The button stays 2 from the right edge and 4 from the bottom, so its top left is at
        // (407, 184). That is just clear of the last row, which ends at 2 + 26 × 6 + 22 = 180.
        QCOMPARE(okAt + QPoint(89, 27), QPoint(498 - 2, 215 - 4));
        // With either flag set, Enter in a box could press OK before the typing is finished.
        QVERIFY(!ok->autoDefault());
        QVERIFY(!ok->isDefault());

        QList<QWidget*> order(boxes.begin(), boxes.end());
        order.append(ok);
        QCOMPARE(FocusChain(w), order);
        // The window opens with the focus on the player count.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // QApplication reports no focus widget until one of its windows is active, hence the wait
        // just before.
        QCOMPARE(QApplication::focusWidget(), FDialog->EditNbPlayer);
    }

    // One pixel of slack is allowed because QRect::center() works in whole numbers. The second
    // showing must not centre again, so the dialog is first moved close to the screen's corner,
    // where a return to the middle cannot go unnoticed.
    void centredFirstTimeThenKeptWhereLeft() {
        ShowDialog();
        const QRect screen = FMain->screen()->availableGeometry();
        QVERIFY(qAbs(FDialog->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(FDialog->geometry().center().y() - screen.center().y()) <= 1);
        const QPoint elsewhere = screen.topLeft() + QPoint(37, 41);
        FDialog->move(elsewhere);
        QCOMPARE(FDialog->pos(), elsewhere);
        FDialog->close();
        ShowDialog();
        QCOMPARE(FDialog->pos(), elsewhere);
    }

    // The checks run in a fixed order: the count is a number, it lies between 5 and 11, the line
    // boxes from defenders to attackers, the name, and last the sum, which is the five lines plus
    // one goalkeeper. Rows with two faults pin that order by expecting the message of the earlier
    // check.
    void refusedWithItsMessage_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        const QString joueurs = QStringLiteral("Veuillez entrer un nombre de joueurs.");
        const QString range = QStringLiteral("Il vous faut entre 5 et 11 joueurs.");
        const QString def = QStringLiteral("Veuillez entrer un nombre de défenseurs.");
        const QString name = QStringLiteral("Entrer le nom de votre tactique.");
        const QString sum = QStringLiteral("Le nombre de joueurs n'est pas bon.");
        // count, defenders, defensive midfielders, midfielders, attacking midfielders, attackers, name
        QTest::newRow("empty count") << QStringList{"", "4", "0", "4", "0", "2", "T"} << joueurs;
        QTest::newRow("letters in count") << QStringList{"onze", "4", "0", "4", "0", "2", "T"} << joueurs;
        // Blanks after a number are refused, though blanks before it are accepted, as
        // accepted_data() shows.
        QTest::newRow("count with trailing space")
            << QStringList{"11 ", "4", "0", "4", "0", "2", "T"} << joueurs;
        // 4294967307 is 2^32 + 11, so cut down to 32 bits it would pass as 11. It must be refused
        // as not being a number, not as out of range.
        QTest::newRow("count beyond 32 bits")
            << QStringList{"4294967307", "4", "0", "4", "0", "2", "T"} << joueurs;
        QTest::newRow("count 4") << QStringList{"4", "3", "", "", "", "", "T"} << range;
        QTest::newRow("count 12") << QStringList{"12", "4", "0", "4", "0", "3", "T"} << range;
        QTest::newRow("count before a bad line box")
            << QStringList{"12", "abc", "x", "y", "z", "w", ""} << range;
        // -11 does read as a number and so fails on the range, whereas a negative line box gets
        // the same message as letters in that box.
        QTest::newRow("negative count") << QStringList{"-11", "4", "0", "4", "0", "2", "T"} << range;
        QTest::newRow("letters in defenders") << QStringList{"11", "quatre", "0", "4", "0", "2", "T"} << def;
        QTest::newRow("letters in defensive midfielders")
            << QStringList{"11", "4", "x", "4", "0", "2", "T"}
            << QStringLiteral("Veuillez entrer un nombre de milieux défensifs.");
        QTest::newRow("letters in midfielders") << QStringList{"11", "4", "0", "x", "0", "2", "T"}
                                                << QStringLiteral("Veuillez entrer un nombre de milieux.");
        QTest::newRow("letters in attacking midfielders")
            << QStringList{"11", "4", "0", "4", "x", "2", "T"}
            << QStringLiteral("Veuillez entrer un nombre de milieux offensifs.");
        QTest::newRow("letters in attackers") << QStringList{"11", "4", "0", "4", "0", "x", "T"}
                                              << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        QTest::newRow("line box with trailing space")
            << QStringList{"11", "4 ", "0", "4", "0", "2", "T"} << def;
        QTest::newRow("first bad line box wins") << QStringList{"11", "4", "0", "x", "0", "y", "T"}
                                                 << QStringLiteral("Veuillez entrer un nombre de milieux.");
        // 1 - 1 + 0 + 4 + 0 + 7 is 11, so the sum alone would let this through: the sign has to be
        // caught box by box.
        QTest::newRow("negative defenders, sum right")
            << QStringList{"11", "-1", "0", "4", "0", "7", "T"} << def;
        QTest::newRow("negative attackers, sum right")
            << QStringList{"11", "4", "0", "4", "3", "-1", "T"}
            << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        QTest::newRow("line boxes before name") << QStringList{"11", "4", "0", "4", "0", "x", ""}
                                                << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        QTest::newRow("empty name") << QStringList{"11", "4", "0", "4", "0", "2", ""} << name;
        QTest::newRow("name before sum") << QStringList{"11", "4", "0", "4", "0", "1", ""} << name;
        // The goalkeeper decides both of these rows. Here 1 + 4 + 4 + 1 is 10 against 11; in the
        // next, 4 + 1 would match the count of 5, but with the goalkeeper it is 6.
        QTest::newRow("sum one short") << QStringList{"11", "4", "0", "4", "0", "1", "T"} << sum;
        QTest::newRow("sum one over") << QStringList{"5", "4", "0", "0", "0", "1", "T"} << sum;
        // Empty line boxes are no fault in themselves: each counts 0, which leaves the goalkeeper
        // alone, 1 against 5.
        QTest::newRow("all line boxes empty") << QStringList{"5", "", "", "", "", "", "T"} << sum;
        // Each box holds a number that is accepted by itself, so the sum must do the refusing. The
        // true total, 1 + 5 × 2147483647 = 10737418236, does not fit in 32 bits.
        QTest::newRow("counts that overflow a sum")
            << QStringList{"11", "2147483647", "2147483647", "2147483647", "2147483647", "2147483647", "T"}
            << sum;
    }

    // Exactly one message comes up, even when several boxes are wrong, and the dialog stays open
    // with its texts untouched so that they can be corrected. No tactic was on display before, so
    // ActiveTactic must still be null and the label hidden.
    void refusedWithItsMessage() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        ShowDialog();
        Type(typed);
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList{message});
        QVERIFY(FDialog->isVisible());
        QCOMPARE(BoxTexts(), typed);
        QVERIFY(!FMain->ActiveTactic);
        QVERIFY(FMain->LabelTactique->isHidden());
        QCOMPARE(StoredFiles(), QStringList());
    }

    // The rows settle which spellings count as numbers: leading blanks, a sign, an empty line box
    // as 0, and hexadecimal after $, x, 0x or 0X.
    void accepted_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("formation");
        QTest::newRow("4-4-2") << QStringList{"11", "4", "0", "4", "0", "2", "Ma tactique"} << 11
                               << QList<int>{4, 0, 4, 0, 2};
        QTest::newRow("empty boxes count 0")
            << QStringList{"5", "4", "", "", "", "", "Cinq"} << 5 << QList<int>{4, 0, 0, 0, 0};
        QTest::newRow("count with leading space")
            << QStringList{" 11", "4", "0", "4", "0", "2", "Espace"} << 11 << QList<int>{4, 0, 4, 0, 2};
        // "-0" passes where "-1" does not: what counts is the value, not the sign typed. The sum
        // is 1 + 2 + 0 + 2 + 0 + 2 = 7.
        QTest::newRow("line boxes with leading blanks and signs")
            << QStringList{"7", "  2", "+0", "2", "-0", " +2", "Signes"} << 7 << QList<int>{2, 0, 2, 0, 2};
        // $B is 11, and 1 + 4 + 0 + 3 + 1 + 2 gives 11 as well.
        QTest::newRow("hexadecimal counts")
            << QStringList{"$B", "x4", "0", "0X3", "$1", "0x2", "Hexa"} << 11 << QList<int>{4, 0, 3, 1, 2};
        QTest::newRow("name kept with its spaces")
            << QStringList{"6", "2", "1", "1", "0", "1", "  Mon plan  "} << 6 << QList<int>{2, 1, 1, 0, 1};
    }

    // The name is compared as typed, so "  Mon plan  " keeps its blanks in the tactic, on the
    // label and in the file name. Markers follow the player count: with 5 players, 0 to 4 are
    // visible and 5 to 10 hidden.
    void accepted() {
        QFETCH(QStringList, typed);
        QFETCH(int, players);
        QFETCH(QList<int>, formation);
        ShowDialog();
        Type(typed);
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FDialog->isHidden());

        const QString name = typed.last();
        QVERIFY(FMain->ActiveTactic);
        const TTactic& tactic = *FMain->ActiveTactic;
        QCOMPARE(tactic.Name(), name);
        QCOMPARE(tactic.nbPlayer(), players);
        QCOMPARE(QList<int>(tactic.Postes().begin(), tactic.Postes().end()), formation);
        QCOMPARE(StoredFiles(), QStringList{name + ".tac"});
        QVERIFY(FMain->LabelTactique->isVisible());
        QCOMPARE(FMain->LabelTactique->text(), name);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(FMain->markers[i]->isVisible(), i < players);
    }

    // The players of a line stand in the middle of equal shares of the width: one at 50, two at 25
    // and 75, four at 12.5, 37.5, 62.5 and 87.5, expected here as 12, 38, 62 and 88. The poste
    // depends on the size of the line too: two defenders are both DC, four are DG, DC, DC and DD.
    void storedByteForByte_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("4-4-2") << QStringList{"11", "4", "0", "4", "0", "2", "Ma tactique"}
                               << NewTacticFile({{"GB", 50, 91},
                                                 {"DG", 12, 78},
                                                 {"DC", 38, 78},
                                                 {"DC", 62, 78},
                                                 {"DD", 88, 78},
                                                 {"MG", 12, 50},
                                                 {"MC", 38, 50},
                                                 {"MC", 62, 50},
                                                 {"MD", 88, 50},
                                                 {"AC", 25, 22},
                                                 {"AC", 75, 22}});
        QTest::newRow("five players 2-0-1-0-1")
            << QStringList{"5", "2", "", "1", "", "1", "Cinq"}
            << NewTacticFile(
                   {{"GB", 50, 91}, {"DC", 25, 78}, {"DC", 75, 78}, {"MC", 50, 50}, {"AC", 50, 22}});
    }

    // An older file of the same name is replaced without a question.
    void storedByteForByte() {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, bytes);
        const QString path = FStorage + u'/' + typed.last() + ".tac";
        WriteFileBytes(path, "an older tactic\r\n");
        ShowDialog();
        Type(typed);
        FDialog->ButtonOKClick();
        QCOMPARE(FileBytes(path), bytes);
    }

    // Checks a file without the help of NewTacticFile(), so that a mistake in that helper cannot
    // hide. Five players of 22 bytes and a closing part of 37 make 147; the six bytes at the start
    // are GB, its line end and one empty line.
    void fivePlayerFileHasItsKnownSize() {
        ShowDialog();
        Type({"5", "2", "0", "1", "0", "1", "Cinq"});
        FDialog->ButtonOKClick();
        const QByteArray bytes = FileBytes(FStorage + "/Cinq.tac");
        QCOMPARE(bytes.size(), 147);
        QVERIFY(bytes.startsWith(QByteArray::fromHex("47420D0A0D0A")));
        QVERIFY(bytes.endsWith("Commentaire\r\n"));
    }

    // The new tactic is drawn: each disc shows its poste code, centred where its place says.
    void drawnOnThePitch() {
        ShowDialog();
        Type({"11", "4", "0", "4", "0", "2", "Dessin"});
        FDialog->ButtonOKClick();
        const QRect frame = FMain->pitchFrame();
        // With an empty frame the discs would all be expected at the same point, and the loop
        // below would say nothing about their places.
        QVERIFY(!frame.isEmpty());
        const TTactic& tactic = *FMain->ActiveTactic;
        const QStringList codes{"GB", "DG", "DC", "DC", "DD", "MG", "MC", "MC", "MD", "AC", "AC"};
        for (int i = 0; i < 11; ++i) {
            QVERIFY(FMain->markers[i]->isVisible());
            QCOMPARE(FMain->markers[i]->layout().discText, codes[i]);
            const QPointF centre = FMain->markers[i]->sceneDiscRect().center();
            const TPlayer& player = tactic.TabPlayer()[i];
            // PosLat runs across the frame and PosLon down it, both in percent: the goalkeeper at
            // 50, 91 stands halfway across and 91 % of the way down. The pixel of slack leaves
            // room for rounding.
            QVERIFY(qAbs(centre.x() - (frame.x() + frame.width() * player.PosLat() / 100.0)) <= 1.0);
            QVERIFY(qAbs(centre.y() - (frame.y() + frame.height() * player.PosLon() / 100.0)) <= 1.0);
        }
    }

    // A smaller tactic replaces a larger one: the markers beyond its players disappear.
    void replacesTheTacticOnDisplay() {
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("Onze")));
        ShowDialog();
        Type({"5", "2", "0", "1", "0", "1", "Cinq"});
        FDialog->ButtonOKClick();
        QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("Cinq"));
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Cinq"));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(FMain->markers[i]->isVisible(), i < 5);
    }

    // No row has an empty name, so the message expected is the one about the file, not the one
    // asking for a name. The last row makes a file name of 304 characters, past the usual limit of
    // 255.
    void nameTheFileSystemRefusesChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("path separator") << QStringLiteral("avant/arrière");
        QTest::newRow("parent folder") << QStringLiteral("..");
        QTest::newRow("too long for a file name") << QString(300, u'n');
    }

    void nameTheFileSystemRefusesChangesNothing() {
        QFETCH(QString, name);
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("Avant")));
        // The address is kept to check identity: another tactic that happened to have the same
        // name would not do. FMain remains the owner.
        const TTactic* before = FMain->ActiveTactic.get();
        const QStringList board = BoardState();
        ShowDialog();
        const QStringList typed{"5", "2", "0", "1", "0", "1", name};
        Type(typed);
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);

        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(Quoted(FStorage + u'/' + name + QStringLiteral(".tac"))),
                 qPrintable(FErrors[0]));
        QCOMPARE(FMain->ActiveTactic.get(), before);
        QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("Avant"));
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("Avant"));
        QCOMPARE(BoardState(), board);
        QVERIFY(FDialog->isVisible());
        QCOMPARE(BoxTexts(), typed);
        QCOMPARE(StoredFiles(), QStringList());
        // StoredFiles() leaves folders out, so this second listing is what would catch a folder
        // "avant" made on the way to the file.
        QCOMPARE(QDir(FStorage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void closeButtonHidesAndWritesNothing() {
        ShowDialog();
        // OK would accept these boxes, as 1 + 4 + 4 + 2 is 11, so the empty folder below shows
        // that closing by itself stores nothing.
        Type({"11", "4", "0", "4", "0", "2", "Fermé"});
        QVERIFY(FDialog->close());
        QVERIFY(FDialog->isHidden());
        QVERIFY(!FMain->ActiveTactic);
        QCOMPARE(StoredFiles(), QStringList());
        QVERIFY(FMain->isVisible());
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        ShowDialog();
        Type({"11", "4", "0", "4", "0", "2", "Oublié"});
        FDialog->close();
        ShowDialog();
        QCOMPARE(BoxTexts(), QStringList(7, QString()));
    }

    void showingAgainAfterOkGivesEmptyBoxes() {
        ShowDialog();
        Type({"11", "4", "0", "4", "0", "2", "Premier"});
        FDialog->ButtonOKClick();
        QVERIFY(FDialog->isHidden());
        ShowDialog();
        QCOMPARE(BoxTexts(), QStringList(7, QString()));
    }

    // The boxes are emptied when the menu brings a hidden dialog back. Chosen while the dialog is
    // open, the same entry must not wipe what is being typed.
    void menuWhileVisibleKeepsTheBoxes() {
        ShowDialog();
        const QStringList typed{"11", "4", "0", "4", "0", "2", "Gardé"};
        Type(typed);
        FMain->MenuNew->trigger();
        QVERIFY(FDialog->isVisible());
        QCOMPARE(BoxTexts(), typed);
    }

    void labelShowsTheNewTacticAfterAnOpen() {
        TTactic(QStringLiteral("A")).Save();
        // OpenDialog1 is static and outlives this test. The previous chooser is put back right
        // after the one call that needs the substitute, before any QCOMPARE, since a failing one
        // leaves the function at once.
        const TForm1::TFileChooser previous = TForm1::OpenDialog1;
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) { return FStorage + "/A.tac"; };
        FMain->MenuOuvrir->trigger();
        TForm1::OpenDialog1 = previous;
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("A"));
        ShowDialog();
        Type({"11", "4", "0", "4", "0", "2", "B"});
        QTest::mouseClick(FDialog->ButtonOK, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FMain->LabelTactique->text(), QStringLiteral("B"));
        QCOMPARE(FMain->ActiveTactic->Name(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TestAddTactic)
#include "TestAddTactic.moc"
