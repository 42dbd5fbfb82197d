#pragma once

// The new-tactic dialog: a player count, the five line counts and a name make a new tactic, which is
// stored in the storage folder and put on display.

#include "dialogs/DialogParts.h"
#include "model/Tactic.h"

#include <array>

class QLabel;
class QLineEdit;

class TForm2 : public TCountDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* EditNbPlayer = nullptr;
    QLineEdit* EditNbDef = nullptr;
    QLineEdit* EditNbMDef = nullptr;
    QLineEdit* EditNbMil = nullptr;
    QLineEdit* EditNbMOff = nullptr;
    QLineEdit* EditNbAtt = nullptr;
    QLineEdit* EditNomTact = nullptr;

    // Empties the seven boxes; runs each time the hidden window is shown.
    void FormShow() override;
    // Checks the boxes, creates and stores the tactic, puts it on display and hides the window.
    void ButtonOKClick();

private:
    TGlobalDialog<TForm2> FGlobal;
};

// The formation typed in the five line boxes (defenders, defensive midfielders, midfielders, attacking
// midfielders, attackers). An empty box counts 0; a box that holds no integer, or a negative one, raises
// that box's message. The boxes are read in order, so the first bad one gives the message.
PPostes ReadFormation(const std::array<const QLineEdit*, 5>& boxes);

// The new-tactic dialog of the program.
extern TForm2* Form2;
