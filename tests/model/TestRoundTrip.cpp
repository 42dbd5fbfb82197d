// A tactic written to its file and read back is the same tactic: thousands of random tactics, edited the way
// the player editor, the colour panels and the comment memo can edit them, plus the awkward cases by name.
// The one change the file makes is that a line break or a NUL inside a text is written as a space.

#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <numeric>

using TEdit = std::function<void(TTactic&)>;
Q_DECLARE_METATYPE(PPostes)
Q_DECLARE_METATYPE(TEdit)

namespace {

// Texts a coach can type or paste into a poste, a name or the comment.
QStringList TextPool() {
    const QChar nul(u'\0');
    return {
        QStringLiteral("Commentaire"),
        QStringLiteral("GB"),
        QString(),
        QStringLiteral("Lib"),
        QStringLiteral("ATT"),
        QStringLiteral("MC"),
        QStringLiteral("dc"),
        QStringLiteral("\x01"),
        QStringLiteral("avant\taprès"),
        QStringLiteral("\x1f"),
        QStringLiteral("Zi\rdane"),
        QStringLiteral("Zi\ndane"),
        QStringLiteral("Zi\r\ndane"),
        QStringLiteral("\r"),
        QStringLiteral("fin\n"),
        QStringLiteral("Zi") + nul + QStringLiteral("dane"),
        QString(nul),
        QStringLiteral("Éric"),
        QStringLiteral("€uro"),
        QStringLiteral("Œil"),
        QStringLiteral("Łukasz"),
        QStringLiteral("Ωmega"),
        QStringLiteral("日本"),
        QString(2500, u'n') + QString(2500, u'é'),
        QStringLiteral("ï»¿Nom"),
        QStringLiteral("ÿþNom"),
        QStringLiteral("þÿNom"),
        QStringLiteral("ï»¿"),
        QStringLiteral("\uFEFFNom"),
    };
}

// What the file keeps of a text.
QString Written(QString text) {
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(u'\0'), u' ');
    return text;
}

// The formation line a poste counts in: two-letter codes by their first letter (D, M, A), longer ones by
// their second (D, O); upper case only; -1 for none.
int CountedLine(const QString& poste) {
    if (poste.size() == 2)
        return poste[0] == u'D' ? 0 : poste[0] == u'M' ? 2 : poste[0] == u'A' ? 4 : -1;
    if (poste.size() > 2)
        return poste[1] == u'D' ? 1 : poste[1] == u'O' ? 3 : -1;
    return -1;
}

QString Text(const PPostes& p) {
    return QStringLiteral("%1-%2-%3-%4-%5").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4]);
}

// A random tactic: 5 to 11 players in a random formation, then random edits of each slot, colours and
// comment.
TTactic RandomTactic(QRandomGenerator& random, const QStringList& pool) {
    const int players = 5 + random.bounded(7);
    PPostes formation{};
    for (int i = 1; i < players; ++i)
        ++formation[random.bounded(5)];
    TTactic tactic(QStringLiteral("Aléatoire"), players, formation);
    const auto text = [&] { return pool[random.bounded(pool.size())]; };
    for (int i = 0; i < players; ++i) {
        TPlayer& p = tactic.TabPlayer()[i];
        if (random.bounded(2))
            p.SetPoste(text());
        if (const int numero = random.bounded(100))
            p.SetNumero(numero);
        p.SetTitulaire(text());
        p.SetRemp1(text());
        p.SetRemp2(text());
        p.SetRemp3(text());
        p.SetPosLat(random.bounded(101));
        p.SetPosLon(random.bounded(101));
    }
    static const char16_t kHex[] = u"0123456789abcdefABCDEF";
    PColor colours;
    for (QString& colour : colours)
        for (int d = 0; d < 6; ++d)
            colour += QChar(kHex[random.bounded(22)]);
    tactic.SetColor(colours);
    QStringList comment;
    for (int lines = random.bounded(13); lines > 0; --lines)
        comment << text();
    tactic.SetCommentaire(comment);
    return tactic;
}

// How the tactic read back differs from the one written; empty when it is the same.
QString Difference(const TTactic& written, const TTactic& read) {
    const int n = written.nbPlayer();
    if (read.nbPlayer() != n)
        return QStringLiteral("nbPlayer %1 read as %2").arg(n).arg(read.nbPlayer());
    PPostes counted{};
    for (int i = 0; i < n; ++i) {
        const TPlayer& w = written.TabPlayer()[i];
        const TPlayer& r = read.TabPlayer()[i];
        const QStringList expected{Written(w.Poste()),          QString::number(w.Numero()),
                                   Written(w.Titulaire()),      Written(w.Remp1()),
                                   Written(w.Remp2()),          Written(w.Remp3()),
                                   QString::number(w.PosLat()), QString::number(w.PosLon())};
        const QStringList got{r.Poste(),
                              QString::number(r.Numero()),
                              r.Titulaire(),
                              r.Remp1(),
                              r.Remp2(),
                              r.Remp3(),
                              QString::number(r.PosLat()),
                              QString::number(r.PosLon())};
        for (int f = 0; f < 8; ++f)
            if (got[f] != expected[f])
                return QStringLiteral("slot %1 field %2: %3 read as %4")
                    .arg(i)
                    .arg(f)
                    .arg(Quoted(expected[f]), Quoted(got[f]));
        if (const int line = CountedLine(expected[0]); line >= 0)
            ++counted[line];
    }
    if (read.Color() != written.Color())
        return QStringLiteral("colours changed");
    QStringList comment;
    for (const QString& line : written.Commentaire())
        comment << Written(line);
    if (read.Commentaire() != comment)
        return QStringLiteral("comment changed: %1 lines read as %2")
            .arg(comment.size())
            .arg(read.Commentaire().size());

    const PPostes& postes = read.Postes();
    if (std::accumulate(postes.begin(), postes.end(), 1) != n ||
        std::any_of(postes.begin(), postes.end(), [](int c) { return c < 0; }))
        return QStringLiteral("formation %1 for %2 players").arg(Text(postes)).arg(n);
    const int missing = n - 1 - std::accumulate(counted.begin(), counted.end(), 0);
    PPostes expected = counted;
    if (missing >= 0) {
        // Fits, or completed at midfield.
        expected[2] += missing;
        if (postes != expected)
            return QStringLiteral("formation %1, expected %2").arg(Text(postes), Text(expected));
    } else {
        // Too many counted: the extra players are taken from midfield first, then from defensive midfield,
        // attacking midfield, defence and attack, each line emptied before the next is touched.
        int extra = -missing;
        for (const std::size_t line : {2, 1, 3, 0, 4}) {
            const int taken = std::min(extra, expected[line]);
            expected[line] -= taken;
            extra -= taken;
        }
        if (postes != expected)
            return QStringLiteral("formation %1 from counted %2, expected %3")
                .arg(Text(postes), Text(counted), Text(expected));
    }
    return {};
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
        FStorage = FHome.path() + QStringLiteral("/Kalvorin");
        QVERIFY(QDir().mkpath(FStorage));
        QCOMPARE(StorageFolder(), FStorage);
    }

    // The lines of 5,000 random tactics encoded to bytes, decoded and read into a fresh tactic; one in
    // fifty also through a real file.
    void randomTacticsComeBack() {
        const quint32 seed = 20261215;
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        const QStringList pool = TextPool();
        const QString path = FHome.filePath(QStringLiteral("aller-retour.tac"));
        constexpr int kRounds = 5000;
        qint64 nanoseconds = 0;
        QElapsedTimer timer;
        for (int round = 0; round < kRounds; ++round) {
            const TTactic written = RandomTactic(random, pool);
            TTactic read(QStringLiteral("x"));
            timer.start();
            read.ImportLines(DecodeLines(EncodeLines(written.ToStringList())));
            nanoseconds += timer.nsecsElapsed();
            const QString difference = Difference(written, read);
            QVERIFY2(
                difference.isEmpty(),
                qPrintable(QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(difference)));

            if (round % 50 == 0) {
                written.Export(path);
                const QByteArray bytes = ReadBytes(path);
                QVERIFY(!bytes.contains('\0'));
                QVERIFY(bytes.endsWith("\r\n"));
                TTactic fromFile(QStringLiteral("x"));
                fromFile.Import(path);
                QVERIFY2(
                    Snapshot(fromFile) == Snapshot(read),
                    qPrintable(
                        QStringLiteral("seed %1, round %2: file and lines differ").arg(seed).arg(round)));
            }
        }
        const double seconds = nanoseconds / 1e9;
        qInfo("%d round trips in %.3f s: %.0f round trips per second", kRounds, seconds, kRounds / seconds);
#ifndef __SANITIZE_ADDRESS__
        // The sanitized build runs many times slower: there the round trips count, not their speed.
        QVERIFY2(seconds < 3.0, qPrintable(QString::number(seconds)));
#endif
    }

    void namedCases_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<PPostes>("formation");
        QTest::addColumn<TEdit>("edit");
        QTest::addColumn<PPostes>("formationRead");

        const PPostes fourFourTwo{4, 0, 4, 0, 2};
        const PPostes five{2, 0, 1, 0, 1};
        QTest::newRow("comment line reading Commentaire") << 11 << fourFourTwo << TEdit([](TTactic& t) {
            t.SetCommentaire({"Commentaire", "Pressing haut", "Commentaire"});
        }) << fourFourTwo;
        QTest::newRow("Commentaire as the eighth comment line") << 11 << fourFourTwo << TEdit([](TTactic& t) {
            t.SetCommentaire({"1", "2", "3", "4", "5", "6", "7", "Commentaire", "9", "Commentaire"});
        }) << fourFourTwo;
        QTest::newRow("Commentaire everywhere in a five-player tactic") << 5 << five << TEdit([](TTactic& t) {
            t.TabPlayer()[2].SetRemp1("Commentaire");
            t.TabPlayer()[3].SetTitulaire("Commentaire");
            t.SetCommentaire({"Commentaire", "", "Commentaire", "x", "y", "z", "w", "Commentaire"});
        }) << five;
        QTest::newRow("Lib counts nowhere: completed at midfield")
            << 11 << fourFourTwo << TEdit([](TTactic& t) { t.TabPlayer()[2].SetPoste("Lib"); })
            << PPostes{3, 0, 5, 0, 2};
        QTest::newRow("ATT counts nowhere: completed at midfield")
            << 11 << fourFourTwo << TEdit([](TTactic& t) { t.TabPlayer()[10].SetPoste("ATT"); })
            << PPostes{4, 0, 5, 0, 1};
        QTest::newRow("a second GB") << 5 << five
                                     << TEdit([](TTactic& t) { t.TabPlayer()[1].SetPoste("GB"); })
                                     << PPostes{1, 0, 2, 0, 1};
        QTest::newRow("a defender typed as attacker")
            << 11 << fourFourTwo << TEdit([](TTactic& t) { t.TabPlayer()[1].SetPoste("AG"); })
            << PPostes{3, 0, 4, 0, 3};
        QTest::newRow("keeper typed as defender: one too many, taken from midfield")
            << 11 << fourFourTwo << TEdit([](TTactic& t) { t.TabPlayer()[0].SetPoste("DC"); })
            << PPostes{5, 0, 3, 0, 2};
        QTest::newRow("NUL in a name") << 11 << fourFourTwo << TEdit([](TTactic& t) {
            t.TabPlayer()[3].SetTitulaire(QStringLiteral("Zi") + QChar(u'\0') + QStringLiteral("dane"));
        }) << fourFourTwo;
        QTest::newRow("NUL and line breaks in the comment") << 11 << fourFourTwo << TEdit([](TTactic& t) {
            t.SetCommentaire({QStringLiteral("avant") + QChar(u'\0') + QStringLiteral("après"),
                              "deux\r\nlignes", "suite"});
        }) << fourFourTwo;
        QTest::newRow("control characters in a poste and a name")
            << 11 << fourFourTwo << TEdit([](TTactic& t) {
                   t.TabPlayer()[5].SetPoste("\x01\t\x1f");
                   t.TabPlayer()[5].SetRemp3("a\x1f"
                                             "b\tc\x01");
               })
            << PPostes{4, 0, 4, 0, 2}; // the poste counts nowhere, completed at midfield again
        QTest::newRow("keeper's poste that reads like a byte-order mark")
            << 11 << fourFourTwo << TEdit([](TTactic& t) { t.TabPlayer()[0].SetPoste("ï»¿GB"); })
            << fourFourTwo;
        QTest::newRow("keeper's poste behind a zero-width no-break space")
            << 11 << fourFourTwo
            << TEdit([](TTactic& t) { t.TabPlayer()[0].SetPoste(QStringLiteral("\uFEFFGB")); })
            << fourFourTwo;
    }

    // Each case through a real file: the file opens, later players, colours and comment survive.
    void namedCases() {
        QFETCH(int, players);
        QFETCH(PPostes, formation);
        QFETCH(TEdit, edit);
        QFETCH(PPostes, formationRead);

        TTactic written(QStringLiteral("Cas"), players, formation);
        for (int i = 0; i < players; ++i) {
            written.TabPlayer()[i].SetNumero(i + 1);
            written.TabPlayer()[i].SetTitulaire(QStringLiteral("Joueur %1").arg(i + 1));
        }
        written.SetColor({"a1b2c3", "D4E5F6", "0f0F0f"});
        written.SetCommentaire({"Dernière ligne"});
        edit(written);
        const QString path = FHome.filePath(QStringLiteral("Cas.tac"));
        written.Export(path);
        QVERIFY(!ReadBytes(path).contains('\0'));

        TTactic read(QStringLiteral("Cas"));
        QCOMPARE(MessageOf([&] { read.Import(path); }), QStringLiteral("(none)"));
        QCOMPARE(read.Postes(), formationRead);
        QCOMPARE(Difference(written, read), QString());
        QCOMPARE(read.TabPlayer()[players - 1].Titulaire(), QStringLiteral("Joueur %1").arg(players));
        QCOMPARE(read.Color(), written.Color());
    }

    // A file is at most TTactic::MaxFileSize bytes: a tactic of exactly that size is written, one byte more
    // is refused by Save and by Export, and the file already there keeps its bytes.
    void sizeLimit_data() {
        QTest::addColumn<bool>("throughSave");
        QTest::addColumn<qint64>("size");
        QTest::newRow("Save, at the limit") << true << TTactic::MaxFileSize;
        QTest::newRow("Save, one byte over") << true << TTactic::MaxFileSize + 1;
        QTest::newRow("Export, at the limit") << false << TTactic::MaxFileSize;
        QTest::newRow("Export, one byte over") << false << TTactic::MaxFileSize + 1;
    }

    void sizeLimit() {
        QFETCH(bool, throughSave);
        QFETCH(qint64, size);
        TTactic tactic(QStringLiteral("Lourde"));
        // Comment lines of 998 letters (1,000 bytes with CR LF), the last one shorter, up to size bytes.
        QStringList comment;
        qint64 remaining = size - EncodeLines(tactic.ToStringList()).size();
        for (; remaining > 1001; remaining -= 1000)
            comment << QString(998, QChar(char16_t(u'a' + comment.size() % 26)));
        comment << QString(remaining - 2, u'z');
        tactic.SetCommentaire(comment);
        QCOMPARE(qint64(EncodeLines(tactic.ToStringList()).size()), size);

        const QString folder = throughSave ? FStorage : FHome.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Lourde.tac");
        const QByteArray old = "GB\r\n\r\n\r\nancienne version\r\n";
        WriteBytes(path, old);
        const QString raised = MessageOf([&] { throughSave ? tactic.Save() : tactic.Export(path); });
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("Lourde.tac")});
        if (size <= TTactic::MaxFileSize) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(QFileInfo(path).size(), size);
            TTactic read(QStringLiteral("Lourde"));
            read.Import(path);
            QCOMPARE(Snapshot(read), Snapshot(tactic));
        } else {
            QVERIFY2(raised.startsWith(QStringLiteral("La tactique « Lourde »")) &&
                         raised.contains(QStringLiteral("trop volumineuse")),
                     qPrintable(raised));
            QCOMPARE(ReadBytes(path), old);
        }
        QVERIFY(QFile::remove(path));
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "TestRoundTrip.moc"
