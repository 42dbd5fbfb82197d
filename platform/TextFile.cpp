#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Characters of the bytes 0x80 to 0x9F; the other bytes are the Latin-1 characters of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// A surrogate that is not one half of a pair is no character: it becomes the replacement character, which
// every encoding the writer uses keeps.
QString withoutLoneSurrogates(QString text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The mark is cut off here; a U+FEFF right after it is the first character of the text (a poste pasted with
// a zero-width no-break space), which the decoder must not take for a second mark.
QString decode(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    constexpr auto kKeep = QStringConverter::Flag::ConvertInitialBom;
    if (view.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8, kKeep)(view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16LE, kKeep)(view.sliced(2)));
    if (view.startsWith("\xFE\xFF"))
        return withoutLoneSurrogates(QStringDecoder(QStringDecoder::Utf16BE, kKeep)(view.sliced(2)));
    return fromWindows1252(bytes);
}

// Each line is copied once, straight from the text; the list is sized for the lines there are.
QStringList splitLines(const QString& text) {
    const QChar* const chars = text.constData();
    const qsizetype size = text.size();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i)
        breaks += chars[i] == u'\n' || chars[i] == u'\r';
    QStringList lines;
    lines.reserve(breaks + 1);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = chars[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(QString(chars + start, i - start));
            i += (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < size)
        lines.append(QString(chars + start, size - start));
    return lines;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    // Latin-1 first, in Qt's fast loop; then the bytes 0x80 to 0x9F, if there are any, get their own
    // characters.
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.constData());
    bool high = false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        high |= in[i] >= 0x80 && in[i] < 0xA0;
    QString text = QString::fromLatin1(bytes);
    if (high) {
        QChar* const out = text.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (in[i] >= 0x80 && in[i] < 0xA0)
                out[i] = QChar(kHighControls[in[i] - 0x80]);
    }
    return text;
}

bool fitsWindows1252(const QString& text) {
    for (const QChar c : text)
        if (windows1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = windows1252Byte(text[i].unicode());
        bytes[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

namespace {

// Bytes that a reader takes for a byte-order mark at the very start of a file.
bool startsLikeAByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

// The lines end at the first NUL character. In Windows-1252 a byte is a character, so the bytes after a zero
// byte, the extension block of a tactic, are not decoded at all.
QStringList decodeLines(const QByteArray& bytes) {
    const qsizetype nulByte = startsLikeAByteOrderMark(bytes) ? -1 : bytes.indexOf('\0');
    QString text = decode(nulByte >= 0 ? bytes.left(nulByte) : bytes);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return splitLines(text);
}

QByteArray encodeLines(const QStringList& lines) {
    bool fits = true;
    for (const QString& line : lines)
        fits = fits && fitsWindows1252(line);
    // A first line whose Windows-1252 bytes read as a byte-order mark ("ï»¿", "ÿþ", "þÿ") would lose them
    // and change encoding on reading: such a file is written as UTF-8 behind the mark.
    if (fits && !lines.isEmpty() && startsLikeAByteOrderMark(toWindows1252(lines.front().left(3))))
        fits = false;
    QByteArray bytes;
    if (!fits)
        bytes.append("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes.append(fits ? toWindows1252(line) : line.toUtf8());
        bytes.append("\r\n");
    }
    return bytes;
}

QString fileCreateMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Impossible de créer le fichier « %1 » : %2.")
        .arg(quotedForMessage(path), reasonAfterColon(reason));
}

namespace {

QString fileOpenMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.")
        .arg(quotedForMessage(path), reasonAfterColon(reason));
}

// Temporary files of a save are hidden, short-named and in the target's folder, so that the rename that
// completes a save never crosses file systems and a name that fits the folder always fits its temporary.
const QString kTemporaryPrefix = QStringLiteral(".kalvorin-");
constexpr int kTemporaryRandomLetters = 6;

#ifdef Q_OS_UNIX

// Opens a file for reading without waiting on it: a FIFO, a socket or a device is refused at once, as is
// a folder (and a symbolic link, when links are refused), and only a regular file is handed back, with the
// size it reports. O_NONBLOCK changes nothing in the reads of a regular file.
int openRegularFile(const QString& path, qint64& size, Links links) {
    const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow);
    // A socket, or a device with nothing behind it, cannot be opened at all.
    if (fd < 0 && (errno == ENXIO || errno == ENODEV))
        throw FileError(fileOpenMessage(path, notRegular));
    if (fd < 0 && errno == ELOOP && noFollow)
        throw FileError(fileOpenMessage(path, QStringLiteral("c'est un lien symbolique")));
    if (fd < 0)
        throw FileError(fileOpenMessage(path, systemReason(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool folder = S_ISDIR(status.st_mode);
        ::close(fd);
        throw FileError(fileOpenMessage(path, folder ? systemReason(EISDIR) : notRegular));
    }
    size = status.st_size;
    return fd;
}

QString randomLetters(int count) {
    static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QChar(kLetters[QRandomGenerator::global()->bounded(36)]);
    return letters;
}

// Creates a new temporary file in folder, locked (flock) until it is closed; returns its descriptor and sets
// temporary to its path. The lock tells a running save from a leftover: the clean-up at start-up removes only
// a temporary whose lock it can take. A clean-up may take the lock between the creation and the lock and
// remove the file: then the name leads to another file or none, and a new one is made.
int createTemporaryFile(const QString& folder, const QString& target, QString& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + u'/' + kTemporaryPrefix + randomLetters(kTemporaryRandomLetters);
        const QByteArray name = QFile::encodeName(temporary);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            throw FileError(fileCreateMessage(target, systemReason(errno)));
        if (fd < 0)
            continue;
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat opened {};
        struct stat named {};
        if (locked == 0 && ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    throw FileError(fileCreateMessage(target, systemReason(EEXIST)));
}

// The exact name of a temporary file of a save: the prefix and six lower-case letters or digits. No tactic
// file has such a name (they all end in ".tac").
bool isTemporaryFileName(const QString& name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLetters ||
        !name.startsWith(kTemporaryPrefix))
        return false;
    for (qsizetype i = kTemporaryPrefix.size(); i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

#endif

// Reads up to limit bytes with read(buffer, count), which returns the count read, 0 at the end or -1. The
// buffer starts at the size the file reports, plus one byte to see its end, so a small file costs a small
// buffer; a file that grows, or reports no size, is read on to the limit. Stops at the first failed read.
template <typename TRead> QByteArray readAtMost(qint64 reportedSize, qint64 limit, TRead read) {
    QByteArray bytes(std::clamp<qint64>(reportedSize + 1, 1, limit), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= limit)
                break;
            bytes.resize(std::min<qint64>(limit, 2 * got));
        }
        const qint64 count = read(bytes.data() + got, bytes.size() - got);
        if (count <= 0)
            break;
        got += count;
    }
    bytes.truncate(got);
    return bytes;
}

QString tooLargeMessage(const QString& path, qint64 maxBytes) {
    return QStringLiteral("Le fichier « %1 » est trop volumineux (plus de %2 octets).")
        .arg(quotedForMessage(path))
        .arg(maxBytes);
}

QString readFailedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Impossible de lire le fichier « %1 » : %2.")
        .arg(quotedForMessage(path), reasonAfterColon(reason));
}

} // namespace

QByteArray readRegularFile(const QString& path, qint64 limit, Links links) {
#ifdef Q_OS_UNIX
    qint64 size = 0;
    const int fd = openRegularFile(path, size, links);
    int error = 0;
    QByteArray bytes = readAtMost(size, limit, [fd, &error](char* buffer, qint64 count) {
        ssize_t read = 0;
        do
            read = ::read(fd, buffer, static_cast<size_t>(count));
        while (read < 0 && errno == EINTR);
        if (read < 0)
            error = errno;
        return static_cast<qint64>(read);
    });
    ::close(fd);
    if (error != 0)
        throw FileError(readFailedMessage(path, systemReason(error)));
#else
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || (links == Links::Refuse && info.isSymLink()) ||
        !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(fileOpenMessage(path, file.errorString()));
    QByteArray bytes = readAtMost(file.size(), limit,
                                  [&file](char* buffer, qint64 count) { return file.read(buffer, count); });
    if (file.error() != QFileDevice::NoError)
        throw FileError(readFailedMessage(path, file.errorString()));
#endif
    return bytes;
}

QByteArray readFileBytes(const QString& path, qint64 maxBytes) {
    QByteArray bytes = readRegularFile(path, maxBytes + 1, Links::Follow);
    if (bytes.size() > maxBytes)
        throw FileError(tooLargeMessage(path, maxBytes));
    return bytes;
}

QStringList readLines(const QString& path, qint64 maxBytes) {
    return decodeLines(readFileBytes(path, maxBytes));
}

#ifdef Q_OS_UNIX

// The new bytes go to a temporary file beside the target, reach the disk, then take the target's name in one
// rename: an existing file stays whole until the new one is complete, and a failure removes the temporary.
bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

FileIdentity fileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_size, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino)};
}

// The temporary file's lock is taken on its creation and kept by a second descriptor of the file until the
// rename is done: the clean-up of another program starting meanwhile removes only a temporary whose lock
// it can take, so it never removes the finished file under the name it is about to leave. The first
// descriptor is closed before the rename, so that a file system that reports write failures only on close
// reports them while the old file is still whole.
FileIdentity saveBytes(const QString& path, const QByteArray& bytes, SaveSync sync) {
    const QFileInfo target(path);
    if (target.isDir())
        throw FileError(fileCreateMessage(path, systemReason(EISDIR)));
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    // A file its owner made read-only is not replaced behind their back.
    if (replacing && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw FileError(fileCreateMessage(path, systemReason(errno)));

    QString temporary;
    const int fd = createTemporaryFile(target.absolutePath(), path, temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const auto fail = [&](int error) {
        ::unlink(temporaryName.constData());
        if (lockHolder >= 0)
            ::close(lockHolder);
        throw FileError(fileCreateMessage(path, systemReason(error)));
    };
    bool written = lockHolder >= 0 && writeAll(fd, bytes) && (sync == SaveSync::Atomic || ::fsync(fd) == 0);
    if (written && replacing)
        written = ::fchmod(fd, existing.st_mode & 07777) == 0;
    struct stat status {};
    if (written)
        written = ::fstat(fd, &status) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        fail(error);
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        fail(errno);
    ::close(lockHolder);
    // A rename changes neither the file's size nor its modification time.
    return {status.st_size, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino)};
}

#else

FileIdentity fileIdentity(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, 0};
}

// QSaveFile always syncs the file before it replaces the old one.
FileIdentity saveBytes(const QString& path, const QByteArray& bytes, SaveSync) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(fileCreateMessage(path, file.errorString()));
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw FileError(fileCreateMessage(path, file.errorString()));
        done += written;
    }
    if (!file.commit())
        throw FileError(fileCreateMessage(path, file.errorString()));
    return fileIdentity(path);
}

#endif

void removeLeftoverTemporaryFiles(const QString& folder) {
#ifdef Q_OS_UNIX
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryFileName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A save under way holds the lock; a save cut short left its file unlocked. The name must still lead
        // to the file locked.
        struct stat status {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && named.st_dev == status.st_dev &&
            named.st_ino == status.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

const QString& lineAt(const QStringList& lines, qsizetype index) {
    if (index < 0 || index >= lines.size())
        throw LineIndexError(QStringLiteral("Indice de liste hors limites (%1).").arg(index));
    return lines[index];
}
