// What a save cut short and an Open of something that is no tactic file leave behind: the temporary file of a
// save is hidden and short-named, so that the longest file name still saves, a killed save leaves the last
// complete file and only hidden leftovers, which the next start removes; Open refuses at once a FIFO, a
// device, a socket or a folder, and quotes a huge line of a file in a short message.

#include "BoardFixture.h"
#include "ModelFixture.h"

#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kTemporaryPrefix = QStringLiteral(".kalvorin-");

// Every entry of a folder, hidden ones included.
QStringList AllEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList VisibleEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file's modification time.
bool SetModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::Append) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

// A tactic with every slot filled in and a comment long enough that a save takes a while.
TTactic FilledTactic(const QString& name, int commentLines) {
    TTactic tactic(name);
    for (int i = 0; i < 11; ++i) {
        TPlayer& p = tactic.TabPlayer()[i];
        p.SetNumero(i + 1);
        p.SetTitulaire(QStringLiteral("Joueur %1").arg(i + 1));
        p.SetRemp1(QStringLiteral("Remplaçant %1").arg(i + 1));
    }
    tactic.SetColor({QStringLiteral("0055A4"), QStringLiteral("FFFFFF"), QStringLiteral("EF4135")});
    QStringList comment;
    for (int i = 0; i < commentLines; ++i)
        comment << QStringLiteral("Ligne %1 du plan de jeu : pressing haut, bloc compact").arg(i);
    tactic.SetCommentaire(comment);
    return tactic;
}

// Opens a FIFO for writing after two seconds unless dismissed first: a reader stuck waiting on the FIFO gets
// its end of file, so that a test of a hanging Open fails on its time bound instead of hanging.
class TFifoUnblocker {
public:
    explicit TFifoUnblocker(const QString& path)
        : FThread([this, name = QFile::encodeName(path)] {
              std::unique_lock lock(FMutex);
              if (!FDismissed.wait_for(lock, std::chrono::seconds(2), [this] { return FDone; })) {
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                      ::close(fd);
              }
          }) {}
    ~TFifoUnblocker() {
        {
            const std::lock_guard lock(FMutex);
            FDone = true;
        }
        FDismissed.notify_all();
        FThread.join();
    }

private:
    std::mutex FMutex;
    std::condition_variable FDismissed;
    bool FDone = false;
    std::thread FThread;
};

} // namespace

class TestIntegrity : public QObject {
    Q_OBJECT

    // Short, so that the paths in the messages are quoted whole.
    QTemporaryDir FHome{QDir::tempPath() + QStringLiteral("/ki-XXXXXX")};
    QString FStorage;
    QStringList FErrors;
    QString FChosen;

    // Opens a file as if the user picked it in the file-open dialog.
    void Open(TForm1& form, const QString& path) {
        FChosen = path;
        form.MenuOuvrir->trigger();
    }

    // A window showing an edited tactic that no file holds.
    void ShowEditedTactic(TForm1& form) {
        form.ShowTactic(std::make_unique<TTactic>(FilledTactic(QStringLiteral("Affichée"), 2)));
        QVERIFY(FErrors.isEmpty());
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) { return FChosen; };
    }

    void init() {
        FErrors.clear();
        for (const QString& name : AllEntries(FStorage))
            QVERIFY(QFile::remove(FStorage + u'/' + name));
    }

    // ---- Temporary files -----------------------------------------------------------------------------

    // A file name holds at most 255 bytes: the name of the tactic, ".tac" added, may take them all, and the
    // temporary file of the save still fits.
    void longestNameSavesTwice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("247 bytes") << QString(247, u'n') << true;
        QTest::newRow("251 bytes") << QString(251, u'n') << true;
        QTest::newRow("251 bytes in UTF-8, 126 characters") << QString(125, u'é') + u'n' << true;
        QTest::newRow("252 bytes") << QString(252, u'n') << false;
        QTest::newRow("252 bytes in UTF-8, 126 characters") << QString(126, u'é') << false;
    }

    void longestNameSavesTwice() {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        TTactic tactic(name);
        const QString first = MessageOf([&] { tactic.Save(); });
        if (!fits) {
            QVERIFY2(first.endsWith(QStringLiteral(" : nom de fichier trop long.")), qPrintable(first));
            QCOMPARE(AllEntries(FStorage), QStringList());
            return;
        }
        QCOMPARE(first, QStringLiteral("(none)"));
        // Edited, then saved again over the first file.
        tactic.TabPlayer()[4].SetTitulaire(QStringLiteral("Lizarazu"));
        tactic.SetCommentaire({QStringLiteral("Deuxième version")});
        QCOMPARE(MessageOf([&] { tactic.Save(); }), QStringLiteral("(none)"));
        QCOMPARE(AllEntries(FStorage), QStringList{name + QStringLiteral(".tac")});
        TTactic read(name);
        read.Import(FStorage + u'/' + name + QStringLiteral(".tac"));
        QCOMPARE(Snapshot(read), Snapshot(tactic));
    }

    // A child process saves a tactic again and again and is killed at a random moment, many times: the
    // tactic file is always the last complete one, and whatever else is left is a hidden temporary file.
    void killedWhileSaving() {
        const quint32 seed = 1515;
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        const TTactic tactic = FilledTactic(QStringLiteral("Garde"), 2000);
        tactic.Save();
        const QString path = FStorage + QStringLiteral("/Garde.tac");
        const QByteArray complete = FileBytes(path);
        QVERIFY(complete.size() > 100000);

        int saves = 0;
        constexpr int kKills = 40;
        for (int round = 0; round < kKills; ++round) {
            int channel[2];
            QCOMPARE(::pipe2(channel, O_CLOEXEC), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(channel[0]);
                // One byte on the pipe per save completed.
                for (;;) {
                    try {
                        tactic.Save();
                    } catch (...) {
                        ::_exit(3);
                    }
                    if (::write(channel[1], "s", 1) != 1)
                        ::_exit(4);
                }
            }
            ::close(channel[1]);
            // Killed at a random moment after its first save, however slow a save is (a sanitized build).
            char first = 0;
            QCOMPARE(::read(channel[0], &first, 1), ssize_t(1));
            ++saves;
            ::usleep(random.bounded(500, 20000));
            QCOMPARE(::kill(child, SIGKILL), 0);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));
            char buffer[256];
            for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
                saves += int(got);
            ::close(channel[0]);
        }

        QStringList leftovers;
        for (const QString& entry : AllEntries(FStorage))
            if (entry.startsWith(u'.'))
                leftovers << entry;
        qInfo("%d kills, %d saves completed, %lld temporary files left", kKills, saves,
              qint64(leftovers.size()));
        QVERIFY(saves > 0);
        QCOMPARE(VisibleEntries(FStorage), QStringList{QStringLiteral("Garde.tac")});
        for (const QString& leftover : leftovers)
            QVERIFY2(leftover.startsWith(kTemporaryPrefix) && leftover.size() == kTemporaryPrefix.size() + 6,
                     qPrintable(leftover));
        QCOMPARE(FileBytes(path), complete);
        TTactic read(QStringLiteral("Garde"));
        QCOMPARE(MessageOf([&] { read.Import(path); }), QStringLiteral("(none)"));
        QCOMPARE(Snapshot(read), Snapshot(tactic));

        // No save holds them: they go at once, however fresh.
        RemoveLeftoverTemporaryFiles(FStorage);
        QCOMPARE(AllEntries(FStorage), QStringList{QStringLiteral("Garde.tac")});
    }

    // A leftover of a save cut short is removed at once, whatever its age, by the function itself and when
    // the main window opens; a temporary file that a running save holds locked stays, and so does every
    // other file: a tactic whose name starts like a temporary, the same name in other letter cases.
    void leftoversRemoved_data() {
        QTest::addColumn<bool>("byTheMainWindow");
        QTest::newRow("RemoveLeftoverTemporaryFiles") << false;
        QTest::newRow("main window opening") << true;
    }

    void leftoversRemoved() {
        QFETCH(bool, byTheMainWindow);
        const QDateTime now = QDateTime::currentDateTime();
        const QList<std::pair<QString, QDateTime>> files{
            {QStringLiteral(".kalvorin-a1b2c3"), now},
            {QStringLiteral(".kalvorin-zzzzzz"), now.addDays(-30)},
            {QStringLiteral(".kalvorin-held01"), now},
            {QStringLiteral(".kalvorin-ab.tac"), now},
            {QStringLiteral(".kalvorin-abcdef.tac"), now.addDays(-30)},
            {QStringLiteral(".Kalvorin-abc123"), now.addDays(-30)},
            {QStringLiteral(".kalvorin-ABC123"), now.addDays(-30)},
            {QStringLiteral("Vieille.tac"), now.addDays(-400)},
            {QStringLiteral(".kalvorin-notes.txt"), now.addDays(-400)},
        };
        for (const auto& [name, when] : files) {
            WriteFileBytes(FStorage + u'/' + name, "GB\r\n");
            QVERIFY(SetModified(FStorage + u'/' + name, when));
        }
        // A save under way in another window: its own open file, locked.
        const int held = ::open(QFile::encodeName(FStorage + QStringLiteral("/.kalvorin-held01")).constData(),
                                O_WRONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        if (byTheMainWindow) {
            TForm1 form;
            QVERIFY(FErrors.isEmpty());
        } else {
            RemoveLeftoverTemporaryFiles(FStorage);
        }
        ::close(held);
        QCOMPARE(AllEntries(FStorage),
                 (QStringList{QStringLiteral(".Kalvorin-abc123"), QStringLiteral(".kalvorin-ABC123"),
                              QStringLiteral(".kalvorin-ab.tac"), QStringLiteral(".kalvorin-abcdef.tac"),
                              QStringLiteral(".kalvorin-held01"), QStringLiteral(".kalvorin-notes.txt"),
                              QStringLiteral("Vieille.tac")}));
    }

    // A stored tactic named like a temporary file is kept by the next start and opens again.
    void tacticNamedLikeATemporaryKept() {
        {
            TForm1 form;
            form.ShowTactic(std::make_unique<TTactic>(FilledTactic(QStringLiteral(".kalvorin-ab"), 1)));
            form.MenuEnregistrer->trigger();
        }
        TForm1 next;
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(AllEntries(FStorage), QStringList{QStringLiteral(".kalvorin-ab.tac")});
    }

    // ---- Open ----------------------------------------------------------------------------------------

    void openRefusesWhatIsNoRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
        QTest::newRow("FIFO") << "fifo" << notRegular;
        QTest::newRow("/dev/null") << "/dev/null" << notRegular;
        QTest::newRow("/dev/zero") << "/dev/zero" << notRegular;
        QTest::newRow("socket") << "socket" << notRegular;
        QTest::newRow("folder") << "folder" << QStringLiteral("c'est un dossier");
    }

    void openRefusesWhatIsNoRegularFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/ko-XXXXXX"));
        QString path = kind.startsWith(u'/') ? kind : elsewhere.filePath(QStringLiteral("x.tac"));
        const QByteArray name = QFile::encodeName(path);
        int socket = -1;
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"socket") {
            socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            QCOMPARE(::listen(socket, 1), 0);
        }

        TForm1 form;
        ShowEditedTactic(form);
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        QElapsedTimer timer;
        {
            const TFifoUnblocker unblocker(kind == u"fifo" ? path : QString());
            timer.start();
            Open(form, path);
        }
        const qint64 elapsedMs = timer.elapsed();
        if (socket >= 0)
            ::close(socket);

        QCOMPARE(
            FErrors,
            QStringList{QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(path, reason)});
        QVERIFY2(elapsedMs < 1000, qPrintable(QString::number(elapsedMs)));
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QCOMPARE(form.LabelTactique->text(), QStringLiteral("Affichée"));
    }

    // A number line of more than a million characters: the message quotes 60 of them and shows at once.
    void hugeLineQuotedShort() {
        const QString line =
            QStringLiteral("123456789-") + QString(1040000 - 20, u'9') + QStringLiteral("-987654321");
        QCOMPARE(line.size(), 1040000);
        QByteArray bytes = FileBytes(QStringLiteral(KALVORIN_TEST_DATA "/FivePlayers.tac"));
        QVERIFY(bytes.startsWith("GB\r\n\r\n"));
        bytes.insert(4, line.toLatin1());
        QVERIFY(bytes.size() < TTactic::MaxFileSize);
        const QString path = FHome.filePath(QStringLiteral("Long.tac"));
        WriteFileBytes(path, bytes);

        TForm1 form;
        ShowEditedTactic(form);
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        QElapsedTimer timer;
        timer.start();
        Open(form, path);
        const qint64 elapsedMs = timer.elapsed();

        QCOMPARE(FErrors, QStringList{QStringLiteral(
                              "Le texte « 123456789-99999999999999999999…9999999999999999999-987654321 » "
                              "n'est pas un nombre entier valide.")});
        QVERIFY(FErrors[0].size() < 200);
        QVERIFY2(elapsedMs < 1000, qPrintable(QString::number(elapsedMs)));
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
    }
};

QTEST_MAIN(TestIntegrity)
#include "TestIntegrity.moc"
