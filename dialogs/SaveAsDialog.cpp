#include "dialogs/SaveAsDialog.h"

#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SaveAsDialog* saveAsDialog = nullptr;

SaveAsDialog::SaveAsDialog(QWidget* parent)
    : FileDialog(parent, QStringLiteral("saveAsDialog"), QStringLiteral("Enregistrer la tactique")),
      m_global(saveAsDialog, this) {
    QVBoxLayout* rows = columnLayout(this);
    titleLabel = addCaption(this, rows, QStringLiteral("Enregistrez la tactique sous ..."),
                            QStringLiteral("titleLabel"), 2);
    addFileRows(rows);
    saveButton = makeButton(this, QStringLiteral("Enregistrer"), QStringLiteral("saveButton"), QSize(80, 46));
    addButtonRow(rows, saveButton, QMargins(3, 3, 3, 3));

    chainTabOrder({folderBox, fileNameBox, saveButton});

    connect(saveButton, &QPushButton::clicked, this, guarded([this] { saveCopy(); }));
    resize(490, 171);
}

// An empty folder box is refused; a folder that is missing fails when the file is created. ".tac" is added
// to whatever name is typed, one that already ends in ".tac" included.
void SaveAsDialog::saveCopy() {
    const QString fileName = fileNameBox->text();
    if (fileName.isEmpty())
        throw KalvorinError(QStringLiteral("Entrez un nom de fichier"));
    // The tactic may have been closed in the main window while this window stayed open.
    const QString folder = chosenFolder();
    const Tactic& tactic = mainBoardWindow->requireTactic();
    const QString path = folder + pathSeparator() + fileName + QStringLiteral(".tac");
    if (!confirmReplaceFile(this, path, replaceQuestion(path)))
        return;
    // Written over the tactic's own file, the copy is the file that window last wrote.
    const bool ownFile = !mainBoardWindow->activeFileName.isEmpty() &&
                         QFileInfo(path) == QFileInfo(mainBoardWindow->activeFileName);
    const FileIdentity written = tactic.saveTo(path);
    if (ownFile)
        mainBoardWindow->activeFileIdentity = written;
    close();
}
