#include "dialogs/FormationDialog.h"

#include "board/BoardWindow.h"
#include "dialogs/NewTacticDialog.h"
#include "widgets/Application.h"

#include <QLineEdit>
#include <QPushButton>

FormationDialog* formationDialog = nullptr;

FormationDialog::FormationDialog(QWidget* parent)
    : CountDialog(parent, QStringLiteral("formationDialog"), QStringLiteral("Modifier la tactique"),
                  Placement::ByWindowSystem),
      m_global(formationDialog, this) {
    addFormationRows(
        {&defendersLabel, &defensiveMidfieldersLabel, &midfieldersLabel, &attackingMidfieldersLabel,
         &attackersLabel},
        {&defendersBox, &defensiveMidfieldersBox, &midfieldersBox, &attackingMidfieldersBox, &attackersBox});
    addOkButton(QSize(89, 34));

    chainTabOrder({defendersBox, defensiveMidfieldersBox, midfieldersBox, attackingMidfieldersBox,
                   attackersBox, okButton});

    connect(okButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    // Placed where the window system puts a new window.
    resize(500, 170);
}

// The menu refuses to show this window when no tactic is on display; shown all the same, it holds no
// counts rather than those of a tactic that is gone.
void FormationDialog::prepareToShow() {
    QLineEdit* const boxes[5] = {defendersBox, defensiveMidfieldersBox, midfieldersBox,
                                 attackingMidfieldersBox, attackersBox};
    const Tactic* tactic = mainBoardWindow ? mainBoardWindow->activeTactic.get() : nullptr;
    for (std::size_t line = 0; line < 5; ++line)
        boxes[line]->setText(tactic ? QString::number(tactic->formation()[line]) : QString());
}

void FormationDialog::confirm() {
    const FormationLines formation = readFormation(
        {defendersBox, defensiveMidfieldersBox, midfieldersBox, attackingMidfieldersBox, attackersBox});
    // The tactic may have been closed in the main window while this window stayed open.
    // The board shows the new formation, a step of the history, before it is stored: a failed write leaves
    // it on the board and in memory, unsaved.
    mainBoardWindow->placeInFormation(formation);
    mainBoardWindow->storeTactic();
    close();
}
