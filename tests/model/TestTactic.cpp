/*
 * Checks the rules that Tactic and its Player slots keep: the ranges the setters accept, the order
 * of the constructor's checks, and the place a formation gives to each slot. The _data functions
 * fill tables, and Qt Test runs the function of the same name once per row, which reads the row
 * with QFETCH. Refusals are seen through messageOf, which yields the text of the raised error, or
 * "(none)" when the call goes through. A refused setter has to leave the old state, so the tests
 * read it again afterwards. Each test builds its own objects, so their order does not matter.
 */
#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/Errors.h"

#include <QTest>
#include <functional>

// Qt Test keeps the cells of a data table as QVariant, so a type used in addColumn and QFETCH has
// to be a known metatype.
Q_DECLARE_METATYPE(FormationLines)

namespace {

// These texts are compared whole with what the model raises, so changing a word, an accent or a
// capital there means changing it here too.
const QString kNumberMessage = QStringLiteral("Le numéro doit être compris entre 1 et 99");
const QString kPositionMessage = QStringLiteral("la position doit être comprise entre 0 et 100");
const QString kCountMessage = QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11");
const QString kSumMessage = QStringLiteral("le nombre de joueurs ne correspond pas");
const QString kNegativeMessage = QStringLiteral("Le nombre de joueurs par ligne ne peut pas être négatif.");
const QString kColorMessage = QStringLiteral("Probleme avec les couleurs");

// "GB 50/91, DG 12/78, ..." for the slots in use.
QString placesOf(const Tactic& tactic) {
    // Stops at playerCount, not at the size of players(): slots beyond the count never show up in
    // this text and have to be checked directly.
    QStringList placed;
    for (int i = 0; i < tactic.playerCount(); ++i) {
        const Player& p = tactic.players()[i];
        placed.append(QStringLiteral("%1 %2/%3").arg(p.position()).arg(p.xPercent()).arg(p.yPercent()));
    }
    return placed.join(u", ");
}

} // namespace

class TestTactic : public QObject {
    Q_OBJECT

private slots:
    // Each range is probed at both ends and one step outside, because an off-by-one in a
    // comparison shows only there.
    void playerSetterBounds_data() {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message"); // empty: accepted

        for (const auto& [value, message] : std::vector<std::pair<int, QString>>{
                 {1, {}}, {99, {}}, {0, kNumberMessage}, {100, kNumberMessage}, {-1, kNumberMessage}})
            QTest::addRow("Numero %d", value) << "Numero" << value << message;
        for (const QString& setter : {QStringLiteral("PosLat"), QStringLiteral("PosLon")})
            for (const auto& [value, message] : std::vector<std::pair<int, QString>>{
                     {0, {}}, {100, {}}, {37, {}}, {-1, kPositionMessage}, {101, kPositionMessage}})
                QTest::addRow("%s %d", qPrintable(setter), value) << setter << value << message;
    }

    void playerSetterBounds() {
        QFETCH(QString, setter);
        QFETCH(int, value);
        QFETCH(QString, message);

        // The starting values 5, 40 and 60 are valid and occur in no row, so an accepted value
        // that was not stored would be noticed, and so would a refused one that was.
        Player player;
        player.setNumber(5);
        player.setXPercent(40);
        player.setYPercent(60);
        // Reads back the field the row is about. A setter name other than "Numero" and "PosLat"
        // falls through to yPercent, matching the last branch of the call below.
        const auto read = [&] {
            return setter == u"Numero"   ? player.number()
                   : setter == u"PosLat" ? player.xPercent()
                                         : player.yPercent();
        };
        const int before = read();
        const QString raised = messageOf([&] {
            if (setter == u"Numero")
                player.setNumber(value);
            else if (setter == u"PosLat")
                player.setXPercent(value);
            else
                player.setYPercent(value);
        });
        if (message.isEmpty()) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(read(), value);
        } else {
            QCOMPARE(raised, message);
            // The check has to come before the assignment in the setter: after PosLat 101 the x
            // position is still 40.
            QCOMPARE(read(), before);
        }
    }

    void newPlayerIsEmpty() {
        const Player player;
        QVERIFY(player.position().isEmpty() && player.name().isEmpty() && player.substitute1().isEmpty() &&
                player.substitute2().isEmpty() && player.substitute3().isEmpty());
        // 0 lies outside the 1 to 99 that setNumber accepts, so it marks a player without a number
        // and cannot be set again through that setter.
        QCOMPARE(player.number(), 0);
        QCOMPARE(player.xPercent(), 0);
        QCOMPARE(player.yPercent(), 0);
    }

    void playerCountBounds_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("5") << 5 << QString();
        QTest::newRow("11") << 11 << QString();
        QTest::newRow("4") << 4 << kCountMessage;
        QTest::newRow("12") << 12 << kCountMessage;
        QTest::newRow("0") << 0 << kCountMessage;
    }

    void playerCountBounds() {
        QFETCH(int, value);
        QFETCH(QString, message);
        Tactic tactic(QStringLiteral("t"));
        const QString raised = messageOf([&] { tactic.setPlayerCount(value); });
        QCOMPARE(raised, message.isEmpty() ? QStringLiteral("(none)") : message);
        // A fresh tactic has 11 players, so a refused count, such as 12, has to leave 11.
        QCOMPARE(tactic.playerCount(), message.isEmpty() ? value : 11);
    }

    void formationChecks_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<FormationLines>("formation");
        QTest::addColumn<QString>("message");
        // The five lines must add up to the player count less one, since the goalkeeper belongs to
        // no line. Here 4 = 5 - 1 passes; below, five lines of 1 make 5, and 4+4+1 makes 9 where
        // 11 players need 10.
        QTest::newRow("5: 0-0-0-0-4") << 5 << FormationLines{0, 0, 0, 0, 4} << QString();
        QTest::newRow("5: 1-1-1-1-1") << 5 << FormationLines{1, 1, 1, 1, 1} << kSumMessage;
        QTest::newRow("11: 4-4-1") << 11 << FormationLines{4, 0, 4, 0, 1} << kSumMessage;
        // 5-1+5 is 9, the right sum for 10 players, so only the check for negative lines can
        // refuse this row.
        QTest::newRow("10: 5,-1,5,0,0") << 10 << FormationLines{5, -1, 5, 0, 0} << kNegativeMessage;
        // Both rules are broken, as the sum is -1 instead of 10. The expected message shows that
        // the sign is checked before the sum.
        QTest::newRow("11: negative and wrong sum")
            << 11 << FormationLines{-1, 0, 0, 0, 0} << kNegativeMessage;
    }

    void formationChecks() {
        QFETCH(int, players);
        QFETCH(FormationLines, formation);
        QFETCH(QString, message);

        // Putting everyone but the goalkeeper in the first line gives a valid start for any count
        // in the table, and one that differs from the formation the accepted row sets.
        Tactic tactic(QStringLiteral("t"), players, FormationLines{players - 1, 0, 0, 0, 0});
        const QString before = placesOf(tactic);
        const QString raised = messageOf([&] { tactic.setFormation(formation); });
        if (message.isEmpty()) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(tactic.formation(), formation);
            return;
        }
        QCOMPARE(raised, message);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(tactic.formation(), (FormationLines{players - 1, 0, 0, 0, 0}));
        // Edit refuses the same way, and places nobody.
        QCOMPARE(messageOf([&] { tactic.placeInFormation(formation); }), message);
        QCOMPARE(placesOf(tactic), before);
        // And so does the constructor.
        QCOMPARE(messageOf([&] { Tactic(QStringLiteral("u"), players, formation); }), message);
    }

    void constructorChecksCountFirst() {
        // Both the count and the lines are wrong here, and the count has to be reported.
        QCOMPARE(messageOf([] {
                     Tactic(QStringLiteral("t"), 4, FormationLines{-1, 9, 9, 9, 9});
                 }),
                 kCountMessage);
        // 4+4+3 is 11, which fits 12 players, so only the upper limit of the count is left to
        // refuse this.
        QCOMPARE(messageOf([] {
                     Tactic(QStringLiteral("t"), 12, FormationLines{4, 0, 4, 0, 3});
                 }),
                 kCountMessage);
    }

    void colors_data() {
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<bool>("accepted");
        // A colour is exactly six ASCII hexadecimal digits in either case, without a number sign.
        // Each refused row breaks this in one place, which moves among the three texts so that
        // none of them goes unchecked.
        QTest::newRow("mixed case") << QStringList{"ff00aa", "0000FF", "123abc"} << true;
        QTest::newRow("five characters") << QStringList{"FF000", "000000", "000000"} << false;
        QTest::newRow("seven characters") << QStringList{"FF0000", "0000000", "000000"} << false;
        QTest::newRow("G") << QStringList{"FF0000", "000000", "00000G"} << false;
        QTest::newRow("number sign") << QStringList{"#F0000", "000000", "000000"} << false;
        QTest::newRow("blank") << QStringList{"FF0000", "00 000", "000000"} << false;
        QTest::newRow("empty") << QStringList{"FF0000", "000000", ""} << false;
        // Six characters long, so the length does not refuse it. U+0661 is a digit to Unicode, and
        // a check built on QChar::isDigit would let it through.
        QTest::newRow("non-ASCII digit") << QStringList{"FF0000", "000000", "00000\u0661"} << false;
        // The escape takes exactly four digits, so this text is U+FF21 followed by BCDEF, again
        // six characters.
        QTest::newRow("full-width letter") << QStringList{"FF0000", "\uFF21BCDEF", "000000"} << false;
    }

    void colors() {
        QFETCH(QStringList, colors);
        QFETCH(bool, accepted);
        Tactic tactic(QStringLiteral("t"));
        const ColourTexts given{colors[0], colors[1], colors[2]};
        // The one check of colour texts says the same as the tactic.
        QCOMPARE(std::all_of(colors.begin(), colors.end(), isColorText), accepted);
        const QString raised = messageOf([&] { tactic.setColour(given); });
        if (accepted) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            // Colours come back as typed: "ff00aa" is not turned into capitals.
            QCOMPARE(tactic.colours(), given);
        } else {
            QCOMPARE(raised, kColorMessage);
            QCOMPARE(tactic.colours(), (ColourTexts{"FF0000", "000000", "000000"}));
        }
    }

    void colorEntry() {
        Tactic tactic(QStringLiteral("t"));
        // The index counts from 0, so 1 changes the second colour and leaves its neighbours alone.
        tactic.setColourText(1, QStringLiteral("00FF00"));
        QCOMPARE(tactic.colours(), (ColourTexts{"FF0000", "00FF00", "000000"}));
        QCOMPARE(messageOf([&] { tactic.setColourText(2, QStringLiteral("xyz")); }), kColorMessage);
        QCOMPARE(tactic.colours()[2], QStringLiteral("000000"));
    }

    void defaultTactic() {
        const Tactic tactic(QStringLiteral("Attaque"));
        QCOMPARE(tactic.name(), QStringLiteral("Attaque"));
        QCOMPARE(tactic.playerCount(), 11);
        QCOMPARE(tactic.players().size(), std::size_t(11));
        QCOMPARE(tactic.formation(), (FormationLines{4, 0, 4, 0, 2}));
        QCOMPARE(tactic.colours(), (ColourTexts{"FF0000", "000000", "000000"}));
        QVERIFY(tactic.comment().isEmpty());
        // Slot 0 is the goalkeeper; the lines follow from defence to attack, each from small x to
        // large. The y values fall by 14 from line to line: 78, 64, 50, 36, 22. The default
        // formation uses the first, third and fifth.
        QCOMPARE(placesOf(tactic),
                 QStringLiteral("GB 50/91, DG 12/78, DC 38/78, DC 62/78, DD 88/78, MG 12/50, "
                                "MC 38/50, MC 62/50, MD 88/50, AC 25/22, AC 75/22"));
        for (const Player& p : tactic.players())
            QCOMPARE(p.number(), 0);
    }

    // The x values of a line of n players fit (2k-1)*50/n, rounded, with halves going to the even
    // number: for n = 4 that is 12.5, 37.5, 62.5 and 87.5, giving 12, 38, 62 and 88. Lines of one
    // or two have centre codes only, from three on each end gets a side code, and from seven on
    // two at each end do.
    void placement_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<FormationLines>("formation");
        QTest::addColumn<QString>("placement");

        // One line of each count, as the midfield of a tactic with no other line.
        const char* lines[] = {
            "MC 50/50",
            "MC 25/50, MC 75/50",
            "MG 17/50, MC 50/50, MD 83/50",
            "MG 12/50, MC 38/50, MC 62/50, MD 88/50",
            "MG 10/50, MC 30/50, MC 50/50, MC 70/50, MD 90/50",
            "MG 8/50, MC 25/50, MC 42/50, MC 58/50, MC 75/50, MD 92/50",
            "MG 7/50, MG 21/50, MC 36/50, MC 50/50, MC 64/50, MD 79/50, MD 93/50",
            "MG 6/50, MG 19/50, MC 31/50, MC 44/50, MC 56/50, MC 69/50, MD 81/50, MD 94/50",
            "MG 6/50, MG 17/50, MC 28/50, MC 39/50, MC 50/50, MC 61/50, MC 72/50, MD 83/50, MD 94/50",
            "MG 5/50, MG 15/50, MC 25/50, MC 35/50, MC 45/50, MC 55/50, MC 65/50, MC 75/50, MD 85/50, MD "
            "95/50",
        };
        // The goalkeeper makes it count + 1 players, so 4 to 10 covers the allowed 5 to 11.
        for (int count = 4; count <= 10; ++count)
            QTest::addRow("line of %d", count) << count + 1 << FormationLines{0, 0, count, 0, 0}
                                               << QStringLiteral("GB 50/91, ") + lines[count - 1];
        // Lines of 1 to 3 need other players to reach five.
        QTest::newRow("line of 1") << 5 << FormationLines{3, 0, 1, 0, 0}
                                   << QStringLiteral("GB 50/91, DG 17/78, DC 50/78, DD 83/78, ") + lines[0];
        QTest::newRow("line of 2") << 5 << FormationLines{2, 0, 2, 0, 0}
                                   << QStringLiteral("GB 50/91, DC 25/78, DC 75/78, ") + lines[1];
        QTest::newRow("line of 3") << 5 << FormationLines{1, 0, 3, 0, 0}
                                   << QStringLiteral("GB 50/91, DC 50/78, ") + lines[2];
        QTest::newRow("2-0-1-0-1") << 5 << FormationLines{2, 0, 1, 0, 1}
                                   << "GB 50/91, DC 25/78, DC 75/78, MC 50/50, AC 50/22";
        // The empty fourth number in the middle takes no slot and does not shift the lines in
        // front of it: the MOG, MOC and MOD still stand at y 36.
        QTest::newRow("4-2-0-3-1")
            << 11 << FormationLines{4, 2, 0, 3, 1}
            << "GB 50/91, DG 12/78, DC 38/78, DC 62/78, DD 88/78, MDC 25/64, MDC 75/64, "
               "MOG 17/36, MOC 50/36, MOD 83/36, AC 50/22";
        QTest::newRow("0-0-0-0-4") << 5 << FormationLines{0, 0, 0, 0, 4}
                                   << "GB 50/91, AG 12/22, AC 38/22, AC 62/22, AD 88/22";
        QTest::newRow("0-1-0-3-0") << 5 << FormationLines{0, 1, 0, 3, 0}
                                   << "GB 50/91, MDC 50/64, MOG 17/36, MOC 50/36, MOD 83/36";
    }

    void placement() {
        QFETCH(int, players);
        QFETCH(FormationLines, formation);
        QFETCH(QString, placement);
        const Tactic tactic(QStringLiteral("t"), players, formation);
        QCOMPARE(tactic.players().size(), std::size_t(players));
        QCOMPARE(tactic.formation(), formation);
        QCOMPARE(placesOf(tactic), placement);
    }

    void editKeepsEachSlotsPlayer() {
        Tactic tactic(QStringLiteral("t"));
        for (int i = 0; i < 11; ++i) {
            Player& p = tactic.players()[i];
            p.setNumber(i + 1);
            p.setName(QStringLiteral("Joueur %1").arg(i));
            p.setSubstitute1(QStringLiteral("R1-%1").arg(i));
            p.setSubstitute2(QStringLiteral("R2-%1").arg(i));
            p.setSubstitute3(QStringLiteral("R3-%1").arg(i));
        }
        // Two edits by hand that placing has to overwrite: slot 4 ends as MG 10/50 and slot 6 as
        // MC 50/50.
        tactic.players()[4].setPosition(QStringLiteral("libero"));
        tactic.players()[6].setXPercent(3);

        tactic.placeInFormation({3, 0, 5, 0, 2});

        QCOMPARE(tactic.formation(), (FormationLines{3, 0, 5, 0, 2}));
        QCOMPARE(placesOf(tactic),
                 QStringLiteral("GB 50/91, DG 17/78, DC 50/78, DD 83/78, MG 10/50, MC 30/50, "
                                "MC 50/50, MC 70/50, MD 90/50, AC 25/22, AC 75/22"));
        // Numbers, names and substitutes belong to the slot, not to the position. Slot 4 changes
        // from DD to MG and still holds number 5.
        for (int i = 0; i < 11; ++i) {
            const Player& p = tactic.players()[i];
            QCOMPARE(p.number(), i + 1);
            QCOMPARE(p.name(), QStringLiteral("Joueur %1").arg(i));
            QCOMPARE(p.substitute1(), QStringLiteral("R1-%1").arg(i));
            QCOMPARE(p.substitute2(), QStringLiteral("R2-%1").arg(i));
            QCOMPARE(p.substitute3(), QStringLiteral("R3-%1").arg(i));
        }
    }

    void editLeavesSlotsBeyondTheCount() {
        Tactic tactic(QStringLiteral("t"));
        // Lowering the count does not remove slots: players() can still be read up to slot 10
        // below. The formation passed next has to fit the new count, 2+2+2 = 7-1.
        tactic.setPlayerCount(7);
        tactic.placeInFormation({2, 0, 2, 0, 2});
        QCOMPARE(placesOf(tactic),
                 QStringLiteral("GB 50/91, DC 25/78, DC 75/78, MC 25/50, MC 75/50, AC 25/22, "
                                "AC 75/22"));
        // Slots 7 to 10 keep the default 4-4-2 values.
        QCOMPARE(tactic.players()[8].position(), QStringLiteral("MD"));
        QCOMPARE(tactic.players()[8].xPercent(), 88);
        QCOMPARE(tactic.players()[10].position(), QStringLiteral("AC"));
        QCOMPARE(tactic.players()[10].xPercent(), 75);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTactic)
#include "TestTactic.moc"
