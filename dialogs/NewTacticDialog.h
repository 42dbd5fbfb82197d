#pragma once

// The new-tactic dialog: a player count, the five line counts and a name make a new tactic, which is
// stored in the storage folder and put on display.

#include "dialogs/DialogParts.h"
#include "model/Tactic.h"

#include <array>

class QLabel;
class QLineEdit;

class NewTacticDialog : public CountDialog {
    Q_OBJECT

public:
    explicit NewTacticDialog(QWidget* parent = nullptr);

    QLabel* playerCountLabel = nullptr;
    QLabel* defendersLabel = nullptr;
    QLabel* defensiveMidfieldersLabel = nullptr;
    QLabel* midfieldersLabel = nullptr;
    QLabel* attackingMidfieldersLabel = nullptr;
    QLabel* attackersLabel = nullptr;
    QLabel* tacticNameLabel = nullptr;
    QLineEdit* playerCountBox = nullptr;
    QLineEdit* defendersBox = nullptr;
    QLineEdit* defensiveMidfieldersBox = nullptr;
    QLineEdit* midfieldersBox = nullptr;
    QLineEdit* attackingMidfieldersBox = nullptr;
    QLineEdit* attackersBox = nullptr;
    QLineEdit* tacticNameBox = nullptr;

    // Empties the seven boxes; runs each time the hidden window is shown.
    void prepareToShow() override;
    // Checks the boxes, creates and stores the tactic, puts it on display and hides the window.
    void confirm();

private:
    GlobalDialog<NewTacticDialog> m_global;
};

// The formation typed in the five line boxes (defenders, defensive midfielders, midfielders, attacking
// midfielders, attackers). An empty box counts 0; a box that holds no integer, or a negative one, raises
// that box's message. The boxes are read in order, so the first bad one gives the message.
FormationLines readFormation(const std::array<const QLineEdit*, 5>& boxes);

// The new-tactic dialog of the program.
extern NewTacticDialog* newTacticDialog;
