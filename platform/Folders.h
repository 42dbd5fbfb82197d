#pragma once

// The user's folders. An empty text means the folder cannot be determined.

#include <QString>

// The roaming application-data folder, without a trailing separator.
// Linux: $XDG_DATA_HOME (default ~/.local/share); Windows: the shell's CSIDL_APPDATA.
QString RoamingAppDataFolder();

// The user's documents folder. Linux: XDG documents; Windows: the shell's CSIDL_PERSONAL.
QString DocumentsFolder();

// The folder where tactics are stored: the roaming application-data folder followed by "Kalvorin".
QString StorageFolder();

// The platform's path separator: "\" on Windows, "/" elsewhere.
QString PathSeparator();
