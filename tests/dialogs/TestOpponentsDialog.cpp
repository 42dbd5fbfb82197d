// The opponents dialog: its rows, the boxes and swatches filled from the tactic on display, what OK gives
// the tactic (none, a team placed afresh, the same team in new colours) or refuses with the messages of a
// new tactic, Annuler, and OK as one step of the history.

#include "DialogFixture.h"
#include "ModelFixture.h"
#include "board/BoardWindow.h"
#include "dialogs/OpponentsDialog.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <memory>
#include <optional>

namespace {

// Everything the opponents hold, one line per player, then the formation and the colours.
QString describe(const Opponents& opponents) {
    // Two teams are compared as text so that a failure shows which player, line or colour differs.
    // A 2-0-2-0-2 reads "2-0-2-0-2" and the first of kTheirColours reads "ff112233"; with no
    // players, only the formation and colour lines remain.
    QStringList lines;
    for (const Player& player : opponents.players)
        lines << player.toLines().join(u'|');
    QStringList formation;
    for (const int line : opponents.formation)
        formation << QString::number(line);
    lines << formation.join(u'-');
    QStringList colours;
    for (const quint32 colour : opponents.colours)
        colours << QString::number(colour, 16);
    lines << colours.join(u' ');
    return lines.join(u'\n');
}

// Needs five texts in the order of lineBoxes(). toInt() gives 0 for an empty text, as the dialog
// counts it, so {"", "", "4", "", ""} becomes {0, 0, 4, 0, 0}. It gives 0 for letters too, so only
// accepted rows are passed here.
FormationLines formationOf(const QStringList& texts) {
    FormationLines formation{};
    for (std::size_t line = 0; line < 5; ++line)
        formation[line] = texts[qsizetype(line)].toInt();
    return formation;
}

// Five lines without the goalkeeper: 4 + 0 + 4 + 0 + 2 + 1 = 11, the count showTactic() gives our
// team.
constexpr FormationLines kOurFormation{4, 0, 4, 0, 2};
// Written as alpha, red, green, blue, in the order of the swatches: disc, outline, text,
// goalkeeper. The third has an alpha of C0, so a step that silently drops opacity shows up in the
// comparisons.
constexpr std::array<quint32, 4> kTheirColours{0xFF112233u, 0xFF445566u, 0xC0778899u, 0xFFAABBCCu};

// Seven opponents in a 2-2-2, in colours of their own, numbered and named; the fourth moved by the coach.
Opponents sevenOpponents() {
    // Takes their count and formation first, then ours, then the colours. The tests build their
    // expected teams with the same call.
    Opponents opponents = placedOpponents(7, {2, 0, 2, 0, 2}, 11, kOurFormation, kTheirColours);
    for (int i = 0; i < 7; ++i) {
        Player& player = opponents.players[std::size_t(i)];
        // Numbers run from 2 to 8 and names from 1 to 7, so no player has the number 0 or the
        // empty name that a freshly placed one has. That is how the tests tell a kept team from a
        // new one.
        player.setNumber(i + 2);
        player.setName(QStringLiteral("Adversaire %1").arg(i + 1));
    }
    // One place changed by hand makes a team kept as it was differ from the same formation placed
    // again.
    opponents.players[3].setXPercent(33);
    opponents.players[3].setYPercent(21);
    return opponents;
}

} // namespace

// The colour chooser is a static function of the dialog class, shared by all the tests:
// initTestCase() saves the real one, init() replaces it before each test or row, and cleanup()
// puts it back.
class TestOpponentsDialog : public DialogTest<OpponentsDialog> {
    Q_OBJECT

    OpponentsDialog::ColourChooser m_realColourDialog;

    // The count box is left out because it is no part of the formation. The order is that of
    // FormationLines, which formationOf() relies on.
    QList<QLineEdit*> lineBoxes() const {
        return {m_dialog->defendersBox, m_dialog->defensiveMidfieldersBox, m_dialog->midfieldersBox,
                m_dialog->attackingMidfieldersBox, m_dialog->attackersBox};
    }

    // Whole 32-bit values with their alpha, in button order, so they compare directly with
    // kTheirColours.
    QList<quint32> swatches() const {
        QList<quint32> colours;
        for (const ColourButton* button : m_dialog->colourButtons)
            colours << button->colours();
        return colours;
    }

    // Our eleven in a 4-4-2 on display, unmodified, with these opponents (none when empty).
    void showTactic(const Opponents& opponents) {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Équipe"), 11, kOurFormation);
        // additions() is copied, changed and set back, so the tactic's other additions stay as
        // they were. This happens before the tactic goes on display, which leaves the history
        // empty for the tests that count its steps.
        TacticAdditions additions = tactic->additions();
        additions.opponents = opponents;
        tactic->setAdditions(additions);
        m_main->showTactic(std::move(tactic));
    }

    // Needs a tactic on display, since activeTactic is dereferenced directly. Tests that go on to
    // undo or redo keep the text from describe() and not this reference.
    const Opponents& opponentsOnDisplay() const { return m_main->activeTactic->additions().opponents; }

    void showDialog() {
        // The qualified name is needed, as a bare showDialog here would mean this method. A
        // failing QVERIFY returns from this helper only; the test that called it is marked as
        // failed but runs on.
        BoardWindow::showDialog(m_main->opponentsDialog);
        QVERIFY(m_dialog->isVisible());
    }

    // The count has its own argument because lineBoxes() does not hold it.
    void type(const QString& count, const QStringList& lines) {
        m_dialog->opponentCountBox->setText(count);
        typeInto(lineBoxes(), lines);
    }

    // The colour dialog answers with colour (invalid: cancelled), after noting what it was asked.
    void answerColourDialog(QColor colour, QColor* initial = nullptr, QString* title = nullptr) {
        // The function copies what it captures, pointers included. The variables behind initial
        // and title must therefore live as long as the chooser can be called; init() replaces it
        // before the next test.
        OpponentsDialog::colourDialog = [=](QWidget*, const QColor& shown, const QString& asked) {
            if (initial)
                *initial = shown;
            if (title)
                *title = asked;
            // An invalid QColor is what Qt's own colour dialog returns when the user cancels.
            return colour;
        };
    }

private slots:
    void initTestCase() {
        setUpHome();
        // Has to run before the first init(), which overwrites the static; saved later, the
        // replacement would be taken for the real one.
        m_realColourDialog = OpponentsDialog::colourDialog;
    }

    void init() {
        m_errors.clear();
        openWindows(&BoardWindow::opponentsDialog);
        // No test may reach the real colour dialog, which would wait for a click.
        answerColourDialog(QColor());
    }

    void cleanup() {
        dropWindows();
        // The static outlives the dialog that dropWindows() takes away, so it is restored
        // separately.
        OpponentsDialog::colourDialog = m_realColourDialog;
    }

    void windowLayout() {
        QCOMPARE(opponentsDialog, m_dialog.get());
        QVERIFY(m_dialog->isHidden());
        // A tactic with no opponents is put on display before the dialog is shown, because the
        // dialog fills itself from the tactic.
        showTactic({});
        showDialog();
        QWidget* w = m_dialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Adversaires"));
        QCOMPARE(m_dialog->firstColumn->width(), 201);

        const QStringList labels{"Nombre d'adversaires",
                                 "Nombre de défenseurs",
                                 "Nombre de milieux défensifs",
                                 "Nombre de milieux",
                                 "Nombre de milieux offensifs",
                                 "Nombre d'attaquants",
                                 "Couleur des disques",
                                 "Couleur du contour",
                                 "Couleur du texte",
                                 "Gardien"};
        const QStringList names{"opponentCountBox",        "defendersBox",
                                "defensiveMidfieldersBox", "midfieldersBox",
                                "attackingMidfieldersBox", "attackersBox",
                                "fillColourButton",        "outlineColourButton",
                                "textColourButton",        "goalkeeperColourButton"};
        // Ten controls in the order they appear: the count, five lines, four swatches. The row
        // index ties each to its entry in labels and names, so the three lists must change
        // together.
        QList<QWidget*> controls{m_dialog->opponentCountBox};
        for (QLineEdit* box : lineBoxes())
            controls << box;
        for (ColourButton* button : m_dialog->colourButtons)
            controls << button;
        for (int row = 0; row < controls.size(); ++row) {
            QWidget* control = controls[row];
            QCOMPARE(control->objectName(), names[row]);
            QCOMPARE(control->accessibleName(), labels[row]);
            // Looked up through the buddy, so the label must be tied to this control and not
            // merely stand beside it.
            QLabel* label = nullptr;
            for (QLabel* candidate : m_dialog->firstColumn->findChildren<QLabel*>())
                if (candidate->buddy() == control)
                    label = candidate;
            QVERIFY2(label, qPrintable(names[row]));
            QCOMPARE(label->text(), labels[row]);
            // Each row beside its label, one under the other.
            QCOMPARE(topLeftIn(w, label).y(), 2 + 26 * row);
            QCOMPARE(topLeftIn(w, control).y(), 2 + 26 * row);
            // The first column is 201 wide and the margin 2, hence 203 for boxes and swatches
            // alike.
            QCOMPARE(topLeftIn(w, control).x(), 203);
        }
        QCOMPARE(m_dialog->okButton->text(), QStringLiteral("OK"));
        QCOMPARE(m_dialog->cancelButton->text(), QStringLiteral("Annuler"));
        QCOMPARE(m_dialog->cancelButton->objectName(), QStringLiteral("cancelButton"));
        // Strictly less, so OK lies to the left of Annuler without touching it. The next two
        // checks place the buttons below the last swatch and inside the window.
        QVERIFY(rectIn(w, m_dialog->okButton).right() < rectIn(w, m_dialog->cancelButton).left());
        QVERIFY(rectIn(w, m_dialog->okButton).top() > rectIn(w, m_dialog->colourButtons[3]).bottom());
        QVERIFY(w->rect().contains(rectIn(w, m_dialog->cancelButton)));
        // Tab must pass through the ten rows from top to bottom, then OK, then Annuler.
        controls << m_dialog->okButton << m_dialog->cancelButton;
        QCOMPARE(focusChain(w), controls);
    }

    // With no opponents the count reads 0, but the line boxes already hold a 4-4-2: typing 11 is
    // enough for a valid team, since 4 + 4 + 2 + 1 = 11.
    void showingFillsFromTheOpponents_data() {
        QTest::addColumn<bool>("withOpponents");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<quint32>>("colours");
        // A default-constructed Opponents supplies the expected colours, so the row follows the
        // model's defaults if they change.
        const Opponents none;
        QTest::newRow("none: a 4-4-2 for eleven, the default colours")
            << false << "0" << QStringList{"4", "0", "4", "0", "2"}
            << QList<quint32>(none.colours.begin(), none.colours.end());
        QTest::newRow("seven in a 2-2-2, their colours")
            << true << "7" << QStringList{"2", "0", "2", "0", "2"}
            << QList<quint32>(kTheirColours.begin(), kTheirColours.end());
    }

    void showingFillsFromTheOpponents() {
        QFETCH(bool, withOpponents);
        QFETCH(QString, count);
        QFETCH(QStringList, lines);
        QFETCH(QList<quint32>, colours);
        // Both branches must have one type, so the empty case is written Opponents{}.
        showTactic(withOpponents ? sevenOpponents() : Opponents{});
        // What was typed the last time the window was up is gone.
        type(QStringLiteral("9"), {"1", "1", "1", "1", "1"});
        showDialog();
        QCOMPARE(m_dialog->opponentCountBox->text(), count);
        QCOMPARE(textsOf(lineBoxes()), lines);
        // The alpha is compared as well: the text swatch must hold C0778899, not an opaque version
        // of it.
        QCOMPARE(swatches(), colours);
    }

    // From seven opponents on display: what OK makes of the boxes. A refusal shows the message a new tactic
    // of that count and formation gets, and leaves the tactic, its history and the window as they were.
    void okGivesTheOpponents_data() {
        // Here too the lines and the goalkeeper must add up to the count. No accepted row is 7 in
        // a 2-0-2-0-2, the team already there, so each gives a new team or none.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("players"); // -1: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << "0" << QStringList{"4", "0", "4", "0", "2"} << 0 << QString();
        // With a count of 0 the lines are neither read nor added up: the "x" would otherwise be
        // refused, and in the row above 4 + 4 + 2 + 1 is not 0.
        QTest::newRow("none, the line boxes not read")
            << "0" << QStringList{"x", "", "", "", ""} << 0 << QString();
        QTest::newRow("five") << "5" << QStringList{"2", "0", "1", "0", "1"} << 5 << QString();
        QTest::newRow("eleven") << "11" << QStringList{"4", "0", "4", "0", "2"} << 11 << QString();
        // 3 + 2 + 2 + 2 + 1 + 1 = 11, with no line left empty.
        QTest::newRow("eleven in every line")
            << "11" << QStringList{"3", "2", "2", "2", "1"} << 11 << QString();
        QTest::newRow("empty line boxes count 0")
            << "5" << QStringList{"", "", "4", "", ""} << 5 << QString();
        const QString range = QStringLiteral("Il vous faut entre 5 et 11 joueurs.");
        // 4 + 4 + 1 and the goalkeeper make 10 for a count of 11.
        QTest::newRow("wrong sum") << "11" << QStringList{"4", "0", "4", "0", "1"} << -1
                                   << QStringLiteral("Le nombre de joueurs n'est pas bon.");
        // The sums of this row and the next are right, 2 + 1 + 1 = 4 and 4 + 4 + 3 + 1 = 12, so
        // the range alone refuses them.
        QTest::newRow("four") << "4" << QStringList{"2", "0", "1", "0", "0"} << -1 << range;
        QTest::newRow("twelve") << "12" << QStringList{"4", "0", "4", "0", "3"} << -1 << range;
        QTest::newRow("negative") << "-5" << QStringList{"2", "0", "1", "0", "1"} << -1 << range;
        QTest::newRow("letters in the count") << "sept" << QStringList{"2", "0", "2", "0", "2"} << -1
                                              << QStringLiteral("Veuillez entrer un nombre de joueurs.");
        // An empty count is not taken as 0. Otherwise clearing the box and pressing OK would
        // remove the whole team.
        QTest::newRow("empty count") << "" << QStringList{"2", "0", "2", "0", "2"} << -1
                                     << QStringLiteral("Veuillez entrer un nombre de joueurs.");
        QTest::newRow("letters in a line")
            << "7" << QStringList{"2", "deux", "2", "0", "2"} << -1
            << QStringLiteral("Veuillez entrer un nombre de milieux défensifs.");
    }

    void okGivesTheOpponents() {
        QFETCH(QString, count);
        QFETCH(QStringList, lines);
        QFETCH(int, players);
        QFETCH(QString, message);
        const Opponents before = sevenOpponents();
        showTactic(before);
        // Taken before the dialog opens and compared after OK, ahead of the split between refused
        // and accepted, so our own team must stay as it was in both cases.
        const QString ours = snapshot(*m_main->activeTactic);
        showDialog();
        type(count, lines);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(snapshot(*m_main->activeTactic), ours);

        // The refused rows end in this block; the checks after it may assume that OK was accepted.
        if (players < 0) {
            QCOMPARE(m_errors, QStringList{message});
            QCOMPARE(describe(opponentsOnDisplay()), describe(before));
            // A refusal must not leave even an empty step in the history, or Annuler would seem to
            // do nothing.
            QCOMPARE(m_main->undoStack->count(), 0);
            QVERIFY(!m_main->isModified());
            QVERIFY(m_dialog->isVisible());
            QCOMPARE(m_dialog->opponentCountBox->text(), count);
            QCOMPARE(textsOf(lineBoxes()), lines);
            return;
        }
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());
        QCOMPARE(m_main->undoStack->count(), 1);
        QVERIFY(m_main->isModified());
        const Opponents& after = opponentsOnDisplay();
        if (players == 0) {
            QVERIFY(after.isEmpty());
            // Removing the team also resets its formation and colours: the result equals a default
            // Opponents, not an empty team in kTheirColours.
            QCOMPARE(describe(after), describe(Opponents{}));
            return;
        }
        QCOMPARE(int(after.players.size()), players);
        QCOMPARE(after.formation, formationOf(lines));
        // No swatch was touched, so the new team takes the colours the dialog was filled with,
        // alpha included.
        QVERIFY(after.colours == kTheirColours);
        // Their goalkeeper in their own half, at the top of the pitch; none keeps a name or number of the
        // seven.
        QCOMPARE(after.players[0].position(), QStringLiteral("GB"));
        // yPercent grows downwards, so a value below 50 is the upper half.
        QVERIFY2(after.players[0].yPercent() < 50, qPrintable(QString::number(after.players[0].yPercent())));
        // The seven were numbered from 2 and named, so a 0 and an empty name show that nobody was
        // carried over into the new team.
        for (const Player& player : after.players) {
            QVERIFY(!player.position().isEmpty());
            QVERIFY(player.name().isEmpty());
            QCOMPARE(player.number(), 0);
        }
        // The dialog must give exactly what placedOpponents() gives for the same arguments. The
        // separate checks above still matter, as a fault inside that function would be on both
        // sides here.
        QCOMPARE(describe(after),
                 describe(placedOpponents(players, formationOf(lines), 11, kOurFormation, kTheirColours)));
    }

    // The count and formation the tactic already has: the coach's places, numbers and names stay, and only
    // the colour chosen changes. A cancelled colour dialog changes nothing.
    void sameTeamKeepsItsPlaces_data() {
        // Swatches are numbered from 1, so the test subtracts 1 to index the buttons, labels and
        // colours.
        QTest::addColumn<int>("swatch");
        QTest::addColumn<QColor>("chosen");
        QTest::newRow("disc fill") << 1 << QColor(0xFA, 0x80, 0x72);
        QTest::newRow("outline") << 2 << QColor(0x20, 0x20, 0x20);
        // An alpha of 80 is chosen and FF is expected: rgb() turns the choice into FFFFFF00.
        QTest::newRow("text, its opacity dropped") << 3 << QColor(0xFF, 0xFF, 0x00, 0x80);
        QTest::newRow("goalkeeper") << 4 << QColor(0x00, 0xC8, 0x00);
        QTest::newRow("cancelled") << 2 << QColor();
    }

    void sameTeamKeepsItsPlaces() {
        QFETCH(int, swatch);
        QFETCH(QColor, chosen);
        const Opponents before = sevenOpponents();
        showTactic(before);
        // The boxes are not typed into: they keep the 7 and the 2-0-2-0-2 they were filled with,
        // which is what makes OK treat the team as the same.
        showDialog();
        QColor initial;
        QString title;
        answerColourDialog(chosen, &initial, &title);
        QTest::mouseClick(m_dialog->colourButtons[std::size_t(swatch - 1)], Qt::LeftButton);
        // The chooser must open on the colour the swatch shows, with its alpha: for the text that
        // is C0778899. This holds for the cancelled row as well.
        QCOMPARE(initial.rgba(), kTheirColours[std::size_t(swatch - 1)]);
        QCOMPARE(title, m_dialog->colourLabels[std::size_t(swatch - 1)]->text());
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());

        // Starts from the full team, so each place, number, name and untouched colour must come
        // back unchanged. The text colour keeps its C0 when another swatch is chosen, and a
        // cancelled choice leaves expected equal to before.
        Opponents expected = before;
        // Kept opaque, as the file keeps them.
        if (chosen.isValid())
            expected.colours[std::size_t(swatch - 1)] = chosen.rgb();
        QCOMPARE(describe(opponentsOnDisplay()), describe(expected));
        // Spelled out apart from describe(): the hand-made place and the name of the fourth player
        // are what a new placement would lose.
        QCOMPARE(opponentsOnDisplay().players[3].xPercent(), 33);
        QCOMPARE(opponentsOnDisplay().players[3].name(), QStringLiteral("Adversaire 4"));
    }

    // The same count in another formation: the team is placed afresh, in the colours shown.
    void otherFormationPlacesAfresh() {
        showTactic(sevenOpponents());
        showDialog();
        // 3 + 0 + 1 + 0 + 2 + 1 is still 7, so the formation is the only thing that sets this team
        // apart from the old one.
        type(QStringLiteral("7"), {"3", "0", "1", "0", "2"});
        answerColourDialog(QColor(0x80, 0x00, 0x80));
        QTest::mouseClick(m_dialog->colourButtons[0], Qt::LeftButton);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        // Only the first colour is replaced, by the opaque FF800080; the others must reach the new
        // team as they were.
        std::array<quint32, 4> colours = kTheirColours;
        colours[0] = QColor(0x80, 0x00, 0x80).rgba();
        QCOMPARE(describe(opponentsOnDisplay()),
                 describe(placedOpponents(7, {3, 0, 1, 0, 2}, 11, kOurFormation, colours)));
    }

    void cancelChangesNothing() {
        const Opponents before = sevenOpponents();
        showTactic(before);
        showDialog();
        // A valid entry, 2 + 1 + 1 + 1 = 5, and a colour choice: OK would accept both, so the
        // unchanged team is due to Annuler alone.
        type(QStringLiteral("5"), {"2", "0", "1", "0", "1"});
        answerColourDialog(QColor(0x80, 0x00, 0x80));
        QTest::mouseClick(m_dialog->colourButtons[0], Qt::LeftButton);
        QTest::mouseClick(m_dialog->cancelButton, Qt::LeftButton);
        QVERIFY(m_dialog->isHidden());
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(describe(opponentsOnDisplay()), describe(before));
        QCOMPARE(m_main->undoStack->count(), 0);
        QVERIFY(!m_main->isModified());
        // Shown again, it holds the tactic's opponents, not what was typed.
        showDialog();
        // Count and colours are both read again from the tactic, so the colour picked before
        // Annuler is gone too.
        QCOMPARE(m_dialog->opponentCountBox->text(), QStringLiteral("7"));
        QCOMPARE(swatches(), QList<quint32>(kTheirColours.begin(), kTheirColours.end()));
    }

    // OK is one step of the history: Annuler brings the opponents before it back, Rétablir those it gave.
    void okIsOneStep_data() {
        // The rows cover a team added, replaced and removed, as each has to be undone and redone
        // in one step.
        QTest::addColumn<bool>("withOpponents");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none to eleven") << false << "11" << QStringList{"4", "0", "4", "0", "2"};
        QTest::newRow("seven to five") << true << "5" << QStringList{"2", "0", "1", "0", "1"};
        QTest::newRow("seven to none") << true << "0" << QStringList{"2", "0", "2", "0", "2"};
    }

    void okIsOneStep() {
        QFETCH(bool, withOpponents);
        QFETCH(QString, count);
        QFETCH(QStringList, lines);
        const Opponents before = withOpponents ? sevenOpponents() : Opponents{};
        showTactic(before);
        showDialog();
        type(count, lines);
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        // Kept as text because undo and redo change the opponents on display; a reference would
        // follow them and compare with itself.
        const QString given = describe(opponentsOnDisplay());
        // Without this, an OK that changed nothing would pass the undo and redo checks below.
        QVERIFY(given != describe(before));
        QCOMPARE(m_main->undoStack->count(), 1);
        m_main->undoStack->undo();
        QCOMPARE(describe(opponentsOnDisplay()), describe(before));
        // Undoing the only step must bring the history back to its unmodified state, not just
        // restore the players.
        QVERIFY(!m_main->isModified());
        m_main->undoStack->redo();
        QCOMPARE(describe(opponentsOnDisplay()), given);
    }

    void tacticClosedWhileOpen() {
        showTactic(sevenOpponents());
        showDialog();
        // The tactic is closed behind the open dialog, which stays up with its boxes and can still
        // be confirmed.
        m_main->closeAction->trigger();
        // The entry is valid, 2 + 1 + 1 + 1 = 5, so the missing tactic is the one reason left to
        // refuse it.
        type(QStringLiteral("5"), {"2", "0", "1", "0", "1"});
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        // activeTactic is null from here on, so opponentsOnDisplay() must not be called in this
        // test.
        QVERIFY(!m_main->activeTactic);
        QVERIFY(m_dialog->isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need before any of them is built. The moc
// include that follows belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestOpponentsDialog)
#include "TestOpponentsDialog.moc"
