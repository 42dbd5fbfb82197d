// Recovery copies: the hook that every change of the tactic on display goes through, the timer that writes
// the copy, and the offer of the copies an earlier run left behind.

#include "board/RecoveryCopies.h"

#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <memory>

namespace {

// A recovery folder that is not used is said once in a run (for each folder): the coach can do nothing
// about it while he works, and a box at every change would stop him.
void reportRefusedFolder(const RecoveryFolderRefused& refusal) {
    static QSet<QString> told;
    if (told.contains(refusal.message()))
        return;
    told.insert(refusal.message());
    reportError(refusal.message());
}

} // namespace

void BoardWindow::setModified(bool modified) {
    // The caption is sent to the window system again only when the mark changes.
    if (modified != isWindowModified())
        setWindowModified(modified);
    if (modified)
        recovery().tacticChanged();
    else if (m_recovery)
        m_recovery->nothingAtStake();
}

RecoveryKeeper& BoardWindow::recovery() {
    if (!m_recovery)
        m_recovery = new RecoveryKeeper(*this);
    return *m_recovery;
}

RecoveryKeeper::RecoveryKeeper(BoardWindow& window) : QObject(&window), m_window(window) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { writeNow(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    m_copy.remove();
}

void RecoveryKeeper::tacticChanged() {
    if (!m_waitingSince.isValid())
        m_waitingSince.start();
    const qint64 left = kLongestMs - m_waitingSince.elapsed();
    m_timer.start(static_cast<int>(std::clamp<qint64>(left, 0, kQuietMs)));
}

void RecoveryKeeper::nothingAtStake() {
    m_timer.stop();
    m_waitingSince.invalidate();
    m_copy.remove();
}

void RecoveryKeeper::adopt(RecoveryCopy copy) {
    m_copy.remove();
    m_copy = std::move(copy);
}

void RecoveryKeeper::writeNow() {
    m_waitingSince.invalidate();
    if (!m_window.isModified() || !m_window.activeTactic)
        return;
    // No error box at each change: the coach goes on, and the next change tries again.
    try {
        if (!m_copy.isHeld())
            m_copy = RecoveryCopy::create(recoveryFolder());
        const Tactic& tactic = *m_window.activeTactic;
        m_copy.write({tactic.name(), m_window.activeFileName, m_window.activeFileIdentity},
                     tactic.unlimitedFileBytes());
    } catch (const RecoveryFolderRefused& refusal) {
        reportRefusedFolder(refusal);
    } catch (const KalvorinError& failure) {
        qWarning("%s", qUtf8Printable(failure.message()));
    } catch (const std::exception& failure) {
        qWarning("%s", failure.what());
    }
}

namespace {

// Offers one copy; true when it went on display.
bool offerCopy(BoardWindow& window, RecoveryCopy& copy) {
    RecoveryLabel label;
    std::unique_ptr<Tactic> tactic;
    QStringList unread;
    QString reason;
    try {
        label = copy.readLabel();
        auto read = std::make_unique<Tactic>(label.name);
        unread = read->loadBytes(copy.readTacticBytes());
        tactic = std::move(read);
    } catch (const KalvorinError& failure) {
        reason = reasonAfterColon(failure.message());
    }

    if (!tactic) {
        const QString text =
            label.name.isEmpty()
                ? QStringLiteral("Une copie de récupération ne peut pas être lue : %1.").arg(reason)
                : QStringLiteral("La copie de récupération de la tactique « %1 » ne peut pas être lue : %2.")
                      .arg(quotedForMessage(label.name), reason);
        const QStringList buttons{QStringLiteral("Ignorer"), QStringLiteral("Conserver")};
        if (askQuestion(&window, errorBoxTextFor(text), buttons, 0, 1) == 0)
            copy.remove();
        return false;
    }

    const QString question = QStringLiteral("Kalvorin s'est arrêté avant que la tactique « %1 » ne soit "
                                            "enregistrée. Voulez-vous récupérer les modifications ?")
                                 .arg(quotedForMessage(label.name));
    // Escape and the box's close button keep the work: only "Ignorer" drops it.
    const QStringList buttons{QStringLiteral("Récupérer"), QStringLiteral("Ignorer")};
    if (askQuestion(&window, question, buttons, 0, 0) != 0) {
        copy.remove();
        return false;
    }
    // The file is checked before a save as the window that left the copy would have checked it; and the
    // tactic stays modified until it is saved, whatever is undone.
    window.showTactic(std::move(tactic), label.fileName);
    window.activeFileIdentity = label.fileIdentity;
    window.recovery().adopt(std::move(copy));
    window.forgetStoredState();
    if (!unread.isEmpty())
        reportError(unreadAdditionsMessage(label.name, unread));
    return true;
}

} // namespace

void offerRecoveryCopies(BoardWindow& window) {
    guarded([&window] {
        const QString folder = recoveryFolder();
        if (folder.isEmpty())
            return;
        std::vector<RecoveryCopy> copies;
        try {
            copies = RecoveryCopy::unclaimed(folder);
        } catch (const RecoveryFolderRefused& refusal) {
            reportRefusedFolder(refusal);
            return;
        }
        for (RecoveryCopy& copy : copies) {
            bool shown = false;
            guarded([&] { shown = offerCopy(window, copy); })();
            if (shown)
                break;
        }
    })();
}
