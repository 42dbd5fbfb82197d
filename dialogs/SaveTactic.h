#pragma once

// The save-as dialog: writes a copy of the tactic on display as a tactic file into a folder and under a
// file name that the user gives. The tactic keeps its name and its stored file.

#include "dialogs/DialogParts.h"

class QLabel;
class QPushButton;

class TForm3 : public TFileDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;

    // "Enregistrer": writes the copy and hides the window.
    void Button1Click();

private:
    TGlobalDialog<TForm3> FGlobal;
};

// The save-as dialog of the program.
extern TForm3* Form3;
