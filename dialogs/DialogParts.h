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
// program. Each time the program shows it, prepareToShow runs, and a failure in it is reported like one in a
// handler. A centred window is centred on the screen of the main window the first time it is shown and
// later showings keep the place it was left at; any other is placed where the window system puts it.
class DialogWindow : public QWidget {
    Q_OBJECT

public:
    enum class Placement { Centred, ByWindowSystem };

    DialogWindow(QWidget* parent, const QString& name, const QString& title, Placement placement);

    // Runs each time the hidden window is shown.
    virtual void prepareToShow() = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Placement m_placement;
    bool m_placed = false;
};

// Points a dialog's global at the dialog for as long as the dialog lives: made with the dialog, it sets the
// global; destroyed with it, it empties the global, unless a dialog made later has taken it over.
template <class Form> class GlobalDialog {
public:
    GlobalDialog(Form*& global, Form* dialog) : m_global(global), m_dialog(dialog) { m_global = dialog; }
    ~GlobalDialog() {
        if (m_global == m_dialog)
            m_global = nullptr;
    }
    GlobalDialog(const GlobalDialog&) = delete;
    GlobalDialog& operator=(const GlobalDialog&) = delete;

private:
    Form*& m_global;
    Form* const m_dialog;
};

// The new-tactic and edit-formation dialogs: two columns side by side over the whole window. On the left
// firstColumn, 201 wide, holds a label a row; on the right secondColumn holds the box of each label and, at
// the bottom right, the OK button.
class CountDialog : public DialogWindow {
    Q_OBJECT

public:
    QWidget* firstColumn = nullptr;
    QWidget* secondColumn = nullptr;
    QPushButton* okButton = nullptr;

protected:
    CountDialog(QWidget* parent, const QString& name, const QString& title, Placement placement);

    // Adds a row: the label and its box, each 22 high inside a margin of 2. The box prefers numbers and
    // has the label's text as its accessible name.
    void addRow(QLabel*& label, const QString& labelName, const QString& text, QLineEdit*& box,
                const QString& boxName);

    // Adds the rows of the five line counts: defenders, defensive midfielders, midfielders, attacking
    // midfielders and attackers. Their labels are named Label<firstLabel> onwards.
    void addFormationRows(const std::array<QLabel**, 5>& labels, const std::array<QLineEdit**, 5>& boxes);

    // Ends the columns with okButton, of the given size, 2 from the right and 4 from the bottom.
    void addOkButton(const QSize& size);

private:
    QVBoxLayout* m_labels = nullptr;
    QVBoxLayout* m_boxes = nullptr;
};

// The save-as and export dialogs: their rows say where the file goes. "Nom du dossier" (folderLabel) stands
// over the folder box (folderBox) with "..." (browseButton) on its right, the two in firstColumn; then
// "Nom du fichier" (fileNameLabel) over the file name box (fileNameBox). Each box has its label's text as its
// accessible name.
class FileDialog : public DialogWindow {
    Q_OBJECT

public:
    QLabel* folderLabel = nullptr;
    QWidget* firstColumn = nullptr;
    QLineEdit* folderBox = nullptr;
    QToolButton* browseButton = nullptr;
    QLabel* fileNameLabel = nullptr;
    QLineEdit* fileNameBox = nullptr;

    // Empties the folder box, then the file name box; runs each time the hidden window is shown.
    void prepareToShow() override;
    // "...": lets the user pick the folder.
    void browseForFolder();
    // The folder box's text; raises "Veuillez choisir un dossier." when it is empty, so that nothing is ever
    // written at the root of the file system.
    QString chosenFolder() const;

protected:
    FileDialog(QWidget* parent, const QString& name, const QString& title);

    // Adds the folder and file name rows to rows.
    void addFileRows(QVBoxLayout* rows);
};

// Centres a dialog window on the screen of the main window.
void centreOnScreen(QWidget* window);

// The Tab key visits the controls in the order given.
void chainTabOrder(std::initializer_list<QWidget*> order);

// A push button of a fixed size that the Enter key does not press.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name, const QSize& size);

// Puts button at the bottom right of column, inside the given margins, below a stretch.
void addButtonRow(QVBoxLayout* column, QPushButton* button, const QMargins& margins);

// A caption, 17 high, added to rows inside a margin of the given width.
QLabel* addCaption(QWidget* dialog, QVBoxLayout* rows, const QString& text, const QString& name, int margin);

// The "..." button of the save-as and export dialogs: opens the folder picker in the documents folder,
// whatever the box holds, and puts the chosen folder into folderBox; a cancel leaves the box as it was.
void chooseFolder(QWidget* dialog, QLineEdit* folderBox);
