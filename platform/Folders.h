#pragma once

// The user's folders. An empty text means the folder cannot be determined.

#include <QString>

// The roaming application-data folder, without a trailing separator.
// Linux: $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share ($HOME when absolute, else the
// user database's home); Windows: the shell's CSIDL_APPDATA.
QString RoamingAppDataFolder();

// The folder for state the program keeps between runs, without a trailing separator.
// Linux: $XDG_STATE_HOME when it is an absolute path, otherwise ~/.local/state; Windows: the shell's
// CSIDL_LOCAL_APPDATA.
QString StateFolder();

// Creates the folder and every missing parent (on Linux with mode 0700, readable by the user alone); true
// when the folder exists afterwards.
bool CreateFolderWithParents(const QString& path);

// The user's documents folder. Linux: XDG documents; Windows: the shell's CSIDL_PERSONAL.
QString DocumentsFolder();

// The folder where tactics are stored: the roaming application-data folder followed by "Kalvorin".
QString StorageFolder();

// The platform's path separator: "\" on Windows, "/" elsewhere.
QString PathSeparator();
