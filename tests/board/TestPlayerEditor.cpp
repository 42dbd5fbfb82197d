#include "BoardFixture.h"

#include "widgets/Application.h"
#include "widgets/ColorPanel.h"
#include "platform/Rounding.h"
#include "board/BoardView.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class TestPlayerEditor : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QStringList FErrors;
    std::unique_ptr<TForm1> FForm;

    TForm1& Form() { return *FForm; }

    // Clicks "Modifier" as the user does; a failure lands in FErrors.
    void Modify() { QTest::mouseClick(Form().ButtonModifierJoueur, Qt::LeftButton); }

    // The rows of slot i shown: name row, then substitute rows 1 to 3.
    QString Rows(int i) {
        TForm1& f = Form();
        QString rows;
        for (const PlayerMarkerItem::Tag& tag : f.markers[i]->layout().tags)
            rows += tag.shown ? u'1' : u'0';
        return rows;
    }

    // Everything the board shows of the slots other than i.
    QString OtherMarkers(int i) {
        TForm1& f = Form();
        QStringList state;
        for (int j = 0; j < 11; ++j)
            if (j != i)
                state << f.markers[j]->layout().discText + f.markers[j]->layout().tags[0].text + f.markers[j]->layout().tags[1].text + Rows(j);
        return state.join(u',');
    }

private slots:
    void initTestCase() {
        UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    void init() {
        FErrors.clear();
        FForm = std::make_unique<TForm1>();
        QVERIFY(SizePictureArea(*FForm, 900, 700));
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Édition"));
        TPlayer& ten = tactic->TabPlayer()[6];
        ten.SetNumero(10);
        ten.SetTitulaire(QStringLiteral("Zidane"));
        ten.SetRemp1(QStringLiteral("Pirès"));
        ten.SetRemp2(QStringLiteral("Djorkaeff"));
        ten.SetRemp3(QStringLiteral("Micoud"));
        Form().ShowTactic(std::move(tactic));
    }

    void cleanup() { FForm.reset(); }

    void clickOnDiscOrItsTextOpensTheEditor() {
        TForm1& f = Form();
        QWidget* canvas = f.boardView->viewport();
        QVERIFY(canvas);
        f.ColorButtonClick(1);
        // The centre of disc 7 lies on its text, its rim on the circle only.
        const QRectF disc7 = f.markers[6]->sceneDiscRect();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, disc7.center().toPoint());
        QCOMPARE(f.ActiveIndex, 6);
        QVERIFY(f.PanelModifierJoueur->isVisible());
        QVERIFY(f.ColorPanel1->isHidden());
        QCOMPARE(f.EditNumero->text(), QStringLiteral("10"));
        QCOMPARE(f.EditNom->text(), QStringLiteral("Zidane"));
        QCOMPARE(f.MemoRemplacants->toPlainText(), QStringLiteral("Pirès\nDjorkaeff\nMicoud"));

        const QRectF disc1 = f.markers[0]->sceneDiscRect();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(int(disc1.center().x()), int(disc1.top() + 6)));
        QCOMPARE(f.ActiveIndex, 0);
        QCOMPARE(f.EditPoste->text(), QStringLiteral("GB"));
        QVERIFY(f.EditNumero->text().isEmpty());
        QVERIFY(f.EditNom->text().isEmpty());
        QVERIFY(f.MemoRemplacants->toPlainText().isEmpty());

        // A number on the disc leaves the poste box as it was.
        f.CircleClick(7);
        QCOMPARE(f.EditNumero->text(), QStringLiteral("10"));
        QCOMPARE(f.EditPoste->text(), QStringLiteral("GB"));

        // Outside every disc nothing happens.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f.ActiveIndex, 6);
    }

    void numberAsTypedUntilTheNextRefresh() {
        TForm1& f = Form();
        f.CircleClick(2);
        f.EditNumero->setText(QStringLiteral("07"));
        f.EditNom->setText(QStringLiteral("Lizarazu"));
        Modify();
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(f.markers[1]->layout().discText, QStringLiteral("07"));
        QCOMPARE(f.ActiveTactic->TabPlayer()[1].Numero(), 7);
        f.Image1Resize();
        QCOMPARE(f.markers[1]->layout().discText, QStringLiteral("7"));
    }

    void numberFailures() {
        TForm1& f = Form();
        f.CircleClick(2);
        const QString others = OtherMarkers(1);
        f.EditNumero->setText(QStringLiteral("sept"));
        f.EditNom->setText(QStringLiteral("nouveau"));
        Modify();
        QCOMPARE(FErrors, QStringList{"Entrez un numéro."});
        QCOMPARE(f.markers[1]->layout().discText, QStringLiteral("DG"));
        QVERIFY(f.markers[1]->layout().tags[0].text.isEmpty());

        f.EditNumero->setText(QStringLiteral("100"));
        Modify();
        QCOMPARE(FErrors.last(), QStringLiteral("Le numéro doit être compris entre 1 et 99."));
        QCOMPARE(f.markers[1]->layout().discText, QStringLiteral("100"));
        QCOMPARE(f.ActiveTactic->TabPlayer()[1].Numero(), 0);
        QVERIFY(f.ActiveTactic->TabPlayer()[1].Titulaire().isEmpty());
        QCOMPARE(OtherMarkers(1), others);
        QVERIFY(f.PanelModifierJoueur->isVisible());
        QCOMPARE(f.EditNumero->text(), QStringLiteral("100"));
    }

    void posteClearsTheNumber() {
        TForm1& f = Form();
        f.CircleClick(7);
        f.EditNumero->clear();
        f.EditPoste->setText(QStringLiteral("Meneur"));
        Modify();
        const TPlayer& p = f.ActiveTactic->TabPlayer()[6];
        QCOMPARE(p.Poste(), QStringLiteral("Meneur"));
        QCOMPARE(p.Numero(), 0);
        QCOMPARE(f.markers[6]->layout().discText, QStringLiteral("Meneur"));
        f.Image1Resize();
        QCOMPARE(f.markers[6]->layout().discText, QStringLiteral("Meneur"));
        QCOMPARE(p.ToStringList()[1], QString());
    }

    void substituteLines_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("remp1");
        QTest::addColumn<QString>("remp2");
        QTest::addColumn<QString>("error");
        // Slot 7 starts with Pirès, Djorkaeff and Micoud.
        QTest::newRow("no line") << ""
                                 << "1000"
                                 << "Pirès"
                                 << "Djorkaeff"
                                 << "";
        QTest::newRow("one line") << "Henry"
                                  << "1100"
                                  << "Henry"
                                  << "Djorkaeff"
                                  << "";
        QTest::newRow("one line and a break") << "Henry\n"
                                              << "1100"
                                              << "Henry"
                                              << "Djorkaeff"
                                              << "";
        QTest::newRow("two lines") << "Henry\nTrezeguet"
                                   << "1110"
                                   << "Henry"
                                   << "Trezeguet"
                                   << "";
        QTest::newRow("first line empty") << "\nTrezeguet"
                                          << "1110"
                                          << "Pirès"
                                          << "Trezeguet"
                                          << "";
        QTest::newRow("one empty line") << "\n"
                                        << "1100"
                                        << "Pirès"
                                        << "Djorkaeff"
                                        << "";
        QTest::newRow("two lines and a break") << "Henry\nTrezeguet\n"
                                               << "0000"
                                               << "Pirès"
                                               << "Djorkaeff"
                                               << "On ne peut mettre que 2 remplaçants maximum.";
        QTest::newRow("three substitutes from the file") << "Pirès\nDjorkaeff\nMicoud"
                                                         << "0000"
                                                         << "Pirès"
                                                         << "Djorkaeff"
                                                         << "On ne peut mettre que 2 remplaçants maximum.";
    }

    void substituteLines() {
        QFETCH(QString, memo);
        QFETCH(QString, rows);
        QFETCH(QString, remp1);
        QFETCH(QString, remp2);
        QFETCH(QString, error);
        TForm1& f = Form();
        f.CircleClick(7);
        const QString others = OtherMarkers(6);
        f.EditNom->setText(QStringLiteral("Zizou"));
        f.MemoRemplacants->setPlainText(memo);
        Modify();
        QCOMPARE(FErrors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(Rows(6), rows);
        const TPlayer& p = f.ActiveTactic->TabPlayer()[6];
        QCOMPARE(p.Titulaire(), QStringLiteral("Zizou"));
        QCOMPARE(f.markers[6]->layout().tags[0].text, QStringLiteral("Zizou"));
        QCOMPARE(p.Remp1(), remp1);
        QCOMPARE(p.Remp2(), remp2);
        QCOMPARE(p.Remp3(), QStringLiteral("Micoud"));
        QCOMPARE(f.markers[6]->layout().tags[1].text, remp1);
        QCOMPARE(OtherMarkers(6), others);
        // The tags are sized from their texts, the width not rounded.
        const QFontMetricsF metrics(fontOfSize(f.markers[6]->layout().tagFontSize));
        QCOMPARE(f.markers[6]->tagBoxRect(0).width(), qreal(Round(metrics.horizontalAdvance("Zizou")) + 10));
        QCOMPARE(f.markers[6]->tagRowRect(0).height(), qreal(Round(metrics.height()) + 2));
    }

    void emptyNameHidesEveryTagAndIgnoresTheMemo() {
        TForm1& f = Form();
        f.CircleClick(7);
        f.EditNom->clear();
        f.MemoRemplacants->setPlainText(QStringLiteral("a\nb\nc\nd"));
        Modify();
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(Rows(6), QStringLiteral("0000"));
        const TPlayer& p = f.ActiveTactic->TabPlayer()[6];
        QVERIFY(p.Titulaire().isEmpty());
        QCOMPARE(p.Remp1(), QStringLiteral("Pirès"));
        QCOMPARE(f.markers[6]->layout().tags[1].text, QStringLiteral("Pirès"));
    }

    void noSlotBehindTheEditor() {
        TForm1& f = Form();
        f.CircleClick(9);
        f.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Cinq"), 5, PPostes{2, 0, 1, 0, 1}));
        QVERIFY(f.PanelModifierJoueur->isVisible());
        f.EditNumero->setText(QStringLiteral("9"));
        f.EditNom->setText(QStringLiteral("personne"));
        Modify();
        QCOMPARE(FErrors, QStringList{"Aucun joueur à modifier."});
        QCOMPARE(f.markers[8]->layout().discText, QStringLiteral("MD")); // as the earlier tactic left it
        for (const TPlayer& p : f.ActiveTactic->TabPlayer())
            QVERIFY(p.Titulaire().isEmpty());
    }
};

QTEST_MAIN(TestPlayerEditor)
#include "TestPlayerEditor.moc"
