#include "platform/RecoveryCopy.h"

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kPrefix = QStringLiteral("copie-");
constexpr int kNameLetters = 8;
// No label is larger: a name and a path.
constexpr qint64 kMostLabelBytes = 64 * 1024;

QString newName() {
    QString name = kPrefix;
    for (int i = 0; i < kNameLetters; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return name;
}

bool isCopyName(const QString& name) {
    return name.size() == kPrefix.size() + kNameLetters && name.startsWith(kPrefix);
}

// The lock file, opened (created when missing; only when missing with createNew): its handle, or -1 with
// errno set. A link, a FIFO or anything else that is no regular file is not opened (ELOOP) or not kept
// (EINVAL).
qintptr openLock(const QString& path, bool createNew) {
#ifdef Q_OS_WIN
    const HANDLE file =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      createNew ? CREATE_NEW : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return reinterpret_cast<qintptr>(file);
    errno = ::GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    return -1;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (createNew ? O_CREAT | O_EXCL : O_CREAT), 0600);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
#endif
}

// Takes the exclusive lock that the system lets go when the process ends; waits for it, or not.
bool takeLock(qintptr lock, bool wait) {
#ifdef Q_OS_WIN
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return ::LockFileEx(reinterpret_cast<HANDLE>(lock), flags, 0, MAXDWORD, MAXDWORD, &whole);
#else
    int locked;
    do
        locked = ::flock(static_cast<int>(lock), LOCK_EX | (wait ? 0 : LOCK_NB));
    while (locked != 0 && errno == EINTR);
    return locked == 0;
#endif
}

void closeLock(qintptr lock) {
#ifdef Q_OS_WIN
    ::CloseHandle(reinterpret_cast<HANDLE>(lock));
#else
    ::close(static_cast<int>(lock));
#endif
}

#ifdef Q_OS_UNIX
// The status of the path itself, a link not followed; false when there is nothing there.
bool linkStatus(const QString& path, struct stat& status) {
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A regular file of the user's, a link not followed: what a copy of the program's is made of.
bool isOwnRegularFile(const QString& path) {
    struct stat status {};
    return linkStatus(path, status) && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}
#endif

// Removes the file at path when it is a regular file of the user's: a link, a FIFO or a folder that took a
// copy's name is not the program's to remove.
void removeFile(const QString& path) {
#ifdef Q_OS_UNIX
    if (isOwnRegularFile(path))
        ::unlink(QFile::encodeName(path).constData());
#else
    QFile::remove(path);
#endif
}

// The folder's state as the copies need it: the user's own and private, created when missing with create.
// False when it is missing and not to be created.
bool useFolder(const QString& folder, bool create) {
    if (folder.isEmpty()) {
        if (!create)
            return false;
        throw FileError(fileCreateMessage(folder, systemReason(ENOENT)));
    }
    FolderTrust trust = makeOwnFolderPrivate(folder);
    if (trust == FolderTrust::Missing && create) {
        if (!createFolderWithParents(folder))
            throw FileError(fileCreateMessage(folder, systemReason(errno)));
        trust = makeOwnFolderPrivate(folder);
    }
    switch (trust) {
    case FolderTrust::Own:
        return true;
    case FolderTrust::Missing:
        if (!create)
            return false;
        throw FileError(fileCreateMessage(folder, systemReason(ENOENT)));
    case FolderTrust::Link:
    case FolderTrust::Foreign: {
        const QString reason = trust == FolderTrust::Link
                                   ? QStringLiteral("c'est un lien symbolique")
                                   : QStringLiteral("il appartient à un autre utilisateur");
        throw RecoveryFolderRefused(
            QStringLiteral("Le dossier « %1 » n'est pas utilisé pour les copies de récupération : %2.")
                .arg(quotedForMessage(folder), reason));
    }
    case FolderTrust::Unusable:
        break;
    }
    throw FileError(fileCreateMessage(folder, systemReason(ENOTDIR)));
}

// A copy's files are the program's own, in a folder only its user can enter, under the copy's lock: each is
// written whole to "<file>.new" and renamed over the one before, so that a copy is never half-written. The
// program does not wait for the disk, as it writes the copy while the coach types: a program that ends,
// however it ends, leaves the copy whole; a power cut may take the last seconds of changes. Renaming over
// an existing file already makes ext4 and btrfs start writing the new file's data, so no call of ours asks
// for it (it cost a third of the write).
void writeCopyFile(const QString& path, const QByteArray& bytes) {
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(path);
    const QByteArray next = target + ".new";
    const int fd =
        ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        throw FileError(fileCreateMessage(path, systemReason(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw FileError(fileCreateMessage(path, QStringLiteral("ce n'est pas un fichier ordinaire")));
    }
    bool written = writeAll(fd, bytes);
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(next.constData(), target.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(next.constData());
        throw FileError(fileCreateMessage(path, systemReason(error)));
    }
#else
    saveBytes(path, bytes);
#endif
}

} // namespace

QString recoveryFolder() {
    const QString state = stateFolder();
    if (state.isEmpty())
        return {};
    return QDir::cleanPath(state + QStringLiteral("/Kalvorin/recovery"));
}

RecoveryCopy::RecoveryCopy(QString folder, QString name, qintptr lock)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_lock(lock) {}

RecoveryCopy::RecoveryCopy(RecoveryCopy&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_name(std::move(other.m_name)),
      m_lock(std::exchange(other.m_lock, -1)), m_writtenLabel(std::move(other.m_writtenLabel)) {}

RecoveryCopy& RecoveryCopy::operator=(RecoveryCopy&& other) noexcept {
    if (this != &other) {
        release();
        m_folder = std::move(other.m_folder);
        m_name = std::move(other.m_name);
        m_lock = std::exchange(other.m_lock, -1);
        m_writtenLabel = std::move(other.m_writtenLabel);
    }
    return *this;
}

RecoveryCopy::~RecoveryCopy() {
    release();
}

void RecoveryCopy::release() {
    if (m_lock >= 0)
        closeLock(m_lock);
    m_lock = -1;
    m_writtenLabel.clear();
}

QString RecoveryCopy::filePath(const QString& extension) const {
    return m_folder + u'/' + m_name + extension;
}

// The lock file is created and then locked, waiting: a program listing the copies in between may hold it
// for the moment it takes to see that the copy has no file yet.
RecoveryCopy RecoveryCopy::create(const QString& folder) {
    useFolder(folder, true);
    for (;;) {
        const QString name = newName();
        const QString path = folder + u'/' + name + QStringLiteral(".lock");
        const qintptr lock = openLock(path, true);
        if (lock < 0 && errno == EEXIST)
            continue;
        if (lock < 0)
            throw FileError(fileCreateMessage(path, systemReason(errno)));
        if (!takeLock(lock, true)) {
            const int error = errno;
            removeFile(path);
            closeLock(lock);
            throw FileError(fileCreateMessage(path, systemReason(error)));
        }
        return RecoveryCopy(folder, name, lock);
    }
}

// A copy is found by its regular files: a link or a FIFO that took a copy's name makes no copy.
std::vector<RecoveryCopy> RecoveryCopy::unclaimed(const QString& folder) {
    if (!useFolder(folder, false))
        return {};
    removeLeftoverTemporaryFiles(folder);
    QSet<QString> names;
    const QDir dir(folder);
    for (const QFileInfo& file :
         dir.entryInfoList({kPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isCopyName(file.completeBaseName()))
            names.insert(file.completeBaseName());

    std::vector<std::pair<QDateTime, RecoveryCopy>> found;
    const QDateTime aMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString& name : names) {
        const qintptr lock = openLock(folder + u'/' + name + QStringLiteral(".lock"), false);
        if (lock < 0)
            continue;
        if (!takeLock(lock, false)) {
            closeLock(lock);
            continue;
        }
        RecoveryCopy copy(folder, name, lock);
        const QFileInfo tactic(copy.tacticPath());
        if (tactic.isFile() && !tactic.isSymLink()) {
            found.emplace_back(tactic.lastModified().toUTC(), std::move(copy));
            continue;
        }
        // A lock alone may be a copy being created this very moment; after a minute it is a leftover.
        const QFileInfo lockFile(copy.filePath(QStringLiteral(".lock")));
        if (QFileInfo(copy.labelPath()).isFile() || lockFile.lastModified().toUTC() < aMinuteAgo)
            copy.remove();
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RecoveryCopy> copies;
    copies.reserve(found.size());
    for (auto& entry : found)
        copies.push_back(std::move(entry.second));
    return copies;
}

void RecoveryCopy::write(const RecoveryLabel& label, const QByteArray& tacticBytes) {
    QJsonObject object{{QStringLiteral("format"), kFormat},
                       {QStringLiteral("name"), label.name},
                       {QStringLiteral("file"), label.fileName}};
    // Texts of digits: a JSON number loses the last digits of a time in nanoseconds.
    if (label.fileIdentity.isKnown())
        object.insert(
            QStringLiteral("fileIdentity"),
            QJsonObject{{QStringLiteral("size"), QString::number(label.fileIdentity.size)},
                        {QStringLiteral("modified"), QString::number(label.fileIdentity.modifiedNs)},
                        {QStringLiteral("inode"), QString::number(label.fileIdentity.inode)}});
    const QByteArray labelBytes = QJsonDocument(object).toJson();
    if (labelBytes != m_writtenLabel) {
        writeCopyFile(labelPath(), labelBytes);
        m_writtenLabel = labelBytes;
    }
    writeCopyFile(tacticPath(), tacticBytes);
}

namespace {

// The identity a label holds; unknown when it holds none, nothing when it holds one that cannot be read.
std::optional<FileIdentity> readIdentity(const QJsonValue& value) {
    if (value.isUndefined())
        return FileIdentity{};
    const QJsonObject object = value.toObject();
    bool sized = false;
    bool timed = false;
    bool numbered = false;
    const FileIdentity identity{object.value(QStringLiteral("size")).toString().toLongLong(&sized),
                                object.value(QStringLiteral("modified")).toString().toLongLong(&timed),
                                object.value(QStringLiteral("inode")).toString().toULongLong(&numbered)};
    if (!value.isObject() || !sized || !timed || !numbered || identity.size < 0)
        return std::nullopt;
    return identity;
}

} // namespace

RecoveryLabel RecoveryCopy::readLabel() const {
    QByteArray bytes;
    try {
        bytes = readRegularFile(labelPath(), kMostLabelBytes + 1, Links::Refuse);
    } catch (const FileError&) {
        if (!QFileInfo::exists(labelPath()) && !QFileInfo(labelPath()).isSymLink())
            throw KalvorinError(
                QStringLiteral("Sa description est introuvable (%1).").arg(systemReason(ENOENT)));
        throw KalvorinError(QStringLiteral("Sa description est illisible."));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue fileName = object.value(QStringLiteral("file"));
    const QJsonValue format = object.value(QStringLiteral("format"));
    if (bytes.size() > kMostLabelBytes || error.error != QJsonParseError::NoError || !document.isObject() ||
        !format.isDouble() || !name.isString() || !fileName.isString())
        throw KalvorinError(QStringLiteral("Sa description est illisible."));
    if (format.toInt() > kFormat)
        throw KalvorinError(QStringLiteral("Elle a été écrite par une version plus récente de Kalvorin."));
    const std::optional<FileIdentity> identity = readIdentity(object.value(QStringLiteral("fileIdentity")));
    if (!identity)
        throw KalvorinError(QStringLiteral("Sa description est illisible."));
    return {name.toString(), fileName.toString(), *identity};
}

// The copy holds what the window held, which may be more than the largest tactic file the program opens (a
// long comment pasted): it is read back whole, and Enregistrer then deals with it as it would have.
QByteArray RecoveryCopy::readTacticBytes() const {
    return readRegularFile(tacticPath(), std::numeric_limits<qint64>::max(), Links::Refuse);
}

// The lock file goes last: while the copy's files are removed, no other program can take them. It is removed
// only while its name still leads to the file this object holds.
void RecoveryCopy::remove() {
    if (m_name.isEmpty())
        return;
    for (const QString& extension : {QStringLiteral(".tac"), QStringLiteral(".json"),
                                     QStringLiteral(".tac.new"), QStringLiteral(".json.new")})
        removeFile(filePath(extension));
#ifdef Q_OS_UNIX
    struct stat held {};
    struct stat named {};
    if (m_lock >= 0 && ::fstat(static_cast<int>(m_lock), &held) == 0 &&
        linkStatus(filePath(QStringLiteral(".lock")), named) && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(QFile::encodeName(filePath(QStringLiteral(".lock"))).constData());
#else
    removeFile(filePath(QStringLiteral(".lock")));
#endif
    release();
    m_name.clear();
}
