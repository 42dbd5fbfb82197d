// The file commands: putting a tactic on display, Ouvrir, Fermer, Enregistrer and Ctrl+S, the menu items that
// show the dialogs, and the question about unsaved changes before a tactic is dropped or the window closes.

#include "board/BoardWindow.h"

#include "board/BoardDrawings.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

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
BoardWindow::FileChooser BoardWindow::openDialog = [](QWidget* parent, const QString& startFolder) {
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

void BoardWindow::showTactic(std::unique_ptr<Tactic> tactic, const QString& fileName) {
    if (playback)
        playback->stop();
    const QString name = tactic->name();
    activeTactic = std::move(tactic);
    activeFileName = fileName;
    activeFileIdentity = fileName.isEmpty() ? FileIdentity{} : fileIdentity(fileName);
    // A tactic opens on its first phase.
    currentPhase = 0;
    updateTacticActions();
    startHistory();
    setModified(false);
    refreshBoard();
    tacticNameLabel->setVisible(true);
    tacticNameLabel->setText(name);
}

bool BoardWindow::confirmDiscardChanges() {
    if (!activeTactic || !isModified())
        return true;
    const QString question = QStringLiteral("La tactique « %1 » a été modifiée. Voulez-vous enregistrer les "
                                            "modifications ?")
                                 .arg(quotedForMessage(activeTactic->name()));
    const QStringList buttons{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"),
                              QStringLiteral("Annuler")};
    switch (askQuestion(this, question, buttons, 0, 2)) {
    case 0:
        return storeTactic();
    case 1:
        return true;
    default:
        return false;
    }
}

// A second close request while the question is up (the close button pressed again, a slow window manager
// sending it twice) is let go: one question is asked at a time, and its answer decides.
void BoardWindow::closeEvent(QCloseEvent* event) {
    if (m_askingToClose) {
        event->ignore();
        return;
    }
    bool close = false;
    m_askingToClose = true;
    guarded([&] { close = confirmDiscardChanges(); })();
    m_askingToClose = false;
    if (close)
        event->accept();
    else
        event->ignore();
}

void BoardWindow::openTactic() {
    const QString fileName = openDialog(this, storageFolder());
    if (!fileName.isEmpty())
        openTacticFile(fileName);
}

// The file is read into a fresh tactic, which goes on display only when the whole read succeeded: a
// failed Open leaves the tactic on display, the board and every file as they were. Only then is the coach
// asked about unsaved changes of the tactic it replaces. Saving them may rewrite the chosen file itself:
// after a save the file is read again, so that what goes on display is the file as it now is. The file's
// identity is taken before each read: a change made during the read is taken for a change made after it.
void BoardWindow::openTacticFile(const QString& fileName) {
    FileIdentity identity;
    QStringList unread;
    const auto read = [&fileName, &identity, &unread] {
        identity = fileIdentity(fileName);
        auto tactic = std::make_unique<Tactic>(shownFileName(QFileInfo(fileName).completeBaseName()));
        unread = tactic->load(fileName);
        return tactic;
    };
    auto tactic = read();
    const bool hadChanges = activeTactic && isModified();
    if (!confirmDiscardChanges())
        return;
    if (hadChanges && !isModified())
        tactic = read();
    showTactic(std::move(tactic), QFileInfo(fileName).absoluteFilePath());
    activeFileIdentity = identity;
    // What of the file's additions could not be read is said before the coach can save over it.
    if (!unread.isEmpty())
        reportError(unreadAdditionsMessage(fileName, unread));
}

void BoardWindow::closeTactic() {
    if (!confirmDiscardChanges())
        return;
    playback->stop();
    activeTactic.reset();
    activeFileName.clear();
    activeFileIdentity = {};
    currentPhase = 0;
    updateTacticActions();
    startHistory();
    setModified(false);
    for (PlayerMarkerItem* marker : markers)
        marker->setVisible(false);
    layOutOpponents(pitchFrame());
    layOutBall(pitchFrame());
    drawings->layOut(pitchFrame());
    boardView->markersChanged();
    tacticNameLabel->setVisible(false);
    tacticNameLabel->setText(QString());
    fillCommentBox({});
    playerEditor->setVisible(false);
}

// With no tactic on display there is nothing to save.
void BoardWindow::saveTactic() {
    if (activeTactic)
        storeTactic();
}

namespace {

bool isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() ? first == second
                                             : first.absoluteFilePath() == second.absoluteFilePath();
}

// Whether the tactic's own file at path may be replaced: unasked while it is the file opened or last stored
// (or gone, or never seen), after "Remplacer" when another program (another window, say) changed it since.
bool confirmReplaceOwnFile(QWidget* parent, const QString& path, const FileIdentity& seen) {
    const FileIdentity now = fileIdentity(path);
    if (!seen.isKnown() || !now.isKnown() || now == seen)
        return true;
    const QString question =
        QStringLiteral("Le fichier « %1 » a été modifié par un autre programme. Voulez-vous "
                       "le remplacer ?")
            .arg(quotedForMessage(path));
    const QStringList buttons{QStringLiteral("Remplacer"), QStringLiteral("Annuler")};
    return askQuestion(parent, question, buttons, 1, 1) == 0;
}

} // namespace

// A tactic opened from another folder is stored under its name in the storage folder, where a different
// tactic of that name may already be: that one is replaced only after the question.
bool BoardWindow::storeTactic() {
    Tactic& tactic = requireTactic();
    const QString path = tactic.storedFilePath();
    if (isSameFile(path, activeFileName) ? !confirmReplaceOwnFile(this, path, activeFileIdentity)
                                         : !confirmReplaceFile(this, path, replaceQuestion(path)))
        return false;
    activeFileIdentity = tactic.save();
    activeFileName = path;
    markSaved();
    setModified(false);
    return true;
}

void BoardWindow::handleSaveKey(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_S && (shift & Qt::ControlModifier))
        saveTactic();
}

void BoardWindow::keyPressEvent(QKeyEvent* event) {
    guarded([&] { handleSaveKey(event->key(), event->modifiers()); })();
    QMainWindow::keyPressEvent(event);
}

Tactic& BoardWindow::requireTactic() {
    if (!activeTactic)
        throw KalvorinError(QStringLiteral("Aucune tactique n'est ouverte."));
    return *activeTactic;
}

void BoardWindow::newTactic() {
    showDialog(newTacticDialog);
}

void BoardWindow::saveTacticAs() {
    requireTactic();
    showDialog(saveAsDialog);
}

void BoardWindow::exportPicture() {
    showDialog(exportDialog);
}

void BoardWindow::changeFormation() {
    requireTactic();
    showDialog(formationDialog);
}

void BoardWindow::placeInFormation(const FormationLines& formation) {
    Tactic& tactic = requireTactic();
    if (isPlaying())
        return;
    const TeamsState before = teamsState();
    tactic.changeFormation(currentPhase, tactic.playerCount(), formation);
    recordTeamsChange(QStringLiteral("la modification de la formation"), before);
}

void BoardWindow::showDialog(QWidget* dialog) {
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
