/*
 * Checks how a Tactic is written to a .tac file and read back, down to the bytes. A file is a list
 * of lines: eight per player, three colours, one marker line and then the comment. The helpers
 * crlf, block and elevenBlocks build such lists, and fileOf puts them on disk for load.
 * initTestCase first points the storage folder, where save writes, into a temporary folder the
 * tests share. The failure tests pin down how much a tactic has taken from a file when load stops,
 * and that a failed save leaves stored files as they were.
 */
#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/Errors.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ends every line with a break, the last one included. Latin-1 cannot hold characters beyond
// U+00FF, so rows built with this keep to texts within it; rows about other encodings build their
// bytes themselves.
QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The eight lines of a player in file order: position, number, name, three substitutes, x and y.
// Tests patch single fields by offset, so 8 * slot + 2 is a name and 8 * slot + 6 an x position.
// An empty number line is valid and is the default here.
QStringList block(const QString& poste, const QString& numero = {}, int lat = 50, int lon = 50) {
    return {poste, numero, "", "", "", "", QString::number(lat), QString::number(lon)};
}

// The eleven blocks of a 4-4-2 with numbers 1 to 11.
QStringList elevenBlocks() {
    QStringList lines;
    const char* postes[] = {"GB", "DG", "DC", "DC", "DD", "MG", "MC", "MC", "MD", "AC", "AC"};
    // Numbers and places differ from slot to slot, so a block read into the wrong slot shows up:
    // slot 10 has number 11, x 20 and y 30.
    for (int i = 0; i < 11; ++i)
        lines += block(postes[i], QString::number(i + 1), 10 + i, 20 + i);
    return lines;
}

} // namespace

class TestTacticFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Set once by initTestCase. The folder has to exist before a test saves, because save does not
    // create it.
    QString m_storage;

    // The macro is joined to the "/" as neighbouring string literals, so the build has to define
    // it as a quoted string.
    QString fixture(const QString& name) { return QStringLiteral(KALVORIN_TEST_DATA "/") + name; }

    // Writes bytes to a file of the temporary folder and returns its path.
    QString fileOf(const QString& name, const QByteArray& bytes) {
        const QString path = m_home.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

private slots:
    // Qt Test calls this slot before the others and skips them if it fails. The last check matters
    // most: it proves that storageFolder follows the variable, so that no test writes into the
    // real data folder of whoever runs it.
    void initTestCase() {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        m_storage = m_home.path() + "/Kalvorin";
        QVERIFY(QDir().mkpath(m_storage));
        QCOMPARE(storageFolder(), m_storage);
    }

    void savesTheFivePlayerExampleByteForByte() {
        Tactic tactic(QStringLiteral("Cinq"), 5, {2, 0, 1, 0, 1});
        tactic.save();
        const QByteArray expected = readBytes(fixture("FivePlayers.tac"));
        // The size fits five blocks of 22 bytes, three colours of 8 and the marker line of 13: 110
        // + 24 + 13 = 147. A block comes to 22 only if a player without a number is written as an
        // empty line; a "0" there would make the total 152.
        QCOMPARE(expected.size(), 147);
        QCOMPARE(readBytes(m_storage + "/Cinq.tac"), expected);

        const QString copy = m_home.filePath("copy.tac");
        // Unlike save, which builds the path from the storage folder and the name, saveTo writes
        // to the path it is given. The bytes have to be the same.
        tactic.saveTo(copy);
        QCOMPARE(readBytes(copy), expected);
    }

    void readsTheFivePlayerExample() {
        Tactic tactic(QStringLiteral("Lue"));
        // The name is not part of the file: the tactic stays "Lue" although the example was saved
        // as "Cinq".
        tactic.load(fixture("FivePlayers.tac"));
        const Tactic expected(QStringLiteral("Lue"), 5, {2, 0, 1, 0, 1});
        QCOMPARE(tactic.playerCount(), 5);
        // The file has no line for the formation either, so load has to work it out from the
        // position codes.
        QCOMPARE(tactic.formation(), expected.formation());
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tactic.players()[i].position(), expected.players()[i].position());
            QCOMPARE(tactic.players()[i].xPercent(), expected.players()[i].xPercent());
            QCOMPARE(tactic.players()[i].yPercent(), expected.players()[i].yPercent());
        }
        // Slots 5 to 10 keep the default 4-4-2 of a fresh tactic.
        QCOMPARE(tactic.players()[5].position(), QStringLiteral("MG"));
        QCOMPARE(tactic.players()[10].xPercent(), 75);
        QVERIFY(tactic.comment().isEmpty());
        QCOMPARE(tactic.name(), QStringLiteral("Lue"));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expectedBytes"); // a part of the file that must be there
        // One byte for the é shows that the file stays in Windows-1252 as long as that can hold
        // every character.
        QTest::newRow("Windows-1252") << QStringLiteral("Mbappé") << QByteArray("Mbapp\xE9\r\n");
        // Windows-1252 has no Ł, so the file has to switch to UTF-8, and the mark at its start is
        // what tells load about it.
        QTest::newRow("outside Windows-1252")
            << QStringLiteral("Lewandowski Łukasz") << QByteArray("\xEF\xBB\xBF");
    }

    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expectedBytes);
        Tactic tactic(QStringLiteral("Aller"));
        for (int i = 0; i < 11; ++i) {
            Player& p = tactic.players()[i];
            p.setNumber(i + 1);
            p.setName(i == 3 ? name : QStringLiteral("Joueur %1").arg(i));
        }
        Player& nine = tactic.players()[9];
        nine.setSubstitute1(QStringLiteral("Benzema"));
        nine.setSubstitute2(QStringLiteral("Giroud"));
        nine.setSubstitute3(QStringLiteral("Thuram"));
        tactic.setColour({"ff00aa", "0000FF", "123abc"});
        // The empty lines, one inside and one at the end, are there because trimming or skipping
        // blanks would lose them.
        tactic.setComment({"Pressing haut", "", "Côté gauche", ""});
        tactic.save();

        const QString path = m_storage + "/Aller.tac";
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.contains(expectedBytes));
        // The comment closes the file with one break per line. The first of the last two breaks
        // ends "Côté gauche", the second is the empty fourth line.
        QVERIFY(bytes.endsWith("Commentaire\r\nPressing haut\r\n\r\n" + encodeComment("Côté gauche", bytes) +
                               "\r\n\r\n"));

        Tactic read(QStringLiteral("Aller"));
        read.load(path);
        QCOMPARE(snapshot(read), snapshot(tactic));
    }

    void importCases_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QStringList>("comment");
        QTest::addColumn<QString>("firstTitulaire");

        const QStringList colors{"FF0000", "000000", "000000"};
        QStringList eleven = elevenBlocks();
        eleven[8 + 2] = "Zidane";

        // 8 * 11 + 3 = 91 lines, so the count comes from the length alone and the comment is
        // empty.
        QTest::newRow("no marker: 91 lines")
            << crlf(eleven + colors) << 11 << colors << QStringList{} << "Zidane";
        // Two empty strings at the end of the join give only one empty comment line; the other
        // merely adds the final break.
        QTest::newRow("LF only")
            << (eleven + colors + QStringList{"Commentaire", "a", "", ""}).join("\n").toLatin1() << 11
            << colors << QStringList{"a", ""} << "Zidane";
        QTest::newRow("CR only, no final break")
            << (eleven + colors + QStringList{"Commentaire", "a"}).join("\r").toLatin1() << 11 << colors
            << QStringList{"a"} << "Zidane";
        // The second marker is at index 99, which would mean (99 - 3) / 8 = 12 players. The one at
        // index 91 has to win, and the later one stays as plain comment text.
        QTest::newRow("marker as the eighth comment line: the one after the colours decides")
            << crlf(eleven + colors +
                    QStringList{"Commentaire", "1", "2", "3", "4", "5", "6", "7", "Commentaire"})
            << 11 << colors << QStringList{"1", "2", "3", "4", "5", "6", "7", "Commentaire"} << "Zidane";
        // The second marker is at index 93, and (93 - 3) / 8 still gives 11 in whole numbers. It
        // too is kept as comment text.
        QTest::newRow("marker in the first seven comment lines")
            << crlf(eleven + colors + QStringList{"Commentaire", "x", "Commentaire", "y"}) << 11 << colors
            << QStringList{"x", "Commentaire", "y"} << "Zidane";
        // By length alone the 102 lines would give (102 - 3) / 8 = 12 players, so the marker has
        // to be used before the length.
        QTest::newRow("last marker decides, more lines after the comment")
            << crlf(eleven + QStringList{"aaaaaa", "BBBBBB", "123456", "Commentaire", "1", "2", "3", "4", "5",
                                         "6", "7", "8", "9", "10"})
            << 11 << QStringList{"aaaaaa", "BBBBBB", "123456"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "Zidane";
        QTest::newRow("line 8n+3 skipped whatever it holds")
            << crlf(eleven + colors + QStringList{"autre chose", "c"}) << 11 << colors << QStringList{"c"}
            << "Zidane";
        // The é is put in as its two UTF-8 bytes. Without a mark at the start each byte is read as
        // a character of its own, hence "Ã©".
        QTest::newRow("UTF-8 without mark read as Windows-1252")
            << QByteArray(crlf(eleven + colors + QStringList{"Commentaire"})).replace("Zidane", "Zid\xC3\xA9")
            << 11 << colors << QStringList{} << "ZidÃ©";
        QTest::newRow("UTF-16 LE with mark") <<
            [&] {
                QByteArray b("\xFF\xFE");
                const QString text =
                    (eleven + colors + QStringList{"Commentaire", "é"}).join("\r\n") + "\r\n";
                // utf16() gives the units in the byte order of the machine, so these bytes match
                // the little-endian mark on a little-endian machine. The length is in bytes, two
                // per unit.
                b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                return b;
            }() << 11 << colors << QStringList{"é"}
                                             << "Zidane";
        // The length of 8 is given because a QByteArray made from a plain literal would stop at
        // the leading NUL and lose the tail this row is about.
        QTest::newRow("NUL ends the file")
            << crlf(eleven + colors + QStringList{"Commentaire", "gardé"}) + QByteArray("\0perdu\r\n", 8)
            << 11 << colors << QStringList{"gardé"} << "Zidane";
        QStringList seven;
        for (const char* poste : {"GB", "DC", "DC", "MC", "MC", "AC", "AC"})
            seven += block(poste, {}, 30, 40);
        QTest::newRow("seven players")
            << crlf(seven + colors + QStringList{"Commentaire"}) << 7 << colors << QStringList{} << "";
        // With slots 0 and 4 emptied the codes give 2-0-1-0-2, which is 5 where seven players need
        // 6. The missing one goes to midfield, making 2-0-2-0-2.
        QStringList empties = seven;
        empties[0] = "";
        empties[8 * 4] = "";
        QTest::newRow("empty poste counts nowhere")
            << crlf(empties + colors + QStringList{"Commentaire"}) << 7 << colors << QStringList{} << "";
    }

    void importCases() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, players);
        QFETCH(QStringList, colors);
        QFETCH(QStringList, comment);
        QFETCH(QString, firstTitulaire);
        Tactic tactic(QStringLiteral("t"));
        // Each row overwrites the same file, so nothing of an earlier row can be read.
        const QString path = fileOf("case.tac", bytes);
        const QString raised = messageOf([&] { tactic.load(path); });
        QCOMPARE(raised, QStringLiteral("(none)"));
        // The row is recognised by its tag, so renaming the tag above would silently drop these
        // checks.
        if (QByteArray(QTest::currentDataTag()) == "empty poste counts nowhere") {
            // The goalkeeper is the one uncounted block; the player a second empty poste leaves out of the
            // count is added at midfield, and the formation comes out as that of the file's postes.
            QCOMPARE(tactic.players()[0].position(), QString());
            QCOMPARE(tactic.players()[4].position(), QString());
        }
        QCOMPARE(tactic.playerCount(), players);
        QCOMPARE(QStringList(tactic.colours().begin(), tactic.colours().end()), colors);
        QCOMPARE(tactic.comment(), comment);
        QCOMPARE(tactic.players()[1].name(), firstTitulaire);
        if (players == 7) {
            QCOMPARE(tactic.formation(), (FormationLines{2, 0, 2, 0, 2}));
            QCOMPARE(tactic.players()[7].position(), QStringLiteral("MC")); // default 4-4-2 slot, untouched
        } else {
            QCOMPARE(tactic.formation(), (FormationLines{4, 0, 4, 0, 2}));
            // The values elevenBlocks gives the last slot; they show that the blocks were not
            // shifted against the slots.
            QCOMPARE(tactic.players()[10].number(), 11);
            QCOMPARE(tactic.players()[10].xPercent(), 20);
            QCOMPARE(tactic.players()[10].yPercent(), 30);
        }
    }

    void posteClassification_data() {
        QTest::addColumn<QStringList>("postes"); // slots 1 to 10; slot 0 is "GB"
        QTest::addColumn<QString>("result");
        // The rows fit this rule: a code of two characters counts by its first letter, D, M or A,
        // and one of three by its second, D for the second line and O for the fourth. So MDC is
        // not midfield here, and "XDZ" joins the two MDC to make three.
        QTest::newRow("one DC as MC")
            << QStringList{"DG", "DC", "DC", "MC", "MG", "MC", "MC", "MD", "AC", "AC"} << "3,0,5,0,2";
        QTest::newRow("three-letter codes")
            << QStringList{"DG", "DC", "DD", "MDC", "MDC", "MOG", "MOC", "MOD", "AC", "XDZ"} << "3,3,0,3,1";
        QTest::newRow("free texts by their letters")
            << QStringList{"De", "Dx", "D1", "Mi", "Ma", "xOx", "xDx", "At", "Ab", "Ac"} << "3,1,2,1,3";
        // A count that does not fit is completed at midfield.
        QTest::newRow("lower case counts nowhere")
            << QStringList{"dc", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"} << "3,0,5,0,2";
        // Only one goalkeeper is set aside. The second GB fits no line, so midfield again goes
        // from 4 to 5.
        QTest::newRow("two GB") << QStringList{"GB", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"}
                                << "3,0,5,0,2";
        // With slot 0 also a DC there are 5+4+2 = 11 outfield players, one too many, and midfield
        // gives one up.
        QTest::newRow("no GB, all counted")
            << QStringList{"DC", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"} << "5,0,3,0,2";
        // The counts are 4-2-0-2-3, which is 11, and midfield has nobody to give. The second line
        // is the one that loses a player.
        QTest::newRow("no GB, no midfielder: taken from the next lines")
            << QStringList{"DC", "DC", "DC", "MDC", "MDC", "MOC", "MOC", "AC", "AC", "AC"} << "4,1,0,2,3";
        // None of these texts counts, not even "ATT", whose second letter is T. All ten players
        // are filled in at midfield.
        QTest::newRow("free texts only: all at midfield")
            << QStringList{"Lib", "ATT", "Pointe", "", "x", "?", "Lib", "Lib", "Lib", "Lib"} << "0,0,10,0,0";
    }

    void posteClassification() {
        QFETCH(QStringList, postes);
        QFETCH(QString, result);
        QStringList lines = block("GB");
        for (const QString& poste : postes)
            lines += block(poste);
        // The tag decides here: a row meant to have no goalkeeper has to have a name starting with
        // "no GB".
        if (QByteArray(QTest::currentDataTag()).startsWith("no GB"))
            lines[0] = "DC";
        lines += QStringList{"FF0000", "000000", "000000", "Commentaire"};
        Tactic tactic(QStringLiteral("t"));
        const QString raised = messageOf([&] { tactic.load(fileOf("postes.tac", crlf(lines))); });
        QCOMPARE(raised, QStringLiteral("(none)"));
        QStringList counts;
        for (int c : tactic.formation())
            counts << QString::number(c);
        QCOMPARE(counts.join(u","), result);
    }

    // What the tactic holds after each failure of the read, step by step.
    void importFailures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // the start of it
        QTest::addColumn<int>("players");     // playerCount afterwards
        QTest::addColumn<int>("slotsRead");   // slots replaced from the file
        QTest::addColumn<bool>("colorsRead");

        const QStringList eleven = elevenBlocks();
        // Unlike the defaults, so taking over even one of them would show in the comparison of
        // colours.
        const QStringList colors{"00FF00", "0000FF", "FFFFFF"};
        const QString count = QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11");

        // In this row and the next three the count is worked out and refused before any slot is
        // touched: 42 lines give (42 - 3) / 8 = 4, a marker at index 8 gives 0, and one at index
        // 99 gives 12.
        QTest::newRow("empty file") << QByteArray() << count << 11 << 0 << false;
        QTest::newRow("42 lines") << crlf((eleven + colors).mid(0, 42)) << count << 11 << 0 << false;
        QTest::newRow("marker too early")
            << crlf(eleven.mid(0, 8) + QStringList{"Commentaire"} + eleven) << count << 11 << 0 << false;
        QTest::newRow("marker too late, none right after the colours")
            << crlf(eleven + colors + QStringList{"x", "1", "2", "3", "4", "5", "6", "7", "Commentaire"})
            << count << 11 << 0 << false;
        // mid(16) skips the two blocks replaced here, which keeps the total at 88 player lines.
        // Slot 0 is read in full, then slot 1 stops the load.
        QTest::newRow("number not an integer") << crlf(block("GB", "1") + block("DC", "dix") +
                                                       eleven.mid(16) + colors + QStringList{"Commentaire"})
                                               << "« dix »" << 11 << 1 << false;
        QTest::newRow("number 0") << crlf(block("GB", "1") + block("DC", "0") + eleven.mid(16) + colors +
                                          QStringList{"Commentaire"})
                                  << "Le numéro doit être compris entre 1 et 99" << 11 << 1 << false;
        // Three good blocks, then the x of slot 3 is out of range. The setter's own message comes
        // through unchanged.
        QTest::newRow("position 101") << crlf(eleven.mid(0, 24) + block("DC", "4", 101) + eleven.mid(32) +
                                              colors + QStringList{"Commentaire"})
                                      << "la position doit être comprise entre 0 et 100" << 11 << 3 << false;
        // An empty number is allowed, but an empty position is not; the message quotes the empty
        // text between its marks.
        QTest::newRow("empty position")
            << crlf(eleven.mid(0, 8) + block("DC", "2").mid(0, 6) + QStringList{"", "3"} + eleven.mid(16) +
                    colors + QStringList{"Commentaire"})
            << "«  »" << 11 << 1 << false;
        // The colours are read after the slots, so all eleven blocks from the file stay in the
        // tactic although the load fails.
        QTest::newRow("colour not hexadecimal")
            << crlf(eleven + QStringList{"00FF00", "GGGGGG", "FFFFFF", "Commentaire"})
            << "Probleme avec les couleurs" << 11 << 11 << false;
    }

    void importFailures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, players);
        QFETCH(int, slotsRead);
        QFETCH(bool, colorsRead);

        Tactic tactic(QStringLiteral("t"));
        // A text that no row contains, to show that a failed load does not reach the comment.
        tactic.setComment({"avant"});
        const Tactic fresh(QStringLiteral("t"));
        const QString raised = messageOf([&] { tactic.load(fileOf("bad.tac", bytes)); });
        // Some rows give the start of the message and others only the value quoted inside it, so
        // either match is accepted.
        QVERIFY2(raised.startsWith(message) || raised.contains(message), qPrintable(raised));

        QCOMPARE(tactic.playerCount(), players);
        QCOMPARE(tactic.formation(), fresh.formation());
        QCOMPARE(tactic.comment(), QStringList{"avant"});
        QCOMPARE(tactic.colours() != fresh.colours(), colorsRead);
        // The failing slot itself is left out because it may be half filled: with position 101,
        // slot 3 already holds number 4, and the check starts at slot 4.
        for (int i = slotsRead + 1; i < 11; ++i)
            QCOMPARE(tactic.players()[i].number(), 0); // untouched slots keep the fresh player
        if (slotsRead > 0 && players == 11)
            QCOMPARE(tactic.players()[0].number(), 1);
    }

    void failingBlockKeepsTheFieldsBeforeTheFailingLine() {
        QStringList lines = elevenBlocks();
        lines[8 + 2] = "Lizarazu";
        lines[8 + 3] = "Remplaçant";
        // The x line of slot 1 is no integer, so reading stops there, after the number, the name
        // and the substitutes. A load is not undone: what was set before the failing line stays
        // set.
        lines[8 + 6] = "gauche";
        Tactic tactic(QStringLiteral("t"));
        const QString raised = messageOf([&] {
            tactic.load(fileOf("partial.tac", crlf(lines + QStringList{"FF0000", "000000", "000000"})));
        });
        QVERIFY2(raised.contains(u"« gauche »"), qPrintable(raised));
        const Player& p = tactic.players()[1];
        QCOMPARE(p.position(), QStringLiteral("DG"));
        QCOMPARE(p.number(), 2);
        QCOMPARE(p.name(), QStringLiteral("Lizarazu"));
        QCOMPARE(p.substitute1(), QStringLiteral("Remplaçant"));
        QCOMPARE(p.xPercent(), 12); // the default place, not yet replaced
    }

    void shortBlockRaisesListIndexAfterTakingTheFieldsBeforeIt() {
        Player player;
        // Calls fromLines directly with three of the eight lines, which load would not do with a
        // whole block. The fields are set as they are read, so the first three are in place when
        // the fourth line is missing.
        const QString raised = messageOf([&] { player.fromLines({"MC", "8", "Kanté"}); });
        QVERIFY2(raised.startsWith(u"Indice de liste hors limites"), qPrintable(raised));
        QCOMPARE(player.position(), QStringLiteral("MC"));
        QCOMPARE(player.number(), 8);
        QCOMPARE(player.name(), QStringLiteral("Kanté"));
    }

    void importIntoASmallerTableIsRefused() {
        // Eleven players would be a valid count, but this tactic was built with five slots. The
        // count is compared with the slots there are as well, and the usual count message is used.
        // The opposite case, five players into eleven slots, is accepted.
        Tactic small(QStringLiteral("p"), 5, {2, 0, 1, 0, 1});
        const QString before = snapshot(small);
        const QString raised = messageOf([&] {
            small.load(
                fileOf("eleven.tac", crlf(elevenBlocks() + QStringList{"FF0000", "000000", "000000"})));
        });
        QCOMPARE(raised, QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
        QCOMPARE(snapshot(small), before);
    }

    void importOfAMissingFileNamesIt() {
        Tactic tactic(QStringLiteral("t"));
        const QString before = snapshot(tactic);
        const QString path = m_home.filePath("absent.tac");
        const QString raised = messageOf([&] { tactic.load(path); });
        // The error has to name the full path, so that the user can tell which file was not found.
        QVERIFY2(raised.contains(path), qPrintable(raised));
        QCOMPARE(snapshot(tactic), before);
    }

    void lineBreaksInsideATextBecomeSpaces() {
        Tactic tactic(QStringLiteral("Sauts"), 5, {2, 0, 1, 0, 1});
        // A field is exactly one line of the file, so a break written as it is would push every
        // later field down by one.
        tactic.players()[1].setName(QStringLiteral("deux\nlignes"));
        tactic.players()[2].setSubstitute1(QStringLiteral("D\r\nC"));
        tactic.setComment({"a\rb"});
        tactic.save();
        Tactic read(QStringLiteral("Sauts"));
        read.load(m_storage + "/Sauts.tac");
        QCOMPARE(read.playerCount(), 5);
        QCOMPARE(read.players()[1].name(), QStringLiteral("deux lignes"));
        // Each break character is replaced on its own, so a CR LF pair leaves two spaces.
        QCOMPARE(read.players()[2].substitute1(), QStringLiteral("D  C"));
        QCOMPARE(read.comment(), QStringList{"a b"});
    }

    void saveRefusesNamesLeavingTheStorageFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("sub folder") << "a/b";
        // Refused although a backslash is an ordinary character in a Linux file name.
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
        // Put together from parts because a NUL inside a plain literal would end the text there.
        QTest::newRow("NUL") << QString("a") + QChar(u'\0') + "b";
    }

    void saveRefusesNamesLeavingTheStorageFolder() {
        QFETCH(QString, name);
        // Both folders are listed, since "../x" would land beside the storage folder and not in
        // it.
        const QStringList before = QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList storedBefore = QDir(m_storage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The constructor takes any name; the check is made only when saving.
        const Tactic tactic(name);
        const QString raised = messageOf([&] { tactic.save(); });
        QVERIFY2(raised.startsWith(u"Impossible de créer le fichier"), qPrintable(raised));
        QVERIFY2(raised.endsWith(u"nom de fichier invalide."), qPrintable(raised));
        QCOMPARE(QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(m_storage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), storedBefore);
    }

    void saveIntoAMissingStorageFolderFails() {
        QTemporaryDir otherHome;
        // The new home exists but has no Kalvorin folder in it, and save has to report that
        // instead of creating it. The changed variable takes effect because the folder is looked
        // up again at save time.
        qputenv("XDG_DATA_HOME", otherHome.path().toUtf8());
        const Tactic tactic(QStringLiteral("Perdue"));
        const QString raised = messageOf([&] { tactic.save(); });
        // Restored before the checks, because a failing QVERIFY returns at once and the later
        // tests would then save under a folder that is already deleted.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        QVERIFY2(raised.startsWith(u"Impossible de créer le fichier"), qPrintable(raised));
        QVERIFY2(raised.contains(otherHome.path() + "/Kalvorin/Perdue.tac"), qPrintable(raised));
        QVERIFY(!QDir(otherHome.path() + "/Kalvorin").exists());
    }

    // A write that the system stops part-way (here: a file-size limit, which holds even for root) leaves
    // the previous file whole.
    void failedWriteKeepsTheOldFile() {
        Tactic tactic(QStringLiteral("Garde"));
        tactic.save();
        const QString path = m_storage + "/Garde.tac";
        const QByteArray before = readBytes(path);

        // 500 lines of at least 42 bytes are more than 20,000 bytes, well past the limit of 4096
        // set below, so the write cannot finish.
        QStringList longComment;
        for (int i = 0; i < 500; ++i)
            longComment << QStringLiteral("Une longue ligne de commentaire numéro %1").arg(i);
        tactic.setComment(longComment);

        // The limit holds for a whole process and, with the hard limit lowered too, cannot be
        // raised again without privileges. A child takes it, so the test process can still write
        // afterwards.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // By default this signal ends the process. Once it is ignored, the write past the
            // limit returns an error that save can report.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            const QString raised = messageOf([&] { tactic.save(); });
            // _exit ends the child without running destructors or exit handlers. Returning instead
            // would run the remaining tests a second time and delete the shared temporary folder
            // under the parent. The result travels in the exit status, because a failed check in
            // the child would not reach the parent's test log.
            _exit(raised.startsWith(u"Impossible de créer le fichier") && raised.contains(path) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended by itself and was not killed by
        // a signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readBytes(path), before);
        // Hidden files are listed too, so a partly written temporary file left beside the old one
        // would be found.
        QCOMPARE(QDir(m_storage).entryList({"Garde*"}, QDir::Files | QDir::Hidden), QStringList{"Garde.tac"});

        // Without the limit the same save goes through.
        tactic.save();
        Tactic read(QStringLiteral("Garde"));
        read.load(path);
        QCOMPARE(read.comment(), longComment);
    }

private:
    // Follows the encoding the file turned out to have, told by its UTF-8 mark. Latin-1 can stand
    // in for Windows-1252 here because both use the same bytes for ô and é; they differ from 0x80
    // to 0x9F, so a text with a euro sign would not work. It is kept out of the private slots,
    // where Qt Test would look for tests.
    static QByteArray encodeComment(const QString& text, const QByteArray& file) {
        return file.startsWith("\xEF\xBB\xBF") ? text.toUtf8() : text.toLatin1();
    }
};

// No display is needed: a QCoreApplication is enough for the file and environment calls made here.
QTEST_GUILESS_MAIN(TestTacticFile)
#include "TestTacticFile.moc"
