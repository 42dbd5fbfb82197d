#pragma once

// What the dialog windows of the program share: the window itself, the two columns of labelled count
// boxes of the new-tactic and edit-formation dialogs, the folder and file name rows of the save-as and
// export dialogs, and their buttons.

#include <QWidget>
#include <array>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QMargins;
class QPushButton;
class QShowEvent;
class QSize;
class QToolButton;
class QVBoxLayout;

// A dialog window of the program: a window of its own, which closing hides; only the main window ends the
// program. Each time the program shows it, FormShow runs, and a failure in it is reported like one in a
// handler. A centred window is centred on the screen of the main window the first time it is shown and
// later showings keep the place it was left at; any other is placed where the window system puts it.
class TDialogWindow : public QWidget {
    Q_OBJECT

public:
    enum class TPlacement { Centred, ByWindowSystem };

    TDialogWindow(QWidget* parent, const QString& name, const QString& title, TPlacement placement);

    // Runs each time the hidden window is shown.
    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TPlacement FPlacement;
    bool FPlaced = false;
};

// Points a dialog's global at the dialog for as long as the dialog lives: made with the dialog, it sets the
// global; destroyed with it, it empties the global, unless a dialog made later has taken it over.
template <class TForm> class TGlobalDialog {
public:
    TGlobalDialog(TForm*& global, TForm* dialog) : FGlobal(global), FDialog(dialog) { FGlobal = dialog; }
    ~TGlobalDialog() {
        if (FGlobal == FDialog)
            FGlobal = nullptr;
    }
    TGlobalDialog(const TGlobalDialog&) = delete;
    TGlobalDialog& operator=(const TGlobalDialog&) = delete;

private:
    TForm*& FGlobal;
    TForm* const FDialog;
};

// The new-tactic and edit-formation dialogs: two columns side by side over the whole window. On the left
// Panel1, 201 wide, holds a label a row; on the right Panel2 holds the box of each label and, at the
// bottom right, the OK button.
class TCountDialog : public TDialogWindow {
    Q_OBJECT

public:
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    TCountDialog(QWidget* parent, const QString& name, const QString& title, TPlacement placement);

    // Adds a row: the label and its box, each 22 high inside a margin of 2. The box prefers numbers and
    // has the label's text as its accessible name.
    void AddRow(QLabel*& label, const QString& labelName, const QString& text, QLineEdit*& box,
                const QString& boxName);

    // Adds the rows of the five line counts: defenders, defensive midfielders, midfielders, attacking
    // midfielders and attackers. Their labels are named Label<firstLabel> onwards.
    void AddFormationRows(int firstLabel, const std::array<QLabel**, 5>& labels,
                          const std::array<QLineEdit**, 5>& boxes);

    // Ends the columns with ButtonOK, of the given size, 2 from the right and 4 from the bottom.
    void AddOkButton(const QSize& size);

private:
    QVBoxLayout* FLabels = nullptr;
    QVBoxLayout* FBoxes = nullptr;
};

// The save-as and export dialogs: their rows say where the file goes. "Nom du dossier" (Label3) stands
// over the folder box (EditNomDossier) with "..." (SpeedButton1) on its right, the two in Panel1; then
// "Nom du fichier" (Label4) over the file name box (EditNomFichier). Each box has its label's text as its
// accessible name.
class TFileDialog : public TDialogWindow {
    Q_OBJECT

public:
    QLabel* Label3 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* EditNomDossier = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditNomFichier = nullptr;

    // Empties the folder box, then the file name box; runs each time the hidden window is shown.
    void FormShow() override;
    // "...": lets the user pick the folder.
    void SpeedButton1Click();
    // The folder box's text; raises "Veuillez choisir un dossier." when it is empty, so that nothing is ever
    // written at the root of the file system.
    QString ChosenFolder() const;

protected:
    TFileDialog(QWidget* parent, const QString& name, const QString& title);

    // Adds the folder and file name rows to rows.
    void AddFileRows(QVBoxLayout* rows);
};

// Centres a dialog window on the screen of the main window.
void CentreOnScreen(QWidget* window);

// The Tab key visits the controls in the order given.
void ChainTabOrder(std::initializer_list<QWidget*> order);

// A push button of a fixed size that the Enter key does not press.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& name, const QSize& size);

// Puts button at the bottom right of column, inside the given margins, below a stretch.
void AddButtonRow(QVBoxLayout* column, QPushButton* button, const QMargins& margins);

// A caption, 17 high, added to rows inside a margin of the given width.
QLabel* AddCaption(QWidget* dialog, QVBoxLayout* rows, const QString& text, const QString& name, int margin);

// The "..." button of the save-as and export dialogs: opens the folder picker in the documents folder,
// whatever the box holds, and puts the chosen folder into folderBox; a cancel leaves the box as it was.
void ChooseFolder(QWidget* dialog, QLineEdit* folderBox);
