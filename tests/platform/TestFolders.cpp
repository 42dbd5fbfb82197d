// The storage folder on a fresh account: where the XDG rule puts it, made with every missing parent private
// to the user when the main window opens, and a folder that cannot be made reported by the first save, not
// at start-up.

#include "board/BoardWindow.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void setVariable(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// The permission bits of a path, or -1 when it does not exist.
int mode(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

QString userDatabaseHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT

    std::optional<QByteArray> m_home;
    std::optional<QByteArray> m_dataHome;
    QString m_workingFolder;
    QStringList m_errors;
    // Short, so that the paths in the messages are quoted whole.
    QTemporaryDir m_temp{QDir::tempPath() + QStringLiteral("/kf-XXXXXX")};

private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
    }

    void init() {
        m_home = variable("HOME");
        m_dataHome = variable("XDG_DATA_HOME");
        m_workingFolder = QDir::currentPath();
        m_errors.clear();
    }

    // Every case leaves the environment and the working folder as it found them.
    void cleanup() {
        setVariable("HOME", m_home);
        setVariable("XDG_DATA_HOME", m_dataHome);
        QVERIFY(QDir::setCurrent(m_workingFolder));
    }

    void freshAccountGetsAPrivateFolder_data() {
        QTest::addColumn<bool>("firstExists");
        QTest::newRow("nothing exists") << false;
        QTest::newRow("first folder exists, readable by all") << true;
    }

    void freshAccountGetsAPrivateFolder() {
        QFETCH(bool, firstExists);
        const QString root = m_temp.filePath(QStringLiteral("fresh-%1").arg(firstExists));
        QVERIFY(QDir().mkpath(root));
        const QString a = root + QStringLiteral("/a");
        if (firstExists) {
            QVERIFY(QDir().mkdir(a));
            QVERIFY(::chmod(QFile::encodeName(a).constData(), 0755) == 0);
        }
        const int rootMode = mode(root);
        qputenv("XDG_DATA_HOME", (a + QStringLiteral("/b/c")).toUtf8());
        const QString storage = a + QStringLiteral("/b/c/Kalvorin");
        QCOMPARE(storageFolder(), storage);
        QCOMPARE(mode(a + QStringLiteral("/b")), -1);

        BoardWindow form;
        QVERIFY(m_errors.isEmpty());
        QVERIFY(QFileInfo(storage).isDir());
        QCOMPARE(mode(a), firstExists ? 0755 : 0700);
        for (const QString& made : {a + QStringLiteral("/b"), a + QStringLiteral("/b/c"), storage})
            QVERIFY2(mode(made) == 0700,
                     qPrintable(QStringLiteral("%1: %2").arg(made).arg(mode(made), 0, 8)));
        QCOMPARE(mode(root), rootMode);

        // The first save goes there.
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Première")));
        form.saveAction->trigger();
        QVERIFY(m_errors.isEmpty());
        QVERIFY(QFileInfo(storage + QStringLiteral("/Première.tac")).isFile());
    }

    // Where the storage folder is: "<tmp>" stands for the temporary folder, "<user>" for the home folder
    // the user database gives.
    void whereTheFolderIs_data() {
        QTest::addColumn<QByteArray>("dataHome"); // "(unset)": not set
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute XDG_DATA_HOME")
            << QByteArray("<tmp>/donnees") << QByteArray("<tmp>/maison") << "<tmp>/donnees/Kalvorin";
        QTest::newRow("XDG_DATA_HOME cleaned")
            << QByteArray("<tmp>/x/../donnees//") << QByteArray("<tmp>/maison") << "<tmp>/donnees/Kalvorin";
        QTest::newRow("relative XDG_DATA_HOME ignored")
            << QByteArray("relatif/data") << QByteArray("<tmp>/maison")
            << "<tmp>/maison/.local/share/Kalvorin";
        QTest::newRow("empty XDG_DATA_HOME: the HOME rule")
            << QByteArray("") << QByteArray("<tmp>/maison") << "<tmp>/maison/.local/share/Kalvorin";
        QTest::newRow("XDG_DATA_HOME unset")
            << QByteArray("(unset)") << QByteArray("<tmp>/maison") << "<tmp>/maison/.local/share/Kalvorin";
        QTest::newRow("XDG_DATA_HOME is the root")
            << QByteArray("/") << QByteArray("<tmp>/maison") << "/Kalvorin";
        QTest::newRow("HOME is the root")
            << QByteArray("(unset)") << QByteArray("/") << "/.local/share/Kalvorin";
        QTest::newRow("HOME unset: the user database")
            << QByteArray("(unset)") << QByteArray("(unset)") << "<user>/.local/share/Kalvorin";
        QTest::newRow("HOME relative: the user database")
            << QByteArray("") << QByteArray("maison") << "<user>/.local/share/Kalvorin";
    }

    void whereTheFolderIs() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray temp = m_temp.path().toUtf8();
        setVariable("XDG_DATA_HOME",
                    dataHome == "(unset)" ? std::nullopt : std::optional(dataHome.replace("<tmp>", temp)));
        setVariable("HOME", home == "(unset)" ? std::nullopt : std::optional(home.replace("<tmp>", temp)));
        expected.replace(QStringLiteral("<tmp>"), m_temp.path());
        // Without a home in the user database either, there is no storage folder at all.
        if (expected.startsWith(QStringLiteral("<user>")) && !QDir::isAbsolutePath(userDatabaseHome()))
            expected.clear();
        expected.replace(QStringLiteral("<user>"), userDatabaseHome());
        expected = expected.isEmpty() ? QString() : QDir::cleanPath(expected);

        const QString storage = storageFolder();
        QCOMPARE(storage, expected);
        QVERIFY(!storage.startsWith(QStringLiteral("//")));

        // Made by the main window where it lies under the temporary folder; a relative XDG_DATA_HOME makes
        // nothing in the working folder.
        if (storage.startsWith(m_temp.path())) {
            QTemporaryDir working;
            QVERIFY(QDir::setCurrent(working.path()));
            BoardWindow form;
            QVERIFY(m_errors.isEmpty());
            QVERIFY(QFileInfo(storage).isDir());
            QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    // XDG_DATA_HOME under a regular file: nothing is said when the window opens; the first save says which
    // folder it could not write into.
    void folderThatCannotBeMade() {
        const QString file = m_temp.filePath(QStringLiteral("f"));
        QFile blocker(file);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("pas un dossier");
        blocker.close();
        qputenv("XDG_DATA_HOME", (file + QStringLiteral("/d")).toUtf8());
        const QString storage = file + QStringLiteral("/d/Kalvorin");
        QCOMPARE(storageFolder(), storage);

        BoardWindow form;
        QCOMPARE(m_errors, QStringList());
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Essai")));
        form.saveAction->trigger();
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QStringLiteral("« %1/").arg(storage)), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].startsWith(QStringLiteral("Impossible de créer le fichier")),
                 qPrintable(m_errors[0]));
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(form.activeTactic->name(), QStringLiteral("Essai"));
    }
};

QTEST_MAIN(TestFolders)
#include "TestFolders.moc"
