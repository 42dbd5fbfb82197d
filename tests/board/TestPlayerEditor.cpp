// The player editor opens on the player as the tactic holds him; "Modifier" checks every box, then either
// changes nothing (with its message) or stores exactly what the boxes show, as one step of the history, the
// board, the saved file and the boxes then showing what was stored. A box typed in keeps its text when a
// drag, an arrow key or Annuler changes the player on display; the other boxes follow him.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>

namespace {

// A player as the tests write him: number, poste, name and the three substitutes, by "|".
Player playerOf(const QString& fields) {
    const QStringList f = fields.split(u'|');
    Player p;
    if (!f.value(0).isEmpty())
        p.setNumber(f.value(0).toInt());
    p.setPosition(f.value(1));
    p.setName(f.value(2));
    p.setSubstitute1(f.value(3));
    p.setSubstitute2(f.value(4));
    p.setSubstitute3(f.value(5));
    return p;
}

// The same fields of a stored player.
QString fieldsOf(const Player& p) {
    return QStringList{p.number() != 0 ? QString::number(p.number()) : QString(),
                       p.position(),
                       p.name(),
                       p.substitute1(),
                       p.substitute2(),
                       p.substitute3()}
        .join(u'|');
}

} // namespace

class TestPlayerEditor : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;

    BoardWindow& boardWindow() { return *m_form; }

    // Clicks "Modifier" as the user does; a failure lands in m_errors.
    void modify() { QTest::mouseClick(boardWindow().applyPlayerButton, Qt::LeftButton); }

    // Puts a player in slot i as if read from a file, and refreshes the board.
    void storeAs(int i, const QString& fields) {
        Player& p = boardWindow().activeTactic->players()[i];
        const Player read = playerOf(fields);
        const int lat = p.xPercent(), lon = p.yPercent();
        p = read;
        p.setXPercent(lat);
        p.setYPercent(lon);
        boardWindow().refreshBoard();
    }

    // The rows of slot i shown: name row, then substitute rows 1 to 3.
    QString rowsShown(int i) {
        BoardWindow& f = boardWindow();
        QString rows;
        for (const PlayerMarkerItem::Tag& tag : f.markers[i]->layout().tags)
            rows += tag.shown ? u'1' : u'0';
        return rows;
    }

    // Everything the board shows of marker i: disc text, tag texts, rows shown, tag sizes, place.
    QString marker(int i) {
        BoardWindow& f = boardWindow();
        const PlayerMarkerItem* marker = f.markers[i];
        QStringList state{marker->layout().discText, rowsShown(i)};
        for (const PlayerMarkerItem::Tag& tag : marker->layout().tags)
            state << tag.text;
        for (int t = 0; t < PlayerMarkerItem::kTagCount; ++t)
            state << QStringLiteral("%1x%2")
                         .arg(marker->tagBoxRect(t).width())
                         .arg(marker->tagBoxRect(t).height());
        state << QStringLiteral("%1,%2").arg(marker->pos().x()).arg(marker->pos().y());
        return state.join(u'/');
    }

    QStringList markers() {
        QStringList all;
        for (int i = 0; i < 11; ++i)
            all << marker(i);
        return all;
    }

    // The board shows what the tactic holds: a refresh from the tactic changes nothing on it.
    void verifyBoardShowsTheTactic() {
        const QStringList shown = markers();
        boardWindow().refreshBoard();
        QCOMPARE(shown, markers());
    }

    // The editor's boxes: number, poste, name and the memo's text, by "|".
    QString boxesOf() {
        BoardWindow& f = boardWindow();
        return QStringList{f.numberBox->text(), f.positionBox->text(), f.nameBox->text(),
                           f.substitutesBox->toPlainText()}
            .join(u'|');
    }

    void typeBoxes(const QString& number, const QString& poste, const QString& name, const QString& memo) {
        BoardWindow& f = boardWindow();
        f.numberBox->setText(number);
        f.positionBox->setText(poste);
        f.nameBox->setText(name);
        f.substitutesBox->setPlainText(memo);
    }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
        QVERIFY(sizePictureArea(*m_form, 900, 700));
        QFile::remove(m_storage + QStringLiteral("/Édition.tac"));
        boardWindow().showTactic(std::make_unique<Tactic>(QStringLiteral("Édition")));
        storeAs(6, QStringLiteral("10|MC|Zidane|Pirès|Djorkaeff|Micoud"));
        storeAs(2, QStringLiteral("|DC|Alpha|Sub1|Sub2|"));
        boardWindow().startHistory();
    }

    void cleanup() { m_form.reset(); }

    void clickOnDiscOrItsTextOpensTheEditor() {
        BoardWindow& f = boardWindow();
        QWidget* canvas = f.boardView->viewport();
        QVERIFY(canvas);
        f.showColourPicker(1);
        // The centre of disc 7 lies on its text, its rim on the circle only.
        const QRectF disc7 = f.markers[6]->sceneDiscRect();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, disc7.center().toPoint());
        QCOMPARE(f.activeSlot, 6);
        QVERIFY(f.playerEditor->isVisible());
        QVERIFY(f.fillColourPicker->isHidden());
        QCOMPARE(boxesOf(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));

        const QRectF disc1 = f.markers[0]->sceneDiscRect();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(int(disc1.center().x()), int(disc1.top() + 6)));
        QCOMPARE(f.activeSlot, 0);
        QCOMPARE(boxesOf(), QStringLiteral("|GB||"));

        // Outside every disc nothing happens.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f.activeSlot, 0);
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
        BoardWindow& f = boardWindow();
        storeAs(4, stored);
        // Another player first, with other values in every box.
        f.markerClicked(7);
        f.positionBox->setText(QStringLiteral("tapé"));
        f.markerClicked(5);
        QCOMPARE(boxesOf(), boxes);
        // Back on a numbered player: his own poste, not the last one shown.
        f.markerClicked(7);
        QCOMPARE(boxesOf(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));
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
        BoardWindow& f = boardWindow();
        f.markerClicked(7);
        const QStringList others = markers().mid(0, 6) + markers().mid(7);
        typeBoxes(number, poste, name, memo);
        modify();
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(fieldsOf(f.activeTactic->players()[6]), stored);
        QCOMPARE(f.markers[6]->layout().discText, disc);
        QCOMPARE(rowsShown(6), rows);
        QCOMPARE(markers().mid(0, 6) + markers().mid(7), others);
        verifyBoardShowsTheTactic();
        // One step, and the tactic is modified.
        QCOMPARE(f.undoStack->count(), 1);
        QVERIFY(f.isModified());
        // The boxes show what was stored.
        const Player& p = f.activeTactic->players()[6];
        QCOMPARE(f.numberBox->text(), p.number() != 0 ? QString::number(p.number()) : QString());
        QCOMPARE(f.positionBox->text(), p.position());
        QCOMPARE(f.nameBox->text(), p.name());
        QStringList substitutes{p.substitute1(), p.substitute2()};
        substitutes.removeAll(QString());
        QCOMPARE(boxLines(f.substitutesBox), substitutes);
        // Annuler gives the player back, board and boxes with him.
        f.undoAction->trigger();
        QCOMPARE(fieldsOf(f.activeTactic->players()[6]),
                 QStringLiteral("10|MC|Zidane|Pirès|Djorkaeff|Micoud"));
        verifyBoardShowsTheTactic();
        QCOMPARE(boxesOf(), QStringLiteral("10|MC|Zidane|Pirès\nDjorkaeff\nMicoud"));
        QVERIFY(!f.isModified());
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
        BoardWindow& f = boardWindow();
        f.markerClicked(3);
        const QStringList board = markers();
        const QStringList tactic = f.activeTactic->toLines();
        typeBoxes(number, QStringLiteral("Lib"), QStringLiteral("nouveau"), memo);
        const QString typed = boxesOf();
        modify();
        QCOMPARE(m_errors, QStringList{error});
        QCOMPARE(f.activeTactic->toLines(), tactic);
        QCOMPARE(markers(), board);
        verifyBoardShowsTheTactic();
        QCOMPARE(f.undoStack->count(), 0);
        QVERIFY(!f.isModified());
        QVERIFY(f.playerEditor->isVisible());
        QCOMPARE(boxesOf(), typed);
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
        BoardWindow& f = boardWindow();
        f.markerClicked(3);
        QCOMPARE(boxesOf(), QStringLiteral("|DC|Alpha|Sub1\nSub2"));
        f.nameBox->setText(name);
        f.substitutesBox->setPlainText(memo);
        modify();
        QCOMPARE(m_errors, QStringList());
        QVERIFY(f.isModified());
        QCOMPARE(f.undoStack->count(), 1);
        const QStringList board = markers();
        f.saveTactic();
        QVERIFY(!f.isModified());

        Tactic reread(QStringLiteral("relu"));
        reread.load(m_storage + QStringLiteral("/Édition.tac"));
        QCOMPARE(fieldsOf(reread.players()[2]), stored);
        f.openTacticFile(m_storage + QStringLiteral("/Édition.tac"));
        QCOMPARE(markers(), board);
        f.markerClicked(3);
        QCOMPARE(f.nameBox->text(), name);
        QCOMPARE(f.substitutesBox->toPlainText(), name.isEmpty() ? QString() : memo);
    }

    // "Modifier" with boxes that show the player as stored changes nothing and is no step.
    void modifierWithNothingChangedIsNoStep() {
        BoardWindow& f = boardWindow();
        f.markerClicked(3);
        modify();
        f.markerClicked(7);
        f.substitutesBox->setPlainText(QStringLiteral("Pirès\n\nDjorkaeff\nMicoud\n"));
        modify(); // three names: refused
        f.substitutesBox->setPlainText(QStringLiteral("Pirès\nDjorkaeff"));
        modify();
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(f.undoStack->count(), 1);
        QCOMPARE(f.undoAction->text(), QStringLiteral("&Annuler la modification de Zidane"));
        modify();
        QCOMPARE(f.undoStack->count(), 1);
    }

    // A substitute whose name holds a paragraph separator (read from a file) is one line of the memo, and
    // one substitute again after "Modifier".
    void aSeparatorInsideANameStaysInIt() {
        BoardWindow& f = boardWindow();
        const QString name = QStringLiteral("Jean") + QChar::ParagraphSeparator + QStringLiteral("Pierre");
        storeAs(4, QStringLiteral("5|DC|Alpha|") + name + QStringLiteral("|Sub2|"));
        f.markerClicked(5);
        QCOMPARE(boxLines(f.substitutesBox), (QStringList{name, QStringLiteral("Sub2")}));
        modify();
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(fieldsOf(f.activeTactic->players()[4]),
                 QStringLiteral("5|DC|Alpha|") + name + QStringLiteral("|Sub2|"));
        QCOMPARE(f.undoStack->count(), 0);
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
        BoardWindow& f = boardWindow();
        QWidget* canvas = f.boardView->viewport();
        f.markerClicked(7);
        f.numberBox->setText(QStringLiteral("11"));
        f.positionBox->setText(QStringLiteral("Meneur"));
        f.substitutesBox->setPlainText(QStringLiteral("Pirès\nDjorkaeff"));
        modify();
        QCOMPARE(boxesOf(), QStringLiteral("11|Meneur|Zidane|Pirès\nDjorkaeff"));
        if (change == u"redo")
            f.undoAction->trigger();
        const QString before = fieldsOf(f.activeTactic->players()[6]);
        const QPoint place(f.activeTactic->players()[6].xPercent(), f.activeTactic->players()[6].yPercent());

        // Typed as the coach types: the name box and the memo.
        f.nameBox->setFocus();
        f.nameBox->selectAll();
        QTest::keyClicks(f.nameBox, QStringLiteral("Thierry"));
        f.substitutesBox->setFocus();
        f.substitutesBox->selectAll();
        QTest::keyClicks(f.substitutesBox, QStringLiteral("Henry"));
        QTest::keyClick(f.substitutesBox, Qt::Key_Return);
        QTest::keyClicks(f.substitutesBox, QStringLiteral("Trezeguet"));
        const QString typedMemo = f.substitutesBox->toPlainText();

        if (change == u"undo") {
            f.undoAction->trigger();
        } else if (change == u"redo") {
            f.redoAction->trigger();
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
        QCOMPARE(m_errors, QStringList());
        const Player& p = f.activeTactic->players()[6];
        const bool moved = change == u"key" || change == u"drag";
        QCOMPARE(fieldsOf(p) == before, moved);
        QCOMPARE(QPoint(p.xPercent(), p.yPercent()) != place, moved);
        QCOMPARE(f.numberBox->text(), QString::number(p.number()));
        QCOMPARE(f.positionBox->text(), p.position());
        QCOMPARE(f.nameBox->text(), QStringLiteral("Thierry"));
        QCOMPARE(f.substitutesBox->toPlainText(), typedMemo);
        verifyBoardShowsTheTactic();

        // "Modifier" stores the boxes as they now show, and fills them all again.
        modify();
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(fieldsOf(p).section(u'|', 2), QStringLiteral("Thierry|Henry|Trezeguet|"));
        QCOMPARE(f.substitutesBox->toPlainText(), QStringLiteral("Henry\nTrezeguet"));
        f.undoAction->trigger();
        QCOMPARE(f.nameBox->text(), QStringLiteral("Zidane"));
    }

    // With no tactic on display the comment box takes no typing; with one it does.
    void commentBoxTakesTypingOnlyWithATactic() {
        BoardWindow& f = boardWindow();
        QVERIFY(!f.commentBox->isReadOnly());
        f.closeTactic();
        QVERIFY(f.commentBox->isReadOnly());
        f.commentBox->setFocus();
        QTest::keyClicks(f.commentBox, QStringLiteral("perdu"));
        QCOMPARE(f.commentBox->toPlainText(), QString());
        f.showTactic(std::make_unique<Tactic>(QStringLiteral("Autre")));
        QVERIFY(!f.commentBox->isReadOnly());
        f.commentBox->setFocus();
        QTest::keyClicks(f.commentBox, QStringLiteral("garde"));
        QCOMPARE(f.activeTactic->comment(), QStringList{QStringLiteral("garde")});
    }

    void noSlotBehindTheEditor() {
        BoardWindow& f = boardWindow();
        f.markerClicked(9);
        f.showTactic(std::make_unique<Tactic>(QStringLiteral("Cinq"), 5, FormationLines{2, 0, 1, 0, 1}));
        QVERIFY(f.playerEditor->isVisible());
        f.numberBox->setText(QStringLiteral("9"));
        f.nameBox->setText(QStringLiteral("personne"));
        modify();
        QCOMPARE(m_errors, QStringList{"Aucun joueur à modifier."});
        for (const Player& p : f.activeTactic->players())
            QVERIFY(p.name().isEmpty());
        QCOMPARE(f.undoStack->count(), 0);
    }
};

QTEST_MAIN(TestPlayerEditor)
#include "TestPlayerEditor.moc"
