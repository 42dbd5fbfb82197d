// The new-tactic dialog: its window, the order of its checks, the tactic it stores and puts on display,
// and what showing, closing and the menu do to its boxes.

#include "DialogFixture.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "dialogs/NewTacticDialog.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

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
// comment. Each entry is poste, xPercent, yPercent.
QByteArray newTacticFile(const QList<std::tuple<const char*, int, int>>& places) {
    // Each player takes six line ends before the numbers: the first closes the poste line and the
    // other five are empty lines. {"GB", 50, 91} therefore gives GB, five empty lines, 50 and 91,
    // each ended by CR LF, 22 bytes in all.
    QByteArray bytes;
    // The values are written in the order given, so lat carries the xPercent and lon the yPercent.
    // Swapping them here would make the expected files disagree with the tables below.
    for (const auto& [poste, lat, lon] : places)
        bytes += QByteArray(poste) + "\r\n\r\n\r\n\r\n\r\n\r\n" + QByteArray::number(lat) + "\r\n" +
                 QByteArray::number(lon) + "\r\n";
    // The tail comes once, after the last player: three colour lines of 8 bytes and a 13-byte
    // comment line, 37 bytes whatever the number of players.
    return bytes + "FF0000\r\n000000\r\n000000\r\nCommentaire\r\n";
}

} // namespace

// QtTest runs each private slot between init() and cleanup(), and a slot with a _data partner once
// per row. m_dialog, m_main, m_storage and m_errors come from the shared fixture, so a test must
// leave nothing in them that init() and cleanup() do not reset.
class TestNewTacticDialog : public DialogTest<NewTacticDialog> {
    Q_OBJECT

    QList<QLineEdit*> boxesOf() const {
        // This order is a contract: the typed lists, the labels and names of windowLayout() and
        // the focus chain all follow it. The name must stay last, because accepted() and
        // storedByteForByte() take it with typed.last().
        return {m_dialog->playerCountBox,
                m_dialog->defendersBox,
                m_dialog->defensiveMidfieldersBox,
                m_dialog->midfieldersBox,
                m_dialog->attackingMidfieldersBox,
                m_dialog->attackersBox,
                m_dialog->tacticNameBox};
    }

    // Read in the order type() fills them, so the result compares directly with the list that was
    // typed.
    QStringList boxTexts() const { return textsOf(boxesOf()); }

    // Callers pass seven texts, one per box in the order of boxesOf(), with an empty string for a
    // box left blank.
    void type(const QStringList& texts) { typeInto(boxesOf(), texts); }

    // Handed the menu's action and not the dialog itself, so the tests depend on newAction being
    // wired to this window.
    void showDialog() { showThrough(m_main->newAction); }

    // Hidden is needed for names that begin with a dot: the tactic name ".." would give "...tac",
    // which a plain listing leaves out on Unix. Folders are not listed here.
    QStringList storedFiles() const { return QDir(m_storage).entryList(QDir::Files | QDir::Hidden); }

    // Text copies are needed because the markers are live objects: keeping pointers and comparing
    // them later would compare a marker with itself. Each line holds the visibility as 0 or 1, the
    // disc text and the position, so a hidden marker that moved is noticed too.
    QStringList boardState() const {
        QStringList state;
        for (int i = 0; i < 11; ++i)
            state << QStringLiteral("%1 %2 %3 %4")
                         .arg(m_main->markers[i]->isVisible())
                         .arg(m_main->markers[i]->layout().discText)
                         .arg(m_main->markers[i]->pos().x())
                         .arg(m_main->markers[i]->pos().y());
        return state;
    }

private slots:
    void initTestCase() { setUpHome(); }

    void init() {
        // Messages gather in one list for the whole run, and the tests compare that list in full,
        // so one left from an earlier row would fail the next.
        m_errors.clear();
        // The storage folder is shared by the tests of this class. Without this sweep the file "Ma
        // tactique.tac" from accepted() would break the checks that expect no file, or exactly
        // one.
        for (const QString& name : storedFiles())
            QFile::remove(m_storage + u'/' + name);
        // The pointer to member tells the shared fixture which of the board window's dialogs is
        // under test.
        openWindows(&BoardWindow::newTacticDialog);
    }

    // QtTest calls this even when the test failed half-way, so the windows of one row do not reach
    // the next.
    void cleanup() { dropWindows(); }

    void createdHiddenWithItsGlobal() {
        // The global pointer and the board window's own dialog must be one object, or code that
        // goes through the global would act on another window.
        QCOMPARE(newTacticDialog, m_dialog.get());
        QVERIFY(m_dialog->isHidden());
        QVERIFY(m_dialog->isWindow());
        // With no parent widget, the dialog is a window of its own and Qt does not delete it along
        // with another widget.
        QVERIFY(!m_dialog->parentWidget());
    }

    void windowLayout() {
        showDialog();
        // Positions and sizes are settled once the window system has really shown the window, so
        // measuring waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QWidget* w = m_dialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ajouter une tactique"));
        QCOMPARE(w->size(), QSize(498, 215));
        QCOMPARE(m_dialog->firstColumn->width(), 201);
        // The second column begins exactly where the first, 201 wide, ends. With the margin of 2
        // this gives the x of 203 checked for each box.
        QCOMPARE(topLeftIn(w, m_dialog->secondColumn).x(), 201);

        const QStringList labels{"Nombre de joueurs",           "Nombre de défenseurs",
                                 "Nombre de milieux défensifs", "Nombre de milieux",
                                 "Nombre de milieux offensifs", "Nombre d'attaquants",
                                 "Nom de la tactique"};
        const QStringList names{"playerCountBox",
                                "defendersBox",
                                "defensiveMidfieldersBox",
                                "midfieldersBox",
                                "attackingMidfieldersBox",
                                "attackersBox",
                                "tacticNameBox"};
        const QList<QLineEdit*> boxes = boxesOf();
        for (int row = 0; row < 7; ++row) {
            // The label is found through its buddy, not its place in the list, so a label that
            // stands in the right row but is tied to another box is caught. If none is tied to the
            // box, the pointer stays null and the failure names the row.
            QLabel* label = nullptr;
            for (QLabel* candidate : m_dialog->firstColumn->findChildren<QLabel*>())
                if (candidate->buddy() == boxes[row])
                    label = candidate;
            QVERIFY2(label, qPrintable(names[row]));
            QCOMPARE(label->text(), labels[row]);
            QCOMPARE(boxes[row]->objectName(), names[row]);
            QCOMPARE(m_dialog->findChild<QLineEdit*>(names[row]), boxes[row]);
            QCOMPARE(boxes[row]->accessibleName(), labels[row]);
            // The hint only suggests a keyboard with digits and blocks no letters, so the dialog
            // still has to refuse them itself. The name box carries it as well.
            QVERIFY(boxes[row]->inputMethodHints() & Qt::ImhPreferNumbers);
            // Rows 22 high with a margin of 2: row k starts at 2 + 26 k, label and box alike.
            const int top = 2 + 26 * row;
            QCOMPARE(topLeftIn(w, label).y(), top);
            QCOMPARE(topLeftIn(w, boxes[row]).y(), top);
            QCOMPARE(label->height(), 22);
            QCOMPARE(boxes[row]->height(), 22);
            QCOMPARE(topLeftIn(w, label).x(), 2);
            QCOMPARE(topLeftIn(w, boxes[row]).x(), 203);
            QCOMPARE(topLeftIn(w, boxes[row]).x() + boxes[row]->width(), 498 - 2);
        }

        // OK is held by its bottom right corner: 498 - 2 - 89 puts its left edge at 407 and 215 -
        // 4 - 27 its top at 184, 4 below the last row, which ends at 158 + 22 = 180.
        QPushButton* ok = m_dialog->okButton;
        QCOMPARE(ok->objectName(), QStringLiteral("okButton"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->size(), QSize(89, 27));
        const QPoint okAt = topLeftIn(w, ok);
        QCOMPARE(okAt + QPoint(89, 27), QPoint(498 - 2, 215 - 4));
        // In a QDialog, Qt passes Return typed in a box to the default or auto-default button.
        // With both properties off, the key does not reach OK by that route.
        QVERIFY(!ok->autoDefault());
        QVERIFY(!ok->isDefault());

        // Tab goes down the boxes in row order and then to OK. A box added to the window without
        // its place in this chain fails here.
        QList<QWidget*> order(boxes.begin(), boxes.end());
        order.append(ok);
        QCOMPARE(focusChain(w), order);
        // The window opens with the focus on the player count.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // focusWidget() is null while no window of the application is active, hence the wait for
        // activation just before.
        QCOMPARE(QApplication::focusWidget(), m_dialog->playerCountBox);
    }

    void centredFirstTimeThenKeptWhereLeft() {
        showDialog();
        // The reference is the available area of the board window's screen, which leaves out task
        // bars and may not start at 0, 0.
        const QRect screen = m_main->screen()->availableGeometry();
        // One pixel of slack covers the rounding when an odd width or height is halved.
        QVERIFY(qAbs(m_dialog->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(m_dialog->geometry().center().y() - screen.center().y()) <= 1);
        // Counted from the corner of the available area, so the point is on the screen wherever
        // that area begins, and far from the centred position.
        const QPoint elsewhere = screen.topLeft() + QPoint(37, 41);
        m_dialog->move(elsewhere);
        // Makes sure the move took effect before the final comparison relies on it.
        QCOMPARE(m_dialog->pos(), elsewhere);
        m_dialog->close();
        showDialog();
        QCOMPARE(m_dialog->pos(), elsewhere);
    }

    // The rows fix the order of the checks: the count is a number, the count is from 5 to 11, the
    // line boxes from top to bottom, the name, and last the sum. The sum includes the goalkeeper,
    // who has no box: 4 + 0 + 4 + 0 + 2 + 1 = 11.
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
        // Blanks are accepted before a number, as accepted() shows with " 11", but not after it.
        QTest::newRow("count with trailing space")
            << QStringList{"11 ", "4", "0", "4", "0", "2", "T"} << joueurs;
        // 4294967307 is 2^32 + 11. Cut to 32 bits it would read as 11 and pass, so it has to be
        // refused as not being a number.
        QTest::newRow("count beyond 32 bits")
            << QStringList{"4294967307", "4", "0", "4", "0", "2", "T"} << joueurs;
        // The sum is right in this row and the next, 3 + 1 = 4 and 4 + 4 + 3 + 1 = 12, so the
        // range is what refuses them.
        QTest::newRow("count 4") << QStringList{"4", "3", "", "", "", "", "T"} << range;
        QTest::newRow("count 12") << QStringList{"12", "4", "0", "4", "0", "3", "T"} << range;
        // Every other box is wrong as well, which shows that the range is judged before any of
        // them is reported.
        QTest::newRow("count before a bad line box")
            << QStringList{"12", "abc", "x", "y", "z", "w", ""} << range;
        // A minus sign makes a readable number, so the answer is the range message and not the one
        // for letters.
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
        // -1 + 0 + 4 + 0 + 7 + 1 is 11, so the sum check alone would let this through. A negative
        // line is refused with the message of its own box.
        QTest::newRow("negative defenders, sum right")
            << QStringList{"11", "-1", "0", "4", "0", "7", "T"} << def;
        QTest::newRow("negative attackers, sum right")
            << QStringList{"11", "4", "0", "4", "3", "-1", "T"}
            << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        QTest::newRow("line boxes before name") << QStringList{"11", "4", "0", "4", "0", "x", ""}
                                                << QStringLiteral("Veuillez entrer un nombre d'attaquants.");
        QTest::newRow("empty name") << QStringList{"11", "4", "0", "4", "0", "2", ""} << name;
        // The sum is wrong too, 9 + 1 = 10 for 11, yet only the missing name is reported.
        QTest::newRow("name before sum") << QStringList{"11", "4", "0", "4", "0", "1", ""} << name;
        QTest::newRow("sum one short") << QStringList{"11", "4", "0", "4", "0", "1", "T"} << sum;
        // 4 + 1 and the goalkeeper make 6 for a count of 5.
        QTest::newRow("sum one over") << QStringList{"5", "4", "0", "0", "0", "1", "T"} << sum;
        // An empty line box counts as 0, unlike an empty count, so nothing is wrong until the sum:
        // 0 + 1 is not 5.
        QTest::newRow("all line boxes empty") << QStringList{"5", "", "", "", "", "", "T"} << sum;
        // Each value fits an int, but the five add up to 10737418235, beyond 32 bits. The outcome
        // must still be the plain sum message.
        QTest::newRow("counts that overflow a sum")
            << QStringList{"11", "2147483647", "2147483647", "2147483647", "2147483647", "2147483647", "T"}
            << sum;
    }

    void refusedWithItsMessage() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        showDialog();
        type(typed);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        // Comparing the whole list also proves that one message was shown and no second one
        // followed.
        QCOMPARE(m_errors, QStringList{message});
        QVERIFY(m_dialog->isVisible());
        // A refusal leaves the boxes as typed, so the user can correct one entry without typing
        // the rest again.
        QCOMPARE(boxTexts(), typed);
        QVERIFY(!m_main->activeTactic);
        QVERIFY(m_main->tacticNameLabel->isHidden());
        QCOMPARE(storedFiles(), QStringList());
    }

    // The formation column has five numbers and leaves out the goalkeeper, while players counts
    // him: 4 + 0 + 4 + 0 + 2 gives 10 for 11 players.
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
        // "  2", "+0", "-0" and " +2" are read as 2, 0, 0 and 2, so 2 + 0 + 2 + 0 + 2 + 1 = 7.
        // Minus zero is not treated as negative.
        QTest::newRow("line boxes with leading blanks and signs")
            << QStringList{"7", "  2", "+0", "2", "-0", " +2", "Signes"} << 7 << QList<int>{2, 0, 2, 0, 2};
        // "$", "x", "0x" and "0X" each mark a hexadecimal number: $B is 11, and 4 + 0 + 3 + 1 + 2
        // + 1 makes the same 11.
        QTest::newRow("hexadecimal counts")
            << QStringList{"$B", "x4", "0", "0X3", "$1", "0x2", "Hexa"} << 11 << QList<int>{4, 0, 3, 1, 2};
        // The name is not trimmed: the spaces appear in the tactic, on the label and in the file
        // name.
        QTest::newRow("name kept with its spaces")
            << QStringList{"6", "2", "1", "1", "0", "1", "  Mon plan  "} << 6 << QList<int>{2, 1, 1, 0, 1};
    }

    void accepted() {
        QFETCH(QStringList, typed);
        QFETCH(int, players);
        QFETCH(QList<int>, formation);
        showDialog();
        type(typed);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());

        const QString name = typed.last();
        QVERIFY(m_main->activeTactic);
        const Tactic& tactic = *m_main->activeTactic;
        QCOMPARE(tactic.name(), name);
        QCOMPARE(tactic.playerCount(), players);
        // Copied into a QList so that both sides of the comparison have the same type.
        QCOMPARE(QList<int>(tactic.formation().begin(), tactic.formation().end()), formation);
        QCOMPARE(storedFiles(), QStringList{name + ".tac"});
        QVERIFY(m_main->tacticNameLabel->isVisible());
        QCOMPARE(m_main->tacticNameLabel->text(), name);
        // The board has eleven markers whatever the tactic. With 5 players, markers 0 to 4 show
        // and 5 to 10 are hidden.
        for (int i = 0; i < 11; ++i)
            QCOMPARE(m_main->markers[i]->isVisible(), i < players);
    }

    // The x values are the middles of equal slots: four in a line give 12.5, 37.5, 62.5 and 87.5,
    // stored as 12, 38, 62 and 88, two give 25 and 75, one gives 50. The y depends on the line: 91
    // for the goalkeeper, 78 for defenders, 50 for midfielders, 22 for attackers.
    void storedByteForByte_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("4-4-2") << QStringList{"11", "4", "0", "4", "0", "2", "Ma tactique"}
                               << newTacticFile({{"GB", 50, 91},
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
        // Two defenders are both DC: the side postes DG and DD appear in the line of four, not in
        // a line of two.
        QTest::newRow("five players 2-0-1-0-1")
            << QStringList{"5", "2", "", "1", "", "1", "Cinq"}
            << newTacticFile(
                   {{"GB", 50, 91}, {"DC", 25, 78}, {"DC", 75, 78}, {"MC", 50, 50}, {"AC", 50, 22}});
    }

    // An older file of the same name is replaced without a question.
    void storedByteForByte() {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, bytes);
        const QString path = m_storage + u'/' + typed.last() + ".tac";
        writeFileBytes(path, "an older tactic\r\n");
        showDialog();
        type(typed);
        // confirm() is called directly here and in several tests below; the click on OK is
        // exercised in accepted().
        m_dialog->confirm();
        QCOMPARE(fileBytes(path), bytes);
    }

    // Checks the size apart from newTacticFile(), so a mistake shared by that helper and its table
    // would show. Five players of 22 bytes and the tail of 37 make 110 + 37 = 147.
    void fivePlayerFileHasItsKnownSize() {
        showDialog();
        type({"5", "2", "0", "1", "0", "1", "Cinq"});
        m_dialog->confirm();
        const QByteArray bytes = fileBytes(m_storage + "/Cinq.tac");
        QCOMPARE(bytes.size(), 147);
        QVERIFY(bytes.startsWith(QByteArray::fromHex("47420D0A0D0A")));
        QVERIFY(bytes.endsWith("Commentaire\r\n"));
    }

    // The new tactic is drawn: each disc shows its poste code, centred where its place says.
    void drawnOnThePitch() {
        showDialog();
        type({"11", "4", "0", "4", "0", "2", "Dessin"});
        m_dialog->confirm();
        const QRect frame = m_main->pitchFrame();
        // In an empty frame all the expected centres would fall on one point or line, and the
        // comparison below would say little.
        QVERIFY(!frame.isEmpty());
        const Tactic& tactic = *m_main->activeTactic;
        const QStringList codes{"GB", "DG", "DC", "DC", "DD", "MG", "MC", "MC", "MD", "AC", "AC"};
        for (int i = 0; i < 11; ++i) {
            QVERIFY(m_main->markers[i]->isVisible());
            QCOMPARE(m_main->markers[i]->layout().discText, codes[i]);
            // The centre of the disc in scene coordinates is measured, not the marker's pos(),
            // which need not be the middle of the disc.
            const QPointF centre = m_main->markers[i]->sceneDiscRect().center();
            const Player& player = tactic.players()[i];
            // In a frame 600 wide, an xPercent of 12 puts the centre 72 from the left edge. One
            // unit of slack allows for rounding.
            QVERIFY(qAbs(centre.x() - (frame.x() + frame.width() * player.xPercent() / 100.0)) <= 1.0);
            QVERIFY(qAbs(centre.y() - (frame.y() + frame.height() * player.yPercent() / 100.0)) <= 1.0);
        }
    }

    // A smaller tactic replaces a larger one: the markers beyond its players disappear.
    void replacesTheTacticOnDisplay() {
        // The board window takes ownership of this tactic, so the test keeps no pointer to it and
        // reads everything through activeTactic afterwards.
        m_main->showTactic(std::make_unique<Tactic>(QStringLiteral("Onze")));
        showDialog();
        type({"5", "2", "0", "1", "0", "1", "Cinq"});
        m_dialog->confirm();
        QCOMPARE(m_main->activeTactic->name(), QStringLiteral("Cinq"));
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Cinq"));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(m_main->markers[i]->isVisible(), i < 5);
    }

    void nameTheFileSystemRefusesChangesNothing_data() {
        // Each name passes the dialog's own checks, being non-empty, and the formation typed with
        // it is valid, so the error can only come from storing the file.
        QTest::addColumn<QString>("name");
        QTest::newRow("path separator") << QStringLiteral("avant/arrière");
        QTest::newRow("parent folder") << QStringLiteral("..");
        // 300 characters exceed the 255 that common file systems allow for one name, even before
        // ".tac" is added.
        QTest::newRow("too long for a file name") << QString(300, u'n');
    }

    void nameTheFileSystemRefusesChangesNothing() {
        QFETCH(QString, name);
        // Put on display without being saved, so the storage folder is empty at the start and must
        // still be empty at the end.
        m_main->showTactic(std::make_unique<Tactic>(QStringLiteral("Avant")));
        // The address is kept to prove that the same object stays on display, not an equal copy
        // put back after the failure.
        const Tactic* before = m_main->activeTactic.get();
        const QStringList board = boardState();
        showDialog();
        const QStringList typed{"5", "2", "0", "1", "0", "1", name};
        type(typed);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);

        QCOMPARE(m_errors.size(), 1);
        // Only the quoted path is looked for; the rest of the message is left open.
        QVERIFY2(m_errors[0].contains(quotedForMessage(m_storage + u'/' + name + QStringLiteral(".tac"))),
                 qPrintable(m_errors[0]));
        QCOMPARE(m_main->activeTactic.get(), before);
        QCOMPARE(m_main->activeTactic->name(), QStringLiteral("Avant"));
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("Avant"));
        QCOMPARE(boardState(), board);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(boxTexts(), typed);
        QCOMPARE(storedFiles(), QStringList());
        // storedFiles() sees files only. This listing also catches a folder, such as one named
        // "avant" made on the way to storing "avant/arrière".
        QCOMPARE(QDir(m_storage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void closeButtonHidesAndWritesNothing() {
        showDialog();
        type({"11", "4", "0", "4", "0", "2", "Fermé"});
        // close() returns false when the window refuses to close, so the result is checked along
        // with the visibility.
        QVERIFY(m_dialog->close());
        QVERIFY(m_dialog->isHidden());
        QVERIFY(!m_main->activeTactic);
        QCOMPARE(storedFiles(), QStringList());
        QVERIFY(m_main->isVisible());
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        showDialog();
        type({"11", "4", "0", "4", "0", "2", "Oublié"});
        m_dialog->close();
        showDialog();
        // Qt treats a null and an empty QString as equal, so seven null strings match seven
        // cleared boxes.
        QCOMPARE(boxTexts(), QStringList(7, QString()));
    }

    void showingAgainAfterOkGivesEmptyBoxes() {
        showDialog();
        type({"11", "4", "0", "4", "0", "2", "Premier"});
        // This hides the dialog by the accepted path, where the test above uses close(); both must
        // lead to empty boxes.
        m_dialog->confirm();
        QVERIFY(m_dialog->isHidden());
        showDialog();
        QCOMPARE(boxTexts(), QStringList(7, QString()));
    }

    void menuWhileVisibleKeepsTheBoxes() {
        showDialog();
        const QStringList typed{"11", "4", "0", "4", "0", "2", "Gardé"};
        type(typed);
        // The action is triggered with the window already up. Emptying the boxes belongs to
        // showing a hidden dialog, and doing it here would lose what the user is typing.
        m_main->newAction->trigger();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(boxTexts(), typed);
    }

    void labelShowsTheNewTacticAfterAnOpen() {
        // Writes the A.tac that the file chooser below answers with.
        Tactic(QStringLiteral("A")).save();
        // openDialog is static and shared by all the board windows, so the replacement would
        // outlive this test: cleanup() does not put it back.
        const BoardWindow::FileChooser previous = BoardWindow::openDialog;
        BoardWindow::openDialog = [this](QWidget*, const QString&) { return m_storage + "/A.tac"; };
        m_main->openAction->trigger();
        // Restored before the first check, because a failing QCOMPARE returns from the function at
        // once and would leave the replacement in place.
        BoardWindow::openDialog = previous;
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("A"));
        showDialog();
        type({"11", "4", "0", "4", "0", "2", "B"});
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(m_main->tacticNameLabel->text(), QStringLiteral("B"));
        QCOMPARE(m_main->activeTactic->name(), QStringLiteral("B"));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file included after it is needed
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestNewTacticDialog)
#include "TestNewTacticDialog.moc"
