#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#else
#include <QStandardPaths>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
QString shellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return QString::fromWCharArray(path);
}
#endif

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

#ifndef Q_OS_WIN
// An absolute path from the environment, cleaned; empty when unset or relative.
QString absoluteFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// $HOME when it is an absolute path, otherwise the home folder the user database gives.
QString homeFolder() {
    if (QString home = absoluteFromEnvironment("HOME"); !home.isEmpty())
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        const QString home = QFile::decodeName(user->pw_dir);
        if (QDir::isAbsolutePath(home))
            return QDir::cleanPath(home);
    }
    return {};
}
#endif

} // namespace

// Linux: the XDG base-directory rule. $XDG_DATA_HOME counts only when it is an absolute path; otherwise
// ~/.local/share.
QString roamingAppDataFolder() {
#ifdef Q_OS_WIN
    return withoutTrailingSeparator(shellFolder(CSIDL_APPDATA));
#else
    if (QString dataHome = absoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.isEmpty())
        return dataHome;
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/share"));
#endif
}

QString stateFolder() {
#ifdef Q_OS_WIN
    return withoutTrailingSeparator(shellFolder(CSIDL_LOCAL_APPDATA));
#else
    if (QString stateHome = absoluteFromEnvironment("XDG_STATE_HOME"); !stateHome.isEmpty())
        return stateHome;
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/state"));
#endif
}

bool createFolderWithParents(const QString& path) {
#ifdef Q_OS_WIN
    return QDir().mkpath(path);
#else
    // Each missing folder on the way is made private to the user, as the XDG rule asks of the data folder.
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString prefix = clean.startsWith(u'/') ? QString() : QStringLiteral(".");
    for (const QString& part : parts) {
        prefix += u'/' + part;
        const QByteArray name = QFile::encodeName(prefix);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(clean).isDir();
#endif
}

FolderTrust makeOwnFolderPrivate(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo folder(path);
    if (!folder.exists())
        return FolderTrust::Missing;
    return folder.isDir() ? FolderTrust::Own : FolderTrust::Unusable;
#else
    // The folder is opened, not named, for the check and the change of mode: what is checked is what is
    // changed, whatever takes its name meanwhile.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return error == ENOENT ? FolderTrust::Missing : FolderTrust::Unusable;
        if (S_ISLNK(status.st_mode))
            return FolderTrust::Link;
        // A folder its owner cannot read is not opened: its mode is changed by name.
        if (S_ISDIR(status.st_mode) && status.st_uid != ::geteuid())
            return FolderTrust::Foreign;
        if (S_ISDIR(status.st_mode) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0)
            return FolderTrust::Own;
        return FolderTrust::Unusable;
    }
    struct stat status {};
    FolderTrust trust = FolderTrust::Unusable;
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        if (status.st_uid != ::geteuid())
            trust = FolderTrust::Foreign;
        else if ((status.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0)
            trust = FolderTrust::Own;
    }
    ::close(fd);
    return trust;
#endif
}

QString documentsFolder() {
#ifdef Q_OS_WIN
    return withoutTrailingSeparator(shellFolder(CSIDL_PERSONAL));
#else
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
}

QString storageFolder() {
    const QString roaming = roamingAppDataFolder();
    if (roaming.isEmpty())
        return {};
    // The root folder is the one that already ends with the separator: "/Kalvorin", never "//Kalvorin".
    if (roaming.endsWith(pathSeparator()))
        return roaming + QStringLiteral("Kalvorin");
    return roaming + pathSeparator() + QStringLiteral("Kalvorin");
}

QString pathSeparator() {
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}
