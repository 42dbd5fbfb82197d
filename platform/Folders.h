#pragma once

// The user's folders. An empty text means the folder cannot be determined.

#include <QString>

// The roaming application-data folder, without a trailing separator.
// Linux: $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share ($HOME when absolute, else the
// user database's home); Windows: the shell's CSIDL_APPDATA.
QString roamingAppDataFolder();

// The folder for state the program keeps between runs, without a trailing separator.
// Linux: $XDG_STATE_HOME when it is an absolute path, otherwise ~/.local/state; Windows: the shell's
// CSIDL_LOCAL_APPDATA.
QString stateFolder();

// Creates the folder and every missing parent (on Linux with mode 0700, readable by the user alone); true
// when the folder exists afterwards.
bool createFolderWithParents(const QString& path);

// What a folder that holds the program's own files is to the user.
enum class FolderTrust {
    Missing,
    // The user's own, now private to him (mode 0700).
    Own,
    // A symbolic link: where it leads is not the program's to decide.
    Link,
    // Another user's: he could read, replace or remove what the program keeps there.
    Foreign,
    // A file, a FIFO or anything else that is no folder; or the user's folder, whose mode cannot be changed
    // (a read-only file system).
    Unusable,
};

// Looks at the folder at path itself, a link at its place not followed: a folder the user owns is made
// private (0700) whatever mode it had, and is then his Own. On Windows a folder that exists is Own.
FolderTrust makeOwnFolderPrivate(const QString& path);

// The user's documents folder. Linux: XDG documents; Windows: the shell's CSIDL_PERSONAL.
QString documentsFolder();

// The folder where tactics are stored: the roaming application-data folder followed by "Kalvorin".
QString storageFolder();

// The platform's path separator: "\" on Windows, "/" elsewhere.
QString pathSeparator();
