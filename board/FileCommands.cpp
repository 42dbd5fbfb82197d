// The file commands: putting a tactic on display, Ouvrir, Fermer, Enregistrer and Ctrl+S, the menu items that
// show the dialogs, and the question about unsaved changes before a tactic is dropped or the window closes.

#include "board/Main.h"

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/Shapes.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

TForm1::TFileChooser TForm1::OpenDialog1 = [](QWidget* parent, const QString& startFolder) {
    return QFileDialog::getOpenFileName(parent, QString(), startFolder);
};

void TForm1::ShowTactic(std::unique_ptr<TTactic> tactic) {
    const QString name = tactic->Name();
    ActiveTactic = std::move(tactic);
    SetModified(false);
    Image1Resize();
    LabelTactique->setVisible(true);
    LabelTactique->setText(name);
}

bool TForm1::ConfirmDiscardChanges() {
    if (!ActiveTactic || !Modified())
        return true;
    const QString question = QStringLiteral("La tactique « %1 » a été modifiée. Voulez-vous enregistrer les "
                                            "modifications ?")
                                 .arg(Quoted(ActiveTactic->Name()));
    const QStringList buttons{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"),
                              QStringLiteral("Annuler")};
    switch (AskQuestion(this, question, buttons, 0, 2)) {
    case 0:
        MenuEnregistrerClick();
        return true;
    case 1:
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool close = false;
    Guarded([&] { close = ConfirmDiscardChanges(); })();
    if (close)
        event->accept();
    else
        event->ignore();
}

void TForm1::MenuImportClick() {
    const QString fileName = OpenDialog1(this, StorageFolder());
    if (!fileName.isEmpty())
        OpenTacticFile(fileName);
}

// The file is read into a fresh tactic, which goes on display only when the whole read succeeded: a
// failed Open leaves the tactic on display, the board and every file as they were. Only then is the coach
// asked about unsaved changes of the tactic it replaces. Saving them may rewrite the chosen file itself:
// after a save the file is read again, so that what goes on display is the file as it now is.
void TForm1::OpenTacticFile(const QString& fileName) {
    const auto read = [&fileName] {
        auto tactic = std::make_unique<TTactic>(QFileInfo(fileName).completeBaseName());
        tactic->Import(fileName);
        return tactic;
    };
    auto tactic = read();
    const bool hadChanges = ActiveTactic && Modified();
    if (!ConfirmDiscardChanges())
        return;
    if (hadChanges && !Modified())
        tactic = read();
    ShowTactic(std::move(tactic));
}

void TForm1::MenuFermerClick() {
    if (!ConfirmDiscardChanges())
        return;
    ActiveTactic.reset();
    SetModified(false);
    for (TRectangle* marker : TabRectangle)
        marker->SetVisible(false);
    LabelTactique->setVisible(false);
    LabelTactique->setText(QString());
    FillCommentMemo({});
    PanelModifierJoueur->setVisible(false);
}

// With no tactic on display there is nothing to save.
void TForm1::MenuEnregistrerClick() {
    if (!ActiveTactic)
        return;
    ActiveTactic->Save();
    SetModified(false);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_S && (shift & Qt::ControlModifier))
        MenuEnregistrerClick();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    Guarded([&] { FormKeyDown(event->key(), event->modifiers()); })();
    QMainWindow::keyPressEvent(event);
}

TTactic& TForm1::RequireActiveTactic() {
    if (!ActiveTactic)
        throw EKalvorin(QStringLiteral("Aucune tactique n'est ouverte"));
    return *ActiveTactic;
}

void TForm1::MenuNewClick() {
    ShowDialog(Form2);
}

void TForm1::MenuSaveClick() {
    RequireActiveTactic();
    ShowDialog(Form3);
}

void TForm1::MenuExportImageClick() {
    ShowDialog(Form4);
}

void TForm1::MenuModifierTactiqueClick() {
    RequireActiveTactic();
    ShowDialog(Form5);
}

void TForm1::ShowDialog(QWidget* dialog) {
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
