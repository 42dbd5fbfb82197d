#pragma once

// Recovery copies of modified tactics, kept in the recovery folder until their tactic is saved or dropped.
//
// A copy is three files of one name "copie-" and eight letters:
// - <name>.lock: empty; the program that keeps the copy holds an flock (on Windows LockFileEx) on it for as
// long as it runs, so the
//   system lets it go the moment that program ends, however it ends;
// - <name>.json: what the tactic file does not hold: {"format": 2, "name": the tactic's name, "file": the
//   file the tactic belongs to, or "" for none, and when that file was seen, "fileIdentity": {"size",
//   "modified" (nanoseconds since the epoch), "inode"}, each a text of decimal digits}; written before the
//   first tactic file;
// - <name>.tac: the tactic file itself, byte for byte what Enregistrer would write, of whatever size.
// Every file but the lock is written whole beside it ("<file>.new") and renamed over it, so a copy is never
// half-written. A copy whose lock can be taken belongs to no running program: it is a copy that a program
// ended without removing.
//
// The folder is the user's own and private (mode 0700): a folder of another user, or a link, is not used.
// Every file in it is opened without following a link and without waiting on it (a FIFO, say), and only a
// regular file is read; what is removed is only the copy's own regular files.

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// $XDG_STATE_HOME/Kalvorin/recovery (see stateFolder); empty when the state folder cannot be determined.
QString recoveryFolder();

// The recovery folder is a link or another user's folder: it is not used. The message names the folder and
// says why.
class RecoveryFolderRefused : public FileError {
public:
    using FileError::FileError;
};

// What a copy gives back beside the tactic file: the tactic's name, the file it belongs to and that file's
// identity when it was last opened or written (unknown in a label that does not hold it).
struct RecoveryLabel {
    QString name;
    QString fileName;
    FileIdentity fileIdentity = {};
};

class RecoveryCopy {
public:
    // No copy.
    RecoveryCopy() = default;
    RecoveryCopy(RecoveryCopy&& other) noexcept;
    RecoveryCopy& operator=(RecoveryCopy&& other) noexcept;
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;
    // Lets the lock go; the files stay, to be offered at the next start.
    ~RecoveryCopy();

    // A new copy in folder, created with its parents (mode 0700), held by this process: only its lock
    // file exists until the first Write. Raises RecoveryFolderRefused when the folder is not the user's
    // own, FileError naming the folder when it cannot be made.
    static RecoveryCopy create(const QString& folder);
    // The copies in folder that no running program holds, newest first, each now held by this process; none
    // when the folder is missing. What a program left while it created, wrote or removed a copy (no tactic
    // file, a temporary file of a save) is removed on the way. Raises RecoveryFolderRefused when the folder
    // is not the user's own.
    static std::vector<RecoveryCopy> unclaimed(const QString& folder);

    bool isHeld() const { return m_lock >= 0; }
    QString tacticPath() const { return filePath(QStringLiteral(".tac")); }
    QString labelPath() const { return filePath(QStringLiteral(".json")); }

    // Writes the label when it differs from the one last written by this object, then the tactic file's
    // bytes. Raises FileError.
    void write(const RecoveryLabel& label, const QByteArray& tacticBytes);
    // The label as written; raises KalvorinError with the French reason when it cannot be read.
    RecoveryLabel readLabel() const;
    // The bytes of the tactic file, whatever its size: all that was written is given back.
    // Raises FileError.
    QByteArray readTacticBytes() const;
    // Deletes the copy's files and lets its lock go. Never raises.
    void remove();

    // The version of the label that this program writes; a copy of a later version is not read.
    // 2: the tactic file may hold an extension block after a NUL. Copies of format 1 open as well.
    static constexpr int kFormat = 2;

private:
    RecoveryCopy(QString folder, QString name, qintptr lock);
    QString filePath(const QString& extension) const;
    void release();

    QString m_folder;
    QString m_name;
    qintptr m_lock = -1;
    QByteArray m_writtenLabel;
};
