#pragma once

// The edit-formation dialog: new line counts for the tactic on display, which keeps its player count; every
// player is placed again, the tactic is stored and the board redrawn.

#include "dialogs/DialogParts.h"

class QLabel;
class QLineEdit;

class FormationDialog : public CountDialog {
    Q_OBJECT

public:
    explicit FormationDialog(QWidget* parent = nullptr);

    QLabel* defendersLabel = nullptr;
    QLabel* defensiveMidfieldersLabel = nullptr;
    QLabel* midfieldersLabel = nullptr;
    QLabel* attackingMidfieldersLabel = nullptr;
    QLabel* attackersLabel = nullptr;
    QLineEdit* defendersBox = nullptr;
    QLineEdit* defensiveMidfieldersBox = nullptr;
    QLineEdit* midfieldersBox = nullptr;
    QLineEdit* attackingMidfieldersBox = nullptr;
    QLineEdit* attackersBox = nullptr;

    // Fills the five boxes from the formation of the tactic on display; runs each time the hidden window
    // is shown.
    void prepareToShow() override;
    // Gives the tactic on display the typed formation, stores it, redraws the board and hides the window.
    void confirm();

private:
    GlobalDialog<FormationDialog> m_global;
};

// The edit-formation dialog of the program.
extern FormationDialog* formationDialog;
