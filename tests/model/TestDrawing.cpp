// What the coach draws on the phases: every kind of drawing and the arrows' look come back whole from the
// file, and a tactic without them is written as before; drawings the file holds wrongly are dropped and
// named, their neighbours kept; an arrow's end follows what it is attached to and stays where it was once
// that is gone; a copied phase takes its drawings; each drawing has its French name.

#include "ModelFixture.h"
#include "model/Tactic.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

// Makes these types usable as columns of QTest data tables, which store their values in QVariant.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(DrawnItem)
Q_DECLARE_METATYPE(std::vector<DrawnItem>)

char* toString(const PitchPoint& point) {
    // Lets a failed QCOMPARE of two places print them, for example "12.5/3", instead of only
    // saying that they differ.
    return QTest::toString(QStringLiteral("%1/%2").arg(point.x).arg(point.y));
}

namespace {

// The names by which loadBytes reports a part of the file that it could not read in full; an empty
// list means that everything was read.
const QString kUnread = QStringLiteral("des dessins");
const QString kStylesUnread = QStringLiteral("l'apparence des flèches");
// The lines hold 2 + 0 + 3 + 0 + 1 = 6 players, and the goalkeeper makes seven.
const FormationLines kOurs{2, 0, 3, 0, 1}; // seven players

// A free end: only its place is given, and the holder keeps its default, nobody.
ArrowEnd at(double x, double y) {
    return {{x, y}};
}

// Attached; its stored place is set when the tactic takes it.
ArrowEnd on(Holder holder, int slot = 0) {
    // The slot counts from 0 among the players or the opponents. For the ball it has no use and
    // stays 0.
    return {{0, 0}, holder, slot};
}

// The control point and the colour are optional, and leaving them out is a state of its own that
// has to survive the file like the others.
DrawnItem arrow(ArrowKind kind, ArrowEnd from, ArrowEnd to, std::optional<PitchPoint> control = {},
                std::optional<Argb> colour = {}) {
    return {Arrow{kind, from, to, control, colour}, {}};
}

DrawnItem cone(double x, double y) {
    return {Cone{{x, y}}, {}};
}

// The place defaults to the middle of the pitch for the rows that are only about the text.
DrawnItem label(const QString& text, double x = 50, double y = 50) {
    return {TextLabel{{x, y}, text, {}}, {}};
}

// Every kind of drawing, ends attached to each kind of holder, places with decimals and at the limits.
std::vector<DrawnItem> everyKind() {
    // Needs at least seven players and six opponents, as the ends use player slot 6 and opponent
    // slot 5. The decimals stop at two places because a tactic rounds to the hundredth, and finer
    // ones would not compare equal. The emoji lies outside the basic Unicode plane, so it also
    // tests text made of surrogate pairs.
    return {arrow(ArrowKind::Pass, on(Holder::Ours, 2), on(Holder::Ours, 5)),
            arrow(ArrowKind::Run, on(Holder::Ours, 6), at(80.25, 12.5), PitchPoint{150, -50}, 0x80FF0000u),
            arrow(ArrowKind::Dribble, on(Holder::Ball), at(60, 35.75)),
            arrow(ArrowKind::Pass, at(-10, 110), on(Holder::Opponent, 5)),
            {Zone{ZoneShape::Rectangle, {10, 10}, {30.5, 25}, 0x4000FF00u, 0xFF00FF00u}, {}},
            {Zone{ZoneShape::Ellipse, {60, 60}, {90, 80}, 0x20FFFFFFu, 0x80000000u}, {}},
            {TextLabel{{50, 45.5}, QStringLiteral("Pressing ici"), 0xFFFFEB3Bu}, {}},
            label(QStringLiteral("2 contre 1 — « Łukasz » 😀"), 20, 70),
            cone(33.33, 66.67)};
}

// Seven players and six opponents, the ball on the board, in two phases where everyone stands elsewhere;
// every kind of drawing in the first, three arrows in the second; the runs and the dribbles drawn their own
// way.
Tactic drawnTactic() {
    Tactic tactic(QStringLiteral("Dessins"), 7, kOurs);
    TacticAdditions additions;
    additions.ball = PitchPlace{50, 50};
    additions.opponents = placedOpponents(6, {2, 0, 2, 0, 1}, 7, kOurs, Opponents().colours);
    // Ball and opponents are set before the phases are taken out, so that both the first phase and
    // its copy hold them.
    tactic.setAdditions(additions);
    std::vector<Phase> all = tactic.phases();
    // The copy lands at index 1. Until it is changed below, everyone stands where they do in the
    // first phase.
    addPhase(all, 0);
    // The three moved here, player 2, opponent 5 and the ball, are holders in both phases, so an
    // end resolved against the wrong phase would land on a visibly different place.
    all[1].ours[2] = {20, 30};
    all[1].opponents[5] = {70, 20};
    all[1].ball = PitchPlace{40, 45};
    all[0].drawings = everyKind();
    all[1].drawings = {arrow(ArrowKind::Run, on(Holder::Ours, 2), on(Holder::Opponent, 5)),
                       arrow(ArrowKind::Pass, on(Holder::Ball), on(Holder::Ours, 6), PitchPoint{10.5, 20}),
                       arrow(ArrowKind::Dribble, on(Holder::Opponent, 0), at(5, 5))};
    tactic.setPhases(all);
    // Taken afresh from the tactic, so that setting them again changes only the look of the
    // arrows.
    additions = tactic.additions();
    // The runs change in every field and the dribbles in the width alone, at 50, the widest
    // accepted. Passes keep their default, which lets a test check that they are not written.
    additions.drawingStyles.of(ArrowKind::Run) = {LineStyle::Solid, 0xC0123456u, 12};
    additions.drawingStyles.of(ArrowKind::Dribble).width = 50;
    tactic.setAdditions(additions);
    return tactic;
}

// A member "drawings" of two valid items around what is given; the expected read: the two alone.
void damagedRow(const char* tag, const char* item) {
    const QByteArray first = json("{'type':'cone','x':1,'y':2}");
    const QByteArray last = json("{'type':'arrow','kind':'pass','from':{'x':1,'y':1,'player':0},"
                                 "'to':{'x':5.25,'y':5}}");
    // The row holds two arrays: the one to load, and the same without the middle item, which must
    // load without any complaint.
    QTest::newRow(tag) << '[' + first + ',' + json(item) + ',' + last + ']' << '[' + first + ',' + last + ']';
}

// count cones at places that all differ, as a member "drawings".
QByteArray cones(int count) {
    // The column is the number modulo 100 and the row its hundreds, so cone 250 stands at 50/2.
    // Differing places let a comparison show which cones were kept, not just how many.
    QByteArray array = "[";
    for (int k = 0; k < count; ++k)
        array += json("{'type':'cone','x':%1,'y':%2},")
                     .replace("%1", QByteArray::number(k % 100))
                     .replace("%2", QByteArray::number(k / 100 % 100));
    // Removes the comma after the last item. With no items there is none, and chopping would take
    // the opening bracket.
    array.chop(count > 0 ? 1 : 0);
    return array + ']';
}

} // namespace

// Each test builds its own tactics, so the tests share no state and can run in any order. Many go
// through the file both ways, as fileBytes and loadBytes have to agree on what a drawing is.
class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    // Every kind of drawing in two phases and the look of two kinds of arrows: the file gives them back,
    // and is written the same again.
    void everyDrawingComesBackFromTheFile() {
        const Tactic tactic = drawnTactic();
        const QByteArray bytes = tactic.fileBytes();
        const QJsonObject block = blockOf(bytes);
        const QJsonArray phases = block.value(QStringLiteral("phases")).toArray();
        QCOMPARE(phases[0].toObject().value(QStringLiteral("drawings")).toArray().size(), everyKind().size());
        QCOMPARE(phases[1].toObject().value(QStringLiteral("drawings")).toArray().size(), 3);
        // QJsonObject returns its keys sorted, hence this order. "pass" is missing because its
        // look is still the default.
        QCOMPARE(block.value(QStringLiteral("drawingStyles")).toObject().keys(),
                 (QStringList{QStringLiteral("dribble"), QStringLiteral("run")}));

        Tactic read(QStringLiteral("lu"));
        QCOMPARE(read.loadBytes(bytes), QStringList());
        QVERIFY(read.phases() == tactic.phases());
        QVERIFY(read.additions().drawingStyles == tactic.additions().drawingStyles);
        // Writing what was just read must give the same bytes, so opening and saving a file does
        // not alter it.
        QCOMPARE(read.fileBytes(), bytes);
        // What was drawn is what the tactic holds, the attached ends storing where they stand.
        std::vector<DrawnItem> drawn = everyKind();
        // The drawings were given with attached ends at 0/0, while the tactic stores the place of
        // the holder. The expected list needs those places filled in from the first phase before
        // the two can be equal.
        const std::vector<Phase> all = read.phases();
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (auto* a = std::get_if<Arrow>(&drawn[i].shape)) {
                a->from.place = endPlace(a->from, all[0]);
                a->to.place = endPlace(a->to, all[0]);
            }
        QVERIFY(all[0].drawings == drawn);
    }

    // A tactic whose drawings and arrows' look go back to none and the defaults is written as before them;
    // while they are there, the member holding them is written.
    void withoutDrawingsTheFileIsAsBefore_data() {
        // Each row is three edits: prepare makes the tactic to start from, draw adds something,
        // undo takes it away again. The last column is the member that must be in the file between
        // the two.
        QTest::addColumn<Edit>("prepare");
        QTest::addColumn<Edit>("draw");
        QTest::addColumn<Edit>("undo");
        QTest::addColumn<QString>("member");

        const Edit nothing = [](Tactic&) {};
        // Takes the style by value, as the edit is stored in the table and runs long after this
        // function has finished.
        const auto styled = [](ArrowStyle style) {
            return onAdditions([style](TacticAdditions& a) { a.drawingStyles.of(ArrowKind::Pass) = style; });
        };
        const Edit ballAndOpponents = onAdditions([](TacticAdditions& a) {
            a.ball = PitchPlace{40, 60};
            a.opponents = placedOpponents(6, {2, 0, 2, 0, 1}, 7, kOurs, Opponents().colours);
        });
        const QString phases = QStringLiteral("phases");
        QTest::newRow("the one phase drawn on, then wiped")
            << nothing << onPhases([](auto& all) { all[0].drawings = everyKind(); })
            << onPhases([](auto& all) { all[0].drawings.clear(); }) << phases;
        QTest::newRow("with ball and opponents, a cone put and taken away")
            << ballAndOpponents << onPhases([](auto& all) { all[0].drawings = {cone(1, 1)}; })
            << onPhases([](auto& all) { all[0].drawings.clear(); }) << phases;
        // Here the drawings go with their phase and are not cleared first, so nothing of a removed
        // phase may stay in the file.
        QTest::newRow("a second phase drawn on, then removed") << ballAndOpponents << onPhases([](auto& all) {
            addPhase(all, 0);
            all[1].drawings = everyKind();
        }) << onPhases([](auto& all) { removePhase(all, 1); }) << phases;
        // Setting the default look by hand must count as having no look of one's own, or the
        // member would remain in the file.
        QTest::newRow("passes in another look, then the default again")
            << nothing << styled({LineStyle::Dashed, 0xFFFFD600u, 6})
            << styled(defaultArrowStyle(ArrowKind::Pass)) << QStringLiteral("drawingStyles");
    }

    void withoutDrawingsTheFileIsAsBefore() {
        QFETCH(Edit, prepare);
        QFETCH(Edit, draw);
        QFETCH(Edit, undo);
        QFETCH(QString, member);

        Tactic tactic(QStringLiteral("Avant"), 7, kOurs);
        prepare(tactic);
        // Taken after prepare, since the ball and the opponents have a place in the file of their
        // own.
        const QByteArray before = tactic.fileBytes();
        draw(tactic);
        const QJsonObject drawn = blockOf(tactic.fileBytes());
        QVERIFY(drawn.contains(member));
        // With one phase, the entry is there for the drawings alone: it holds them and the name,
        // and no places of players or ball. The row with two phases is left out, as its entries
        // may hold more.
        if (tactic.phaseCount() == 1 && member == u"phases")
            QCOMPARE(drawn.value(member).toArray()[0].toObject().keys(),
                     (QStringList{QStringLiteral("drawings"), QStringLiteral("name")}));
        undo(tactic);
        QCOMPARE(tactic.fileBytes(), before);
    }

    // A second phase's drawings as the file holds them: what breaks a rule is dropped and named once, its
    // neighbours and the first phase's drawings are read; reading stays quick however many there are.
    void damagedDrawingsAreDropped_data() {
        QTest::addColumn<QByteArray>("drawings");
        QTest::addColumn<QByteArray>("expected");

        // The rows go from items that cannot be recognised, through places out of range, to ends,
        // colours and texts that break a rule.
        damagedRow("no object", "3");
        damagedRow("no type", "{'x':1,'y':2}");
        damagedRow("an unknown type", "{'type':'circle','x':1,'y':2}");
        damagedRow("an unknown kind of arrow",
                   "{'type':'arrow','kind':'shot','from':{'x':1,'y':1},'to':{'x':2,'y':2}}");
        damagedRow("an arrow without its end", "{'type':'arrow','kind':'run','from':{'x':1,'y':1}}");
        damagedRow("a place as a text", "{'type':'cone','x':'50','y':2}");
        // A hundredth beyond the limit is enough to drop the item; it is not moved back to 110.
        damagedRow("a place beyond 110", "{'type':'cone','x':110.01,'y':2}");
        damagedRow("a place below -10", "{'type':'text','x':5,'y':-10.5,'text':'ici'}");
        damagedRow("a zone's corner off the pitch",
                   "{'type':'zone','shape':'ellipse','from':{'x':1,'y':1},'to':{'x':2,'y':200},"
                   "'fill':'#FFFFFF','outline':'#000000'}");
        damagedRow("a zone without fill", "{'type':'zone','shape':'rectangle','from':{'x':1,'y':1},"
                                          "'to':{'x':2,'y':2},'outline':'#000000'}");
        damagedRow("a control point far off",
                   "{'type':'arrow','kind':'pass','from':{'x':1,'y':1},'to':{'x':2,'y':2},"
                   "'control':{'x':150.5,'y':0}}");
        damagedRow("an arrow of no length",
                   "{'type':'arrow','kind':'pass','from':{'x':7,'y':7},'to':{'x':7,'y':7}}");
        // An arrow whose start holds these members besides its place.
        const auto fromHolding = [](const char* tag, const QByteArray& members) {
            const QByteArray item = "{'type':'arrow','kind':'run','from':{'x':1,'y':1," + members +
                                    "},'to':{'x':2,'y':2,'player':3}}";
            damagedRow(tag, item.constData());
        };
        fromHolding("both ends on one player", "'player':3");
        // Slots run from 0 to 10, so 11 would be a twelfth player.
        fromHolding("a player that no tactic has", "'player':11");
        fromHolding("an opponent below 0", "'opponent':-1");
        fromHolding("a slot that is a fraction", "'player':2.5");
        // The member marks an end on the ball by being true. False is not read as a free end but
        // drops the arrow.
        fromHolding("a ball that is false", "'ball':false");
        // An end has one holder at most. With two the arrow is dropped, and neither is preferred.
        fromHolding("an end on a player and the ball", "'player':2,'ball':true");
        damagedRow("a colour that is no colour", "{'type':'text','x':1,'y':1,'text':'a','colour':'#12345G'}");
        damagedRow("an opacity of 256",
                   "{'type':'text','x':1,'y':1,'text':'a','colour':'#123456','opacity':256}");
        damagedRow("an opacity without a colour", "{'type':'text','x':1,'y':1,'text':'a','opacity':3}");
        damagedRow("a text that is a number", "{'type':'text','x':1,'y':1,'text':3}");
        // Gives the start of an array: the bracket, one text of the given size and a comma. The
        // closing quote is written out because the text is added after json() has turned the
        // single quotes into double ones.
        const auto textOf = [](qsizetype size) {
            return "[" + json("{'type':'text','x':1,'y':1,'text':'") + QByteArray(size, 'a') + "\"},";
        };
        // mid(1) removes the bracket of the second array, so that its cones continue the first.
        // The text is one character over the limit of 200.
        QTest::newRow("a text of 201 characters")
            << textOf(kLongestDrawnText + 1) + cones(2).mid(1) << cones(2);
        // The item is dropped like the one above, and the time limit in the test keeps the cost of
        // refusing it bounded.
        QTest::newRow("a text of almost a megabyte") << textOf(1000000) + cones(2).mid(1) << cones(2);
        // There are no neighbours to keep here: the member is dropped as a whole and the phase is
        // read as having no drawings.
        QTest::newRow("drawings that are no array")
            << json("{'type':'cone','x':1,'y':2}") << QByteArray("[]");
        // Of 501 cones the first 500 are kept in their order, and only the rest is dropped.
        QTest::newRow("one more than the most") << cones(kMostDrawings + 1) << cones(kMostDrawings);
        // Far beyond the limit, to show that the reading time does not grow out of hand with the
        // items that are dropped.
        QTest::newRow("thousands") << cones(40000) << cones(kMostDrawings);
    }

    void damagedDrawingsAreDropped() {
        QFETCH(QByteArray, drawings);
        QFETCH(QByteArray, expected);
        // The file is the plain text of five players, a zero byte, then the JSON block. The
        // drawings under test go into the second phase, while the first has one cone that must
        // survive whatever happens after it.
        const auto file = [](const QByteArray& later) {
            return fivePlayers() + '\0' +
                   json("{'kalvorin':1,'ball':{'x':10,'y':20},'phases':[{'name':'A','drawings':"
                        "[{'type':'cone','x':9,'y':9}]},{'name':'B','drawings':") +
                   later + "}]}";
        };
        Tactic tactic(QStringLiteral("t"));
        QElapsedTimer timer;
        timer.start();
        // One name in the list, however many items were dropped: 39500 surplus cones are reported
        // like a single bad one.
        QCOMPARE(tactic.loadBytes(file(drawings)), QStringList{kUnread});
        QVERIFY2(timer.elapsed() < readBudgetMs(), qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        // The expected phases are read from a file that holds only the good items, so both sides
        // go through the same rounding and the same attachment of ends.
        Tactic valid(QStringLiteral("u"));
        QCOMPARE(valid.loadBytes(file(expected)), QStringList());
        QVERIFY(tactic.phases() == valid.phases());
        QCOMPARE(tactic.phase(0).drawings.size(), std::size_t(1));
        // The ball is stored beside the phases in the same block, so this shows that a bad drawing
        // costs nothing outside its list.
        QCOMPARE(tactic.additions().ball, (PitchPlace{10, 20}));
        // What was dropped is gone for good: the next save writes the file as if the bad items had
        // never been there.
        QCOMPARE(tactic.fileBytes(), valid.fileBytes());
    }

    // The arrows' look as the file holds it: one that cannot be read is dropped whole and named.
    void damagedStylesAreDropped_data() {
        QTest::addColumn<QByteArray>("styles");
        QTest::newRow("no object") << json("[]");
        QTest::newRow("a kind's style that is no object") << json("{'run':3}");
        // Together with the next row this brackets the width: 0 and 51 are refused, while
        // drawnTactic uses 50.
        QTest::newRow("no width") << json("{'pass':{'width':0}}");
        QTest::newRow("too wide") << json("{'pass':{'width':51}}");
        QTest::newRow("an unknown line") << json("{'dribble':{'line':'dotted'}}");
        // The run alone would be valid, but one unreadable style drops them all, so its width of 8
        // is lost too.
        QTest::newRow("a colour that is no colour") << json("{'run':{'width':8},'pass':{'colour':'red'}}");
    }

    void damagedStylesAreDropped() {
        QFETCH(QByteArray, styles);
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(
            tactic.loadBytes(fivePlayers() + '\0' + json("{'kalvorin':1,'drawingStyles':") + styles + '}'),
            QStringList{kStylesUnread});
        // Back to the defaults for every kind, with nothing kept of the styles that could be read.
        QVERIFY(tactic.additions().drawingStyles == DrawingStyles());
        // With the look dropped there is nothing left to put in the block, so neither it nor the
        // zero byte is written.
        QCOMPARE(tactic.fileBytes(), fivePlayers());
    }

    // A style that gives some members takes the others from its kind's default, and keeps the members this
    // version does not know.
    void aStyleInPart() {
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(tactic.loadBytes(fivePlayers() + '\0' +
                                  json("{'kalvorin':1,'drawingStyles':{'run':{'width':9,'glow':true}}}")),
                 QStringList());
        ArrowStyle run = defaultArrowStyle(ArrowKind::Run);
        // The expected style is the default with only the width changed, so line and colour have
        // to come from the default.
        run.width = 9;
        QVERIFY(tactic.additions().drawingStyles.of(ArrowKind::Run) == run);
        const QJsonObject written =
            blockOf(tactic.fileBytes()).value(QStringLiteral("drawingStyles")).toObject();
        // The look of the other two kinds equals the default and is not written.
        QCOMPARE(written.keys(), QStringList{QStringLiteral("run")});
        QCOMPARE(written.value(QStringLiteral("run")).toObject().value(QStringLiteral("glow")),
                 QJsonValue(true));
    }

    // What an arrow's end is attached to goes, or moves: in each phase an end whose holder is still there
    // stands where it does, and one whose holder is gone is let go where it stood.
    void attachedEndsFollowAndStay_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("letsGo");

        // Five opponents are slots 0 to 4. The arrows on opponent 5 lose their holder in both
        // phases, while the one from opponent 0 keeps it.
        const auto fewerOpponents = [] {
            return placedOpponents(5, {2, 0, 1, 0, 1}, 7, kOurs, Opponents().colours);
        };
        QTest::newRow("five opponents instead of six")
            << Edit([=](Tactic& t) { t.changeOpponents(1, fewerOpponents()); }) << true;
        QTest::newRow("no opponents") << Edit([](Tactic& t) { t.changeOpponents(0, Opponents()); }) << true;
        // The same loss by the other way in: setAdditions has to let go of the ends just as
        // changeOpponents does.
        QTest::newRow("five opponents, set as additions")
            << onAdditions([=](TacticAdditions& a) { a.opponents = fewerOpponents(); }) << true;
        QTest::newRow("the ball taken off in the first phase")
            << onAdditions([](TacticAdditions& a) { a.ball.reset(); }) << true;
        // Only the second phase loses the ball, so its pass lets go there, while the dribble of
        // the first phase stays attached.
        QTest::newRow("the ball hidden in the second phase")
            << onPhases([](std::vector<Phase>& all) { all[1].ball.reset(); }) << true;
        // Slots 5 and 6 go. In the first phase that frees the end of one pass and the start of the
        // run, and in the second the end of the pass from the ball.
        QTest::newRow("five players") << Edit([](Tactic& t) {
            t.changeFormation(1, 5, {2, 0, 1, 0, 1});
        }) << true;
        // Nobody disappears here, so the ends must stay attached and take the new places.
        QTest::newRow("players and ball moved") << onPhases([](std::vector<Phase>& all) {
            all[1].ours[2] = {90, 90};
            all[1].ball = PitchPlace{1, 1};
        }) << false;
        // The six earlier slots still exist among eight, so every end keeps its holder even where
        // that opponent now stands elsewhere.
        QTest::newRow("eight opponents") << Edit([](Tactic& t) {
            t.changeOpponents(0, placedOpponents(8, {3, 0, 3, 0, 1}, 7, kOurs, Opponents().colours));
        }) << false;
    }

    void attachedEndsFollowAndStay() {
        QFETCH(Edit, edit);
        QFETCH(bool, letsGo);

        Tactic tactic = drawnTactic();
        const std::vector<Phase> before = tactic.phases();
        edit(tactic);
        const std::vector<Phase> after = tactic.phases();
        int letGo = 0;
        for (std::size_t k = 0; k < after.size(); ++k) {
            // An edit may change an arrow but never removes or reorders drawings, which is what
            // allows the lists to be compared index by index.
            QCOMPARE(after[k].drawings.size(), before[k].drawings.size());
            for (std::size_t i = 0; i < after[k].drawings.size(); ++i) {
                const auto* was = std::get_if<Arrow>(&before[k].drawings[i].shape);
                const auto* now = std::get_if<Arrow>(&after[k].drawings[i].shape);
                if (!was)
                    continue;
                QVERIFY(now);
                for (const auto& [wasEnd, nowEnd] :
                     {std::pair(was->from, now->from), std::pair(was->to, now->to)}) {
                    // Checks the starting point: before the edit, each end already stores the
                    // place where its holder stands in that phase.
                    QCOMPARE(wasEnd.place, endPlace(wasEnd, before[k]));
                    // The holder from before is looked up in the phase from after. There is no
                    // place either when it has gone or when the end was free from the start, so
                    // the other branch covers both cases.
                    if (const auto place = holderPlace(wasEnd, after[k])) {
                        QVERIFY(nowEnd.holder == wasEnd.holder && nowEnd.slot == wasEnd.slot);
                        QCOMPARE(nowEnd.place, *place);
                    } else {
                        // Adds one only if the end had a holder. Ends that were always free pass
                        // the same checks but do not count as let go.
                        letGo += wasEnd.holder != Holder::Nobody;
                        QVERIFY(nowEnd.holder == Holder::Nobody);
                        // The place is that of the same phase before the edit, so the arrow does
                        // not jump when its holder disappears.
                        QCOMPARE(nowEnd.place, wasEnd.place);
                    }
                    // The rule behind all the rows: after any edit, the stored place and the one
                    // worked out from the holder agree.
                    QCOMPARE(endPlace(nowEnd, after[k]), nowEnd.place);
                }
            }
        }
        // Keeps a row from passing without testing anything: one that should free ends must free
        // at least one, and the others none.
        QCOMPARE(letGo > 0, letsGo);
        Tactic read(QStringLiteral("lu"));
        QCOMPARE(read.loadBytes(tactic.fileBytes()), QStringList());
        QVERIFY(read.phases() == after);
    }

    // A copy of a phase draws what it does, without the members of its drawings this version does not know.
    void aCopiedPhaseTakesItsDrawings() {
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(
            tactic.loadBytes(fivePlayers() + '\0' +
                             json("{'kalvorin':1,'phases':[{'name':'A','drawings':[{'type':'arrow',"
                                  "'kind':'run','from':{'x':1,'y':2,'player':4,'grip':1},'to':{'x':3,'y':4},"
                                  "'note':'appel'}]}]}")),
            QStringList());
        std::vector<Phase> all = tactic.phases();
        // addPhase returns the index of the copy, here right after the phase it was made from.
        QCOMPARE(addPhase(all, 0), 1);
        QVERIFY(all[1].drawings == all[0].drawings);
        tactic.setPhases(all);
        const QJsonArray written = blockOf(tactic.fileBytes()).value(QStringLiteral("phases")).toArray();
        // The first drawing of phase k as it stands in the written file.
        const auto itemOf = [&written](int k) {
            return written[k].toObject().value(QStringLiteral("drawings")).toArray()[0].toObject();
        };
        QCOMPARE(itemOf(0).value(QStringLiteral("note")), QJsonValue(QStringLiteral("appel")));
        // Unknown members are kept inside an arrow's end as well as on the drawing itself.
        QCOMPARE(itemOf(0).value(QStringLiteral("from")).toObject().value(QStringLiteral("grip")),
                 QJsonValue(1));
        QVERIFY(!itemOf(1).contains(QStringLiteral("note")));
        // The copied end has its holder and place and no "grip". The names are in alphabetical
        // order because QJsonObject sorts them.
        QCOMPARE(itemOf(1).value(QStringLiteral("from")).toObject().keys(),
                 (QStringList{QStringLiteral("player"), QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(itemOf(1).value(QStringLiteral("from")).toObject().value(QStringLiteral("player")),
                 QJsonValue(4));
    }

    // What a tactic refuses to hold, with its message, and what it holds of what it takes: places to the
    // hundredth, as the file writes them.
    void drawingsATacticTakes_data() {
        QTest::addColumn<std::vector<DrawnItem>>("drawings");
        // An empty list marks a row that must be refused, so a row that is taken always needs at
        // least one drawing.
        QTest::addColumn<std::vector<DrawnItem>>("held"); // nothing when refused
        QTest::addColumn<QString>("raised");

        const auto taken = [](const char* tag, const std::vector<DrawnItem>& drawings,
                              const std::vector<DrawnItem>& held) {
            // "(none)" is the text messageOf gives when the call raised nothing.
            QTest::newRow(tag) << drawings << held << QStringLiteral("(none)");
        };
        const auto refused = [](const char* tag, const std::vector<DrawnItem>& drawings, const char* raised) {
            QTest::newRow(tag) << drawings << std::vector<DrawnItem>() << QString::fromUtf8(raised);
        };
        std::vector<DrawnItem> most;
        for (int k = 0; k < kMostDrawings; ++k)
            most.push_back(cone(k % 100, k / 100));
        // The row keeps its own copy of the list, so the cone added next for the refused row does
        // not change this one.
        taken("the most", most, most);
        most.push_back(cone(99, 99));
        refused("one more", most, "Une phase a au plus 500 dessins.");
        // The arrow is a hundredth long, the shortest that remains an arrow after rounding. The
        // text is 200 times "é", which takes 400 bytes in UTF-8, so it passes only if characters
        // are counted and not bytes.
        const std::vector limits{
            cone(kPlaceMin, kPlaceMax),
            arrow(ArrowKind::Run, at(1, 1), at(1, 1.01), PitchPoint{kControlMin, kControlMax}),
            label(QString(kLongestDrawnText, u'é'))};
        taken("at the limits", limits, limits);
        // Rounded and not cut off: 87.6751 becomes 87.68, while 12.344999 becomes 12.34 and 0.004
        // becomes 0.
        taken("to the hundredth",
              {cone(12.344999, 87.6751),
               arrow(ArrowKind::Pass, at(0.004, 1), at(2, 2), PitchPoint{3.14159, 2})},
              {cone(12.34, 87.68), arrow(ArrowKind::Pass, at(0, 1), at(2, 2), PitchPoint{3.14, 2})});
        const char* off = "Un dessin sort du terrain.";
        // From code an item off the pitch raises an error for the whole phase, whereas from a file
        // it is dropped and its neighbours are kept.
        refused("beyond 110", {cone(1, kPlaceMax + 0.01)}, off);
        refused("a zone's corner below -10", {{Zone{ZoneShape::Rectangle, {kPlaceMin - 0.5, 1}, {2, 2}}, {}}},
                off);
        refused("a control point far off",
                {arrow(ArrowKind::Pass, at(1, 1), at(2, 2), PitchPoint{1, kControlMax + 0.5})},
                "La courbe d'une flèche s'éloigne trop du terrain.");
        refused("a text too long", {label(QString(kLongestDrawnText + 1, u'a'))},
                "Un texte sur le terrain a au plus 200 caractères.");
        const char* noLength = "Une flèche doit relier deux points différents.";
        refused("an arrow of no length", {arrow(ArrowKind::Pass, at(3, 4), at(3, 4))}, noLength);
        // The ends are given without places of their own, but both resolve to the ball and so to
        // one point.
        refused("from the ball to the ball", {arrow(ArrowKind::Pass, on(Holder::Ball), on(Holder::Ball))},
                noLength);
        refused("a twelfth player", {arrow(ArrowKind::Pass, on(Holder::Ours, 11), at(3, 4))},
                "Une flèche est attachée à un joueur qui n'existe pas.");
    }

    void drawingsATacticTakes() {
        QFETCH(std::vector<DrawnItem>, drawings);
        QFETCH(std::vector<DrawnItem>, held);
        QFETCH(QString, raised);

        Tactic tactic = drawnTactic();
        const std::vector<Phase> before = tactic.phases();
        // Only the drawings of the copied phase are replaced, so whatever setPhase refuses is due
        // to them.
        Phase second = before[1];
        second.drawings = drawings;
        QCOMPARE(messageOf([&] { tactic.setPhase(1, second); }), raised);
        if (held.empty()) {
            // A refusal leaves both phases as they were, with the earlier drawings still in place.
            QVERIFY(tactic.phases() == before);
            return;
        }
        QVERIFY(tactic.phase(1).drawings == held);
        // What a tactic accepts it must also be able to read back, so the limits in memory and in
        // the file are tested against each other.
        Tactic read(QStringLiteral("lu"));
        QCOMPARE(read.loadBytes(tactic.fileBytes()), QStringList());
        QVERIFY(read.phases() == tactic.phases());
    }

    // The names a screen reader says, the players named as the board names them.
    void accessibleNames_data() {
        QTest::addColumn<DrawnItem>("item");
        QTest::addColumn<QString>("name");

        // Slots 7 and 9 carry the numbers 8 and 10 set in the test, so a name built from the slot
        // would read differently.
        QTest::newRow("a pass between two numbers")
            << arrow(ArrowKind::Pass, on(Holder::Ours, 7), on(Holder::Ours, 9))
            << QStringLiteral("Passe de 8 vers 10");
        // A free end is left out of the name: there is no "vers" when the run goes to a bare
        // place.
        QTest::newRow("a run from a name")
            << arrow(ArrowKind::Run, on(Holder::Ours, 10), at(3, 3)) << QStringLiteral("Course de Mbappé");
        QTest::newRow("a dribble from the ball")
            << arrow(ArrowKind::Dribble, on(Holder::Ball), at(3, 3)) << QStringLiteral("Conduite du ballon");
        // Slot 2 is spoken as 3, since the namer counts opponents from 1.
        QTest::newRow("a pass to an opponent") << arrow(ArrowKind::Pass, at(3, 3), on(Holder::Opponent, 2))
                                               << QStringLiteral("Passe vers Adversaire 3");
        QTest::newRow("a pass to the ball") << arrow(ArrowKind::Pass, on(Holder::Ours, 7), on(Holder::Ball))
                                            << QStringLiteral("Passe de 8 vers le ballon");
        QTest::newRow("a free run") << arrow(ArrowKind::Run, at(1, 1), at(3, 3)) << QStringLiteral("Course");
        QTest::newRow("a rectangle") << DrawnItem{Zone{ZoneShape::Rectangle, {1, 1}, {3, 3}}, {}}
                                     << QStringLiteral("Zone rectangulaire");
        QTest::newRow("an ellipse") << DrawnItem{Zone{ZoneShape::Ellipse, {1, 1}, {3, 3}}, {}}
                                    << QStringLiteral("Zone ovale");
        QTest::newRow("a text") << label(QStringLiteral("Pressing ici"))
                                << QStringLiteral("Texte « Pressing ici »");
        QTest::newRow("a cone") << cone(5, 5) << QStringLiteral("Cône");
    }

    void accessibleNames() {
        QFETCH(DrawnItem, item);
        QFETCH(QString, name);
        Tactic tactic(QStringLiteral("t"));
        tactic.players()[7].setNumber(8);
        tactic.players()[9].setNumber(10);
        tactic.players()[10].setName(QStringLiteral("Mbappé"));
        // Names players and opponents only. The ball is worded by accessibleName itself; if it
        // were passed here, it would be taken for the player in slot 0.
        const HolderNamer nameOf = [&tactic](Holder holder, int slot) {
            if (holder == Holder::Opponent)
                return QStringLiteral("Adversaire %1").arg(slot + 1);
            const Player& player = tactic.players()[slot];
            // The number comes first, and 0 means that there is none. Slot 10 was given only a
            // name, so it is called "Mbappé".
            return player.number() != 0 ? QString::number(player.number()) : player.name();
        };
        QCOMPARE(accessibleName(item, nameOf), name);
    }
};

// No window is opened, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestDrawing)
#include "TestDrawing.moc"
