#pragma once

// Recovery copies of modified tactics, kept in the recovery folder until their tactic is saved or dropped.
//
// A copy is three files of one name "copie-" and eight letters:
// - <name>.lock: empty; the program that keeps the copy holds an flock (on Windows LockFileEx) on it for as
// long as it runs, so the
//   system lets it go the moment that program ends, however it ends;
// - <name>.json: what the tactic file does not hold: {"format": 1, "name": the tactic's name, "file": the
//   file the tactic belongs to, or "" for none}; written before the first tactic file;
// - <name>.tac: the tactic file itself, byte for byte what Enregistrer would write.
// Every file but the lock is written whole beside it ("<file>.new") and renamed over it, so a copy is never
// half-written. A copy whose lock can be taken belongs to no running program: it is a copy that a program
// ended without removing.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// $XDG_STATE_HOME/Kalvorin/recovery (see StateFolder); empty when the state folder cannot be determined.
QString RecoveryFolder();

// What a copy gives back beside the tactic file: the tactic's name and the file it belongs to.
struct TRecoveryLabel {
    QString Name;
    QString FileName;
};

class TRecoveryCopy {
public:
    // No copy.
    TRecoveryCopy() = default;
    TRecoveryCopy(TRecoveryCopy&& other) noexcept;
    TRecoveryCopy& operator=(TRecoveryCopy&& other) noexcept;
    TRecoveryCopy(const TRecoveryCopy&) = delete;
    TRecoveryCopy& operator=(const TRecoveryCopy&) = delete;
    // Lets the lock go; the files stay, to be offered at the next start.
    ~TRecoveryCopy();

    // A new copy in folder, created with its parents (mode 0700), held by this process: only its lock
    // file exists until the first Write. Raises EFileError naming the folder.
    static TRecoveryCopy Create(const QString& folder);
    // The copies in folder that no running program holds, newest first, each now held by this process.
    // What a program left while it created or removed a copy (no tactic file) is removed on the way.
    static std::vector<TRecoveryCopy> Unclaimed(const QString& folder);

    bool IsHeld() const { return FLock >= 0; }
    QString TacticPath() const { return FilePath(QStringLiteral(".tac")); }
    QString LabelPath() const { return FilePath(QStringLiteral(".json")); }

    // Writes the label when it differs from the one last written by this object, then the tactic file's
    // bytes. Raises EFileError.
    void Write(const TRecoveryLabel& label, const QByteArray& tacticBytes);
    // The label as written; raises EKalvorin with the French reason when it cannot be read.
    TRecoveryLabel ReadLabel() const;
    // The lines of the tactic file (see ReadLines); raises EFileError.
    QStringList ReadTacticLines() const;
    // Deletes the copy's files and lets its lock go. Never raises.
    void Remove();

    // The version of the label that this program writes; a copy of a later version is not read.
    static constexpr int kFormat = 1;

private:
    TRecoveryCopy(QString folder, QString name, qintptr lock);
    QString FilePath(const QString& extension) const;
    void Release();

    QString FFolder;
    QString FName;
    qintptr FLock = -1;
    QByteArray FWrittenLabel;
};
