#pragma once

// The phases played on the board: every player, opponent and the ball glide from their places in one phase
// to the next by the motion rule (model/Motion.h), one step a second at 1×, from the phase on display to the
// last. Each frame shows the places for the moment it is painted: a late frame is skipped, never queued.
// Escape, a click on the board or the play button again stops on the last phase reached, which becomes the
// phase on display. While it plays nothing in the tactic changes.

#include "model/Phases.h"

#include <QObject>
#include <array>
#include <functional>

class BoardWindow;
class QAction;
class QMenu;
class QTimer;
class QToolButton;

class BoardPlayback : public QObject {
    Q_OBJECT

public:
    explicit BoardPlayback(BoardWindow& form);

    QAction* playAction = nullptr;
    QToolButton* playButton = nullptr;
    QMenu* speedMenu = nullptr;
    // 0.5×, 1×, 2×.
    std::array<QAction*, 3> speedActions{};

    bool isPlaying() const { return m_playing; }
    void start();
    // Stops on the phase the step playing started from, or the last one once the playback is over.
    void stop();
    // The places of the moment it is now, on the board.
    void showFrame();
    // Seconds since some fixed moment; tests replace it.
    std::function<double()> clock;
    double speed() const { return m_speed; }
    void setSpeed(double speed);

private:
    void setControlsEnabled(bool enabled);

    BoardWindow& m_form;
    QTimer* m_timer = nullptr;
    bool m_playing = false;
    double m_speed = 1;
    int m_first = 0;
    double m_startedAt = 0;
    int m_shownPhase = -1;
    // The phases as they stood when it started: nothing changes them while it plays.
    std::vector<Phase> m_phases;
};
