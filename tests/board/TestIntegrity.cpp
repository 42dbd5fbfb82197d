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
QStringList allEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList visibleEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file's modification time.
bool setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::Append) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

// A tactic with every slot filled in and a comment long enough that a save takes a while.
Tactic filledTactic(const QString& name, int commentLines) {
    Tactic tactic(name);
    for (int i = 0; i < 11; ++i) {
        Player& p = tactic.players()[i];
        p.setNumber(i + 1);
        p.setName(QStringLiteral("Joueur %1").arg(i + 1));
        p.setSubstitute1(QStringLiteral("Remplaçant %1").arg(i + 1));
    }
    tactic.setColour({QStringLiteral("0055A4"), QStringLiteral("FFFFFF"), QStringLiteral("EF4135")});
    QStringList comment;
    for (int i = 0; i < commentLines; ++i)
        comment << QStringLiteral("Ligne %1 du plan de jeu : pressing haut, bloc compact").arg(i);
    tactic.setComment(comment);
    return tactic;
}

// Opens a FIFO for writing after two seconds unless dismissed first: a reader stuck waiting on the FIFO gets
// its end of file, so that a test of a hanging Open fails on its time bound instead of hanging.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& path)
        : m_thread([this, name = QFile::encodeName(path)] {
              std::unique_lock lock(m_mutex);
              if (!m_dismissed.wait_for(lock, std::chrono::seconds(2), [this] { return m_done; })) {
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                      ::close(fd);
              }
          }) {}
    ~FifoUnblocker() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_dismissed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_dismissed;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

class TestIntegrity : public QObject {
    Q_OBJECT

    // Short, so that the paths in the messages are quoted whole.
    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/ki-XXXXXX")};
    QString m_storage;
    QStringList m_errors;
    QString m_chosen;

    // Opens a file as if the user picked it in the file-open dialog.
    void openTacticWindow(BoardWindow& form, const QString& path) {
        m_chosen = path;
        form.openAction->trigger();
    }

    // A window showing an edited tactic that no file holds.
    void showEditedTactic(BoardWindow& form) {
        form.showTactic(std::make_unique<Tactic>(filledTactic(QStringLiteral("Affichée"), 2)));
        QVERIFY(m_errors.isEmpty());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        BoardWindow::openDialog = [this](QWidget*, const QString&) { return m_chosen; };
    }

    void init() {
        m_errors.clear();
        for (const QString& name : allEntries(m_storage))
            QVERIFY(QFile::remove(m_storage + u'/' + name));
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
        Tactic tactic(name);
        const QString first = messageOf([&] { tactic.save(); });
        if (!fits) {
            QVERIFY2(first.endsWith(QStringLiteral(" : nom de fichier trop long.")), qPrintable(first));
            QCOMPARE(allEntries(m_storage), QStringList());
            return;
        }
        QCOMPARE(first, QStringLiteral("(none)"));
        // Edited, then saved again over the first file.
        tactic.players()[4].setName(QStringLiteral("Lizarazu"));
        tactic.setComment({QStringLiteral("Deuxième version")});
        QCOMPARE(messageOf([&] { tactic.save(); }), QStringLiteral("(none)"));
        QCOMPARE(allEntries(m_storage), QStringList{name + QStringLiteral(".tac")});
        Tactic read(name);
        read.load(m_storage + u'/' + name + QStringLiteral(".tac"));
        QCOMPARE(snapshot(read), snapshot(tactic));
    }

    // A child process saves a tactic again and again and is killed at a random moment, many times: the
    // tactic file is always the last complete one, and whatever else is left is a hidden temporary file.
    void killedWhileSaving() {
        const quint32 seed = 1515;
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        const Tactic tactic = filledTactic(QStringLiteral("Garde"), 2000);
        tactic.save();
        const QString path = m_storage + QStringLiteral("/Garde.tac");
        const QByteArray complete = fileBytes(path);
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
                        tactic.save();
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
        for (const QString& entry : allEntries(m_storage))
            if (entry.startsWith(u'.'))
                leftovers << entry;
        qInfo("%d kills, %d saves completed, %lld temporary files left", kKills, saves,
              qint64(leftovers.size()));
        QVERIFY(saves > 0);
        QCOMPARE(visibleEntries(m_storage), QStringList{QStringLiteral("Garde.tac")});
        for (const QString& leftover : leftovers)
            QVERIFY2(leftover.startsWith(kTemporaryPrefix) && leftover.size() == kTemporaryPrefix.size() + 6,
                     qPrintable(leftover));
        QCOMPARE(fileBytes(path), complete);
        Tactic read(QStringLiteral("Garde"));
        QCOMPARE(messageOf([&] { read.load(path); }), QStringLiteral("(none)"));
        QCOMPARE(snapshot(read), snapshot(tactic));

        // No save holds them: they go at once, however fresh.
        removeLeftoverTemporaryFiles(m_storage);
        QCOMPARE(allEntries(m_storage), QStringList{QStringLiteral("Garde.tac")});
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
            writeFileBytes(m_storage + u'/' + name, "GB\r\n");
            QVERIFY(setModified(m_storage + u'/' + name, when));
        }
        // A save under way in another window: its own open file, locked.
        const int held =
            ::open(QFile::encodeName(m_storage + QStringLiteral("/.kalvorin-held01")).constData(),
                   O_WRONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        if (byTheMainWindow) {
            BoardWindow form;
            QVERIFY(m_errors.isEmpty());
        } else {
            removeLeftoverTemporaryFiles(m_storage);
        }
        ::close(held);
        QCOMPARE(allEntries(m_storage),
                 (QStringList{QStringLiteral(".Kalvorin-abc123"), QStringLiteral(".kalvorin-ABC123"),
                              QStringLiteral(".kalvorin-ab.tac"), QStringLiteral(".kalvorin-abcdef.tac"),
                              QStringLiteral(".kalvorin-held01"), QStringLiteral(".kalvorin-notes.txt"),
                              QStringLiteral("Vieille.tac")}));
    }

    // A stored tactic named like a temporary file is kept by the next start and opens again.
    void tacticNamedLikeATemporaryKept() {
        {
            BoardWindow form;
            form.showTactic(std::make_unique<Tactic>(filledTactic(QStringLiteral(".kalvorin-ab"), 1)));
            form.saveAction->trigger();
        }
        BoardWindow next;
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(allEntries(m_storage), QStringList{QStringLiteral(".kalvorin-ab.tac")});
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

        BoardWindow form;
        showEditedTactic(form);
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        QElapsedTimer timer;
        {
            const FifoUnblocker unblocker(kind == u"fifo" ? path : QString());
            timer.start();
            openTacticWindow(form, path);
        }
        const qint64 elapsedMs = timer.elapsed();
        if (socket >= 0)
            ::close(socket);

        QCOMPARE(
            m_errors,
            QStringList{QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(path, reason)});
        QVERIFY2(elapsedMs < 1000, qPrintable(QString::number(elapsedMs)));
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QCOMPARE(form.tacticNameLabel->text(), QStringLiteral("Affichée"));
    }

    // A number line of more than a million characters: the message quotes 60 of them and shows at once.
    void hugeLineQuotedShort() {
        const QString line =
            QStringLiteral("123456789-") + QString(1040000 - 20, u'9') + QStringLiteral("-987654321");
        QCOMPARE(line.size(), 1040000);
        QByteArray bytes = fileBytes(QStringLiteral(KALVORIN_TEST_DATA "/FivePlayers.tac"));
        QVERIFY(bytes.startsWith("GB\r\n\r\n"));
        bytes.insert(4, line.toLatin1());
        QVERIFY(bytes.size() < Tactic::kMaxFileBytes);
        const QString path = m_home.filePath(QStringLiteral("Long.tac"));
        writeFileBytes(path, bytes);

        BoardWindow form;
        showEditedTactic(form);
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        QElapsedTimer timer;
        timer.start();
        openTacticWindow(form, path);
        const qint64 elapsedMs = timer.elapsed();

        QCOMPARE(m_errors, QStringList{QStringLiteral(
                               "Le texte « 123456789-99999999999999999999…9999999999999999999-987654321 » "
                               "n'est pas un nombre entier valide.")});
        QVERIFY(m_errors[0].size() < 200);
        QVERIFY2(elapsedMs < 1000, qPrintable(QString::number(elapsedMs)));
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
    }
};

QTEST_MAIN(TestIntegrity)
#include "TestIntegrity.moc"
