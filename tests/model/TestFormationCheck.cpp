// Formations the program refuses: a line count above 10 can never fit a team, whatever the other counts
// are, and is refused before anything is added up, so that huge counts whose sum wraps round to the player
// count are refused too. A refused formation changes nothing in the tactic.

#include "ModelFixture.h"
#include "model/Tactic.h"

#include <QTest>
#include <climits>

Q_DECLARE_METATYPE(PPostes)

namespace {

const QString kSumMessage = QStringLiteral("le nombre de joueurs ne correspond pas");
const QString kNegativeMessage = QStringLiteral("Le nombre de joueurs par ligne ne peut pas être négatif.");

// An eleven-player 4-4-2 that a coach has filled in: numbers, names, substitutes, moved discs, colours and a
// comment, so that any change a refused formation made would show.
TTactic EditedEleven() {
    TTactic tactic(QStringLiteral("Équipe"));
    for (int i = 0; i < 11; ++i) {
        TPlayer& p = tactic.TabPlayer()[i];
        p.SetNumero(i + 1);
        p.SetTitulaire(QStringLiteral("Joueur %1").arg(i + 1));
        p.SetRemp1(QStringLiteral("Remplaçant %1").arg(i + 1));
        p.SetPosLat(3 * i + 7);
        p.SetPosLon(90 - 4 * i);
    }
    tactic.TabPlayer()[6].SetPoste(QStringLiteral("Lib"));
    tactic.SetColor({QStringLiteral("00ff00"), QStringLiteral("123ABC"), QStringLiteral("FFFFFF")});
    tactic.SetCommentaire({QStringLiteral("Bloc bas"), QStringLiteral("Contre rapide")});
    return tactic;
}

} // namespace

class TestFormationCheck : public QObject {
    Q_OBJECT

private slots:
    void refusedFormations_data() {
        QTest::addColumn<PPostes>("formation");
        QTest::addColumn<QString>("message"); // empty: accepted
        // 1 + 2 × 2147483647 + 12 wraps round to 11 in 32 bits.
        QTest::newRow("two huge counts that wrap to 11")
            << PPostes{INT_MAX, INT_MAX, 12, 0, 0} << kSumMessage;
        QTest::newRow("one huge count") << PPostes{0, 0, 0, 0, INT_MAX} << kSumMessage;
        QTest::newRow("eleven in a line") << PPostes{11, 0, 0, 0, 0} << kSumMessage;
        QTest::newRow("above ten before a negative") << PPostes{12, -2, 0, 0, 0} << kSumMessage;
        QTest::newRow("negative that sums to 11") << PPostes{-1, 4, 4, 0, 3} << kNegativeMessage;
        QTest::newRow("most negative count") << PPostes{INT_MIN, 0, 0, 0, 0} << kNegativeMessage;
        QTest::newRow("negative before a huge count") << PPostes{4, -1, INT_MAX, 0, 0} << kNegativeMessage;
        QTest::newRow("ten in a line is a team") << PPostes{0, 0, 10, 0, 0} << QString();
    }

    void refusedFormations() {
        QFETCH(PPostes, formation);
        QFETCH(QString, message);
        const QString expected = message.isEmpty() ? QStringLiteral("(none)") : message;

        TTactic tactic = EditedEleven();
        const QString before = Snapshot(tactic);
        QCOMPARE(MessageOf([&] { tactic.SetPostes(formation); }), expected);
        if (message.isEmpty()) {
            QCOMPARE(tactic.Postes(), formation);
            return;
        }
        QCOMPARE(Snapshot(tactic), before);

        // Edit places nobody and keeps every player as he was.
        QCOMPARE(MessageOf([&] { tactic.Edit(formation); }), message);
        QCOMPARE(Snapshot(tactic), before);

        // A new tactic with that formation is not made.
        QCOMPARE(MessageOf([&] { TTactic(QStringLiteral("Nouvelle"), 11, formation); }), message);
    }

    // The accepted edit, for contrast: the same tactic takes a new formation and keeps its players' numbers
    // and names per slot.
    void acceptedEditPlacesEveryone() {
        TTactic tactic = EditedEleven();
        QCOMPARE(MessageOf([&] { tactic.Edit({0, 0, 10, 0, 0}); }), QStringLiteral("(none)"));
        QCOMPARE(tactic.Postes(), (PPostes{0, 0, 10, 0, 0}));
        for (int i = 1; i < 11; ++i) {
            QCOMPARE(tactic.TabPlayer()[i].PosLon(), 50);
            QCOMPARE(tactic.TabPlayer()[i].Numero(), i + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestFormationCheck)
#include "TestFormationCheck.moc"
