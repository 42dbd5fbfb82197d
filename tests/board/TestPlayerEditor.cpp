// The player editor opens on the player as the tactic holds him; "Modifier" checks every box, then either
// changes nothing (with its message) or stores exactly what the boxes show, as one step of the history, the
// board, the saved file and the boxes then showing what was stored. A box typed in keeps its text when a
// drag, an arrow key or Annuler changes the player on display; the other boxes follow him.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColorPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>

namespace {

// A player as the tests write him: number, poste, name and the three substitutes, by "|".
TPlayer PlayerOf(const QString& fields) {
    const QStringList f = fields.split(u'|');
    TPlayer p;
    if (!f.value(0).isEmpty())
        p.SetNumero(f.value(0).toInt());
    p.SetPoste(f.value(1));
    p.SetTitulaire(f.value(2));
    p.SetRemp1(f.value(3));
    p.SetRemp2(f.value(4));
    p.SetRemp3(f.value(5));
    return p;
}

// The same fields of a stored player.
QString FieldsOf(const TPlayer& p) {
    return QStringList{p.Numero() != 0 ? QString::number(p.Numero()) : QString(),
                       p.Poste(),
                       p.Titulaire(),
                       p.Remp1(),
                       p.Remp2(),
                       p.Remp3()}
        .join(u'|');
}

} // namespace

class TestPlayerEditor : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    std::unique_ptr<TForm1> FForm;

    TForm1& Form() { return *FForm; }

    // Clicks "Modifier" as the user does; a failure lands in FErrors.
    void Modify() { QTest::mouseClick(Form().ButtonModifierJoueur, Qt::LeftButton); }

    // Puts a player in slot i as if read from a file, and refreshes the board.
    void Store(int i, const QString& fields) {
        TPlayer& p = Form().ActiveTactic->TabPlayer()[i];
        const TPlayer read = PlayerOf(fields);
        const int lat = p.PosLat(), lon = p.PosLon();
        p = read;
        p.SetPosLat(lat);
        p.SetPosLon(lon);
        Form().Image1Resize();
    }

    // The rows of slot i shown: name row, then substitute rows 1 to 3.
    QString Rows(int i) {
        TForm1& f = Form();
        QString rows;
        for (const PlayerMarkerItem::Tag& tag : f.markers[i]->layout().tags)
            rows += tag.shown ? u'1' : u'0';
        return rows;
    }

    // Everything the board shows of marker i: disc text, tag texts, rows shown, tag sizes, place.
    QString Marker(int i) {
        TForm1& f = Form();
        const PlayerMarkerItem* marker = f.markers[i];
        QStringList state{marker->layout().discText, Rows(i)};
        for (const PlayerMarkerItem::Tag& tag : marker->layout().tags)
            state << tag.text;
        for (int t = 0; t < PlayerMarkerItem::kTagCount; ++t)
            state << QStringLiteral("%1x%2")
                         .arg(marker->tagBoxRect(t).width())
                         .arg(marker->tagBoxRect(t).height());
        state << QStringLiteral("%1,%2").arg(marker->pos().x()).arg(marker->pos().y());
        return state.join(u'/');
    }

    QStringList Markers() {
        QStringList all;
        for (int i = 0; i < 11; ++i)
            all << Marker(i);
        return all;
    }

    // The board shows what the tactic holds: a refresh from the tactic changes nothing on it.
    void VerifyBoardShowsTheTactic() {
        const QStringList shown = Markers();
        Form().Image1Resize();
        QCOMPARE(shown, Markers());
    }

    // The editor's boxes: number, poste, name and the memo's text, by "|".
    QString Boxes() {
        TForm1& f = Form();
        return QStringList{f.EditNumero->text(), f.EditPoste->text(), f.EditNom->text(),
                           f.MemoRemplacants->toPlainText()}
            .join(u'|');
    }

    void TypeBoxes(const QString& number, const QString& poste, const QString& name, const QString& memo) {
        TForm1& f = Form();
        f.EditNumero->setText(number);
        f.EditPoste->setText(poste);
        f.EditNom->setText(name);
        f.MemoRemplacants->setPlainText(memo);
    }

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    void init() {
        FErrors.clear();
        FForm = std::make_unique<TForm1>();
        QVERIFY(SizePictureArea(*FForm, 900, 700));
        QFile::remove(FStorage + QStringLiteral("/Édition.tac"));
        Form().ShowTactic(std::make_unique<TTactic>(QStringLiteral("Édition")));
        Store(6, QStringLiteral("10|MC|Zidane|Pirès|Djorkaeff|Micoud"));
        Store(2, QStringLiteral("|DC|Alpha|Sub1|Sub2|"));
        Form().StartHistory();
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
        QCOMPARE(Boxes(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));

        const QRectF disc1 = f.markers[0]->sceneDiscRect();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(int(disc1.center().x()), int(disc1.top() + 6)));
        QCOMPARE(f.ActiveIndex, 0);
        QCOMPARE(Boxes(), QStringLiteral("|GB||"));

        // Outside every disc nothing happens.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f.ActiveIndex, 0);
    }

    // Every box shows the player's own value, whatever the board shows of him and whatever the boxes held.
    void opensOnThePlayersOwnValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("poste only") << "|Lib|||||"
                                    << "|Lib||";
        QTest::newRow("number and poste") << "4|DC|Varane|||"
                                          << "4|DC|Varane|";
        QTest::newRow("substitutes under no name") << "|DC||Sub1|Sub2|"
                                                   << "|DC||Sub1\nSub2";
        QTest::newRow("a gap before the second") << "5|DC|Alpha||Sub2|"
                                                 << "5|DC|Alpha|Sub2";
        QTest::newRow("three substitutes") << "5|DC|Alpha|A|B|C"
                                           << "5|DC|Alpha|A\nB\nC";
    }

    void opensOnThePlayersOwnValues() {
        QFETCH(QString, stored);
        QFETCH(QString, boxes);
        TForm1& f = Form();
        Store(4, stored);
        // Another player first, with other values in every box.
        f.CircleClick(7);
        f.EditPoste->setText(QStringLiteral("tapé"));
        f.CircleClick(5);
        QCOMPARE(Boxes(), boxes);
        // Back on a numbered player: his own poste, not the last one shown.
        f.CircleClick(7);
        QCOMPARE(Boxes(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));
    }

    // What the boxes show is what is stored: the number as read (and shown so), an empty Numéro for no
    // number, the poste as typed, the name, and the substitutes from the lines that are not blank.
    void modifierStoresWhatTheBoxesShow_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("poste");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("rows");
        // Slot 7 holds 10, MC, Zidane, Pirès, Djorkaeff, Micoud.
        QTest::newRow("07") << "07"
                            << "MC"
                            << "Zidane"
                            << "Pirès\nDjorkaeff"
                            << "7|MC|Zidane|Pirès|Djorkaeff|"
                            << "7"
                            << "1110";
        QTest::newRow("$A") << "$A"
                            << "MC"
                            << "Zidane"
                            << "Pirès\nDjorkaeff"
                            << "10|MC|Zidane|Pirès|Djorkaeff|"
                            << "10"
                            << "1110";
        QTest::newRow("leading blank") << " 8"
                                       << "MC"
                                       << "Zidane"
                                       << "Pirès\nDjorkaeff"
                                       << "8|MC|Zidane|Pirès|Djorkaeff|"
                                       << "8"
                                       << "1110";
        QTest::newRow("poste with a number") << "10"
                                             << "Meneur"
                                             << "Zidane"
                                             << "Pirès\nDjorkaeff"
                                             << "10|Meneur|Zidane|Pirès|Djorkaeff|"
                                             << "10"
                                             << "1110";
        QTest::newRow("empty number") << ""
                                      << "Meneur"
                                      << "Zidane"
                                      << "Pirès\nDjorkaeff"
                                      << "|Meneur|Zidane|Pirès|Djorkaeff|"
                                      << "Meneur"
                                      << "1110";
        QTest::newRow("empty number and poste") << ""
                                                << ""
                                                << "Zidane"
                                                << "Pirès\nDjorkaeff"
                                                << "||Zidane|Pirès|Djorkaeff|"
                                                << ""
                                                << "1110";
        QTest::newRow("no line") << "10"
                                 << "MC"
                                 << "Zidane"
                                 << ""
                                 << "10|MC|Zidane|||"
                                 << "10"
                                 << "1000";
        QTest::newRow("one line") << "10"
                                  << "MC"
                                  << "Zidane"
                                  << "Henry"
                                  << "10|MC|Zidane|Henry||"
                                  << "10"
                                  << "1100";
        QTest::newRow("one line and a break") << "10"
                                              << "MC"
                                              << "Zidane"
                                              << "Henry\n"
                                              << "10|MC|Zidane|Henry||"
                                              << "10"
                                              << "1100";
        QTest::newRow("first line empty") << "10"
                                          << "MC"
                                          << "Zidane"
                                          << "\nTrezeguet"
                                          << "10|MC|Zidane|Trezeguet||"
                                          << "10"
                                          << "1100";
        QTest::newRow("two lines and a break") << "10"
                                               << "MC"
                                               << "Zidane"
                                               << "Henry\nTrezeguet\n"
                                               << "10|MC|Zidane|Henry|Trezeguet|"
                                               << "10"
                                               << "1110";
        QTest::newRow("blank lines between") << "10"
                                             << "MC"
                                             << "Zidane"
                                             << "\n  \nHenry\n\n\t\nTrezeguet\n\n"
                                             << "10|MC|Zidane|Henry|Trezeguet|"
                                             << "10"
                                             << "1110";
        QTest::newRow("third one removed") << "10"
                                           << "MC"
                                           << "Zidane"
                                           << "Pirès\nMicoud"
                                           << "10|MC|Zidane|Pirès|Micoud|"
                                           << "10"
                                           << "1110";
        QTest::newRow("new name") << "10"
                                  << "MC"
                                  << "Zizou"
                                  << "Pirès\nDjorkaeff\n"
                                  << "10|MC|Zizou|Pirès|Djorkaeff|"
                                  << "10"
                                  << "1110";
        // No name: no substitutes, and the memo is not read.
        QTest::newRow("no name") << "10"
                                 << "MC"
                                 << ""
                                 << "a\nb\nc\nd"
                                 << "10|MC||||"
                                 << "10"
                                 << "0000";
    }

    void modifierStoresWhatTheBoxesShow() {
        QFETCH(QString, number);
        QFETCH(QString, poste);
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, stored);
        QFETCH(QString, disc);
        QFETCH(QString, rows);
        TForm1& f = Form();
        f.CircleClick(7);
        const QStringList others = Markers().mid(0, 6) + Markers().mid(7);
        TypeBoxes(number, poste, name, memo);
        Modify();
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FieldsOf(f.ActiveTactic->TabPlayer()[6]), stored);
        QCOMPARE(f.markers[6]->layout().discText, disc);
        QCOMPARE(Rows(6), rows);
        QCOMPARE(Markers().mid(0, 6) + Markers().mid(7), others);
        VerifyBoardShowsTheTactic();
        // One step, and the tactic is modified.
        QCOMPARE(f.UndoStack->count(), 1);
        QVERIFY(f.Modified());
        // The boxes show what was stored.
        const TPlayer& p = f.ActiveTactic->TabPlayer()[6];
        QCOMPARE(f.EditNumero->text(), p.Numero() != 0 ? QString::number(p.Numero()) : QString());
        QCOMPARE(f.EditPoste->text(), p.Poste());
        QCOMPARE(f.EditNom->text(), p.Titulaire());
        QStringList substitutes{p.Remp1(), p.Remp2()};
        substitutes.removeAll(QString());
        QCOMPARE(MemoLines(f.MemoRemplacants), substitutes);
        // Annuler gives the player back, board and boxes with him.
        f.MenuAnnuler->trigger();
        QCOMPARE(FieldsOf(f.ActiveTactic->TabPlayer()[6]),
                 QStringLiteral("10|MC|Zidane|Pirès|Djorkaeff|Micoud"));
        VerifyBoardShowsTheTactic();
        QCOMPARE(Boxes(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));
        QVERIFY(!f.Modified());
    }

    // A failure changes nothing: not the tactic, not the board, not the history; the boxes keep what was
    // typed.
    void failuresChangeNothing_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a number") << "sept"
                                      << ""
                                      << "Entrez un numéro.";
        QTest::newRow("07x") << "07x"
                             << ""
                             << "Entrez un numéro.";
        QTest::newRow("100") << "100"
                             << ""
                             << "Le numéro doit être compris entre 1 et 99.";
        QTest::newRow("0") << "0"
                           << ""
                           << "Le numéro doit être compris entre 1 et 99.";
        QTest::newRow("-5") << "-5"
                            << ""
                            << "Le numéro doit être compris entre 1 et 99.";
        QTest::newRow("three substitutes") << "9"
                                           << "Henry\nTrezeguet\nWiltord"
                                           << "On ne peut mettre que 2 remplaçants maximum.";
        QTest::newRow("three among blank lines") << "9"
                                                 << "\nHenry\n\nTrezeguet\n \nWiltord\n"
                                                 << "On ne peut mettre que 2 remplaçants maximum.";
    }

    void failuresChangeNothing() {
        QFETCH(QString, number);
        QFETCH(QString, memo);
        QFETCH(QString, error);
        TForm1& f = Form();
        f.CircleClick(3);
        const QStringList board = Markers();
        const QStringList tactic = f.ActiveTactic->ToStringList();
        TypeBoxes(number, QStringLiteral("Lib"), QStringLiteral("nouveau"), memo);
        const QString typed = Boxes();
        Modify();
        QCOMPARE(FErrors, QStringList{error});
        QCOMPARE(f.ActiveTactic->ToStringList(), tactic);
        QCOMPARE(Markers(), board);
        VerifyBoardShowsTheTactic();
        QCOMPARE(f.UndoStack->count(), 0);
        QVERIFY(!f.Modified());
        QVERIFY(f.PanelModifierJoueur->isVisible());
        QCOMPARE(Boxes(), typed);
    }

    // A player stored as Alpha with Sub1 and Sub2: what "Modifier" stores is in the saved file, and the
    // board shows it, also after it is opened again.
    void theSavedFileHoldsWhatTheBoxesShow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("stored");
        QTest::newRow("substitutes cleared") << "Alpha"
                                             << ""
                                             << "|DC|Alpha|||";
        QTest::newRow("one instead of two") << "Alpha"
                                            << "Sub9"
                                            << "|DC|Alpha|Sub9||";
        QTest::newRow("name cleared") << ""
                                      << "Sub1\nSub2"
                                      << "|DC||||";
    }

    void theSavedFileHoldsWhatTheBoxesShow() {
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, stored);
        TForm1& f = Form();
        f.CircleClick(3);
        QCOMPARE(Boxes(), QStringLiteral("|DC|Alpha|Sub1\nSub2"));
        f.EditNom->setText(name);
        f.MemoRemplacants->setPlainText(memo);
        Modify();
        QCOMPARE(FErrors, QStringList());
        QVERIFY(f.Modified());
        QCOMPARE(f.UndoStack->count(), 1);
        const QStringList board = Markers();
        f.MenuEnregistrerClick();
        QVERIFY(!f.Modified());

        TTactic reread(QStringLiteral("relu"));
        reread.Import(FStorage + QStringLiteral("/Édition.tac"));
        QCOMPARE(FieldsOf(reread.TabPlayer()[2]), stored);
        f.OpenTacticFile(FStorage + QStringLiteral("/Édition.tac"));
        QCOMPARE(Markers(), board);
        f.CircleClick(3);
        QCOMPARE(f.EditNom->text(), name);
        QCOMPARE(f.MemoRemplacants->toPlainText(), name.isEmpty() ? QString() : memo);
    }

    // "Modifier" with boxes that show the player as stored changes nothing and is no step.
    void modifierWithNothingChangedIsNoStep() {
        TForm1& f = Form();
        f.CircleClick(3);
        Modify();
        f.CircleClick(7);
        f.MemoRemplacants->setPlainText(QStringLiteral("Pirès\n\nDjorkaeff\nMicoud\n"));
        Modify(); // three names: refused
        f.MemoRemplacants->setPlainText(QStringLiteral("Pirès\nDjorkaeff"));
        Modify();
        QCOMPARE(FErrors.size(), 1);
        QCOMPARE(f.UndoStack->count(), 1);
        QCOMPARE(f.MenuAnnuler->text(), QStringLiteral("&Annuler la modification de Zidane"));
        Modify();
        QCOMPARE(f.UndoStack->count(), 1);
    }

    // A substitute whose name holds a paragraph separator (read from a file) is one line of the memo, and
    // one substitute again after "Modifier".
    void aSeparatorInsideANameStaysInIt() {
        TForm1& f = Form();
        const QString name = QStringLiteral("Jean") + QChar::ParagraphSeparator + QStringLiteral("Pierre");
        Store(4, QStringLiteral("5|DC|Alpha|") + name + QStringLiteral("|Sub2|"));
        f.CircleClick(5);
        QCOMPARE(MemoLines(f.MemoRemplacants), (QStringList{name, QStringLiteral("Sub2")}));
        Modify();
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FieldsOf(f.ActiveTactic->TabPlayer()[4]),
                 QStringLiteral("5|DC|Alpha|") + name + QStringLiteral("|Sub2|"));
        QCOMPARE(f.UndoStack->count(), 0);
    }

    // A box typed in keeps its text when the player on display changes by a drag, an arrow key, Annuler or
    // Rétablir; the boxes not typed in show the player as he now is.
    void typedBoxesKeepTheirText_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("Annuler") << "undo";
        QTest::newRow("Rétablir") << "redo";
        QTest::newRow("arrow key") << "key";
        QTest::newRow("drag") << "drag";
    }

    void typedBoxesKeepTheirText() {
        QFETCH(QString, change);
        TForm1& f = Form();
        QWidget* canvas = f.boardView->viewport();
        f.CircleClick(7);
        f.EditNumero->setText(QStringLiteral("11"));
        f.EditPoste->setText(QStringLiteral("Meneur"));
        f.MemoRemplacants->setPlainText(QStringLiteral("Pirès\nDjorkaeff"));
        Modify();
        QCOMPARE(Boxes(), QStringLiteral("11|Meneur|Zidane|Pirès\nDjorkaeff"));
        if (change == u"redo")
            f.MenuAnnuler->trigger();
        const QString before = FieldsOf(f.ActiveTactic->TabPlayer()[6]);
        const QPoint place(f.ActiveTactic->TabPlayer()[6].PosLat(), f.ActiveTactic->TabPlayer()[6].PosLon());

        // Typed as the coach types: the name box and the memo.
        f.EditNom->setFocus();
        f.EditNom->selectAll();
        QTest::keyClicks(f.EditNom, QStringLiteral("Thierry"));
        f.MemoRemplacants->setFocus();
        f.MemoRemplacants->selectAll();
        QTest::keyClicks(f.MemoRemplacants, QStringLiteral("Henry"));
        QTest::keyClick(f.MemoRemplacants, Qt::Key_Return);
        QTest::keyClicks(f.MemoRemplacants, QStringLiteral("Trezeguet"));
        const QString typedMemo = f.MemoRemplacants->toPlainText();

        if (change == u"undo") {
            f.MenuAnnuler->trigger();
        } else if (change == u"redo") {
            f.MenuRetablir->trigger();
        } else if (change == u"key") {
            f.boardView->focusMarker(f.markers[6]);
            QTest::keyClick(canvas, Qt::Key_Right);
        } else {
            const QPoint press = f.markers[6]->sceneDiscRect().center().toPoint();
            QTest::mousePress(canvas, Qt::LeftButton, {}, press);
            QTest::mouseMove(canvas, press + QPoint(30, 20));
            QTest::mouseMove(canvas, press + QPoint(60, 40));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, press + QPoint(60, 40));
        }
        QCOMPARE(FErrors, QStringList());
        const TPlayer& p = f.ActiveTactic->TabPlayer()[6];
        const bool moved = change == u"key" || change == u"drag";
        QCOMPARE(FieldsOf(p) == before, moved);
        QCOMPARE(QPoint(p.PosLat(), p.PosLon()) != place, moved);
        QCOMPARE(f.EditNumero->text(), QString::number(p.Numero()));
        QCOMPARE(f.EditPoste->text(), p.Poste());
        QCOMPARE(f.EditNom->text(), QStringLiteral("Thierry"));
        QCOMPARE(f.MemoRemplacants->toPlainText(), typedMemo);
        VerifyBoardShowsTheTactic();

        // "Modifier" stores the boxes as they now show, and fills them all again.
        Modify();
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FieldsOf(p).section(u'|', 2), QStringLiteral("Thierry|Henry|Trezeguet|"));
        QCOMPARE(f.MemoRemplacants->toPlainText(), QStringLiteral("Henry\nTrezeguet"));
        f.MenuAnnuler->trigger();
        QCOMPARE(f.EditNom->text(), QStringLiteral("Zidane"));
    }

    // With no tactic on display the comment box takes no typing; with one it does.
    void commentBoxTakesTypingOnlyWithATactic() {
        TForm1& f = Form();
        QVERIFY(!f.Memo2->isReadOnly());
        f.MenuFermerClick();
        QVERIFY(f.Memo2->isReadOnly());
        f.Memo2->setFocus();
        QTest::keyClicks(f.Memo2, QStringLiteral("perdu"));
        QCOMPARE(f.Memo2->toPlainText(), QString());
        f.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Autre")));
        QVERIFY(!f.Memo2->isReadOnly());
        f.Memo2->setFocus();
        QTest::keyClicks(f.Memo2, QStringLiteral("garde"));
        QCOMPARE(f.ActiveTactic->Commentaire(), QStringList{QStringLiteral("garde")});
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
        for (const TPlayer& p : f.ActiveTactic->TabPlayer())
            QVERIFY(p.Titulaire().isEmpty());
        QCOMPARE(f.UndoStack->count(), 0);
    }
};

QTEST_MAIN(TestPlayerEditor)
#include "TestPlayerEditor.moc"
