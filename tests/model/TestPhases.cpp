// The phases of play: a tactic of several phases comes back whole from its file, the lines before the NUL
// being those of the tactic without them; a tactic of one phase named by default writes nothing of them;
// phases the file holds wrongly are dropped and named, phases that do not fit the players are made to fit;
// adding, removing, renaming and moving phases, and placing a team again, act on the phases as the coach
// expects.

#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/TextFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using Edit = std::function<void(Tactic&)>;
// Test table columns hold their values by meta type, so a std::function type used as a column is
// declared here, outside the namespace below.
Q_DECLARE_METATYPE(Edit)
// Changes the phases, returns the phase to show.
using PhaseEdit = std::function<int(std::vector<Phase>&)>;
// An Edit gets the whole tactic, a PhaseEdit a bare list of phases. The test has to put that list
// back with setPhases before the tactic changes.
Q_DECLARE_METATYPE(PhaseEdit)
Q_DECLARE_METATYPE(FormationLines)

namespace {

// What loadBytes lists as unread when it drops the phases of a file.
const QString kUnread = QStringLiteral("les phases");
// Raised for an index outside the list, whether by the list operations or by changeFormation.
const QString kNoSuchPhase = QStringLiteral("Cette phase n'existe pas.");
// What messageOf gives when nothing is raised, so that accepted and refused rows go through the
// same comparison.
const QString kNone = QStringLiteral("(none)");

// The lines leave out the goalkeeper: 2 + 0 + 3 + 0 + 1 = 6, and he makes seven.
const FormationLines kOurs{2, 0, 3, 0, 1}; // seven players

// An empty list gives an empty text. That is why the expected texts of a tactic without opponents
// have two spaces between two bars.
QString placesText(const std::vector<PitchPlace>& places) {
    QStringList texts;
    for (const PitchPlace& place : places)
        texts << QStringLiteral("%1/%2").arg(place.xPercent).arg(place.yPercent);
    return texts.join(u' ');
}

// "name | ours | theirs | ball", one text per phase, to compare.
QStringList described(const std::vector<Phase>& phases) {
    // The four texts go in with a single arg call, so a phase name that itself held a mark such as
    // %2 would not be filled in by a later one. A ball that is not shown reads "none", which no
    // place can read.
    QStringList texts;
    for (const Phase& phase : phases)
        texts << QStringLiteral("%1 | %2 | %3 | %4")
                     .arg(phase.name, placesText(phase.ours), placesText(phase.opponents),
                          phase.ball ? placesText({*phase.ball}) : QStringLiteral("none"));
    return texts;
}

// A place for each player of each phase, different from phase to phase and from team to team.
PitchPlace placeFor(std::size_t phase, std::size_t slot, int team) {
    return {static_cast<int>(7 + 11 * slot + 29 * phase + 41 * team) % 101,
            static_cast<int>(13 + 17 * slot + 23 * phase + 5 * team) % 101};
}

// Seven players and count opponents in formation in three phases, everyone elsewhere in each; the ball
// at 50/50 in the first, at 30/70 in the second, not shown in the third.
Tactic threePhases(int count = 6, const FormationLines& formation = {2, 0, 2, 0, 1}) {
    Tactic tactic(QStringLiteral("Trois temps"), 7, kOurs);
    for (int i = 0; i < 7; ++i) {
        tactic.players()[i].setNumber(i + 2);
        tactic.players()[i].setName(QStringLiteral("Joueur %1").arg(i));
    }
    // The opponents are set before the phases are copied, so that each added phase already has a
    // place for each of them to overwrite below.
    if (count > 0) {
        TacticAdditions additions;
        additions.opponents = placedOpponents(count, formation, 7, kOurs, Opponents().colours);
        tactic.setAdditions(additions);
    }
    // This is a copy: nothing done to it reaches the tactic before setPhases. Each addPhase
    // inserts after the index given, so the two calls give Phase 1, Phase 2, Phase 3 in that
    // order.
    std::vector<Phase> all = tactic.phases();
    addPhase(all, 0);
    addPhase(all, 1);
    for (std::size_t k = 0; k < all.size(); ++k) {
        for (std::size_t i = 0; i < all[k].ours.size(); ++i)
            all[k].ours[i] = placeFor(k, i, 0);
        for (std::size_t i = 0; i < all[k].opponents.size(); ++i)
            all[k].opponents[i] = placeFor(k, i, 1);
    }
    all[0].ball = PitchPlace{50, 50};
    all[1].ball = PitchPlace{30, 70};
    // One phase without a ball lets the tests tell "not shown" from "shown where the phase before
    // has it".
    all[2].ball.reset();
    // The places of the first phase become those of the players themselves, so the tactic's lines
    // change here too.
    tactic.setPhases(all);
    return tactic;
}

// Brings players to the form phases keep, so that a team and a phase can be compared with
// placesText or described.
std::vector<PitchPlace> placesOf(const std::vector<Player>& players) {
    std::vector<PitchPlace> places;
    for (const Player& player : players)
        places.push_back({player.xPercent(), player.yPercent()});
    return places;
}

// The phases after one team is placed again: in current, the places placed; elsewhere a player who stays
// keeps his place and a new one takes his place in placed.
std::vector<Phase> expectedAfterPlacing(std::vector<Phase> phases, int current, Team team,
                                        const std::vector<PitchPlace>& placed) {
    // The phases come by value, so the caller's list stays as it was and can serve for further
    // comparisons.
    for (std::size_t k = 0; k < phases.size(); ++k) {
        std::vector<PitchPlace>& places = team == Team::Ours ? phases[k].ours : phases[k].opponents;
        // Starting from all the placed places gives the list its new length at once: places beyond
        // the old count are already right, and those beyond the new count are gone.
        std::vector<PitchPlace> now = placed;
        // From seven players to nine with phase 2 shown, phases 0 and 1 keep slots 0 to 6 and take
        // slots 7 and 8 from placed. From seven to five, slots 0 to 4 are kept and the rest
        // dropped. The shown phase skips this and takes every new place.
        if (k != static_cast<std::size_t>(current))
            for (std::size_t i = 0; i < std::min(places.size(), placed.size()); ++i)
                now[i] = places[i];
        // Done last, since the loop above still reads the old places through this reference.
        places = now;
    }
    return phases;
}

} // namespace

// Each function ending in _data fills the table for the test of the same name, which runs once per
// row. The usual course is to copy the phases out, change the copy, set it back, compare the texts
// of described, then do the same on the tactic read back from disk.
class TestPhases : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // The tactic written to a file and opened again; nothing may be left unread.
    std::unique_ptr<Tactic> reopened(const Tactic& tactic) {
        // The path is the same at each call, so a tactic has to be read back before the next one
        // is saved, as this function does.
        const QString path = m_home.filePath(QStringLiteral("phases.tac"));
        tactic.saveTo(path);
        // Loaded into a tactic with another name and the default team, so that what is compared
        // afterwards comes from the file and not from the tactic saved.
        auto read = std::make_unique<Tactic>(QStringLiteral("lu"));
        const QStringList unread = read->load(path);
        if (!unread.isEmpty())
            qWarning() << "unread:" << unread;
        // Null stands for a failed reading, and callers check it with QVERIFY before using the
        // pointer: QVERIFY itself returns without a value, so it cannot be used in here. The move
        // is needed because a conditional expression would otherwise try to copy the unique_ptr.
        return unread.isEmpty() ? std::move(read) : nullptr;
    }

private slots:
    // Four phases, everyone moved in each, one renamed, the ball shown in three: all of it comes back; the
    // lines hold the first phase, as the same tactic without additions writes them.
    void fourPhasesComeBackFromTheFile() {
        Tactic tactic = threePhases();
        std::vector<Phase> all = tactic.phases();
        // The new phase is a copy of the third, put after it, and the index returned is its own.
        // The next lines move one player of each team and show a ball, so that it differs from the
        // phase it was copied from.
        QCOMPARE(addPhase(all, 2), 3);
        all[3].ours[6] = {99, 1};
        all[3].opponents[0] = {1, 99};
        all[3].ball = PitchPlace{61, 12};
        renamePhase(all, 1, QStringLiteral("Pressing très haut"));
        tactic.setPhases(all);
        QCOMPARE(tactic.phaseCount(), 4);

        const QByteArray bytes = tactic.fileBytes();
        const qsizetype nul = bytes.indexOf('\0');
        // Checked first, because the calls to first(nul) below need a position that exists.
        QVERIFY(nul > 0);
        // Taking the additions away also takes the later phases away, while the players stay where
        // the first phase has them. The file of this copy is therefore the bare lines, with which
        // the full file must begin.
        Tactic plain = tactic;
        plain.setAdditions({});
        QCOMPARE(plain.phaseCount(), 1);
        QCOMPARE(bytes.first(nul), plain.fileBytes());
        QCOMPARE(bytes.first(nul), encodeLines(tactic.toLines()));
        // A reader that stops at the NUL sees the players where the first phase has them.
        Tactic linesOnly(QStringLiteral("lignes"));
        QCOMPARE(linesOnly.loadBytes(bytes.first(nul)), QStringList());
        QCOMPARE(placesText(linesOnly.phase(0).ours), placesText(all[0].ours));

        const QJsonArray stored = blockOf(bytes).value(QStringLiteral("phases")).toArray();
        QCOMPARE(stored.size(), 4);
        // The first entry holds its name alone: its places are already in the lines and its ball
        // in the block's own "ball" member. Storing them again would give two sources for the same
        // places.
        QCOMPARE(stored[0].toObject().keys(), QStringList{QStringLiteral("name")});
        QCOMPARE(stored[1].toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Pressing très haut"));
        // A ball that is not shown is written as no member at all, not as null or as an empty
        // object.
        QVERIFY(!stored[2].toObject().contains(QStringLiteral("ball")));
        // Later phases store a place for everyone, even for those who did not move since the phase
        // before.
        QCOMPARE(stored[3].toObject().value(QStringLiteral("players")).toArray().size(), 7);
        QCOMPARE(stored[3].toObject().value(QStringLiteral("opponents")).toArray().size(), 6);

        const auto read = reopened(tactic);
        QVERIFY(read);
        QCOMPARE(described(read->phases()), described(all));
        QCOMPARE(read->toLines(), tactic.toLines());
        QVERIFY(read->additions() == tactic.additions());
        // Reading and writing again must give the same bytes, so a file does not change by being
        // opened and saved.
        QCOMPARE(read->fileBytes(), bytes);
        // The opponents of a phase are put together from two sources: places from the phase, and
        // the rest, such as the position text, from the additions. Slot 3 keeps its position text
        // in all four phases.
        for (int k = 0; k < 4; ++k) {
            const Opponents opponents = read->opponentsInPhase(k);
            QCOMPARE(placesText(placesOf(opponents.players)), placesText(all[k].opponents));
            QCOMPARE(opponents.players[3].position(), tactic.additions().opponents.players[3].position());
        }
    }

    // Whether a "phases" member is written; when none is, the file is byte for byte what it was before the
    // edit.
    void oneDefaultPhaseWritesNoPhases_data() {
        // The file is taken after prepare and again after edit, so a row shows what the edit alone
        // changes.
        QTest::addColumn<Edit>("prepare");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("written"); // phases in the member, 0 for no member

        const Edit nothing = [](Tactic&) {};
        // Seven opponents, 2 + 3 + 1 and a goalkeeper, against the default eleven. Their block
        // exists before the edit, so these rows show that it does not gain a "phases" member by
        // accident.
        const Edit ballAndOpponents = [](Tactic& t) {
            TacticAdditions additions;
            additions.ball = PitchPlace{40, 60};
            additions.opponents = placedOpponents(7, {2, 0, 3, 0, 1}, 11, t.formation(), Opponents().colours);
            t.setAdditions(additions);
        };
        // Index 1 is the phase just added, so the phase left is the first one with its default
        // name.
        const Edit addedAndRemoved = onPhases([](std::vector<Phase>& all) {
            addPhase(all, 0);
            removePhase(all, 1);
        });
        QTest::newRow("new tactic") << nothing << nothing << 0;
        QTest::newRow("ball and opponents") << ballAndOpponents << nothing << 0;
        QTest::newRow("a phase added then removed") << nothing << addedAndRemoved << 0;
        QTest::newRow("with ball and opponents, a phase added then removed")
            << ballAndOpponents << addedAndRemoved << 0;
        // The name is trimmed when set, so "  Phase 1 " becomes "Phase 1", the default, and there
        // is nothing left to write.
        QTest::newRow("renamed, then named back")
            << ballAndOpponents << onPhases([](std::vector<Phase>& all) {
                   renamePhase(all, 0, QStringLiteral("Relance"));
                   renamePhase(all, 0, QStringLiteral("  Phase 1 "));
               })
            << 0;
        // One phase is enough to write the member once its name is not the default, since the name
        // has no other place in the file.
        QTest::newRow("renamed") << nothing << onPhases([](std::vector<Phase>& all) {
            renamePhase(all, 0, QStringLiteral("Relance"));
        }) << 1;
        // The phase added to a list of one is named "Phase 2" and keeps that name when it becomes
        // the first. That is not the default name of a single phase, so it is written.
        QTest::newRow("the first removed: the one left is « Phase 2 »")
            << nothing << onPhases([](std::vector<Phase>& all) {
                   addPhase(all, 0);
                   removePhase(all, 0);
               })
            << 1;
        QTest::newRow("two phases") << ballAndOpponents
                                    << onPhases([](std::vector<Phase>& all) { addPhase(all, 0); }) << 2;
    }

    void oneDefaultPhaseWritesNoPhases() {
        QFETCH(Edit, prepare);
        QFETCH(Edit, edit);
        QFETCH(int, written);

        Tactic tactic(QStringLiteral("Une phase"));
        prepare(tactic);
        const QByteArray before = tactic.fileBytes();
        edit(tactic);
        const QByteArray after = tactic.fileBytes();
        const QJsonObject block = blockOf(after);
        // A missing member reads as an empty array of size 0. The branch below therefore checks
        // that the member is absent, which an empty array would not be.
        QCOMPARE(block.value(QStringLiteral("phases")).toArray().size(), written);
        if (written == 0) {
            QVERIFY(!block.contains(QStringLiteral("phases")));
            QCOMPARE(after, before);
        } else {
            QVERIFY(after != before);
            QCOMPARE(tactic.phaseCount(), written);
        }
    }

    // FivePlayers.tac with a block holding a ball, a member of a later version and phases that break the
    // rules: the phases are dropped and named, the rest is read and written back.
    void damagedPhasesAreDropped_data() {
        // Each row is the bare value of the "phases" member; the test puts the rest of the block
        // around it.
        QTest::addColumn<QByteArray>("phases");

        QTest::newRow("an object") << json("{'name':'Relance'}");
        QTest::newRow("no phase") << json("[]");
        // One bad entry drops the whole list: the valid first phase is not kept on its own.
        QTest::newRow("a phase that is a number") << json("[{'name':'Relance'},3]");
        QTest::newRow("a phase without a name") << json("[{'name':'Relance'},{'players':[]}]");
        QTest::newRow("a name of spaces") << json("[{'name':'  '}]");
        QTest::newRow("a name that is a number") << json("[{'name':1}]");
        // The bad place is in the second entry because places in the first are not read at all, so
        // there it would go unnoticed. The same holds for the rows below that damage players,
        // opponents or the ball.
        QTest::newRow("a place beyond 100")
            << json("[{'name':'A'},{'name':'B','players':[{'x':101,'y':1}]}]");
        QTest::newRow("a fractional place")
            << json("[{'name':'A'},{'name':'B','players':[{'x':1.5,'y':1}]}]");
        QTest::newRow("players as one place") << json("[{'name':'A'},{'name':'B','players':{'x':1,'y':1}}]");
        QTest::newRow("opponents as pairs") << json("[{'name':'A'},{'name':'B','opponents':[[1,2]]}]");
        QTest::newRow("a ball without y") << json("[{'name':'A'},{'name':'B','ball':{'x':1}}]");
        // One entry here and kMostPhases in the loop make one more than the limit, each of them
        // valid by itself, so that the number alone is what is refused.
        QByteArray hundredAndOne = json("[{'name':'A'}");
        for (int k = 1; k <= kMostPhases; ++k)
            hundredAndOne += json(",{'name':'B'}");
        QTest::newRow("a hundred and one phases") << hundredAndOne + ']';
    }

    void damagedPhasesAreDropped() {
        QFETCH(QByteArray, phases);
        // The member under test comes last, so that the row's text and a closing brace complete
        // the block.
        const QByteArray bytes = fivePlayers() + '\0' +
                                 json("{'kalvorin':1,'ball':{'x':10,'y':20},'note':'garde','phases':") +
                                 phases + '}';
        Tactic tactic(QStringLiteral("t"));
        // Only the phases are named as unread. The ball beside them is still read, and the tactic
        // falls back to a single phase with the default name.
        QCOMPARE(tactic.loadBytes(bytes), QStringList{kUnread});
        QCOMPARE(tactic.phaseCount(), 1);
        QCOMPARE(tactic.phase(0).name, QStringLiteral("Phase 1"));
        QCOMPARE(tactic.additions().ball, (PitchPlace{10, 20}));
        const QByteArray again = tactic.fileBytes();
        QCOMPARE(again.first(again.indexOf('\0')), fivePlayers());
        // Parsed objects are compared, so the order of members does not count. The unknown "note"
        // survives, while the damaged phases are not written back.
        QCOMPARE(blockOf(again), blockOf(fivePlayers() + '\0' +
                                         json("{'kalvorin':1,'ball':{'x':10,'y':20},"
                                              "'note':'garde'}")));
    }

    // Phases a file holds as Kalvorin does not write them, read without a word: arrays that are short or
    // long for the players, places in the first entry, members this version does not know.
    void phasesAsTheFileHoldsThem_data() {
        // The second column is what described gives for the phases read, one text each.
        QTest::addColumn<QByteArray>("phases");
        QTest::addColumn<QStringList>("read");

        // FivePlayers.tac: 50/91 25/78 75/78 50/50 50/22; the ball at 10/20, no opponents.
        const QString lines = QStringLiteral("50/91 25/78 75/78 50/50 50/22");
        QTest::newRow("as written")
            << json("[{'name':'A'},{'name':'B','players':[{'x':1,'y':2},{'x':3,'y':4},{'x':5,'y':6},"
                    "{'x':7,'y':8},{'x':9,'y':10}],'ball':{'x':0,'y':100}}]")
            << QStringList{"A | " + lines + " |  | 10/20",
                           QStringLiteral("B | 1/2 3/4 5/6 7/8 9/10 |  | 0/100")};
        // Slots 0 and 1 come from the array, slots 2 to 4 from the first phase. The ball is not
        // filled in that way: without a member of its own the second phase shows none, although
        // the first has it at 10/20.
        QTest::newRow("two places: the others as in the first phase")
            << json("[{'name':'A'},{'name':'B','players':[{'x':1,'y':2},{'x':3,'y':4}]}]")
            << QStringList{"A | " + lines + " |  | 10/20",
                           QStringLiteral("B | 1/2 3/4 75/78 50/50 50/22 |  | none")};
        // With no opponents in the tactic there is no slot for the stored place, so it is left out
        // without a word.
        QTest::newRow("no places, no opponents for a tactic without")
            << json("[{'name':'A'},{'name':'B','opponents':[{'x':1,'y':2}]}]")
            << QStringList{"A | " + lines + " |  | 10/20", "B | " + lines + " |  | none"};
        // The places for slots 5 and 6 have no player and are left out.
        QTest::newRow("seven places for five players")
            << json("[{'name':'A'},{'name':'B','players':[{'x':1,'y':2},{'x':3,'y':4},{'x':5,'y':6},"
                    "{'x':7,'y':8},{'x':9,'y':10},{'x':11,'y':12},{'x':13,'y':14}]}]")
            << QStringList{"A | " + lines + " |  | 10/20",
                           QStringLiteral("B | 1/2 3/4 5/6 7/8 9/10 |  | none")};
        // The lines and the block's own ball win: the ball reads 10/20, not the 3/4 of the entry.
        QTest::newRow("places in the first entry are not read")
            << json("[{'name':'A','players':[{'x':1,'y':2}],'ball':{'x':3,'y':4}}]")
            << QStringList{"A | " + lines + " |  | 10/20"};
        // Reading keeps names as they are, spaces included, whereas renamePhase trims them. Two
        // phases may have the same name.
        QTest::newRow("names as written, the same twice")
            << json("[{'name':' A '},{'name':' A '}]")
            << QStringList{" A  | " + lines + " |  | 10/20", " A  | " + lines + " |  | none"};
    }

    void phasesAsTheFileHoldsThem() {
        QFETCH(QByteArray, phases);
        QFETCH(QStringList, read);
        const QByteArray bytes =
            fivePlayers() + '\0' + json("{'kalvorin':1,'ball':{'x':10,'y':20},'phases':") + phases + '}';
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(tactic.loadBytes(bytes), QStringList());
        QCOMPARE(described(tactic.phases()), read);
        // Written as read, and read the same again.
        const QJsonArray written = blockOf(tactic.fileBytes()).value(QStringLiteral("phases")).toArray();
        // The member is expected when there are several phases or when the only one is not named
        // "Phase 1"; otherwise none is. A single phase named "A" gives one entry.
        QCOMPARE(written.size(), read.size() > 1 || tactic.phase(0).name != u"Phase 1" ? read.size() : 0);
        if (!written.isEmpty())
            QCOMPARE(written[0].toObject().keys(), QStringList{QStringLiteral("name")});
        Tactic again(QStringLiteral("u"));
        QCOMPARE(again.loadBytes(tactic.fileBytes()), QStringList());
        QCOMPARE(described(again.phases()), read);
    }

    // Members this version does not know go with their phase when the phases move, and stay behind when a
    // phase is copied; the first phase keeps no places of its own.
    void unknownMembersStayWithTheirPhase() {
        // B stores one place for five players, so its other four come from the first phase.
        // Unknown members sit at three depths: in the phase, in a place and in the ball.
        const QByteArray bytes =
            fivePlayers() + '\0' +
            json("{'kalvorin':1,'phases':[{'name':'A','tempo':3},{'name':'B','marks':[1,2],"
                 "'players':[{'x':1,'y':2,'arrow':true}],'ball':{'x':5,'y':6,'spin':1}}]}");
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(tactic.loadBytes(bytes), QStringList());
        std::vector<Phase> all = tactic.phases();
        // The new phase is copied from A but must not take A's "tempo". It is named "Phase 3"
        // because it makes the list three long, not because of where it stands.
        QCOMPARE(addPhase(all, 0), 1); // A, Phase 3, B
        tactic.setPhases(all);
        QJsonArray written = blockOf(tactic.fileBytes()).value(QStringLiteral("phases")).toArray();
        QCOMPARE(written.size(), 3);
        QCOMPARE(written[0].toObject().value(QStringLiteral("tempo")), QJsonValue(3));
        QCOMPARE(written[1].toObject().value(QStringLiteral("name")), QJsonValue(QStringLiteral("Phase 3")));
        QVERIFY(!written[1].toObject().contains(QStringLiteral("tempo")));
        const QJsonObject b = written[2].toObject();
        QCOMPARE(b.value(QStringLiteral("marks")), QJsonValue(QJsonArray{1, 2}));
        QCOMPARE(b.value(QStringLiteral("players")).toArray()[0].toObject().value(QStringLiteral("arrow")),
                 QJsonValue(true));
        QCOMPARE(b.value(QStringLiteral("ball")).toObject().value(QStringLiteral("spin")), QJsonValue(1));

        // B first: its places go into the lines and the ball member, its other members stay with it.
        movePhase(all, 2, 0);
        tactic.setPhases(all);
        const QByteArray moved = tactic.fileBytes();
        written = blockOf(moved).value(QStringLiteral("phases")).toArray();
        // QJsonObject gives its keys in sorted order. "players" and "ball" are gone from the
        // entry, while "marks" stays with it.
        QCOMPARE(written[0].toObject().keys(),
                 (QStringList{QStringLiteral("marks"), QStringLiteral("name")}));
        QCOMPARE(blockOf(moved).value(QStringLiteral("ball")).toObject().value(QStringLiteral("x")),
                 QJsonValue(5));
        // The first player now stands where B had him, so the move has reached the lines too.
        QCOMPARE(tactic.players()[0].xPercent(), 1);
        QCOMPARE(tactic.players()[0].yPercent(), 2);
        QCOMPARE(written[1].toObject().value(QStringLiteral("tempo")), QJsonValue(3));
    }

    // The list operations on three phases: names and, by the index of the phase they were, places after.
    void phaseOperations_data() {
        // For each expected phase k, names[k] is its name and from[k] the index, before the
        // operation, of the phase whose places and ball it has. shown is the index the operation
        // returns, or -1 when it raises.
        QTest::addColumn<PhaseEdit>("operation");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("raised");

        const QString p1 = QStringLiteral("Phase 1"), p2 = QStringLiteral("Phase 2"),
                      p3 = QStringLiteral("Phase 3"), p4 = QStringLiteral("Phase 4");
        const QStringList three{p1, p2, p3};
        const QList<int> same{0, 1, 2};
        // A braced list cannot be an operand of <<, so the rows pass through this helper, whose
        // parameter types turn the lists and lambdas into the types of the columns.
        const auto row = [](const char* tag, PhaseEdit operation, const QStringList& names,
                            const QList<int>& from, int shown,
                            const QString& raised = QStringLiteral("(none)")) {
            QTest::newRow(tag) << operation << names << from << shown << raised;
        };

        // The new phase is a copy of phase 0 put at index 1, hence 0 twice in from. It is the
        // fourth phase, so it is named "Phase 4" although it stands second.
        row(
            "add after the first", [](auto& all) { return addPhase(all, 0); }, {p1, p4, p2, p3}, {0, 0, 1, 2},
            1);
        row(
            "add after the last", [](auto& all) { return addPhase(all, 2); }, {p1, p2, p3, p4}, {0, 1, 2, 2},
            3);
        // The fourth phase would be "Phase 4", but that name is taken, so the number goes on to 5.
        row(
            "add when « Phase 4 » is taken",
            [](auto& all) {
                renamePhase(all, 1, QStringLiteral("Phase 4"));
                return addPhase(all, 1);
            },
            {p1, p4, QStringLiteral("Phase 5"), p3}, {0, 1, 1, 2}, 2);
        row(
            "add after a phase that does not exist", [](auto& all) { return addPhase(all, 3); }, three, same,
            -1, kNoSuchPhase);
        // After a removal the phase that took the freed index is shown. When the last is removed
        // nothing takes its index, and the new last one is shown: removing 2 of three shows 1.
        row(
            "remove the first", [](auto& all) { return removePhase(all, 0); }, {p2, p3}, {1, 2}, 0);
        row(
            "remove the second", [](auto& all) { return removePhase(all, 1); }, {p1, p3}, {0, 2}, 1);
        row(
            "remove the last", [](auto& all) { return removePhase(all, 2); }, {p1, p2}, {0, 1}, 1);
        row(
            "remove down to one",
            [](auto& all) {
                removePhase(all, 0);
                return removePhase(all, 0);
            },
            {p3}, {2}, 0);
        // The first two removals succeed, but on the copy only. The third raises before setPhases
        // is reached, so the tactic still has its three phases.
        row(
            "the last one is never removed",
            [](auto& all) {
                removePhase(all, 0);
                removePhase(all, 0);
                return removePhase(all, 0);
            },
            three, same, -1,
            QStringLiteral(
                "Une tactique garde au moins une phase : la dernière ne peut pas être supprimée."));
        row(
            "rename",
            [](auto& all) {
                renamePhase(all, 1, QStringLiteral("  Pressing haut "));
                return 1;
            },
            {p1, QStringLiteral("Pressing haut"), p3}, same, 1);
        // A name is trimmed before it is checked, so spaces and tabs alone count as empty.
        row(
            "rename to spaces",
            [](auto& all) {
                renamePhase(all, 1, QStringLiteral(" \t "));
                return 1;
            },
            three, same, -1, QStringLiteral("Le nom d'une phase ne peut pas être vide."));
        // The list is filled to the limit first, so that the last call is the one refused.
        row(
            "a hundred and first phase",
            [](auto& all) {
                while (all.size() < kMostPhases)
                    addPhase(all, 0);
                return addPhase(all, 0);
            },
            three, same, -1, QStringLiteral("Une tactique a au plus 100 phases."));
        // The second index is where the phase stands once moved, not a gap to insert it into:
        // moving 0 to 1 swaps the first two.
        row(
            "the first later",
            [](auto& all) {
                movePhase(all, 0, 1);
                return 1;
            },
            {p2, p1, p3}, {1, 0, 2}, 1);
        row(
            "the last earlier",
            [](auto& all) {
                movePhase(all, 2, 1);
                return 1;
            },
            {p1, p3, p2}, {0, 2, 1}, 1);
        row(
            "the first to the end",
            [](auto& all) {
                movePhase(all, 0, 2);
                return 2;
            },
            {p2, p3, p1}, {1, 2, 0}, 2);
        row(
            "the last to the start",
            [](auto& all) {
                movePhase(all, 2, 0);
                return 0;
            },
            {p3, p1, p2}, {2, 0, 1}, 0);
        // Three phases have 2 as their last index, so a target one past the end is refused, not
        // taken as "at the end".
        row(
            "the last later",
            [](auto& all) {
                movePhase(all, 2, 3);
                return 3;
            },
            three, same, -1, kNoSuchPhase);
    }

    void phaseOperations() {
        QFETCH(PhaseEdit, operation);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, from);
        QFETCH(int, shown);
        QFETCH(QString, raised);

        Tactic tactic = threePhases();
        const std::vector<Phase> before = tactic.phases();
        // Keeps this value when the operation raises, which is what the refused rows expect in
        // shown.
        int toShow = -1;
        // The operation works on a copy and setPhases comes last, so an operation that raises
        // halfway leaves the tactic whole.
        QCOMPARE(messageOf([&] {
                     std::vector<Phase> all = tactic.phases();
                     toShow = operation(all);
                     tactic.setPhases(all);
                 }),
                 raised);
        QCOMPARE(toShow, shown);

        // The expected phases are built from the old ones by index, so a phase that kept its name
        // but got the places of another would show.
        QStringList expected;
        for (qsizetype k = 0; k < names.size(); ++k) {
            Phase phase = before[static_cast<std::size_t>(from[k])];
            phase.name = names[k];
            expected += described({phase});
        }
        QCOMPARE(described(tactic.phases()), expected);
        // The first phase is the players'.
        for (int i = 0; i < tactic.playerCount(); ++i)
            QCOMPARE(tactic.players()[i].xPercent(),
                     before[static_cast<std::size_t>(from[0])].ours[i].xPercent);
        const auto read = reopened(tactic);
        QVERIFY(read);
        QCOMPARE(described(read->phases()), expected);
    }

    // A new formation, with as many players, more or fewer, chosen while a phase is shown.
    void formationChanged_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<FormationLines>("formation");
        QTest::addColumn<QString>("raised");

        // The lines add up to one less than the count, for the goalkeeper: 3 + 2 + 1 = 6 for seven
        // players.
        QTest::newRow("same count, in the first") << 0 << 7 << FormationLines{3, 0, 2, 0, 1} << kNone;
        QTest::newRow("same count, in the second") << 1 << 7 << FormationLines{2, 1, 2, 0, 1} << kNone;
        QTest::newRow("nine, in the last") << 2 << 9 << FormationLines{3, 0, 4, 0, 1} << kNone;
        QTest::newRow("eleven, in the first") << 0 << 11 << FormationLines{4, 4, 0, 0, 2} << kNone;
        QTest::newRow("five, in the second") << 1 << 5 << FormationLines{2, 0, 1, 0, 1} << kNone;
        // 4 + 4 + 3 and a goalkeeper do make twelve, so it is the range of the count that refuses
        // this row, not the sum.
        QTest::newRow("twelve") << 1 << 12 << FormationLines{4, 4, 0, 0, 3}
                                << QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11");
        // 3 + 3 + 1 and a goalkeeper make eight, not seven.
        QTest::newRow("lines that do not add up") << 1 << 7 << FormationLines{3, 0, 3, 0, 1}
                                                  << QStringLiteral("le nombre de joueurs ne correspond pas");
        QTest::newRow("a phase that does not exist")
            << 3 << 7 << FormationLines{3, 0, 2, 0, 1} << kNoSuchPhase;
    }

    void formationChanged() {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(FormationLines, formation);
        QFETCH(QString, raised);

        Tactic tactic = threePhases();
        const Tactic before = tactic;
        QCOMPARE(messageOf([&] { tactic.changeFormation(current, count, formation); }), raised);
        // A refusal must leave both the players and all the phases as they were, the shown one
        // included.
        if (raised != kNone) {
            QCOMPARE(snapshot(tactic), snapshot(before));
            QCOMPARE(described(tactic.phases()), described(before.phases()));
            return;
        }
        // A tactic of that formation places the players as a new formation does.
        const Tactic placed(QStringLiteral("placée"), count, formation);
        QCOMPARE(described(tactic.phases()),
                 described(expectedAfterPlacing(before.phases(), current, Team::Ours, placed.phase(0).ours)));
        QCOMPARE(tactic.playerCount(), count);
        QCOMPARE(tactic.formation(), formation);
        for (int i = 0; i < count; ++i) {
            // The position texts follow the new formation, while names stay with their slot. Slots
            // beyond the old count had no name to keep, hence the check on the index.
            QCOMPARE(tactic.players()[i].position(), placed.players()[i].position());
            if (i < before.playerCount())
                QCOMPARE(tactic.players()[i].name(), before.players()[i].name());
        }
        const auto read = reopened(tactic);
        QVERIFY(read);
        QCOMPARE(described(read->phases()), described(tactic.phases()));
    }

    // Other opponents chosen while a phase is shown: as many in a new formation, more, fewer, none, some
    // for a tactic that had none, or the same team in new colours.
    void opponentsChanged_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("countBefore");
        QTest::addColumn<int>("count"); // -1: the same team in new colours
        QTest::addColumn<FormationLines>("formation");

        QTest::newRow("same count, new formation, in the second")
            << 1 << 6 << 6 << FormationLines{3, 0, 1, 0, 1};
        QTest::newRow("eight, in the first") << 0 << 6 << 8 << FormationLines{3, 0, 3, 0, 1};
        QTest::newRow("five, in the last") << 2 << 6 << 5 << FormationLines{2, 0, 1, 0, 1};
        // With a count of 0 the test passes opponents without players, and each phase loses its
        // opponents' places.
        QTest::newRow("none, in the second") << 1 << 6 << 0 << FormationLines{};
        QTest::newRow("six for a tactic without, in the last")
            << 2 << 0 << 6 << FormationLines{2, 0, 2, 0, 1};
        QTest::newRow("new colours, in the last") << 2 << 6 << -1 << FormationLines{};
    }

    void opponentsChanged() {
        QFETCH(int, current);
        QFETCH(int, countBefore);
        QFETCH(int, count);
        QFETCH(FormationLines, formation);

        Tactic tactic = threePhases(countBefore);
        const Tactic before = tactic;
        // Stays as it is when count is 0, which is how "no opponents" is asked for.
        Opponents after;
        if (count > 0)
            after = placedOpponents(count, formation, 7, kOurs, Opponents().colours);
        if (count < 0) {
            // Taken with the places of the shown phase, as a coach would see them. Taken from
            // another phase, they would move the team in the shown one.
            after = tactic.opponentsInPhase(current);
            after.colours[0] = 0xFF00FF00u;
        }
        tactic.changeOpponents(current, after);

        QCOMPARE(described(tactic.phases()),
                 described(expectedAfterPlacing(before.phases(), current, Team::Opponents,
                                                placesOf(after.players))));
        QVERIFY(tactic.additions().opponents.colours == after.colours);
        QCOMPARE(tactic.additions().opponents.formation, after.formation);
        if (count < 0) // nobody moves
            QCOMPARE(described(tactic.phases()), described(before.phases()));
        // The opponents are not part of this comparison: it shows that changing them leaves the
        // coach's own team alone.
        QCOMPARE(snapshot(tactic), snapshot(before));
        const QJsonArray written = blockOf(tactic.fileBytes()).value(QStringLiteral("phases")).toArray();
        // The second entry is looked at because the first holds no places in any case. The -1 of
        // the colours row counts as having opponents.
        QCOMPARE(written[1].toObject().contains(QStringLiteral("opponents")), count != 0);
        const auto read = reopened(tactic);
        QVERIFY(read);
        QCOMPARE(described(read->phases()), described(tactic.phases()));
    }

    // Opponents set without the phases in mind (as additions) and a new player count: the later phases
    // follow, the new ones at their places in the first phase.
    void laterPhasesFollowTheCounts() {
        Tactic tactic = threePhases();
        const std::vector<Phase> before = tactic.phases();
        TacticAdditions additions = tactic.additions();
        additions.opponents = placedOpponents(8, {3, 0, 3, 0, 1}, 7, kOurs, Opponents().colours);
        tactic.setAdditions(additions);
        // Seven players become five after six opponents became eight, so one team shrinks and the
        // other grows in the same phases.
        tactic.setPlayerCount(5);
        std::vector<Phase> expected = before;
        for (Phase& phase : expected) {
            phase.ours.resize(5);
            // Slots 0 to 5 keep their places in each later phase; slots 6 and 7, new with the
            // eight opponents, start where the new team is placed.
            const std::size_t kept = phase.opponents.size();
            phase.opponents.resize(8);
            for (std::size_t i = kept; i < 8; ++i)
                phase.opponents[i] = placesOf(additions.opponents.players)[i];
        }
        // Comes after the loop and replaces what it did for the first phase, whose opponents are
        // those of the additions and so all stand at their new places.
        expected[0].opponents = placesOf(additions.opponents.players);
        QCOMPARE(described(tactic.phases()), described(expected));
    }
};

// These tests need no window, so they run with a plain core application. The moc file is included
// after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestPhases)
#include "TestPhases.moc"
