// The phases on the board: the Phases menu, the strip under the board, and the keys that choose and move a
// phase while the board or the strip has the keyboard focus (a text box keeps Page Up and Page Down for
// itself). Choosing a phase changes nothing in the tactic; adding, removing, renaming and moving one are
// steps of the history, each showing the phase it changes when undone.

#include "board/Undo.h"

#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "board/PhaseStrip.h"
#include "platform/Errors.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QAccessible>
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

// Menu actions and the strip's signals end in one of two places: showPhase, which sets only which
// phase is on display, or changePhases, which lets a function edit a copy of the phase list,
// stores the result and records the step. currentPhase is the index they share, and the editing
// functions return the index to display next. updatePhaseControls then brings the strip, the menu
// and the board's accessible name into line with the tactic. The question for a new name goes
// through a static function member, which returns no value on Cancel, so that an empty text
// remains a distinct answer.
BoardWindow::PhaseNameChooser BoardWindow::phaseNameDialog =
    [](QWidget* parent, const QString& name) -> std::optional<QString> {
    bool ok = false;
    const QString chosen =
        QInputDialog::getText(parent, QStringLiteral("Renommer la phase"),
                              QStringLiteral("Nom de la phase :"), QLineEdit::Normal, name, &ok);
    return ok ? std::optional(chosen) : std::nullopt;
};

namespace {

QString quoted(const QString& name) {
    return QStringLiteral("« %1 »").arg(name);
}

} // namespace

// The board view and the strip must exist before this runs, since the actions that have a key are
// added to both.
void BoardWindow::createPhaseControls() {
    phaseMenu = named(menuBar()->addMenu(QStringLiteral("&Phases")), QStringLiteral("phaseMenu"));
    const auto item = [this](const QString& caption, const QString& name, const QKeySequence& key = {}) {
        QAction* action = phaseMenu->addAction(caption);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // This context ties the key to the widgets that hold the action and their children,
            // hence the two addAction calls below. With the default window-wide context, Page Up
            // would also be taken from a text box.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            boardView->addAction(action);
            phaseStrip->addAction(action);
        }
        return action;
    };
    addPhaseAction = item(QStringLiteral("&Ajouter une phase"), QStringLiteral("addPhaseAction"));
    removePhaseAction = item(QStringLiteral("&Supprimer la phase"), QStringLiteral("removePhaseAction"));
    renamePhaseAction = item(QStringLiteral("&Renommer la phase…"), QStringLiteral("renamePhaseAction"));
    phaseMenu->addSeparator();
    previousPhaseAction = item(QStringLiteral("Phase &précédente"), QStringLiteral("previousPhaseAction"),
                               QKeySequence(Qt::Key_PageUp));
    nextPhaseAction = item(QStringLiteral("Phase s&uivante"), QStringLiteral("nextPhaseAction"),
                           QKeySequence(Qt::Key_PageDown));
    phaseMenu->addSeparator();
    phaseEarlierAction = item(QStringLiteral("Déplacer la phase plus &tôt"),
                              QStringLiteral("phaseEarlierAction"), QKeySequence(Qt::ALT | Qt::Key_Left));
    phaseLaterAction = item(QStringLiteral("Déplacer la phase plus tar&d"),
                            QStringLiteral("phaseLaterAction"), QKeySequence(Qt::ALT | Qt::Key_Right));

    // While a marker is dragged, or the phases play, the phase on display stays.
    const auto command = [this](QAction* action, std::function<void()> run) {
        // The test is made when the action fires, not through its enabled state, so a key pressed
        // in the middle of a drag is simply dropped.
        connect(action, &QAction::triggered, this, guarded([this, run] {
                    if (!boardView->dragging() && !isPlaying())
                        run();
                }));
    };
    command(addPhaseAction, [this] { addPhase(); });
    command(removePhaseAction, [this] { removePhase(); });
    command(renamePhaseAction, [this] { renamePhase(); });
    command(previousPhaseAction, [this] { showPhase(currentPhase - 1); });
    command(nextPhaseAction, [this] { showPhase(currentPhase + 1); });
    command(phaseEarlierAction, [this] { movePhaseBy(-1); });
    command(phaseLaterAction, [this] { movePhaseBy(1); });
    connect(phaseStrip, &PhaseStrip::phaseChosen, this, guarded([this](int index) {
                // The strip also reports a plain click on the tab already on display; nothing
                // needs redrawing then.
                if (index != currentPhase)
                    showPhase(index);
            }));
    // Once the strip has finished with the drop.
    connect(phaseStrip, &PhaseStrip::phaseDragged, this,
            guarded([this](int from, int to) { movePhase(from, to); }), Qt::QueuedConnection);
}

bool BoardWindow::isPlaying() const {
    return playback && playback->isPlaying();
}

Phase BoardWindow::shownPhase() const {
    // Without a tactic this is an empty phase, so layOutOpponents can ask for it before knowing
    // whether there is anyone to place.
    return activeTactic ? activeTactic->phase(currentPhase) : Phase{};
}

void BoardWindow::showPhase(int index) {
    // Out-of-range requests stop at the ends: with 3 phases, 3 becomes 2 and -1 becomes 0. The
    // clamp needs an open tactic to have at least one phase.
    currentPhase = activeTactic ? std::clamp(index, 0, activeTactic->phaseCount() - 1) : 0;
    refreshBoard();
    updatePhaseControls();
}

void BoardWindow::updatePhaseControls() {
    // Past this test the actions are used unchecked, so createPhaseControls must have run once the
    // strip exists.
    if (!phaseStrip)
        return;
    const int count = activeTactic ? activeTactic->phaseCount() : 0;
    QStringList names;
    for (int k = 0; k < count; ++k)
        names.append(activeTactic->phaseName(k));
    // Filling the strip reports no choice, so this does not lead back into showPhase. It also
    // renumbers the tabs after a drag.
    phaseStrip->showPhases(names, currentPhase);
    phaseStrip->setVisible(count > 0);
    if (playback)
        playback->playButton->setVisible(count > 0);
    addPhaseAction->setEnabled(count > 0 && count < kMostPhases);
    // The last phase cannot be removed from the menu.
    removePhaseAction->setEnabled(count > 1);
    renamePhaseAction->setEnabled(count > 0);
    previousPhaseAction->setEnabled(currentPhase > 0);
    // With no tactic, count is 0 and this compares 0 < -1, so the action is off.
    nextPhaseAction->setEnabled(currentPhase < count - 1);
    phaseEarlierAction->setEnabled(currentPhase > 0);
    phaseLaterAction->setEnabled(currentPhase < count - 1);
    // Screen readers hear the phase on display as part of the board's name.
    const QString name = count > 1 ? QStringLiteral("Terrain, %1 (phase %2 sur %3)")
                                         .arg(names[currentPhase])
                                         .arg(currentPhase + 1)
                                         .arg(count)
                                   : QStringLiteral("Terrain");
    // This also runs when a move is turned down, and an unchanged name should not be announced
    // again.
    if (boardView->QWidget::accessibleName() != name) {
        boardView->setAccessibleName(name);
        QAccessibleEvent event(boardView, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void BoardWindow::changePhases(const QString& text, const std::function<int(std::vector<Phase>&)>& change) {
    Tactic& tactic = requireTactic();
    if (isPlaying())
        return;
    std::vector<Phase> phases = tactic.phases();
    // A refusal raises here, before anything changes.
    const int shown = change(phases);
    // Taken before setPhases: any later, it would already hold the new phases and the step would
    // have nothing to go back to.
    const TeamsState before = teamsState();
    tactic.setPhases(phases);
    currentPhase = shown;
    recordTeamsChange(text, before);
}

// The :: in the lambda is needed: inside the class, the plain name finds this method, not the
// function that edits a list.
void BoardWindow::addPhase() {
    const QString name = newPhaseName(requireTactic().phases());
    changePhases(QStringLiteral("l'ajout de la phase ") + quoted(name),
                 [this](std::vector<Phase>& phases) { return ::addPhase(phases, currentPhase); });
}

void BoardWindow::removePhase() {
    // The name is read before the removal; afterwards currentPhase may stand for another phase.
    changePhases(QStringLiteral("la suppression de la phase ") +
                     quoted(requireTactic().phaseName(currentPhase)),
                 [this](std::vector<Phase>& phases) { return ::removePhase(phases, currentPhase); });
}

void BoardWindow::renamePhase() {
    const QString before = requireTactic().phaseName(currentPhase);
    const std::optional<QString> name = phaseNameDialog(this, before);
    // Cancel, or a name that differs only by spaces around it, leaves no step in the history.
    if (!name || name->trimmed() == before)
        return;
    // The name is captured by reference, which holds because changePhases runs the function before
    // returning.
    changePhases(QStringLiteral("le changement de nom de la phase ") + quoted(before),
                 [this, &name](std::vector<Phase>& phases) {
                     ::renamePhase(phases, currentPhase, *name);
                     return currentPhase;
                 });
}

void BoardWindow::movePhaseBy(int step) {
    const int to = currentPhase + step;
    // Moving the last of 3 phases later gives 3, which is out of range, so nothing happens.
    if (activeTactic && to >= 0 && to < activeTactic->phaseCount())
        movePhase(currentPhase, to);
}

void BoardWindow::movePhase(int from, int to) {
    const Tactic& tactic = requireTactic();
    // A drop arrives through the event queue, so its indices are checked against the tactic as it
    // is now.
    if (from == to || from < 0 || to < 0 || from >= tactic.phaseCount() || to >= tactic.phaseCount()) {
        // The strip has already slid its tab; filling it again puts the names back in the tactic's
        // order.
        updatePhaseControls();
        return;
    }
    changePhases(QStringLiteral("le déplacement de la phase ") + quoted(tactic.phaseName(from)),
                 [from, to](std::vector<Phase>& phases) {
                     ::movePhase(phases, from, to);
                     // The moved phase goes on display at its new place, even if another was shown
                     // before the drag.
                     return to;
                 });
}
