// The history of the tactic on display: the Annuler and Rétablir items of Edition, the steps they undo and
// redo, and the modified mark that follows the history. Ouvrir, Nouveau and Fermer start a new history;
// Enregistrer marks where the stored file stands. The comment memo keeps its own undo.

#include "board/Undo.h"

#include "board/BoardDrawings.h"
#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QWidget>

namespace {

const char* const kColorNames[4] = {"des disques", "du contour", "du texte", "du gardien"};

// The steps the history keeps, a few hundred bytes each.
constexpr int kMostSteps = 5000;

} // namespace

QString ofPlayer(const Player& player) {
    if (!player.name().isEmpty())
        return QStringLiteral("de ") + player.name();
    if (player.number() != 0)
        return QStringLiteral("du joueur %1").arg(player.number());
    return QStringLiteral("de ") + player.position();
}

QString ofOpponent(const Player& player) {
    if (!player.name().isEmpty())
        return QStringLiteral("de l'adversaire ") + player.name();
    if (player.number() != 0)
        return QStringLiteral("de l'adversaire %1").arg(player.number());
    return QStringLiteral("de l'adversaire ") + player.position();
}

QString inPhase(const QString& name) {
    return QStringLiteral("dans « %1 »").arg(name);
}

PlayerChangeCommand::PlayerChangeCommand(BoardWindow& form, int slot, const Player& before,
                                         const Player& after)
    : m_form(form), m_slot(slot), m_before(before), m_after(after) {
    setText(QStringLiteral("la modification ") +
            (slot >= BoardWindow::kFirstOpponentSlot ? ofOpponent(after) : ofPlayer(after)));
}

void PlayerChangeCommand::undo() {
    m_form.applyPlayer(m_slot, m_before);
}

void PlayerChangeCommand::redo() {
    m_form.applyPlayer(m_slot, m_after);
}

PlaceChangeCommand::PlaceChangeCommand(BoardWindow& form, int phase, int slot,
                                       std::optional<PitchPlace> before, std::optional<PitchPlace> after,
                                       bool byKey, const QString& text)
    : m_form(form), m_phase(phase), m_slot(slot), m_before(before), m_after(after), m_byKey(byKey) {
    setText(text);
}

bool PlaceChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const PlaceChangeCommand*>(other);
    if (next->m_slot != m_slot || next->m_phase != m_phase)
        return false;
    m_after = next->m_after;
    // Moved back where it was: no step at all.
    setObsolete(m_after == m_before);
    return true;
}

void PlaceChangeCommand::undo() {
    m_form.applyPlace(m_phase, m_slot, m_before);
}

void PlaceChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyPlace(m_phase, m_slot, m_after);
}

ColourChangeCommand::ColourChangeCommand(BoardWindow& form, int k, std::optional<QRgb> before,
                                         std::optional<QRgb> after, int opening)
    : m_form(form), m_colourIndex(k), m_before(before), m_after(after), m_opening(opening) {
    setText(QStringLiteral("la modification de la couleur ") + QLatin1String(kColorNames[k - 1]));
}

bool ColourChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ColourChangeCommand*>(other);
    if (next->m_colourIndex != m_colourIndex || next->m_opening != m_opening)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void ColourChangeCommand::undo() {
    m_form.applyColour(m_colourIndex, m_before);
}

void ColourChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyColour(m_colourIndex, m_after);
}

DrawingsChangeCommand::DrawingsChangeCommand(BoardWindow& form, int phase,
                                             const std::vector<DrawnItem>& before,
                                             const std::vector<DrawnItem>& after, const QString& text)
    : m_form(form), m_phase(phase), m_before(before), m_after(after) {
    setText(text);
}

void DrawingsChangeCommand::undo() {
    m_form.drawings->apply(m_phase, m_before);
}

void DrawingsChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.drawings->apply(m_phase, m_after);
}

TeamsChangeCommand::TeamsChangeCommand(BoardWindow& form, const QString& text,
                                       const BoardWindow::TeamsState& before,
                                       const BoardWindow::TeamsState& after)
    : m_form(form), m_before(before), m_after(after) {
    setText(text);
}

void TeamsChangeCommand::undo() {
    m_form.applyTeams(m_before);
}

void TeamsChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyTeams(m_after);
}

// ---- The main window's side ----------------------------------------------------------------------

// Annuler and Rétablir come first in Edition. A text box with the keyboard focus (the comment, the
// player editor's boxes) takes their keys for its own undo.
void BoardWindow::createHistory() {
    undoStack = new QUndoStack(this);
    // The oldest steps go: memory stays bounded however long the program runs. Qt takes the limit only on
    // an empty stack.
    undoStack->setUndoLimit(kMostSteps);
    const auto item = [this](const QString& name, const QList<QKeySequence>& keys) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        editMenu->insertAction(changeFormationAction, action);
        return action;
    };
    undoAction = item(QStringLiteral("undoAction"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redoAction = item(QStringLiteral("redoAction"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->insertSeparator(changeFormationAction);
    // During a drag the tactic does not change under the lifted marker: the keys do nothing then.
    const auto dragging = [this] { return boardView->dragging() || isPlaying(); };
    connect(undoAction, &QAction::triggered, this, guarded([this, dragging] {
                if (!dragging())
                    undoStack->undo();
            }));
    connect(redoAction, &QAction::triggered, this, guarded([this, dragging] {
                if (!dragging())
                    undoStack->redo();
            }));
    connect(undoStack, &QUndoStack::indexChanged, this, guarded([this] { historyChanged(); }));
    historyChanged();
}

void BoardWindow::historyChanged() {
    const auto caption = [](const QString& verb, const QString& step) {
        QString text = step;
        return verb + (step.isEmpty() ? QString() : u' ' + text.replace(u'&', QStringLiteral("&&")));
    };
    undoAction->setText(caption(QStringLiteral("&Annuler"), undoStack->undoText()));
    undoAction->setEnabled(undoStack->canUndo());
    redoAction->setText(caption(QStringLiteral("&Rétablir"), undoStack->redoText()));
    redoAction->setEnabled(undoStack->canRedo());
    setModified(activeTactic && (!undoStack->isClean() || activeTactic->comment() != m_savedComment));
}

void BoardWindow::startHistory() {
    m_savedComment = activeTactic ? activeTactic->comment() : QStringList();
    // With no tactic on display, the comment box has nowhere to keep what would be typed: it takes none.
    commentBox->setReadOnly(!activeTactic);
    undoStack->clear();
    undoStack->setClean();
    historyChanged();
}

void BoardWindow::markSaved() {
    m_savedComment = activeTactic ? activeTactic->comment() : QStringList();
    undoStack->setClean();
    historyChanged();
}

// Once the oldest steps are dropped for the limit, Qt makes the clean state unreachable in the same way.
void BoardWindow::forgetStoredState() {
    undoStack->resetClean();
    historyChanged();
}

BoardWindow::TeamsState BoardWindow::teamsState() const {
    const Tactic& tactic = *activeTactic;
    return {tactic.formation(),
            {tactic.players().begin(), tactic.players().end()},
            tactic.additions(),
            currentPhase};
}

void BoardWindow::recordTeamsChange(const QString& text, const TeamsState& before) {
    // The board shows the tactic as it now is, also when the step could not be recorded.
    try {
        const TeamsState after = teamsState();
        if (after.formation != before.formation || after.additions != before.additions ||
            !std::equal(after.players.begin(), after.players.end(), before.players.begin(),
                        before.players.end(),
                        [](const Player& a, const Player& b) { return a.toLines() == b.toLines(); }) ||
            after.phase != before.phase)
            undoStack->push(new TeamsChangeCommand(*this, text, before, after));
    } catch (...) {
        showPhase(currentPhase);
        throw;
    }
    showPhase(currentPhase);
}

void BoardWindow::applyTeams(const TeamsState& state) {
    if (!activeTactic || state.players.size() != activeTactic->players().size())
        return;
    Tactic& tactic = *activeTactic;
    tactic.setFormation(state.formation);
    std::copy(state.players.begin(), state.players.end(), tactic.players().begin());
    tactic.setAdditions(state.additions);
    // An opponent the editor showed may be gone.
    if (activeSlot >= kFirstOpponentSlot && !playerInSlot(activeSlot))
        playerEditor->setVisible(false);
    showPhase(state.phase);
}

void BoardWindow::applyPlayer(int i, const Player& player) {
    if (!playerInSlot(i))
        return;
    if (i >= kFirstOpponentSlot) {
        TacticAdditions additions = activeTactic->additions();
        additions.opponents.players[i - kFirstOpponentSlot] = player;
        activeTactic->setAdditions(additions);
    } else {
        activeTactic->players()[i] = player;
        // A new poste may make him the goalkeeper, or no longer.
        colourDiscs();
    }
    layOutSlot(i);
    if (activeSlot == i)
        followPlayerEditor();
}
