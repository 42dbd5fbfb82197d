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

using Edit = std::function<void(Tactic&)>;
// QTest carries column values through Qt's metatype system, so both types are declared here, at
// global scope and ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(FormationLines)
Q_DECLARE_METATYPE(Edit)

namespace {

// Texts a coach can type or paste into a poste, a name or the comment.
QStringList textPool() {
    // QString(nul) below is a text of one character, unlike the empty QString() in the same list.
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
QString asWritten(QString text) {
    // Each character is replaced one for one, so the length stays the same and CR LF gives two
    // spaces: "Zi\r\ndane" becomes "Zi  dane". Tabs and other control characters are kept.
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(u'\0'), u' ');
    return text;
}

// The formation line a poste counts in: two-letter codes by their first letter (D, M, A), longer ones by
// their second (D, O); upper case only; -1 for none.
int countedLine(const QString& poste) {
    // Results index FormationLines: 0 defence, 1 defensive midfield, 2 midfield, 3 attacking
    // midfield, 4 attack. "DC" gives 0 and "AG" 4, while "GB" and "dc" give -1.
    if (poste.size() == 2)
        return poste[0] == u'D' ? 0 : poste[0] == u'M' ? 2 : poste[0] == u'A' ? 4 : -1;
    // "Lib" and "ATT" fail here because their second letters are i and T. Empty and one-letter
    // postes fall through to the last return.
    if (poste.size() > 2)
        return poste[1] == u'D' ? 1 : poste[1] == u'O' ? 3 : -1;
    return -1;
}

QString textOf(const FormationLines& p) {
    return QStringLiteral("%1-%2-%3-%4-%5").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4]);
}

// A random tactic: 5 to 11 players in a random formation, then random edits of each slot, colours and
// comment.
Tactic randomTactic(QRandomGenerator& random, const QStringList& pool) {
    // bounded(7) gives 0 to 6, hence 5 to 11 players. The loop below starts at 1 because the
    // keeper belongs to no line, so the formation sums to players - 1.
    const int players = 5 + random.bounded(7);
    FormationLines formation{};
    for (int i = 1; i < players; ++i)
        ++formation[random.bounded(5)];
    Tactic tactic(QStringLiteral("Aléatoire"), players, formation);
    const auto text = [&] { return pool[random.bounded(pool.size())]; };
    for (int i = 0; i < players; ++i) {
        Player& p = tactic.players()[i];
        // About half the slots keep the poste the constructor gave them, so that real codes are
        // mixed with arbitrary texts.
        if (random.bounded(2))
            p.setPosition(text());
        // A draw of 0 leaves the number as constructed; otherwise it is 1 to 99.
        if (const int numero = random.bounded(100))
            p.setNumber(numero);
        p.setName(text());
        p.setSubstitute1(text());
        p.setSubstitute2(text());
        p.setSubstitute3(text());
        // The bound is exclusive: 101 lets both ends, 0 and 100, come up.
        p.setXPercent(random.bounded(101));
        p.setYPercent(random.bounded(101));
    }
    // There are 22 digits before the terminating NUL, so bounded(22) cannot pick the NUL. Both
    // cases are mixed because differenceOf compares colours exactly.
    static const char16_t kHex[] = u"0123456789abcdefABCDEF";
    ColourTexts colours;
    for (QString& colour : colours)
        for (int d = 0; d < 6; ++d)
            colour += QChar(kHex[random.bounded(22)]);
    tactic.setColour(colours);
    QStringList comment;
    // 0 to 12 lines, so an empty comment is also tried, as are empty lines inside or at the end of
    // one.
    for (int lines = random.bounded(13); lines > 0; --lines)
        comment << text();
    tactic.setComment(comment);
    return tactic;
}

// How the tactic read back differs from the one written; empty when it is the same.
QString differenceOf(const Tactic& written, const Tactic& read) {
    const int n = written.playerCount();
    // Checked first, since the loop below indexes both player lists up to n.
    if (read.playerCount() != n)
        return QStringLiteral("nbPlayer %1 read as %2").arg(n).arg(read.playerCount());
    // Tallies the postes line by line, to work out below which formation the reader should arrive
    // at.
    FormationLines counted{};
    for (int i = 0; i < n; ++i) {
        const Player& w = written.players()[i];
        const Player& r = read.players()[i];
        // Only the written side goes through asWritten; what was read must already hold the
        // spaces. The order here fixes the field number in the message: 0 is the poste, 1 the
        // number, 2 the name, 3 to 5 the substitutes, 6 and 7 the position in percent.
        const QStringList expected{asWritten(w.position()),       QString::number(w.number()),
                                   asWritten(w.name()),           asWritten(w.substitute1()),
                                   asWritten(w.substitute2()),    asWritten(w.substitute3()),
                                   QString::number(w.xPercent()), QString::number(w.yPercent())};
        const QStringList got{r.position(),
                              QString::number(r.number()),
                              r.name(),
                              r.substitute1(),
                              r.substitute2(),
                              r.substitute3(),
                              QString::number(r.xPercent()),
                              QString::number(r.yPercent())};
        // Stops at the first difference. Both texts go into one arg call, so a percent sign in the
        // first is not taken for a placeholder of the second.
        for (int f = 0; f < 8; ++f)
            if (got[f] != expected[f])
                return QStringLiteral("slot %1 field %2: %3 read as %4")
                    .arg(i)
                    .arg(f)
                    .arg(quotedForMessage(expected[f]), quotedForMessage(got[f]));
        if (const int line = countedLine(expected[0]); line >= 0)
            ++counted[line];
    }
    if (read.colours() != written.colours())
        return QStringLiteral("colours changed");
    // Line count and empty lines matter too: the lists must match entry by entry.
    QStringList comment;
    for (const QString& line : written.comment())
        comment << asWritten(line);
    if (read.comment() != comment)
        return QStringLiteral("comment changed: %1 lines read as %2")
            .arg(comment.size())
            .arg(read.comment().size());

    const FormationLines& postes = read.formation();
    // The sum starts at 1 for the keeper. Negative lines are looked for separately because a sum
    // can hide them: 5-0--1-0-0 adds up to 4, like a valid five-player formation.
    if (std::accumulate(postes.begin(), postes.end(), 1) != n ||
        std::any_of(postes.begin(), postes.end(), [](int c) { return c < 0; }))
        return QStringLiteral("formation %1 for %2 players").arg(textOf(postes)).arg(n);
    // Outfield places no poste accounts for. With a "Lib" in a 4-4-2, counted is 3-0-4-0-2, so 11
    // - 1 - 9 = 1 is missing and 3-0-5-0-2 is expected.
    const int missing = n - 1 - std::accumulate(counted.begin(), counted.end(), 0);
    FormationLines expected = counted;
    if (missing >= 0) {
        // Fits, or completed at midfield.
        expected[2] += missing;
        if (postes != expected)
            return QStringLiteral("formation %1, expected %2").arg(textOf(postes), textOf(expected));
    } else {
        // Too many counted: the extra players are taken from midfield first, then from defensive midfield,
        // attacking midfield, defence and attack, each line emptied before the next is touched.
        int extra = -missing;
        // Each slot counts at most once, so counted sums to n at most and extra is never above 1.
        // A keeper typed "DC" in a 4-4-2 gives 5-0-4-0-2, eleven counted, and midfield gives one
        // up: 5-0-3-0-2.
        for (const std::size_t line : {2, 1, 3, 0, 4}) {
            // The minimum keeps a line from going below zero; once extra is 0 the remaining lines
            // lose nothing.
            const int taken = std::min(extra, expected[line]);
            expected[line] -= taken;
            extra -= taken;
        }
        if (postes != expected)
            return QStringLiteral("formation %1 from counted %2, expected %3")
                .arg(textOf(postes), textOf(counted), textOf(expected));
    }
    return {};
}

// Hidden entries are included so that a leftover working file beside the tactic would show up in
// the comparison.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test runs initTestCase before the other slots, and each _data slot supplies the rows for the
// test of the same name. All files go under m_home, a temporary folder removed when the object is
// destroyed.
class TestRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The folder Tactic::save writes to, set by initTestCase; sizeLimit looks for the saved file
    // there.
    QString m_storage;

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Must come before anything asks for the storage folder, or the tests would work in the
        // user's own data.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        m_storage = m_home.path() + QStringLiteral("/Kalvorin");
        QVERIFY(QDir().mkpath(m_storage));
        // Confirms that the redirection took effect before any test saves.
        QCOMPARE(storageFolder(), m_storage);
    }

    // The lines of 5,000 random tactics encoded to bytes, decoded and read into a fresh tactic; one in
    // fifty also through a real file.
    void randomTacticsComeBack() {
        // Fixed so that a failure can be repeated. All rounds draw from one generator, so reaching
        // a failing round again means running the earlier ones too.
        const quint32 seed = 20261215;
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        const QStringList pool = textPool();
        const QString path = m_home.filePath(QStringLiteral("aller-retour.tac"));
        constexpr int kRounds = 5000;
        qint64 nanoseconds = 0;
        QElapsedTimer timer;
        for (int round = 0; round < kRounds; ++round) {
            const Tactic written = randomTactic(random, pool);
            Tactic read(QStringLiteral("x"));
            // Only encoding, decoding and loading are timed; generating, comparing and file access
            // stay outside.
            timer.start();
            read.loadLines(decodeLines(encodeLines(written.toLines())));
            nanoseconds += timer.nsecsElapsed();
            const QString difference = differenceOf(written, read);
            QVERIFY2(
                difference.isEmpty(),
                qPrintable(QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(difference)));

            // Rounds 0, 50, up to 4950: a hundred files, each written over the one before.
            if (round % 50 == 0) {
                written.saveTo(path);
                const QByteArray bytes = readBytes(path);
                QVERIFY(!bytes.contains('\0'));
                QVERIFY(bytes.endsWith("\r\n"));
                Tactic fromFile(QStringLiteral("x"));
                fromFile.load(path);
                // read has just been checked against written, so matching it is enough to prove
                // the file route.
                QVERIFY2(
                    snapshot(fromFile) == snapshot(read),
                    qPrintable(
                        QStringLiteral("seed %1, round %2: file and lines differ").arg(seed).arg(round)));
            }
        }
        // The limit below of 3 seconds for 5,000 rounds allows 0.6 ms per round trip on average.
        const double seconds = nanoseconds / 1e9;
        qInfo("%d round trips in %.3f s: %.0f round trips per second", kRounds, seconds, kRounds / seconds);
#ifndef __SANITIZE_ADDRESS__
        // The sanitized build runs many times slower: there the round trips count, not their speed.
        QVERIFY2(seconds < 3.0, qPrintable(QString::number(seconds)));
#endif
    }

    void namedCases_data() {
        // Names and types must match the QFETCH lines in namedCases, and each row streams its
        // values in this order. An edit must leave the last player's name alone, because
        // namedCases checks it.
        QTest::addColumn<int>("players");
        QTest::addColumn<FormationLines>("formation");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<FormationLines>("formationRead");

        // Keeper excluded, the lines sum to one less than the players: 10 for 11, 4 for 5.
        const FormationLines fourFourTwo{4, 0, 4, 0, 2};
        const FormationLines five{2, 0, 1, 0, 1};
        QTest::newRow("comment line reading Commentaire") << 11 << fourFourTwo << Edit([](Tactic& t) {
            t.setComment({"Commentaire", "Pressing haut", "Commentaire"});
        }) << fourFourTwo;
        QTest::newRow("Commentaire as the eighth comment line") << 11 << fourFourTwo << Edit([](Tactic& t) {
            t.setComment({"1", "2", "3", "4", "5", "6", "7", "Commentaire", "9", "Commentaire"});
        }) << fourFourTwo;
        QTest::newRow("Commentaire everywhere in a five-player tactic") << 5 << five << Edit([](Tactic& t) {
            t.players()[2].setSubstitute1("Commentaire");
            t.players()[3].setName("Commentaire");
            t.setComment({"Commentaire", "", "Commentaire", "x", "y", "z", "w", "Commentaire"});
        }) << five;
        QTest::newRow("Lib counts nowhere: completed at midfield")
            << 11 << fourFourTwo << Edit([](Tactic& t) { t.players()[2].setPosition("Lib"); })
            << FormationLines{3, 0, 5, 0, 2};
        QTest::newRow("ATT counts nowhere: completed at midfield")
            << 11 << fourFourTwo << Edit([](Tactic& t) { t.players()[10].setPosition("ATT"); })
            << FormationLines{4, 0, 5, 0, 1};
        // "GB" has two letters but starts with G, so only three postes count; 5 - 1 - 3 = 1 goes
        // to midfield.
        QTest::newRow("a second GB") << 5 << five << Edit([](Tactic& t) { t.players()[1].setPosition("GB"); })
                                     << FormationLines{1, 0, 2, 0, 1};
        // The ten outfield postes still count, so nothing is completed: one player simply moves
        // from defence to attack.
        QTest::newRow("a defender typed as attacker")
            << 11 << fourFourTwo << Edit([](Tactic& t) { t.players()[1].setPosition("AG"); })
            << FormationLines{3, 0, 4, 0, 3};
        QTest::newRow("keeper typed as defender: one too many, taken from midfield")
            << 11 << fourFourTwo << Edit([](Tactic& t) { t.players()[0].setPosition("DC"); })
            << FormationLines{5, 0, 3, 0, 2};
        QTest::newRow("NUL in a name") << 11 << fourFourTwo << Edit([](Tactic& t) {
            t.players()[3].setName(QStringLiteral("Zi") + QChar(u'\0') + QStringLiteral("dane"));
        }) << fourFourTwo;
        // The CR LF inside "deux\r\nlignes" becomes two spaces, so three comment lines must come
        // back, not four.
        QTest::newRow("NUL and line breaks in the comment") << 11 << fourFourTwo << Edit([](Tactic& t) {
            t.setComment({QStringLiteral("avant") + QChar(u'\0') + QStringLiteral("après"), "deux\r\nlignes",
                          "suite"});
        }) << fourFourTwo;
        QTest::newRow("control characters in a poste and a name") << 11 << fourFourTwo << Edit([](Tactic& t) {
            t.players()[5].setPosition("\x01\t\x1f");
            // The literal is split because a hex escape takes every hex digit that follows:
            // "\x1fb" would be one escape, not \x1f and then b.
            t.players()[5].setSubstitute3("a\x1f"
                                          "b\tc\x01");
        }) << FormationLines{4, 0, 4, 0, 2}; // the poste counts nowhere, completed at midfield again
        // In Latin-1 these first three characters are the bytes EF BB BF, the UTF-8 byte-order
        // mark; they must come back as part of the poste. It counts in no line, just as "GB" does.
        QTest::newRow("keeper's poste that reads like a byte-order mark")
            << 11 << fourFourTwo << Edit([](Tactic& t) { t.players()[0].setPosition("ï»¿GB"); })
            << fourFourTwo;
        QTest::newRow("keeper's poste behind a zero-width no-break space")
            << 11 << fourFourTwo
            << Edit([](Tactic& t) { t.players()[0].setPosition(QStringLiteral("\uFEFFGB")); }) << fourFourTwo;
    }

    // Each case through a real file: the file opens, later players, colours and comment survive.
    void namedCases() {
        QFETCH(int, players);
        QFETCH(FormationLines, formation);
        QFETCH(Edit, edit);
        QFETCH(FormationLines, formationRead);

        Tactic written(QStringLiteral("Cas"), players, formation);
        // Numbers and names differ from slot to slot, so a file read one line or one player out of
        // step is noticed.
        for (int i = 0; i < players; ++i) {
            written.players()[i].setNumber(i + 1);
            written.players()[i].setName(QStringLiteral("Joueur %1").arg(i + 1));
        }
        written.setColour({"a1b2c3", "D4E5F6", "0f0F0f"});
        written.setComment({"Dernière ligne"});
        // Applied last, so that the case overrides the defaults above.
        edit(written);
        const QString path = m_home.filePath(QStringLiteral("Cas.tac"));
        written.saveTo(path);
        QVERIFY(!readBytes(path).contains('\0'));

        Tactic read(QStringLiteral("Cas"));
        QCOMPARE(messageOf([&] { read.load(path); }), QStringLiteral("(none)"));
        // Checked against the row's hand-written value as well, independently of the rule
        // differenceOf works out for itself.
        QCOMPARE(read.formation(), formationRead);
        QCOMPARE(differenceOf(written, read), QString());
        QCOMPARE(read.players()[players - 1].name(), QStringLiteral("Joueur %1").arg(players));
        QCOMPARE(read.colours(), written.colours());
    }

    // A file is at most Tactic::kMaxFileBytes bytes: a tactic of exactly that size is written, one byte more
    // is refused by Save and by Export, and the file already there keeps its bytes.
    void sizeLimit_data() {
        QTest::addColumn<bool>("throughSave");
        QTest::addColumn<qint64>("size");
        QTest::newRow("Save, at the limit") << true << Tactic::kMaxFileBytes;
        QTest::newRow("Save, one byte over") << true << Tactic::kMaxFileBytes + 1;
        QTest::newRow("Export, at the limit") << false << Tactic::kMaxFileBytes;
        QTest::newRow("Export, one byte over") << false << Tactic::kMaxFileBytes + 1;
    }

    void sizeLimit() {
        QFETCH(bool, throughSave);
        QFETCH(qint64, size);
        Tactic tactic(QStringLiteral("Lourde"));
        // Comment lines of 998 letters (1,000 bytes with CR LF), the last one shorter, up to size bytes.
        QStringList comment;
        // Bytes still to fill once the tactic without these comment lines is encoded.
        qint64 remaining = size - encodeLines(tactic.toLines()).size();
        // Stopping at 1,001 leaves 2 to 1,001 bytes for the last line, always room for its CR LF.
        // 1,002 becomes a full line and an empty one; stopping at 1,000 could leave 1 byte and a
        // length of -1.
        for (; remaining > 1001; remaining -= 1000)
            comment << QString(998, QChar(char16_t(u'a' + comment.size() % 26)));
        comment << QString(remaining - 2, u'z');
        tactic.setComment(comment);
        // Makes sure the tactic has exactly the intended size, or the limit cases would prove
        // nothing.
        QCOMPARE(qint64(encodeLines(tactic.toLines()).size()), size);

        // save() picks its own path, in the storage folder under the tactic's name, so the path
        // built below has to match it.
        const QString folder = throughSave ? m_storage : m_home.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Lourde.tac");
        const QByteArray old = "GB\r\n\r\n\r\nancienne version\r\n";
        writeBytes(path, old);
        const QString raised = messageOf([&] { throughSave ? tactic.save() : tactic.saveTo(path); });
        // Whether written or refused, the attempt must leave nothing but the tactic's file in the
        // folder.
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Lourde.tac")});
        if (size <= Tactic::kMaxFileBytes) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(QFileInfo(path).size(), size);
            // Reading it back shows that load also accepts a file of exactly the maximum size.
            Tactic read(QStringLiteral("Lourde"));
            read.load(path);
            QCOMPARE(snapshot(read), snapshot(tactic));
        } else {
            QVERIFY2(raised.startsWith(QStringLiteral("La tactique « Lourde »")) &&
                         raised.contains(QStringLiteral("trop volumineuse")),
                     qPrintable(raised));
            QCOMPARE(readBytes(path), old);
        }
        // Leaves the folder without this file for the next row.
        QVERIFY(QFile::remove(path));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRoundTrip)
#include "TestRoundTrip.moc"
