/*
 * Picks a folder through one replaceable function, falling back on Qt's directory dialog when that
 * function is empty.
 */
#include "widgets/FolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <utility>

namespace {

FolderPicker& currentPicker() {
    static FolderPicker picker;
    return picker;
}

QString showFolderDialog(QWidget* parent, const QString& title, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    // An empty text, meaning the user cancelled, passes through unconverted.
    return folder.isEmpty() ? folder : QDir::toNativeSeparators(folder);
}

} // namespace

QString pickFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    if (const FolderPicker& picker = currentPicker())
        return picker(parent, title, startFolder);
    return showFolderDialog(parent, title, startFolder);
}

FolderPicker setFolderPicker(FolderPicker picker) {
    // Hands back the old picker so that the caller can reinstall it.
    return std::exchange(currentPicker(), std::move(picker));
}
