#pragma once

// The folder picker: a dialog that lets the user choose a folder.

#include <QString>
#include <functional>

class QWidget;

// Opens the folder picker with a title, starting in startFolder (an empty start opens where the picker
// opens by default). Returns the chosen folder's full path, or an empty text when the user cancels.
QString pickFolder(QWidget* parent, const QString& title, const QString& startFolder);

// What pickFolder opens. Tests answer in place of a person through it; an empty picker restores the
// platform's dialog. Returns the previous one.
using FolderPicker = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
FolderPicker setFolderPicker(FolderPicker picker);
