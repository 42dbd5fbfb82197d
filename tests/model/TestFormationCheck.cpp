// Formations the program refuses: a line count above 10 can never fit a team, whatever the other counts
// are, and is refused before anything is added up, so that huge counts whose sum wraps round to the player
// count are refused too. A refused formation changes nothing in the tactic.

#include "ModelFixture.h"
#include "model/Tactic.h"

#include <QTest>
#include <climits>

Q_DECLARE_METATYPE(FormationLines)

namespace {

const QString kSumMessage = QStringLiteral("le nombre de joueurs ne correspond pas");
const QString kNegativeMessage = QStringLiteral("Le nombre de joueurs par ligne ne peut pas être négatif.");

// An eleven-player 4-4-2 that a coach has filled in: numbers, names, substitutes, moved discs, colours and a
// comment, so that any change a refused formation made would show.
Tactic editedEleven() {
    Tactic tactic(QStringLiteral("Équipe"));
    for (int i = 0; i < 11; ++i) {
        Player& p = tactic.players()[i];
        p.setNumber(i + 1);
        p.setName(QStringLiteral("Joueur %1").arg(i + 1));
        p.setSubstitute1(QStringLiteral("Remplaçant %1").arg(i + 1));
        p.setXPercent(3 * i + 7);
        p.setYPercent(90 - 4 * i);
    }
    tactic.players()[6].setPosition(QStringLiteral("Lib"));
    tactic.setColour({QStringLiteral("00ff00"), QStringLiteral("123ABC"), QStringLiteral("FFFFFF")});
    tactic.setComment({QStringLiteral("Bloc bas"), QStringLiteral("Contre rapide")});
    return tactic;
}

} // namespace

class TestFormationCheck : public QObject {
    Q_OBJECT

private slots:
    void refusedFormations_data() {
        QTest::addColumn<FormationLines>("formation");
        QTest::addColumn<QString>("message"); // empty: accepted
        // 1 + 2 × 2147483647 + 12 wraps round to 11 in 32 bits.
        QTest::newRow("two huge counts that wrap to 11")
            << FormationLines{INT_MAX, INT_MAX, 12, 0, 0} << kSumMessage;
        QTest::newRow("one huge count") << FormationLines{0, 0, 0, 0, INT_MAX} << kSumMessage;
        QTest::newRow("eleven in a line") << FormationLines{11, 0, 0, 0, 0} << kSumMessage;
        QTest::newRow("above ten before a negative") << FormationLines{12, -2, 0, 0, 0} << kSumMessage;
        QTest::newRow("negative that sums to 11") << FormationLines{-1, 4, 4, 0, 3} << kNegativeMessage;
        QTest::newRow("most negative count") << FormationLines{INT_MIN, 0, 0, 0, 0} << kNegativeMessage;
        QTest::newRow("negative before a huge count")
            << FormationLines{4, -1, INT_MAX, 0, 0} << kNegativeMessage;
        QTest::newRow("ten in a line is a team") << FormationLines{0, 0, 10, 0, 0} << QString();
    }

    void refusedFormations() {
        QFETCH(FormationLines, formation);
        QFETCH(QString, message);
        const QString expected = message.isEmpty() ? QStringLiteral("(none)") : message;

        Tactic tactic = editedEleven();
        const QString before = snapshot(tactic);
        QCOMPARE(messageOf([&] { tactic.setFormation(formation); }), expected);
        if (message.isEmpty()) {
            QCOMPARE(tactic.formation(), formation);
            return;
        }
        QCOMPARE(snapshot(tactic), before);

        // Edit places nobody and keeps every player as he was.
        QCOMPARE(messageOf([&] { tactic.placeInFormation(formation); }), message);
        QCOMPARE(snapshot(tactic), before);

        // A new tactic with that formation is not made.
        QCOMPARE(messageOf([&] { Tactic(QStringLiteral("Nouvelle"), 11, formation); }), message);
    }

    // The accepted edit, for contrast: the same tactic takes a new formation and keeps its players' numbers
    // and names per slot.
    void acceptedEditPlacesEveryone() {
        Tactic tactic = editedEleven();
        QCOMPARE(messageOf([&] { tactic.placeInFormation({0, 0, 10, 0, 0}); }), QStringLiteral("(none)"));
        QCOMPARE(tactic.formation(), (FormationLines{0, 0, 10, 0, 0}));
        for (int i = 1; i < 11; ++i) {
            QCOMPARE(tactic.players()[i].yPercent(), 50);
            QCOMPARE(tactic.players()[i].number(), i + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestFormationCheck)
#include "TestFormationCheck.moc"
