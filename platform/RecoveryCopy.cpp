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
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

const QString kPrefix = QStringLiteral("copie-");
constexpr int kNameLetters = 8;
// No label is larger: a name and a path.
constexpr qint64 kMostLabelBytes = 64 * 1024;

QString NewName() {
    QString name = kPrefix;
    for (int i = 0; i < kNameLetters; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return name;
}

bool IsCopyName(const QString& name) {
    return name.size() == kPrefix.size() + kNameLetters && name.startsWith(kPrefix);
}

// The lock file, opened (created when missing; only when missing with createNew): its handle, or -1 with
// errno set.
qintptr OpenLock(const QString& path, bool createNew) {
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
    return ::open(QFile::encodeName(path).constData(),
                  O_RDWR | O_CLOEXEC | (createNew ? O_CREAT | O_EXCL : O_CREAT), 0600);
#endif
}

// Takes the exclusive lock that the system lets go when the process ends; waits for it, or not.
bool TakeLock(qintptr lock, bool wait) {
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

void CloseLock(qintptr lock) {
#ifdef Q_OS_WIN
    ::CloseHandle(reinterpret_cast<HANDLE>(lock));
#else
    ::close(static_cast<int>(lock));
#endif
}

void RemoveFile(const QString& path) {
    QFile::remove(path);
}

// A copy's files are the program's own, in a folder only its user can enter, under the copy's lock: each is
// written whole to "<file>.new" and renamed over the one before, so that a copy is never half-written. The
// program does not wait for the disk, as it writes the copy while the coach types: a program that ends,
// however it ends, leaves the copy whole; a power cut may take the last seconds of changes. Renaming over
// an existing file already makes ext4 and btrfs start writing the new file's data, so no call of ours asks
// for it (it cost a third of the write).
void WriteCopyFile(const QString& path, const QByteArray& bytes) {
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(path);
    const QByteArray next = target + ".new";
    const int fd = ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw EFileError(FileCreateMessage(path, SystemReason(errno)));
    bool written = WriteAll(fd, bytes);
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
        throw EFileError(FileCreateMessage(path, SystemReason(error)));
    }
#else
    SaveBytes(path, bytes);
#endif
}

} // namespace

QString RecoveryFolder() {
    const QString state = StateFolder();
    if (state.isEmpty())
        return {};
    return QDir::cleanPath(state + QStringLiteral("/Kalvorin/recovery"));
}

TRecoveryCopy::TRecoveryCopy(QString folder, QString name, qintptr lock)
    : FFolder(std::move(folder)), FName(std::move(name)), FLock(lock) {}

TRecoveryCopy::TRecoveryCopy(TRecoveryCopy&& other) noexcept
    : FFolder(std::move(other.FFolder)), FName(std::move(other.FName)), FLock(std::exchange(other.FLock, -1)),
      FWrittenLabel(std::move(other.FWrittenLabel)) {}

TRecoveryCopy& TRecoveryCopy::operator=(TRecoveryCopy&& other) noexcept {
    if (this != &other) {
        Release();
        FFolder = std::move(other.FFolder);
        FName = std::move(other.FName);
        FLock = std::exchange(other.FLock, -1);
        FWrittenLabel = std::move(other.FWrittenLabel);
    }
    return *this;
}

TRecoveryCopy::~TRecoveryCopy() {
    Release();
}

void TRecoveryCopy::Release() {
    if (FLock >= 0)
        CloseLock(FLock);
    FLock = -1;
    FWrittenLabel.clear();
}

QString TRecoveryCopy::FilePath(const QString& extension) const {
    return FFolder + u'/' + FName + extension;
}

// The lock file is created and then locked, waiting: a program listing the copies in between may hold it
// for the moment it takes to see that the copy has no file yet.
TRecoveryCopy TRecoveryCopy::Create(const QString& folder) {
    if (folder.isEmpty() || !CreateFolderWithParents(folder))
        throw EFileError(FileCreateMessage(folder, SystemReason(folder.isEmpty() ? ENOENT : errno)));
    for (;;) {
        const QString name = NewName();
        const QString path = folder + u'/' + name + QStringLiteral(".lock");
        const qintptr lock = OpenLock(path, true);
        if (lock < 0 && errno == EEXIST)
            continue;
        if (lock < 0)
            throw EFileError(FileCreateMessage(path, SystemReason(errno)));
        if (!TakeLock(lock, true)) {
            const int error = errno;
            RemoveFile(path);
            CloseLock(lock);
            throw EFileError(FileCreateMessage(path, SystemReason(error)));
        }
        return TRecoveryCopy(folder, name, lock);
    }
}

std::vector<TRecoveryCopy> TRecoveryCopy::Unclaimed(const QString& folder) {
    QSet<QString> names;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({kPrefix + u'*'}, QDir::Files | QDir::Hidden))
        if (IsCopyName(file.completeBaseName()))
            names.insert(file.completeBaseName());

    std::vector<std::pair<QDateTime, TRecoveryCopy>> found;
    const QDateTime aMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString& name : names) {
        const qintptr lock = OpenLock(folder + u'/' + name + QStringLiteral(".lock"), false);
        if (lock < 0)
            continue;
        if (!TakeLock(lock, false)) {
            CloseLock(lock);
            continue;
        }
        TRecoveryCopy copy(folder, name, lock);
        const QFileInfo tactic(copy.TacticPath());
        if (tactic.exists()) {
            found.emplace_back(tactic.lastModified().toUTC(), std::move(copy));
            continue;
        }
        // A lock alone may be a copy being created this very moment; after a minute it is a leftover.
        const QFileInfo lockFile(copy.FilePath(QStringLiteral(".lock")));
        if (QFileInfo::exists(copy.LabelPath()) || lockFile.lastModified().toUTC() < aMinuteAgo)
            copy.Remove();
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TRecoveryCopy> copies;
    copies.reserve(found.size());
    for (auto& entry : found)
        copies.push_back(std::move(entry.second));
    return copies;
}

void TRecoveryCopy::Write(const TRecoveryLabel& label, const QByteArray& tacticBytes) {
    const QByteArray labelBytes = QJsonDocument(QJsonObject{{QStringLiteral("format"), kFormat},
                                                            {QStringLiteral("name"), label.Name},
                                                            {QStringLiteral("file"), label.FileName}})
                                      .toJson();
    if (labelBytes != FWrittenLabel) {
        WriteCopyFile(LabelPath(), labelBytes);
        FWrittenLabel = labelBytes;
    }
    WriteCopyFile(TacticPath(), tacticBytes);
}

TRecoveryLabel TRecoveryCopy::ReadLabel() const {
    QFile file(LabelPath());
    if (!file.open(QIODevice::ReadOnly))
        throw EKalvorin(QStringLiteral("Sa description est introuvable (%1).").arg(SystemReason(ENOENT)));
    const QByteArray bytes = file.read(kMostLabelBytes + 1);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue fileName = object.value(QStringLiteral("file"));
    const QJsonValue format = object.value(QStringLiteral("format"));
    if (bytes.size() > kMostLabelBytes || error.error != QJsonParseError::NoError || !document.isObject() ||
        !format.isDouble() || !name.isString() || !fileName.isString())
        throw EKalvorin(QStringLiteral("Sa description est illisible."));
    if (format.toInt() > kFormat)
        throw EKalvorin(QStringLiteral("Elle a été écrite par une version plus récente de Kalvorin."));
    return {name.toString(), fileName.toString()};
}

QStringList TRecoveryCopy::ReadTacticLines() const {
    // A copy holds a tactic file: no larger than the largest one the program opens.
    constexpr qint64 kMostTacticBytes = 1024 * 1024;
    return ReadLines(TacticPath(), kMostTacticBytes);
}

// The lock file goes last: while the copy's files are removed, no other program can take them.
void TRecoveryCopy::Remove() {
    if (FName.isEmpty())
        return;
    for (const QString& extension :
         {QStringLiteral(".tac"), QStringLiteral(".json"), QStringLiteral(".tac.new"),
          QStringLiteral(".json.new"), QStringLiteral(".lock")})
        RemoveFile(FilePath(extension));
    Release();
    FName.clear();
}
