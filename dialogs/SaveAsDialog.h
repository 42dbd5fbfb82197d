#pragma once

// The save-as dialog: writes a copy of the tactic on display as a tactic file into a folder and under a
// file name that the user gives. The tactic keeps its name and its stored file.

#include "dialogs/DialogParts.h"

class QLabel;
class QPushButton;

class SaveAsDialog : public FileDialog {
    Q_OBJECT

public:
    explicit SaveAsDialog(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    QPushButton* saveButton = nullptr;

    // "Enregistrer": writes the copy and hides the window.
    void saveCopy();

private:
    GlobalDialog<SaveAsDialog> m_global;
};

// The save-as dialog of the program.
extern SaveAsDialog* saveAsDialog;
