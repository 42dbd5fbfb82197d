#pragma once

// What the tests of recovery copies share: the copies in the recovery folder, a copy left by an earlier run,
// a FIFO that cannot hold a test up, and a main window with a state folder of its own.

#include "BoardFixture.h"
#include "QuestionBox.h"

#include "board/BoardView.h"
#include "board/RecoveryCopies.h"
#include "platform/Errors.h"
#include "platform/RecoveryCopy.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace recovery_fixture {

// What a busy test machine may add to a timer's delay.
inline constexpr int kSlackMs = 400;
inline const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);
inline const QString kQuestion =
    QStringLiteral("Kalvorin s'est arrêté avant que la tactique « %1 » ne soit enregistrée. "
                   "Voulez-vous récupérer les modifications ?");

// The files of the copies in the recovery folder, of the given extension.
inline QStringList copyFiles(const QString& extension = QStringLiteral("*")) {
    const QDir folder(recoveryFolder());
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("copie-*.") + extension}, QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

inline ino_t inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// What a program that ended without removing its copy leaves: the copy, no longer held.
inline QString leaveCopy(const RecoveryLabel& label, const QByteArray& tactic) {
    RecoveryCopy copy = RecoveryCopy::create(recoveryFolder());
    copy.write(label, tactic);
    return copy.tacticPath();
}

// Frees whatever waits to open the FIFO at path for reading, once a few seconds have passed: a start that
// blocks on it then goes on and fails the test, rather than hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& path) : m_path(QFile::encodeName(path)) {
        m_thread = std::thread([this] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(4)) {
                    const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~FifoWatchdog() {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The files of a folder, links and FIFOs included, hidden ones too.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

inline void setModificationTime(const QString& path, const QDateTime& when) {
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace recovery_fixture

using namespace recovery_fixture;

// The fixture of each test program: a home and a state folder of its own, errors and questions recorded.
class RecoveryTestBase : public QObject {
protected:
    QTemporaryDir m_home;
    QTemporaryDir m_state;
    QString m_storage;
    QStringList m_errors;
    QStringList m_asked;
    QString m_answer;

    QString planPath() const { return m_storage + QStringLiteral("/Plan.tac"); }

    // Plan.tac stored from the five-player sample and opened in form.
    void openPlan(BoardWindow& form) {
        writeFileBytes(planPath(), fileBytes(kFixtures + "/FivePlayers.tac"));
        BoardWindow::openDialog = [this](QWidget*, const QString&) { return planPath(); };
        form.openAction->trigger();
    }

    static void type(BoardWindow& form, const QString& comment) { form.commentBox->setPlainText(comment); }

    // The bytes Enregistrer would write for the tactic on display.
    static QByteArray displayedBytes(const BoardWindow& form) {
        return form.activeTactic->unlimitedFileBytes();
    }

    void setUpFixture() {
        QVERIFY(m_home.isValid() && m_state.isValid());
        m_storage = useHome(m_home);
        qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        setQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            m_asked.append(text);
            return int(std::max<qsizetype>(buttons.indexOf(m_answer), 0));
        });
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void prepareTest() {
        m_errors.clear();
        m_asked.clear();
        m_answer = QStringLiteral("Ne pas enregistrer");
        QDir(m_state.path()).removeRecursively();
        QDir().mkpath(m_state.path());
    }

    void checkNoErrors() { QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n'))); }
};
