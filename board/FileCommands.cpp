// The file commands: putting a tactic on display, Ouvrir, Fermer, Enregistrer and Ctrl+S, the menu items that
// show the dialogs, and the question about unsaved changes before a tactic is dropped or the window closes.

#include "board/Main.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

// One open dialog serves every Ouvrir of a window: a dialog made anew each time leaves some of its memory
// behind, and a long session would grow with every file opened.
TForm1::TFileChooser TForm1::OpenDialog1 = [](QWidget* parent, const QString& startFolder) {
    static QPointer<QFileDialog> dialog;
    if (!dialog || dialog->parentWidget() != parent) {
        delete dialog;
        dialog = new QFileDialog(parent);
        dialog->setObjectName(QStringLiteral("OpenDialog1"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    dialog->setDirectory(startFolder);
    dialog->selectFile(QString());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The file name box's completion list outlives the hidden dialog; left up, it would keep the keyboard.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup())
            completer->popup()->hide();
    return accepted ? dialog->selectedFiles().value(0) : QString();
};

void TForm1::ShowTactic(std::unique_ptr<TTactic> tactic, const QString& fileName) {
    const QString name = tactic->Name();
    ActiveTactic = std::move(tactic);
    ActiveFileName = fileName;
    ActiveFileIdentity = fileName.isEmpty() ? TFileIdentity{} : FileIdentity(fileName);
    UpdateSheetCommands();
    StartHistory();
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
        return SaveActiveTactic();
    case 1:
        return true;
    default:
        return false;
    }
}

// A second close request while the question is up (the close button pressed again, a slow window manager
// sending it twice) is let go: one question is asked at a time, and its answer decides.
void TForm1::closeEvent(QCloseEvent* event) {
    if (FAskingToClose) {
        event->ignore();
        return;
    }
    bool close = false;
    FAskingToClose = true;
    Guarded([&] { close = ConfirmDiscardChanges(); })();
    FAskingToClose = false;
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
// after a save the file is read again, so that what goes on display is the file as it now is. The file's
// identity is taken before each read: a change made during the read is taken for a change made after it.
void TForm1::OpenTacticFile(const QString& fileName) {
    TFileIdentity identity;
    const auto read = [&fileName, &identity] {
        identity = FileIdentity(fileName);
        auto tactic = std::make_unique<TTactic>(ShownFileName(QFileInfo(fileName).completeBaseName()));
        tactic->Import(fileName);
        return tactic;
    };
    auto tactic = read();
    const bool hadChanges = ActiveTactic && Modified();
    if (!ConfirmDiscardChanges())
        return;
    if (hadChanges && !Modified())
        tactic = read();
    ShowTactic(std::move(tactic), QFileInfo(fileName).absoluteFilePath());
    ActiveFileIdentity = identity;
}

void TForm1::MenuFermerClick() {
    if (!ConfirmDiscardChanges())
        return;
    ActiveTactic.reset();
    ActiveFileName.clear();
    ActiveFileIdentity = {};
    UpdateSheetCommands();
    StartHistory();
    SetModified(false);
    for (PlayerMarkerItem* marker : markers)
        marker->setVisible(false);
    boardView->markersChanged();
    LabelTactique->setVisible(false);
    LabelTactique->setText(QString());
    FillCommentMemo({});
    PanelModifierJoueur->setVisible(false);
}

// With no tactic on display there is nothing to save.
void TForm1::MenuEnregistrerClick() {
    if (ActiveTactic)
        SaveActiveTactic();
}

namespace {

bool IsSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() ? first == second
                                             : first.absoluteFilePath() == second.absoluteFilePath();
}

// Whether the tactic's own file at path may be replaced: unasked while it is the file opened or last stored
// (or gone, or never seen), after "Remplacer" when another program (another window, say) changed it since.
bool ConfirmReplaceOwnFile(QWidget* parent, const QString& path, const TFileIdentity& seen) {
    const TFileIdentity now = FileIdentity(path);
    if (!seen.IsKnown() || !now.IsKnown() || now == seen)
        return true;
    const QString question =
        QStringLiteral("Le fichier « %1 » a été modifié par un autre programme. Voulez-vous "
                       "le remplacer ?")
            .arg(Quoted(path));
    const QStringList buttons{QStringLiteral("Remplacer"), QStringLiteral("Annuler")};
    return AskQuestion(parent, question, buttons, 1, 1) == 0;
}

} // namespace

// A tactic opened from another folder is stored under its name in the storage folder, where a different
// tactic of that name may already be: that one is replaced only after the question.
bool TForm1::SaveActiveTactic() {
    TTactic& tactic = RequireActiveTactic();
    const QString path = tactic.StoredFilePath();
    if (IsSameFile(path, ActiveFileName) ? !ConfirmReplaceOwnFile(this, path, ActiveFileIdentity)
                                         : !ConfirmReplaceFile(this, path, ReplaceQuestion(path)))
        return false;
    ActiveFileIdentity = tactic.Save();
    ActiveFileName = path;
    MarkSaved();
    SetModified(false);
    return true;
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
        throw EKalvorin(QStringLiteral("Aucune tactique n'est ouverte."));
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
