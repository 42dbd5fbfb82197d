#include "platform/Folders.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#else
#include <QStandardPaths>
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

} // namespace

QString RoamingAppDataFolder() {
#ifdef Q_OS_WIN
    return WithoutTrailingSeparator(ShellFolder(CSIDL_APPDATA));
#else
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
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
    return roaming + PathSeparator() + QStringLiteral("Kalvorin");
}

QString PathSeparator() {
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}
