#include "dialogs/OpponentsDialog.h"

#include "board/BoardWindow.h"
#include "dialogs/NewTacticDialog.h"
#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"
#include "widgets/Layouts.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <numeric>
#include <utility>

OpponentsDialog* opponentsDialog = nullptr;

OpponentsDialog::ColourChooser OpponentsDialog::colourDialog = [](QWidget* parent, const QColor& initial,
                                                                  const QString& title) {
    return QColorDialog::getColor(initial, parent, title);
};

namespace {

const char* const kColourTexts[4] = {"Couleur des disques", "Couleur du contour", "Couleur du texte",
                                     "Gardien"};
const char* const kColourNames[4] = {"fillColour", "outlineColour", "textColour", "goalkeeperColour"};

// The formation the boxes offer while the tactic has no opponents: a 4-4-2 for eleven.
constexpr FormationLines kFormationForEleven{4, 0, 4, 0, 2};

} // namespace

OpponentsDialog::OpponentsDialog(QWidget* parent)
    : CountDialog(parent, QStringLiteral("opponentsDialog"), QStringLiteral("Adversaires"),
                  Placement::ByWindowSystem),
      m_global(opponentsDialog, this) {
    addRow(opponentCountLabel, QStringLiteral("opponentCountLabel"), QStringLiteral("Nombre d'adversaires"),
           opponentCountBox, QStringLiteral("opponentCountBox"));
    addFormationRows(
        {&defendersLabel, &defensiveMidfieldersLabel, &midfieldersLabel, &attackingMidfieldersLabel,
         &attackersLabel},
        {&defendersBox, &defensiveMidfieldersBox, &midfieldersBox, &attackingMidfieldersBox, &attackersBox});

    // The swatches take the rows under the boxes, each beside its label, as the boxes do.
    auto* labels = qobject_cast<QVBoxLayout*>(firstColumn->layout());
    auto* boxes = qobject_cast<QVBoxLayout*>(secondColumn->layout());
    for (std::size_t k = 0; k < 4; ++k) {
        const QString text = QString::fromUtf8(kColourTexts[k]);
        const QString name = QString::fromLatin1(kColourNames[k]);
        colourLabels[k] = named(new QLabel(text, firstColumn), name + QStringLiteral("Label"));
        colourLabels[k]->setFixedHeight(22);
        addWithMargin(labels, colourLabels[k], 2);
        colourButtons[k] = named(new ColourButton(secondColumn), name + QStringLiteral("Button"));
        colourButtons[k]->setFixedSize(68, 22);
        colourButtons[k]->setAccessibleName(text);
        colourButtons[k]->setToolTip(text);
        colourLabels[k]->setBuddy(colourButtons[k]);
        addWithMargin(boxes, colourButtons[k], 2);
        const int colour = static_cast<int>(k) + 1;
        connect(colourButtons[k], &QAbstractButton::clicked, this,
                guarded([this, colour] { chooseColour(colour); }));
    }

    // OK then Annuler at the bottom right, as the other dialogs end.
    labels->addStretch(1);
    okButton = makeButton(secondColumn, QStringLiteral("OK"), QStringLiteral("okButton"), QSize(89, 27));
    cancelButton =
        makeButton(secondColumn, QStringLiteral("Annuler"), QStringLiteral("cancelButton"), QSize(89, 27));
    boxes->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 2, 2, 4);
    buttonRow->setSpacing(6);
    buttonRow->addStretch(1);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    boxes->addLayout(buttonRow);

    chainTabOrder({opponentCountBox, defendersBox, defensiveMidfieldersBox, midfieldersBox,
                   attackingMidfieldersBox, attackersBox, colourButtons[0], colourButtons[1],
                   colourButtons[2], colourButtons[3], okButton, cancelButton});

    connect(okButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    resize(498, 300);
}

std::array<quint32, 4> OpponentsDialog::chosenColours() const {
    std::array<quint32, 4> colours{};
    for (std::size_t k = 0; k < 4; ++k)
        colours[k] = colourButtons[k]->colours();
    return colours;
}

// With no tactic on display it offers what a tactic without opponents has.
void OpponentsDialog::prepareToShow() {
    const Tactic* tactic = mainBoardWindow ? mainBoardWindow->activeTactic.get() : nullptr;
    const Opponents opponents = tactic ? tactic->additions().opponents : Opponents{};
    const FormationLines formation = opponents.isEmpty() ? kFormationForEleven : opponents.formation;
    opponentCountBox->setText(QString::number(opponents.players.size()));
    QLineEdit* const lines[5] = {defendersBox, defensiveMidfieldersBox, midfieldersBox,
                                 attackingMidfieldersBox, attackersBox};
    for (std::size_t line = 0; line < 5; ++line)
        lines[line]->setText(QString::number(formation[line]));
    for (std::size_t k = 0; k < 4; ++k)
        colourButtons[k]->setColour(opponents.colours[k]);
}

void OpponentsDialog::chooseColour(int k) {
    ColourButton* button = colourButtons[static_cast<std::size_t>(k - 1)];
    const QColor chosen =
        colourDialog(this, QColor::fromRgba(button->colours()), QString::fromUtf8(kColourTexts[k - 1]));
    // The opponents' colours are kept opaque, as "#RRGGBB".
    if (chosen.isValid())
        button->setColour(chosen.rgb());
}

void OpponentsDialog::confirm() {
    const auto count = integerFromText(opponentCountBox->text());
    if (!count)
        throw KalvorinError(QStringLiteral("Veuillez entrer un nombre de joueurs"));
    // Checked as Nouveau checks a new tactic, with its messages; 0 is none.
    if (*count != 0 && (*count < 5 || *count > 11))
        throw KalvorinError(QStringLiteral("Il vous faut entre 5 et 11 joueurs"));
    // With no opponents the line boxes are not read: there is no one to put in them.
    const FormationLines formation =
        *count == 0 ? FormationLines{}
                    : readFormation({defendersBox, defensiveMidfieldersBox, midfieldersBox,
                                     attackingMidfieldersBox, attackersBox});
    // The tactic may have been closed in the main window while this window stayed open.
    if (*count != 0 && 1 + std::accumulate(formation.begin(), formation.end(), qint64(0)) != *count)
        throw KalvorinError(QStringLiteral("Le nombre de joueurs n'est pas bon"));
    const Tactic& tactic = mainBoardWindow->requireTactic();
    // As they stand on the board, in the phase on display.
    const Opponents current = tactic.opponentsInPhase(mainBoardWindow->currentPhase);
    Opponents after;
    if (*count == 0) {
        // None: the tactic goes back to having no opponents at all.
    } else if (std::cmp_equal(current.players.size(), *count) && current.formation == formation) {
        // The same team: the coach's places, numbers and names stay, in the new colours.
        after = current;
        after.colours = chosenColours();
    } else {
        // Raises as a new tactic of that count and formation would.
        after = placedOpponents(*count, formation, tactic.playerCount(), tactic.formation(), chosenColours());
    }
    mainBoardWindow->changeOpponents(after);
    close();
}
