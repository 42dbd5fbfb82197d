/*
 * Turns clock readings into places on the board. start() copies the phases, notes the time and
 * locks the editing controls; a timer then calls showFrame(), which takes the seconds elapsed,
 * asks the motion rule for the matching frame and hands it to the board window. Once the time is
 * used up showFrame() calls stop() itself, the same method a click, Escape or the play action
 * reaches. m_playing guards these paths, and m_shownPhase carries the phase reached from
 * showFrame() to stop().
 */
#include "board/BoardPlayback.h"

#include "board/BallItem.h"
#include "board/BoardDrawings.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "board/PhaseStrip.h"
#include "model/Motion.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QAction>
#include <QActionGroup>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

namespace {

// A step lasts a second at 1×.
constexpr double kStepSeconds = 1.0;
// About one frame a screen refresh; each shows the moment it is painted.
constexpr int kFrameMs = 8;

const QString kPlayText = QStringLiteral("▶ Lire");
const QString kStopText = QStringLiteral("■ Arrêter");

} // namespace

BoardPlayback::BoardPlayback(BoardWindow& form) : QObject(&form), m_form(form) {
    // The timer starts at the first reading, so the seconds count from there. The shared pointer
    // makes copies of the function share that one start.
    clock = [started = std::make_shared<QElapsedTimer>()] {
        if (!started->isValid())
            started->start();
        return started->nsecsElapsed() / 1e9;
    };
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, guarded([this] { showFrame(); }));

    form.phaseMenu->addSeparator();
    playAction = form.phaseMenu->addAction(QStringLiteral("&Lire l'animation"));
    playAction->setObjectName(QStringLiteral("playAction"));
    playAction->setShortcut(QKeySequence(Qt::Key_F5));
    playAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this context the shortcut works while the focus is in a widget holding the action, so
    // the board and the strip are both given it.
    form.boardView->addAction(playAction);
    form.phaseStrip->addAction(playAction);
    connect(playAction, &QAction::triggered, this, guarded([this] { m_playing ? stop() : start(); }));

    speedMenu = named(form.phaseMenu->addMenu(QStringLiteral("&Vitesse")), QStringLiteral("speedMenu"));
    auto* group = new QActionGroup(this);
    const double speeds[3] = {0.5, 1, 2};
    const QString captions[3] = {QStringLiteral("&0,5×"), QStringLiteral("&1×"), QStringLiteral("&2×")};
    for (std::size_t k = 0; k < 3; ++k) {
        QAction* action = speedMenu->addAction(captions[k]);
        action->setCheckable(true);
        action->setChecked(speeds[k] == 1);
        group->addAction(action);
        speedActions[k] = action;
        // setSpeed() sets the check marks itself; setChecked() does not emit triggered, so this
        // handler is not called again from there.
        connect(action, &QAction::triggered, this, [this, speed = speeds[k]] { setSpeed(speed); });
    }

    playButton = named(new QToolButton(form.phaseStrip->parentWidget()), QStringLiteral("playButton"));
    playButton->setText(kPlayText);
    playButton->setAccessibleName(QStringLiteral("Lire l'animation"));
    playButton->setToolTip(QStringLiteral("Lire l'animation (F5)"));
    playButton->setFocusPolicy(Qt::NoFocus);
    // Shown with the strip, its room kept without a tactic.
    QSizePolicy policy = playButton->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    playButton->setSizePolicy(policy);
    playButton->setVisible(false);
    // The button goes through the action, so a click, F5 and the menu entry share the one handler
    // that starts or stops.
    connect(playButton, &QToolButton::clicked, playAction, &QAction::trigger);

    // Escape on the strip stops as on the board.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form.phaseStrip->addAction(escape);
    connect(escape, &QAction::triggered, this, [this] {
        if (m_playing)
            stop();
    });
}

void BoardPlayback::setSpeed(double speed) {
    // The moment reached stays where it is.
    if (m_playing) {
        // The start is moved so that the elapsed time, counted in steps, stays equal. After 3 s at
        // 1× (three steps), going to 2× puts the start 3 × 1 / 2 = 1.5 s back, and at half a
        // second a step that is again three steps. m_speed must still hold the old speed here.
        const double now = clock();
        m_startedAt = now - (now - m_startedAt) * m_speed / speed;
    }
    m_speed = speed;
    for (std::size_t k = 0; k < speedActions.size(); ++k)
        speedActions[k]->setChecked((k == 0 && speed == 0.5) || (k == 1 && speed == 1) ||
                                    (k == 2 && speed == 2));
}

// From the phase on display; from the first when it is the last.
void BoardPlayback::start() {
    const Tactic& tactic = m_form.requireTactic();
    if (m_playing || tactic.phaseCount() < 2 || m_form.boardView->dragging())
        return;
    // With four phases, phase 3 on display starts again from 0, while phase 1 starts from 1.
    m_first = m_form.currentPhase >= tactic.phaseCount() - 1 ? 0 : m_form.currentPhase;
    m_playing = true;
    m_phases = tactic.phases();
    // No phase has this number, so the first frame counts as a new step and calls showPhase().
    m_shownPhase = -1;
    m_startedAt = clock();
    m_form.drawings->setKeptAsPictures(true);
    setControlsEnabled(false);
    playButton->setText(kStopText);
    playAction->setText(QStringLiteral("&Arrêter l'animation"));
    // A click on the board stops.
    m_form.boardView->drawingPointer = [this](QEvent::Type type, QPointF) {
        if (type == QEvent::MouseButtonPress)
            guarded([this] { stop(); })();
    };
    // The first frame is shown at once rather than one timer interval later.
    showFrame();
    m_timer->start();
}

void BoardPlayback::stop() {
    if (!m_playing)
        return;
    m_timer->stop();
    m_playing = false;
    m_phases.clear();
    // Before any frame has been shown, the phase reached is the one the playback began with.
    const int reached = m_shownPhase >= 0 ? m_shownPhase : m_first;
    playButton->setText(kPlayText);
    playAction->setText(QStringLiteral("&Lire l'animation"));
    setControlsEnabled(true);
    m_form.drawings->setKeptAsPictures(false);
    m_form.drawings->chooseTool(m_form.drawings->tool());
    m_form.showPhase(reached);
}

void BoardPlayback::showFrame() {
    if (!m_playing || !m_form.activeTactic)
        return;
    const std::vector<Phase>& phases = m_phases;
    const double stepSeconds = kStepSeconds / m_speed;
    const double seconds = clock() - m_startedAt;
    if (seconds >= playbackSeconds(int(phases.size()), m_first, stepSeconds)) {
        // The last phase is noted first because stop() shows m_shownPhase: with four phases it is
        // 3. stop() also empties the list that phases refers to, so nothing may read it
        // afterwards.
        m_shownPhase = int(phases.size()) - 1;
        stop();
        return;
    }
    const MotionFrame frame = frameAt(phases, m_first, seconds, stepSeconds);
    // A new step: its phase's drawings, and its name for screen readers.
    if (frame.phase != m_shownPhase) {
        m_shownPhase = frame.phase;
        m_form.showPhase(frame.phase);
    }
    // The focus ring is drawn over the scene: where it was and where it goes are painted again.
    const PlayerMarkerItem* focused = m_form.boardView->focusedMarker();
    const auto updateRing = [this, focused] {
        // The ring reaches 5 beyond the disc (a gap of 2 and a width of 3); 6 leaves one more for
        // its smoothed edge.
        if (focused)
            m_form.boardView->scene()->update(focused->sceneDiscRect().adjusted(-6, -6, 6, 6));
    };
    updateRing();
    m_form.layOutMotion(frame);
    updateRing();
}

// The commands that would change the tactic do nothing while it plays.
void BoardPlayback::setControlsEnabled(bool enabled) {
    // playAction is not in this list, so it can still stop the playback.
    for (QAction* action :
         {m_form.undoAction, m_form.redoAction, m_form.changeFormationAction, m_form.opponentsAction,
          m_form.ballAction, m_form.addPhaseAction, m_form.removePhaseAction, m_form.renamePhaseAction,
          m_form.phaseEarlierAction, m_form.phaseLaterAction, m_form.drawings->deleteAction,
          m_form.drawings->stylesAction})
        action->setEnabled(enabled);
    for (QAction* action : m_form.drawings->toolActions)
        action->setEnabled(enabled);
    m_form.tacticPanel->setEnabled(enabled);
    // Without a tactic the box stays read-only even when the controls come back.
    m_form.commentBox->setReadOnly(!enabled || !m_form.activeTactic);
    m_form.phaseStrip->setEnabled(enabled);
    if (enabled) {
        // The loops above enabled their actions whatever the state. Undo and redo are therefore
        // set again from the stack: with nothing to undo, undo goes back to disabled.
        m_form.updateTacticActions();
        m_form.undoAction->setEnabled(m_form.undoStack->canUndo());
        m_form.redoAction->setEnabled(m_form.undoStack->canRedo());
    }
}
