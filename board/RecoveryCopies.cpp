// Recovery copies: the hook that every change of the tactic on display goes through, the timer that writes
// the copy, and the offer of the copies an earlier run left behind.

#include "board/RecoveryCopies.h"

#include "board/Main.h"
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
void ReportRefusedFolder(const ERecoveryFolderRefused& refusal) {
    static QSet<QString> told;
    if (told.contains(refusal.Message()))
        return;
    told.insert(refusal.Message());
    ReportError(refusal.Message());
}

} // namespace

void TForm1::SetModified(bool modified) {
    // The caption is sent to the window system again only when the mark changes.
    if (modified != isWindowModified())
        setWindowModified(modified);
    if (modified)
        Recovery().Changed();
    else if (FRecovery)
        FRecovery->NothingAtStake();
}

TRecoveryKeeper& TForm1::Recovery() {
    if (!FRecovery)
        FRecovery = new TRecoveryKeeper(*this);
    return *FRecovery;
}

TRecoveryKeeper::TRecoveryKeeper(TForm1& window) : QObject(&window), FWindow(window) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { WriteNow(); });
}

TRecoveryKeeper::~TRecoveryKeeper() {
    FCopy.Remove();
}

void TRecoveryKeeper::Changed() {
    if (!FWaitingSince.isValid())
        FWaitingSince.start();
    const qint64 left = kLongestMs - FWaitingSince.elapsed();
    FTimer.start(static_cast<int>(std::clamp<qint64>(left, 0, kQuietMs)));
}

void TRecoveryKeeper::NothingAtStake() {
    FTimer.stop();
    FWaitingSince.invalidate();
    FCopy.Remove();
}

void TRecoveryKeeper::Adopt(TRecoveryCopy copy) {
    FCopy.Remove();
    FCopy = std::move(copy);
}

void TRecoveryKeeper::WriteNow() {
    FWaitingSince.invalidate();
    if (!FWindow.Modified() || !FWindow.ActiveTactic)
        return;
    // No error box at each change: the coach goes on, and the next change tries again.
    try {
        if (!FCopy.IsHeld())
            FCopy = TRecoveryCopy::Create(RecoveryFolder());
        const TTactic& tactic = *FWindow.ActiveTactic;
        FCopy.Write({tactic.Name(), FWindow.ActiveFileName, FWindow.ActiveFileIdentity},
                    EncodeLines(tactic.ToStringList()));
    } catch (const ERecoveryFolderRefused& refusal) {
        ReportRefusedFolder(refusal);
    } catch (const EKalvorin& failure) {
        qWarning("%s", qUtf8Printable(failure.Message()));
    } catch (const std::exception& failure) {
        qWarning("%s", failure.what());
    }
}

namespace {

// Offers one copy; true when it went on display.
bool OfferCopy(TForm1& window, TRecoveryCopy& copy) {
    TRecoveryLabel label;
    std::unique_ptr<TTactic> tactic;
    QString reason;
    try {
        label = copy.ReadLabel();
        auto read = std::make_unique<TTactic>(label.Name);
        read->ImportLines(copy.ReadTacticLines());
        tactic = std::move(read);
    } catch (const EKalvorin& failure) {
        reason = AsReason(failure.Message());
    }

    if (!tactic) {
        const QString text =
            label.Name.isEmpty()
                ? QStringLiteral("Une copie de récupération ne peut pas être lue : %1.").arg(reason)
                : QStringLiteral("La copie de récupération de la tactique « %1 » ne peut pas être lue : %2.")
                      .arg(Quoted(label.Name), reason);
        const QStringList buttons{QStringLiteral("Ignorer"), QStringLiteral("Conserver")};
        if (AskQuestion(&window, ErrorBoxText(text), buttons, 0, 1) == 0)
            copy.Remove();
        return false;
    }

    const QString question = QStringLiteral("Kalvorin s'est arrêté avant que la tactique « %1 » ne soit "
                                            "enregistrée. Voulez-vous récupérer les modifications ?")
                                 .arg(Quoted(label.Name));
    // Escape and the box's close button keep the work: only "Ignorer" drops it.
    const QStringList buttons{QStringLiteral("Récupérer"), QStringLiteral("Ignorer")};
    if (AskQuestion(&window, question, buttons, 0, 0) != 0) {
        copy.Remove();
        return false;
    }
    // The file is checked before a save as the window that left the copy would have checked it; and the
    // tactic stays modified until it is saved, whatever is undone.
    window.ShowTactic(std::move(tactic), label.FileName);
    window.ActiveFileIdentity = label.FileIdentity;
    window.Recovery().Adopt(std::move(copy));
    window.ForgetStoredState();
    return true;
}

} // namespace

void OfferRecoveryCopies(TForm1& window) {
    Guarded([&window] {
        const QString folder = RecoveryFolder();
        if (folder.isEmpty())
            return;
        std::vector<TRecoveryCopy> copies;
        try {
            copies = TRecoveryCopy::Unclaimed(folder);
        } catch (const ERecoveryFolderRefused& refusal) {
            ReportRefusedFolder(refusal);
            return;
        }
        for (TRecoveryCopy& copy : copies) {
            bool shown = false;
            Guarded([&] { shown = OfferCopy(window, copy); })();
            if (shown)
                break;
        }
    })();
}
