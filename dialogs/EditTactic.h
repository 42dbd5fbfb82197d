#pragma once

// The edit-formation dialog: new line counts for the tactic on display, which keeps its player count; every
// player is placed again, the tactic is stored and the board redrawn.

#include "dialogs/DialogParts.h"

class QLabel;
class QLineEdit;

class TForm5 : public TCountDialog {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EditNbDef = nullptr;
    QLineEdit* EditNbMDef = nullptr;
    QLineEdit* EditNbMil = nullptr;
    QLineEdit* EditNbMOff = nullptr;
    QLineEdit* EditNbAtt = nullptr;

    // Fills the five boxes from the formation of the tactic on display; runs each time the hidden window
    // is shown.
    void FormShow() override;
    // Gives the tactic on display the typed formation, stores it, redraws the board and hides the window.
    void ButtonOKClick();

private:
    TGlobalDialog<TForm5> FGlobal;
};

// The edit-formation dialog of the program.
extern TForm5* Form5;
