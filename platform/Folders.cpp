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
QString ShellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return QString::fromWCharArray(path);
}
#endif

QString WithoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

#ifndef Q_OS_WIN
// An absolute path from the environment, cleaned; empty when unset or relative.
QString AbsoluteFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// $HOME when it is an absolute path, otherwise the home folder the user database gives.
QString HomeFolder() {
    if (QString home = AbsoluteFromEnvironment("HOME"); !home.isEmpty())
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
QString RoamingAppDataFolder() {
#ifdef Q_OS_WIN
    return WithoutTrailingSeparator(ShellFolder(CSIDL_APPDATA));
#else
    if (QString dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.isEmpty())
        return dataHome;
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/share"));
#endif
}

QString StateFolder() {
#ifdef Q_OS_WIN
    return WithoutTrailingSeparator(ShellFolder(CSIDL_LOCAL_APPDATA));
#else
    if (QString stateHome = AbsoluteFromEnvironment("XDG_STATE_HOME"); !stateHome.isEmpty())
        return stateHome;
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/state"));
#endif
}

bool CreateFolderWithParents(const QString& path) {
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

TFolderTrust MakeOwnFolderPrivate(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo folder(path);
    if (!folder.exists())
        return TFolderTrust::Missing;
    return folder.isDir() ? TFolderTrust::Own : TFolderTrust::Unusable;
#else
    // The folder is opened, not named, for the check and the change of mode: what is checked is what is
    // changed, whatever takes its name meanwhile.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return error == ENOENT ? TFolderTrust::Missing : TFolderTrust::Unusable;
        if (S_ISLNK(status.st_mode))
            return TFolderTrust::Link;
        // A folder its owner cannot read is not opened: its mode is changed by name.
        if (S_ISDIR(status.st_mode) && status.st_uid != ::geteuid())
            return TFolderTrust::Foreign;
        if (S_ISDIR(status.st_mode) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0)
            return TFolderTrust::Own;
        return TFolderTrust::Unusable;
    }
    struct stat status {};
    TFolderTrust trust = TFolderTrust::Unusable;
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        if (status.st_uid != ::geteuid())
            trust = TFolderTrust::Foreign;
        else if ((status.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0)
            trust = TFolderTrust::Own;
    }
    ::close(fd);
    return trust;
#endif
}

QString DocumentsFolder() {
#ifdef Q_OS_WIN
    return WithoutTrailingSeparator(ShellFolder(CSIDL_PERSONAL));
#else
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
}

QString StorageFolder() {
    const QString roaming = RoamingAppDataFolder();
    if (roaming.isEmpty())
        return {};
    // The root folder is the one that already ends with the separator: "/Kalvorin", never "//Kalvorin".
    if (roaming.endsWith(PathSeparator()))
        return roaming + QStringLiteral("Kalvorin");
    return roaming + PathSeparator() + QStringLiteral("Kalvorin");
}

QString PathSeparator() {
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}
