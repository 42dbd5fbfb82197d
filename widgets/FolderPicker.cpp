#include "widgets/FolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <utility>

namespace {

TFolderPicker& CurrentPicker() {
    static TFolderPicker picker;
    return picker;
}

QString ShowFolderDialog(QWidget* parent, const QString& title, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    return folder.isEmpty() ? folder : QDir::toNativeSeparators(folder);
}

} // namespace

QString PickFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    if (const TFolderPicker& picker = CurrentPicker())
        return picker(parent, title, startFolder);
    return ShowFolderDialog(parent, title, startFolder);
}

TFolderPicker SetFolderPicker(TFolderPicker picker) {
    return std::exchange(CurrentPicker(), std::move(picker));
}
