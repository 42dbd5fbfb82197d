#pragma once

// The save-as dialog: writes a copy of the tactic on display as a tactic file into a folder and under a
// file name that the user gives. The tactic keeps its name and its stored file.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;

class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* EditNomDossier = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditNomFichier = nullptr;
    QPushButton* Button1 = nullptr;

    // Empties the folder box, then the file name box; runs each time the hidden window is shown.
    void FormShow();
    // "...": lets the user pick the folder.
    void SpeedButton1Click();
    // "Enregistrer": writes the copy and hides the window.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FPlaced = false;
};

// The "..." button of the save-as and export dialogs: opens the folder picker in the documents folder,
// whatever the box holds, and puts the chosen folder into folderBox; a cancel leaves the box as it was.
void ChooseFolder(QWidget* dialog, QLineEdit* folderBox);

// Centres a dialog window on the screen of the main window.
void CentreOnScreen(QWidget* window);

// The save-as dialog of the program.
extern TForm3* Form3;
