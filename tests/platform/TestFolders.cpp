// The storage folder on a fresh account: where the XDG rule puts it, made with every missing parent private
// to the user when the main window opens, and a folder that cannot be made reported by the first save, not
// at start-up.

#include "board/Main.h"
#include "widgets/Application.h"
#include "platform/Folders.h"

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

std::optional<QByteArray> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void SetVariable(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// The permission bits of a path, or -1 when it does not exist.
int Mode(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

QString UserDatabaseHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT

    std::optional<QByteArray> FHome;
    std::optional<QByteArray> FDataHome;
    QString FWorkingFolder;
    QStringList FErrors;
    // Short, so that the paths in the messages are quoted whole.
    QTemporaryDir FTemp{QDir::tempPath() + QStringLiteral("/kf-XXXXXX")};

private slots:
    void initTestCase() {
        QVERIFY(FTemp.isValid());
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
    }

    void init() {
        FHome = Variable("HOME");
        FDataHome = Variable("XDG_DATA_HOME");
        FWorkingFolder = QDir::currentPath();
        FErrors.clear();
    }

    // Every case leaves the environment and the working folder as it found them.
    void cleanup() {
        SetVariable("HOME", FHome);
        SetVariable("XDG_DATA_HOME", FDataHome);
        QVERIFY(QDir::setCurrent(FWorkingFolder));
    }

    void freshAccountGetsAPrivateFolder_data() {
        QTest::addColumn<bool>("firstExists");
        QTest::newRow("nothing exists") << false;
        QTest::newRow("first folder exists, readable by all") << true;
    }

    void freshAccountGetsAPrivateFolder() {
        QFETCH(bool, firstExists);
        const QString root = FTemp.filePath(QStringLiteral("fresh-%1").arg(firstExists));
        QVERIFY(QDir().mkpath(root));
        const QString a = root + QStringLiteral("/a");
        if (firstExists) {
            QVERIFY(QDir().mkdir(a));
            QVERIFY(::chmod(QFile::encodeName(a).constData(), 0755) == 0);
        }
        const int rootMode = Mode(root);
        qputenv("XDG_DATA_HOME", (a + QStringLiteral("/b/c")).toUtf8());
        const QString storage = a + QStringLiteral("/b/c/Kalvorin");
        QCOMPARE(StorageFolder(), storage);
        QCOMPARE(Mode(a + QStringLiteral("/b")), -1);

        TForm1 form;
        QVERIFY(FErrors.isEmpty());
        QVERIFY(QFileInfo(storage).isDir());
        QCOMPARE(Mode(a), firstExists ? 0755 : 0700);
        for (const QString& made : {a + QStringLiteral("/b"), a + QStringLiteral("/b/c"), storage})
            QVERIFY2(Mode(made) == 0700,
                     qPrintable(QStringLiteral("%1: %2").arg(made).arg(Mode(made), 0, 8)));
        QCOMPARE(Mode(root), rootMode);

        // The first save goes there.
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Première")));
        form.MenuEnregistrer->trigger();
        QVERIFY(FErrors.isEmpty());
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
        const QByteArray temp = FTemp.path().toUtf8();
        SetVariable("XDG_DATA_HOME",
                    dataHome == "(unset)" ? std::nullopt : std::optional(dataHome.replace("<tmp>", temp)));
        SetVariable("HOME", home == "(unset)" ? std::nullopt : std::optional(home.replace("<tmp>", temp)));
        expected.replace(QStringLiteral("<tmp>"), FTemp.path());
        // Without a home in the user database either, there is no storage folder at all.
        if (expected.startsWith(QStringLiteral("<user>")) && !QDir::isAbsolutePath(UserDatabaseHome()))
            expected.clear();
        expected.replace(QStringLiteral("<user>"), UserDatabaseHome());
        expected = expected.isEmpty() ? QString() : QDir::cleanPath(expected);

        const QString storage = StorageFolder();
        QCOMPARE(storage, expected);
        QVERIFY(!storage.startsWith(QStringLiteral("//")));

        // Made by the main window where it lies under the temporary folder; a relative XDG_DATA_HOME makes
        // nothing in the working folder.
        if (storage.startsWith(FTemp.path())) {
            QTemporaryDir working;
            QVERIFY(QDir::setCurrent(working.path()));
            TForm1 form;
            QVERIFY(FErrors.isEmpty());
            QVERIFY(QFileInfo(storage).isDir());
            QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    // XDG_DATA_HOME under a regular file: nothing is said when the window opens; the first save says which
    // folder it could not write into.
    void folderThatCannotBeMade() {
        const QString file = FTemp.filePath(QStringLiteral("f"));
        QFile blocker(file);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("pas un dossier");
        blocker.close();
        qputenv("XDG_DATA_HOME", (file + QStringLiteral("/d")).toUtf8());
        const QString storage = file + QStringLiteral("/d/Kalvorin");
        QCOMPARE(StorageFolder(), storage);

        TForm1 form;
        QCOMPARE(FErrors, QStringList());
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Essai")));
        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(QStringLiteral("« %1/").arg(storage)), qPrintable(FErrors[0]));
        QVERIFY2(FErrors[0].startsWith(QStringLiteral("Impossible de créer le fichier")),
                 qPrintable(FErrors[0]));
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Essai"));
    }
};

QTEST_MAIN(TestFolders)
#include "TestFolders.moc"
