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

QByteArray Crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QStringList Block(const QString& poste, const QString& numero = {}, int lat = 50, int lon = 50) {
    return {poste, numero, "", "", "", "", QString::number(lat), QString::number(lon)};
}

// The eleven blocks of a 4-4-2 with numbers 1 to 11.
QStringList ElevenBlocks() {
    QStringList lines;
    const char* postes[] = {"GB", "DG", "DC", "DC", "DD", "MG", "MC", "MC", "MD", "AC", "AC"};
    for (int i = 0; i < 11; ++i)
        lines += Block(postes[i], QString::number(i + 1), 10 + i, 20 + i);
    return lines;
}

} // namespace

class TestTacticFile : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;

    QString Fixture(const QString& name) { return QStringLiteral(KALVORIN_TEST_DATA "/") + name; }

    // Writes bytes to a file of the temporary folder and returns its path.
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = FHome.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }

private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
        FStorage = FHome.path() + "/Kalvorin";
        QVERIFY(QDir().mkpath(FStorage));
        QCOMPARE(StorageFolder(), FStorage);
    }

    void savesTheFivePlayerExampleByteForByte() {
        TTactic tactic(QStringLiteral("Cinq"), 5, {2, 0, 1, 0, 1});
        tactic.Save();
        const QByteArray expected = ReadBytes(Fixture("FivePlayers.tac"));
        QCOMPARE(expected.size(), 147);
        QCOMPARE(ReadBytes(FStorage + "/Cinq.tac"), expected);

        const QString copy = FHome.filePath("copy.tac");
        tactic.Export(copy);
        QCOMPARE(ReadBytes(copy), expected);
    }

    void readsTheFivePlayerExample() {
        TTactic tactic(QStringLiteral("Lue"));
        tactic.Import(Fixture("FivePlayers.tac"));
        const TTactic expected(QStringLiteral("Lue"), 5, {2, 0, 1, 0, 1});
        QCOMPARE(tactic.nbPlayer(), 5);
        QCOMPARE(tactic.Postes(), expected.Postes());
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tactic.TabPlayer()[i].Poste(), expected.TabPlayer()[i].Poste());
            QCOMPARE(tactic.TabPlayer()[i].PosLat(), expected.TabPlayer()[i].PosLat());
            QCOMPARE(tactic.TabPlayer()[i].PosLon(), expected.TabPlayer()[i].PosLon());
        }
        // Slots 5 to 10 keep the default 4-4-2 of a fresh tactic.
        QCOMPARE(tactic.TabPlayer()[5].Poste(), QStringLiteral("MG"));
        QCOMPARE(tactic.TabPlayer()[10].PosLat(), 75);
        QVERIFY(tactic.Commentaire().isEmpty());
        QCOMPARE(tactic.Name(), QStringLiteral("Lue"));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expectedBytes"); // a part of the file that must be there
        QTest::newRow("Windows-1252") << QStringLiteral("Mbappé") << QByteArray("Mbapp\xE9\r\n");
        QTest::newRow("outside Windows-1252")
            << QStringLiteral("Lewandowski Łukasz") << QByteArray("\xEF\xBB\xBF");
    }

    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expectedBytes);
        TTactic tactic(QStringLiteral("Aller"));
        for (int i = 0; i < 11; ++i) {
            TPlayer& p = tactic.TabPlayer()[i];
            p.SetNumero(i + 1);
            p.SetTitulaire(i == 3 ? name : QStringLiteral("Joueur %1").arg(i));
        }
        TPlayer& nine = tactic.TabPlayer()[9];
        nine.SetRemp1(QStringLiteral("Benzema"));
        nine.SetRemp2(QStringLiteral("Giroud"));
        nine.SetRemp3(QStringLiteral("Thuram"));
        tactic.SetColor({"ff00aa", "0000FF", "123abc"});
        tactic.SetCommentaire({"Pressing haut", "", "Côté gauche", ""});
        tactic.Save();

        const QString path = FStorage + "/Aller.tac";
        const QByteArray bytes = ReadBytes(path);
        QVERIFY(bytes.contains(expectedBytes));
        QVERIFY(bytes.endsWith("Commentaire\r\nPressing haut\r\n\r\n" + EncodeComment("Côté gauche", bytes) +
                               "\r\n\r\n"));

        TTactic read(QStringLiteral("Aller"));
        read.Import(path);
        QCOMPARE(Snapshot(read), Snapshot(tactic));
    }

    void importCases_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QStringList>("comment");
        QTest::addColumn<QString>("firstTitulaire");

        const QStringList colors{"FF0000", "000000", "000000"};
        QStringList eleven = ElevenBlocks();
        eleven[8 + 2] = "Zidane";

        QTest::newRow("no marker: 91 lines")
            << Crlf(eleven + colors) << 11 << colors << QStringList{} << "Zidane";
        QTest::newRow("LF only")
            << (eleven + colors + QStringList{"Commentaire", "a", "", ""}).join("\n").toLatin1() << 11
            << colors << QStringList{"a", ""} << "Zidane";
        QTest::newRow("CR only, no final break")
            << (eleven + colors + QStringList{"Commentaire", "a"}).join("\r").toLatin1() << 11 << colors
            << QStringList{"a"} << "Zidane";
        QTest::newRow("marker as the eighth comment line: the one after the colours decides")
            << Crlf(eleven + colors +
                    QStringList{"Commentaire", "1", "2", "3", "4", "5", "6", "7", "Commentaire"})
            << 11 << colors << QStringList{"1", "2", "3", "4", "5", "6", "7", "Commentaire"} << "Zidane";
        QTest::newRow("marker in the first seven comment lines")
            << Crlf(eleven + colors + QStringList{"Commentaire", "x", "Commentaire", "y"}) << 11 << colors
            << QStringList{"x", "Commentaire", "y"} << "Zidane";
        QTest::newRow("last marker decides, more lines after the comment")
            << Crlf(eleven + QStringList{"aaaaaa", "BBBBBB", "123456", "Commentaire", "1", "2", "3", "4", "5",
                                         "6", "7", "8", "9", "10"})
            << 11 << QStringList{"aaaaaa", "BBBBBB", "123456"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "Zidane";
        QTest::newRow("line 8n+3 skipped whatever it holds")
            << Crlf(eleven + colors + QStringList{"autre chose", "c"}) << 11 << colors << QStringList{"c"}
            << "Zidane";
        QTest::newRow("UTF-8 without mark read as Windows-1252")
            << QByteArray(Crlf(eleven + colors + QStringList{"Commentaire"})).replace("Zidane", "Zid\xC3\xA9")
            << 11 << colors << QStringList{} << "ZidÃ©";
        QTest::newRow("UTF-16 LE with mark") <<
            [&] {
                QByteArray b("\xFF\xFE");
                const QString text =
                    (eleven + colors + QStringList{"Commentaire", "é"}).join("\r\n") + "\r\n";
                b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                return b;
            }() << 11 << colors << QStringList{"é"}
                                             << "Zidane";
        QTest::newRow("NUL ends the file")
            << Crlf(eleven + colors + QStringList{"Commentaire", "gardé"}) + QByteArray("\0perdu\r\n", 8)
            << 11 << colors << QStringList{"gardé"} << "Zidane";
        QStringList seven;
        for (const char* poste : {"GB", "DC", "DC", "MC", "MC", "AC", "AC"})
            seven += Block(poste, {}, 30, 40);
        QTest::newRow("seven players")
            << Crlf(seven + colors + QStringList{"Commentaire"}) << 7 << colors << QStringList{} << "";
        QStringList empties = seven;
        empties[0] = "";
        empties[8 * 4] = "";
        QTest::newRow("empty poste counts nowhere")
            << Crlf(empties + colors + QStringList{"Commentaire"}) << 7 << colors << QStringList{} << "";
    }

    void importCases() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, players);
        QFETCH(QStringList, colors);
        QFETCH(QStringList, comment);
        QFETCH(QString, firstTitulaire);
        TTactic tactic(QStringLiteral("t"));
        const QString path = File("case.tac", bytes);
        const QString raised = MessageOf([&] { tactic.Import(path); });
        QCOMPARE(raised, QStringLiteral("(none)"));
        if (QByteArray(QTest::currentDataTag()) == "empty poste counts nowhere") {
            // The goalkeeper is the one uncounted block; the player a second empty poste leaves out of the
            // count is added at midfield, and the formation comes out as that of the file's postes.
            QCOMPARE(tactic.TabPlayer()[0].Poste(), QString());
            QCOMPARE(tactic.TabPlayer()[4].Poste(), QString());
        }
        QCOMPARE(tactic.nbPlayer(), players);
        QCOMPARE(QStringList(tactic.Color().begin(), tactic.Color().end()), colors);
        QCOMPARE(tactic.Commentaire(), comment);
        QCOMPARE(tactic.TabPlayer()[1].Titulaire(), firstTitulaire);
        if (players == 7) {
            QCOMPARE(tactic.Postes(), (PPostes{2, 0, 2, 0, 2}));
            QCOMPARE(tactic.TabPlayer()[7].Poste(), QStringLiteral("MC")); // default 4-4-2 slot, untouched
        } else {
            QCOMPARE(tactic.Postes(), (PPostes{4, 0, 4, 0, 2}));
            QCOMPARE(tactic.TabPlayer()[10].Numero(), 11);
            QCOMPARE(tactic.TabPlayer()[10].PosLat(), 20);
            QCOMPARE(tactic.TabPlayer()[10].PosLon(), 30);
        }
    }

    void posteClassification_data() {
        QTest::addColumn<QStringList>("postes"); // slots 1 to 10; slot 0 is "GB"
        QTest::addColumn<QString>("result");
        QTest::newRow("one DC as MC")
            << QStringList{"DG", "DC", "DC", "MC", "MG", "MC", "MC", "MD", "AC", "AC"} << "3,0,5,0,2";
        QTest::newRow("three-letter codes")
            << QStringList{"DG", "DC", "DD", "MDC", "MDC", "MOG", "MOC", "MOD", "AC", "XDZ"} << "3,3,0,3,1";
        QTest::newRow("free texts by their letters")
            << QStringList{"De", "Dx", "D1", "Mi", "Ma", "xOx", "xDx", "At", "Ab", "Ac"} << "3,1,2,1,3";
        // A count that does not fit is completed at midfield.
        QTest::newRow("lower case counts nowhere")
            << QStringList{"dc", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"} << "3,0,5,0,2";
        QTest::newRow("two GB") << QStringList{"GB", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"}
                                << "3,0,5,0,2";
        QTest::newRow("no GB, all counted")
            << QStringList{"DC", "DC", "DC", "DC", "MC", "MC", "MC", "MC", "AC", "AC"} << "5,0,3,0,2";
        QTest::newRow("no GB, no midfielder: taken from the next lines")
            << QStringList{"DC", "DC", "DC", "MDC", "MDC", "MOC", "MOC", "AC", "AC", "AC"} << "4,1,0,2,3";
        QTest::newRow("free texts only: all at midfield")
            << QStringList{"Lib", "ATT", "Pointe", "", "x", "?", "Lib", "Lib", "Lib", "Lib"} << "0,0,10,0,0";
    }

    void posteClassification() {
        QFETCH(QStringList, postes);
        QFETCH(QString, result);
        QStringList lines = Block("GB");
        for (const QString& poste : postes)
            lines += Block(poste);
        if (QByteArray(QTest::currentDataTag()).startsWith("no GB"))
            lines[0] = "DC";
        lines += QStringList{"FF0000", "000000", "000000", "Commentaire"};
        TTactic tactic(QStringLiteral("t"));
        const QString raised = MessageOf([&] { tactic.Import(File("postes.tac", Crlf(lines))); });
        QCOMPARE(raised, QStringLiteral("(none)"));
        QStringList counts;
        for (int c : tactic.Postes())
            counts << QString::number(c);
        QCOMPARE(counts.join(u","), result);
    }

    // What the tactic holds after each failure of the read, step by step.
    void importFailures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // the start of it
        QTest::addColumn<int>("players");     // nbPlayer afterwards
        QTest::addColumn<int>("slotsRead");   // slots replaced from the file
        QTest::addColumn<bool>("colorsRead");

        const QStringList eleven = ElevenBlocks();
        const QStringList colors{"00FF00", "0000FF", "FFFFFF"};
        const QString count = QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11");

        QTest::newRow("empty file") << QByteArray() << count << 11 << 0 << false;
        QTest::newRow("42 lines") << Crlf((eleven + colors).mid(0, 42)) << count << 11 << 0 << false;
        QTest::newRow("marker too early")
            << Crlf(eleven.mid(0, 8) + QStringList{"Commentaire"} + eleven) << count << 11 << 0 << false;
        QTest::newRow("marker too late, none right after the colours")
            << Crlf(eleven + colors + QStringList{"x", "1", "2", "3", "4", "5", "6", "7", "Commentaire"})
            << count << 11 << 0 << false;
        QTest::newRow("number not an integer") << Crlf(Block("GB", "1") + Block("DC", "dix") +
                                                       eleven.mid(16) + colors + QStringList{"Commentaire"})
                                               << "« dix »" << 11 << 1 << false;
        QTest::newRow("number 0") << Crlf(Block("GB", "1") + Block("DC", "0") + eleven.mid(16) + colors +
                                          QStringList{"Commentaire"})
                                  << "Le numéro doit être compris entre 1 et 99" << 11 << 1 << false;
        QTest::newRow("position 101") << Crlf(eleven.mid(0, 24) + Block("DC", "4", 101) + eleven.mid(32) +
                                              colors + QStringList{"Commentaire"})
                                      << "la position doit être comprise entre 0 et 100" << 11 << 3 << false;
        QTest::newRow("empty position")
            << Crlf(eleven.mid(0, 8) + Block("DC", "2").mid(0, 6) + QStringList{"", "3"} + eleven.mid(16) +
                    colors + QStringList{"Commentaire"})
            << "«  »" << 11 << 1 << false;
        QTest::newRow("colour not hexadecimal")
            << Crlf(eleven + QStringList{"00FF00", "GGGGGG", "FFFFFF", "Commentaire"})
            << "Probleme avec les couleurs" << 11 << 11 << false;
    }

    void importFailures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, players);
        QFETCH(int, slotsRead);
        QFETCH(bool, colorsRead);

        TTactic tactic(QStringLiteral("t"));
        tactic.SetCommentaire({"avant"});
        const TTactic fresh(QStringLiteral("t"));
        const QString raised = MessageOf([&] { tactic.Import(File("bad.tac", bytes)); });
        QVERIFY2(raised.startsWith(message) || raised.contains(message), qPrintable(raised));

        QCOMPARE(tactic.nbPlayer(), players);
        QCOMPARE(tactic.Postes(), fresh.Postes());
        QCOMPARE(tactic.Commentaire(), QStringList{"avant"});
        QCOMPARE(tactic.Color() != fresh.Color(), colorsRead);
        for (int i = slotsRead + 1; i < 11; ++i)
            QCOMPARE(tactic.TabPlayer()[i].Numero(), 0); // untouched slots keep the fresh player
        if (slotsRead > 0 && players == 11)
            QCOMPARE(tactic.TabPlayer()[0].Numero(), 1);
    }

    void failingBlockKeepsTheFieldsBeforeTheFailingLine() {
        QStringList lines = ElevenBlocks();
        lines[8 + 2] = "Lizarazu";
        lines[8 + 3] = "Remplaçant";
        lines[8 + 6] = "gauche";
        TTactic tactic(QStringLiteral("t"));
        const QString raised = MessageOf([&] {
            tactic.Import(File("partial.tac", Crlf(lines + QStringList{"FF0000", "000000", "000000"})));
        });
        QVERIFY2(raised.contains(u"« gauche »"), qPrintable(raised));
        const TPlayer& p = tactic.TabPlayer()[1];
        QCOMPARE(p.Poste(), QStringLiteral("DG"));
        QCOMPARE(p.Numero(), 2);
        QCOMPARE(p.Titulaire(), QStringLiteral("Lizarazu"));
        QCOMPARE(p.Remp1(), QStringLiteral("Remplaçant"));
        QCOMPARE(p.PosLat(), 12); // the default place, not yet replaced
    }

    void shortBlockRaisesListIndexAfterTakingTheFieldsBeforeIt() {
        TPlayer player;
        const QString raised = MessageOf([&] { player.FromTStringList({"MC", "8", "Kanté"}); });
        QVERIFY2(raised.startsWith(u"Indice de liste hors limites"), qPrintable(raised));
        QCOMPARE(player.Poste(), QStringLiteral("MC"));
        QCOMPARE(player.Numero(), 8);
        QCOMPARE(player.Titulaire(), QStringLiteral("Kanté"));
    }

    void importIntoASmallerTableIsRefused() {
        TTactic small(QStringLiteral("p"), 5, {2, 0, 1, 0, 1});
        const QString before = Snapshot(small);
        const QString raised = MessageOf([&] {
            small.Import(
                File("eleven.tac", Crlf(ElevenBlocks() + QStringList{"FF0000", "000000", "000000"})));
        });
        QCOMPARE(raised, QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
        QCOMPARE(Snapshot(small), before);
    }

    void importOfAMissingFileNamesIt() {
        TTactic tactic(QStringLiteral("t"));
        const QString before = Snapshot(tactic);
        const QString path = FHome.filePath("absent.tac");
        const QString raised = MessageOf([&] { tactic.Import(path); });
        QVERIFY2(raised.contains(path), qPrintable(raised));
        QCOMPARE(Snapshot(tactic), before);
    }

    void lineBreaksInsideATextBecomeSpaces() {
        TTactic tactic(QStringLiteral("Sauts"), 5, {2, 0, 1, 0, 1});
        tactic.TabPlayer()[1].SetTitulaire(QStringLiteral("deux\nlignes"));
        tactic.TabPlayer()[2].SetRemp1(QStringLiteral("D\r\nC"));
        tactic.SetCommentaire({"a\rb"});
        tactic.Save();
        TTactic read(QStringLiteral("Sauts"));
        read.Import(FStorage + "/Sauts.tac");
        QCOMPARE(read.nbPlayer(), 5);
        QCOMPARE(read.TabPlayer()[1].Titulaire(), QStringLiteral("deux lignes"));
        QCOMPARE(read.TabPlayer()[2].Remp1(), QStringLiteral("D  C"));
        QCOMPARE(read.Commentaire(), QStringList{"a b"});
    }

    void saveRefusesNamesLeavingTheStorageFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
        QTest::newRow("NUL") << QString("a") + QChar(u'\0') + "b";
    }

    void saveRefusesNamesLeavingTheStorageFolder() {
        QFETCH(QString, name);
        const QStringList before = QDir(FHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList storedBefore = QDir(FStorage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const TTactic tactic(name);
        const QString raised = MessageOf([&] { tactic.Save(); });
        QVERIFY2(raised.startsWith(u"Impossible de créer le fichier"), qPrintable(raised));
        QVERIFY2(raised.endsWith(u"nom de fichier invalide."), qPrintable(raised));
        QCOMPARE(QDir(FHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(FStorage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), storedBefore);
    }

    void saveIntoAMissingStorageFolderFails() {
        QTemporaryDir otherHome;
        qputenv("XDG_DATA_HOME", otherHome.path().toUtf8());
        const TTactic tactic(QStringLiteral("Perdue"));
        const QString raised = MessageOf([&] { tactic.Save(); });
        qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
        QVERIFY2(raised.startsWith(u"Impossible de créer le fichier"), qPrintable(raised));
        QVERIFY2(raised.contains(otherHome.path() + "/Kalvorin/Perdue.tac"), qPrintable(raised));
        QVERIFY(!QDir(otherHome.path() + "/Kalvorin").exists());
    }

    // A write that the system stops part-way (here: a file-size limit, which holds even for root) leaves
    // the previous file whole.
    void failedWriteKeepsTheOldFile() {
        TTactic tactic(QStringLiteral("Garde"));
        tactic.Save();
        const QString path = FStorage + "/Garde.tac";
        const QByteArray before = ReadBytes(path);

        QStringList longComment;
        for (int i = 0; i < 500; ++i)
            longComment << QStringLiteral("Une longue ligne de commentaire numéro %1").arg(i);
        tactic.SetCommentaire(longComment);

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            const QString raised = MessageOf([&] { tactic.Save(); });
            _exit(raised.startsWith(u"Impossible de créer le fichier") && raised.contains(path) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(ReadBytes(path), before);
        QCOMPARE(QDir(FStorage).entryList({"Garde*"}, QDir::Files | QDir::Hidden), QStringList{"Garde.tac"});

        // Without the limit the same save goes through.
        tactic.Save();
        TTactic read(QStringLiteral("Garde"));
        read.Import(path);
        QCOMPARE(read.Commentaire(), longComment);
    }

private:
    static QByteArray EncodeComment(const QString& text, const QByteArray& file) {
        return file.startsWith("\xEF\xBB\xBF") ? text.toUtf8() : text.toLatin1();
    }
};

QTEST_GUILESS_MAIN(TestTacticFile)
#include "TestTacticFile.moc"
