#pragma once

// The recovery copy of the tactic on display: kept while the tactic holds changes that Enregistrer would
// write, so that a program that ends without being asked (a crash, a power cut, a killed session) loses at
// most the last two seconds of work; offered back at the next start.

#include "platform/RecoveryCopy.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class BoardWindow;

// Kept by the main window (see BoardWindow::setModified). A change starts a short single-shot timer, and
// every further change starts it again, so that typing a name or dragging a colour writes once when the coach
// pauses; a coach who never pauses still has a copy at most two seconds after the first change it lacks.
// The copy is deleted as soon as nothing is at stake, and when the window goes away with the program's
// normal end.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    // The pause after the last change, and the longest wait after the first change not yet in a copy.
    static constexpr int kQuietMs = 1000;
    static constexpr int kLongestMs = 2000;

    explicit RecoveryKeeper(BoardWindow& window);
    ~RecoveryKeeper() override;

    // The tactic on display changed: (re)starts the timer.
    void tacticChanged();
    // Nothing is at stake: no timer, no copy.
    void nothingAtStake();
    // Takes over a copy left by an earlier run, as the copy of the tactic on display.
    void adopt(RecoveryCopy copy);

    // The copy's files; empty while there is none.
    QString tacticPath() const { return m_copy.isHeld() ? m_copy.tacticPath() : QString(); }

private:
    // Writes the tactic on display; a failure is left for the next change to try again.
    void writeNow();

    BoardWindow& m_window;
    QTimer m_timer;
    QElapsedTimer m_waitingSince;
    RecoveryCopy m_copy;
};

// At start-up, before the window shows: each copy that no running Kalvorin holds, newest first, is offered.
// "Récupérer" puts it on display, modified until it is saved, under its name and file, and ends the offers
// (the others wait for the next start); "Ignorer" deletes it and goes on to the next. A copy that cannot be
// read is shown with its reason and can be ignored or kept. A recovery folder that is a link or another
// user's is not used, and said once in the run. Nothing here stops the start.
void offerRecoveryCopies(BoardWindow& window);
