#pragma once

// Text files as lists of lines, with the exact bytes of the tactic file.
//
// Writing: every line, the last included, ends with CR LF. When every character fits Windows-1252 (the
// code page that stands in for the system's ANSI code page), the file is those bytes with no byte-order
// mark; otherwise it is UTF-8 behind the mark EF BB BF, so that no character is ever replaced. The file
// is written through a temporary file: an existing file stays whole until the new one is complete.
//
// Reading: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE and is not part of the first line;
// without one the bytes are Windows-1252. A line ends at CR LF, a lone LF or a lone CR; a break at the
// very end adds no empty line; a NUL ends the text.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads the file at path; raises FileError naming the file and the system's reason, when the path is not a
// regular file (a folder, a FIFO, a device: refused at once, never waited on), or when the file holds more
// than maxBytes bytes.
QStringList readLines(const QString& path, qint64 maxBytes);
// The same, the file's bytes.
QByteArray readFileBytes(const QString& path, qint64 maxBytes);

// Whether a read follows a symbolic link at the path itself (links higher up the path are always followed).
enum class Links { Follow, Refuse };

// The first limit bytes of the regular file at path, opened without waiting on it; with Links::Refuse a
// symbolic link is refused as well. Raises FileError naming the file and the reason.
QByteArray readRegularFile(const QString& path, qint64 limit, Links links);

// What tells one version of a file from another without reading it: its size, its modification time and its
// inode. Every save writes a new inode, so a file that another program saved since is never taken for the
// one last seen.
struct FileIdentity {
    // -1 when unknown: no file, or none looked at.
    qint64 size = -1;
    // Nanoseconds since the epoch.
    qint64 modifiedNs = 0;
    quint64 inode = 0;

    bool isKnown() const { return size >= 0; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at path as it now is (a link followed); unknown when there is none.
FileIdentity fileIdentity(const QString& path);

// How a save reaches the disk. Durable: the temporary file is synced to the disk before it replaces the old
// one, so that even a power cut right after leaves one of them whole; for the coach's tactics. Atomic: it
// replaces the old one once written and the disk catches up by itself, so a power cut in the next seconds may
// leave the file empty; for pictures exported from a tactic, which can always be exported again.
enum class SaveSync { Durable, Atomic };

// Writes bytes to path through a hidden temporary file beside it (".kalvorin-" and six lower-case letters or
// digits), locked from its creation until it has taken the name of path, that replaces it only when
// complete: a failed write leaves no partial file and an existing file whole. A read-only file is not
// replaced. Returns the identity of the file written. Raises FileError naming the file and the reason.
FileIdentity saveBytes(const QString& path, const QByteArray& bytes, SaveSync sync = SaveSync::Durable);

#ifdef Q_OS_UNIX
// Writes all the bytes to the file descriptor, going on after an interrupted write; false with errno set.
bool writeAll(int fd, const QByteArray& bytes);
#endif

// Removes the temporary files that a save cut short (the program killed mid-write) left in folder, whatever
// their age: a file with the exact name of a temporary that no running save holds locked. Nothing else is
// touched.
void removeLeftoverTemporaryFiles(const QString& folder);

// The decoding and line splitting of readLines, on bytes already read.
QStringList decodeLines(const QByteArray& bytes);

// The bytes of lines as a tactic file holds them.
QByteArray encodeLines(const QStringList& lines);

// Windows-1252 conversions. Every byte decodes (the five bytes the code page leaves unassigned map to the
// control characters of the same value); toWindows1252 is only called on texts that fitsWindows1252.
QString fromWindows1252(const QByteArray& bytes);
bool fitsWindows1252(const QString& text);
QByteArray toWindows1252(const QString& text);

// Formats the message of a file that cannot be created or written.
QString fileCreateMessage(const QString& path, const QString& reason);

// Line index of a list, as every reader of a list of lines takes it: an index past the end raises
// LineIndexError.
const QString& lineAt(const QStringList& lines, qsizetype index);
