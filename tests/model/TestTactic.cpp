#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/Errors.h"

#include <QTest>
#include <functional>

Q_DECLARE_METATYPE(PPostes)

namespace {

const QString kNumberMessage = QStringLiteral("Le numéro doit être compris entre 1 et 99");
const QString kPositionMessage = QStringLiteral("la position doit être comprise entre 0 et 100");
const QString kCountMessage = QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11");
const QString kSumMessage = QStringLiteral("le nombre de joueurs ne correspond pas");
const QString kNegativeMessage = QStringLiteral("Le nombre de joueurs par ligne ne peut pas être négatif.");
const QString kColorMessage = QStringLiteral("Probleme avec les couleurs");

// "GB 50/91, DG 12/78, ..." for the slots in use.
QString Placement(const TTactic& tactic) {
    QStringList placed;
    for (int i = 0; i < tactic.nbPlayer(); ++i) {
        const TPlayer& p = tactic.TabPlayer()[i];
        placed.append(QStringLiteral("%1 %2/%3").arg(p.Poste()).arg(p.PosLat()).arg(p.PosLon()));
    }
    return placed.join(u", ");
}

} // namespace

class TestTactic : public QObject {
    Q_OBJECT

private slots:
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

        TPlayer player;
        player.SetNumero(5);
        player.SetPosLat(40);
        player.SetPosLon(60);
        const auto read = [&] {
            return setter == u"Numero"   ? player.Numero()
                   : setter == u"PosLat" ? player.PosLat()
                                         : player.PosLon();
        };
        const int before = read();
        const QString raised = MessageOf([&] {
            if (setter == u"Numero")
                player.SetNumero(value);
            else if (setter == u"PosLat")
                player.SetPosLat(value);
            else
                player.SetPosLon(value);
        });
        if (message.isEmpty()) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(read(), value);
        } else {
            QCOMPARE(raised, message);
            QCOMPARE(read(), before);
        }
    }

    void newPlayerIsEmpty() {
        const TPlayer player;
        QVERIFY(player.Poste().isEmpty() && player.Titulaire().isEmpty() && player.Remp1().isEmpty() &&
                player.Remp2().isEmpty() && player.Remp3().isEmpty());
        QCOMPARE(player.Numero(), 0);
        QCOMPARE(player.PosLat(), 0);
        QCOMPARE(player.PosLon(), 0);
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
        TTactic tactic(QStringLiteral("t"));
        const QString raised = MessageOf([&] { tactic.SetnbPlayer(value); });
        QCOMPARE(raised, message.isEmpty() ? QStringLiteral("(none)") : message);
        QCOMPARE(tactic.nbPlayer(), message.isEmpty() ? value : 11);
    }

    void formationChecks_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<PPostes>("formation");
        QTest::addColumn<QString>("message");
        QTest::newRow("5: 0-0-0-0-4") << 5 << PPostes{0, 0, 0, 0, 4} << QString();
        QTest::newRow("5: 1-1-1-1-1") << 5 << PPostes{1, 1, 1, 1, 1} << kSumMessage;
        QTest::newRow("11: 4-4-1") << 11 << PPostes{4, 0, 4, 0, 1} << kSumMessage;
        QTest::newRow("10: 5,-1,5,0,0") << 10 << PPostes{5, -1, 5, 0, 0} << kNegativeMessage;
        QTest::newRow("11: negative and wrong sum") << 11 << PPostes{-1, 0, 0, 0, 0} << kNegativeMessage;
    }

    void formationChecks() {
        QFETCH(int, players);
        QFETCH(PPostes, formation);
        QFETCH(QString, message);

        TTactic tactic(QStringLiteral("t"), players, PPostes{players - 1, 0, 0, 0, 0});
        const QString before = Placement(tactic);
        const QString raised = MessageOf([&] { tactic.SetPostes(formation); });
        if (message.isEmpty()) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(tactic.Postes(), formation);
            return;
        }
        QCOMPARE(raised, message);
        QCOMPARE(tactic.Postes(), (PPostes{players - 1, 0, 0, 0, 0}));
        // Edit refuses the same way, and places nobody.
        QCOMPARE(MessageOf([&] { tactic.Edit(formation); }), message);
        QCOMPARE(Placement(tactic), before);
        // And so does the constructor.
        QCOMPARE(MessageOf([&] { TTactic(QStringLiteral("u"), players, formation); }), message);
    }

    void constructorChecksCountFirst() {
        QCOMPARE(MessageOf([] { TTactic(QStringLiteral("t"), 4, PPostes{-1, 9, 9, 9, 9}); }), kCountMessage);
        QCOMPARE(MessageOf([] { TTactic(QStringLiteral("t"), 12, PPostes{4, 0, 4, 0, 3}); }), kCountMessage);
    }

    void colors_data() {
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("mixed case") << QStringList{"ff00aa", "0000FF", "123abc"} << true;
        QTest::newRow("five characters") << QStringList{"FF000", "000000", "000000"} << false;
        QTest::newRow("seven characters") << QStringList{"FF0000", "0000000", "000000"} << false;
        QTest::newRow("G") << QStringList{"FF0000", "000000", "00000G"} << false;
        QTest::newRow("number sign") << QStringList{"#F0000", "000000", "000000"} << false;
        QTest::newRow("blank") << QStringList{"FF0000", "00 000", "000000"} << false;
        QTest::newRow("empty") << QStringList{"FF0000", "000000", ""} << false;
        QTest::newRow("non-ASCII digit") << QStringList{"FF0000", "000000", "00000\u0661"} << false;
        QTest::newRow("full-width letter") << QStringList{"FF0000", "\uFF21BCDEF", "000000"} << false;
    }

    void colors() {
        QFETCH(QStringList, colors);
        QFETCH(bool, accepted);
        TTactic tactic(QStringLiteral("t"));
        const PColor given{colors[0], colors[1], colors[2]};
        // The one check of colour texts says the same as the tactic.
        QCOMPARE(std::all_of(colors.begin(), colors.end(), IsColorText), accepted);
        const QString raised = MessageOf([&] { tactic.SetColor(given); });
        if (accepted) {
            QCOMPARE(raised, QStringLiteral("(none)"));
            QCOMPARE(tactic.Color(), given);
        } else {
            QCOMPARE(raised, kColorMessage);
            QCOMPARE(tactic.Color(), (PColor{"FF0000", "000000", "000000"}));
        }
    }

    void colorEntry() {
        TTactic tactic(QStringLiteral("t"));
        tactic.SetColorEntry(1, QStringLiteral("00FF00"));
        QCOMPARE(tactic.Color(), (PColor{"FF0000", "00FF00", "000000"}));
        QCOMPARE(MessageOf([&] { tactic.SetColorEntry(2, QStringLiteral("xyz")); }), kColorMessage);
        QCOMPARE(tactic.Color()[2], QStringLiteral("000000"));
    }

    void defaultTactic() {
        const TTactic tactic(QStringLiteral("Attaque"));
        QCOMPARE(tactic.Name(), QStringLiteral("Attaque"));
        QCOMPARE(tactic.nbPlayer(), 11);
        QCOMPARE(tactic.TabPlayer().size(), std::size_t(11));
        QCOMPARE(tactic.Postes(), (PPostes{4, 0, 4, 0, 2}));
        QCOMPARE(tactic.Color(), (PColor{"FF0000", "000000", "000000"}));
        QVERIFY(tactic.Commentaire().isEmpty());
        QCOMPARE(Placement(tactic),
                 QStringLiteral("GB 50/91, DG 12/78, DC 38/78, DC 62/78, DD 88/78, MG 12/50, "
                                "MC 38/50, MC 62/50, MD 88/50, AC 25/22, AC 75/22"));
        for (const TPlayer& p : tactic.TabPlayer())
            QCOMPARE(p.Numero(), 0);
    }

    void placement_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<PPostes>("formation");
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
        for (int count = 4; count <= 10; ++count)
            QTest::addRow("line of %d", count)
                << count + 1 << PPostes{0, 0, count, 0, 0} << QStringLiteral("GB 50/91, ") + lines[count - 1];
        // Lines of 1 to 3 need other players to reach five.
        QTest::newRow("line of 1") << 5 << PPostes{3, 0, 1, 0, 0}
                                   << QStringLiteral("GB 50/91, DG 17/78, DC 50/78, DD 83/78, ") + lines[0];
        QTest::newRow("line of 2") << 5 << PPostes{2, 0, 2, 0, 0}
                                   << QStringLiteral("GB 50/91, DC 25/78, DC 75/78, ") + lines[1];
        QTest::newRow("line of 3") << 5 << PPostes{1, 0, 3, 0, 0}
                                   << QStringLiteral("GB 50/91, DC 50/78, ") + lines[2];
        QTest::newRow("2-0-1-0-1") << 5 << PPostes{2, 0, 1, 0, 1}
                                   << "GB 50/91, DC 25/78, DC 75/78, MC 50/50, AC 50/22";
        QTest::newRow("4-2-0-3-1")
            << 11 << PPostes{4, 2, 0, 3, 1}
            << "GB 50/91, DG 12/78, DC 38/78, DC 62/78, DD 88/78, MDC 25/64, MDC 75/64, "
               "MOG 17/36, MOC 50/36, MOD 83/36, AC 50/22";
        QTest::newRow("0-0-0-0-4") << 5 << PPostes{0, 0, 0, 0, 4}
                                   << "GB 50/91, AG 12/22, AC 38/22, AC 62/22, AD 88/22";
        QTest::newRow("0-1-0-3-0") << 5 << PPostes{0, 1, 0, 3, 0}
                                   << "GB 50/91, MDC 50/64, MOG 17/36, MOC 50/36, MOD 83/36";
    }

    void placement() {
        QFETCH(int, players);
        QFETCH(PPostes, formation);
        QFETCH(QString, placement);
        const TTactic tactic(QStringLiteral("t"), players, formation);
        QCOMPARE(tactic.TabPlayer().size(), std::size_t(players));
        QCOMPARE(tactic.Postes(), formation);
        QCOMPARE(Placement(tactic), placement);
    }

    void editKeepsEachSlotsPlayer() {
        TTactic tactic(QStringLiteral("t"));
        for (int i = 0; i < 11; ++i) {
            TPlayer& p = tactic.TabPlayer()[i];
            p.SetNumero(i + 1);
            p.SetTitulaire(QStringLiteral("Joueur %1").arg(i));
            p.SetRemp1(QStringLiteral("R1-%1").arg(i));
            p.SetRemp2(QStringLiteral("R2-%1").arg(i));
            p.SetRemp3(QStringLiteral("R3-%1").arg(i));
        }
        tactic.TabPlayer()[4].SetPoste(QStringLiteral("libero"));
        tactic.TabPlayer()[6].SetPosLat(3);

        tactic.Edit({3, 0, 5, 0, 2});

        QCOMPARE(tactic.Postes(), (PPostes{3, 0, 5, 0, 2}));
        QCOMPARE(Placement(tactic),
                 QStringLiteral("GB 50/91, DG 17/78, DC 50/78, DD 83/78, MG 10/50, MC 30/50, "
                                "MC 50/50, MC 70/50, MD 90/50, AC 25/22, AC 75/22"));
        for (int i = 0; i < 11; ++i) {
            const TPlayer& p = tactic.TabPlayer()[i];
            QCOMPARE(p.Numero(), i + 1);
            QCOMPARE(p.Titulaire(), QStringLiteral("Joueur %1").arg(i));
            QCOMPARE(p.Remp1(), QStringLiteral("R1-%1").arg(i));
            QCOMPARE(p.Remp2(), QStringLiteral("R2-%1").arg(i));
            QCOMPARE(p.Remp3(), QStringLiteral("R3-%1").arg(i));
        }
    }

    void editLeavesSlotsBeyondTheCount() {
        TTactic tactic(QStringLiteral("t"));
        tactic.SetnbPlayer(7);
        tactic.Edit({2, 0, 2, 0, 2});
        QCOMPARE(Placement(tactic),
                 QStringLiteral("GB 50/91, DC 25/78, DC 75/78, MC 25/50, MC 75/50, AC 25/22, "
                                "AC 75/22"));
        // Slots 7 to 10 keep the default 4-4-2 values.
        QCOMPARE(tactic.TabPlayer()[8].Poste(), QStringLiteral("MD"));
        QCOMPARE(tactic.TabPlayer()[8].PosLat(), 88);
        QCOMPARE(tactic.TabPlayer()[10].Poste(), QStringLiteral("AC"));
        QCOMPARE(tactic.TabPlayer()[10].PosLat(), 75);
    }
};

QTEST_GUILESS_MAIN(TestTactic)
#include "TestTactic.moc"
