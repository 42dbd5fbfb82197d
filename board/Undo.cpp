// The history of the tactic on display: the Annuler and Rétablir items of Edition, the steps they undo and
// redo, and the modified mark that follows the history. Ouvrir, Nouveau and Fermer start a new history;
// Enregistrer marks where the stored file stands. The comment memo keeps its own undo.

#include "board/Undo.h"

#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColourPicker.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QWidget>

namespace {

bool samePlayer(const Player& a, const Player& b) {
    return a.toLines() == b.toLines();
}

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

OpponentsChangeCommand::OpponentsChangeCommand(BoardWindow& form, const Opponents& before,
                                               const Opponents& after)
    : m_form(form), m_before(before), m_after(after) {
    setText(QStringLiteral("la modification des adversaires"));
}

void OpponentsChangeCommand::undo() {
    m_form.applyOpponents(m_before);
}

void OpponentsChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyOpponents(m_after);
}

PlayerChangeCommand::PlayerChangeCommand(BoardWindow& form, int slot, const Player& before,
                                         const Player& after, BoardWindow::PlayerChange kind, bool applied)
    : m_form(form), m_slot(slot), m_before(before), m_after(after), m_kind(kind), m_skipRedo(applied) {
    setText((kind == BoardWindow::PlayerChange::Edit ? QStringLiteral("la modification ")
                                                     : QStringLiteral("le déplacement ")) +
            (slot >= BoardWindow::kFirstOpponentSlot ? ofOpponent(after) : ofPlayer(after)));
}

int PlayerChangeCommand::id() const {
    return m_kind == BoardWindow::PlayerChange::Key ? kKeyMoveStep : -1;
}

bool PlayerChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const PlayerChangeCommand*>(other);
    if (next->m_slot != m_slot)
        return false;
    m_after = next->m_after;
    // Moved back where it was: no step at all.
    setObsolete(samePlayer(m_before, m_after));
    return true;
}

void PlayerChangeCommand::undo() {
    m_form.applyPlayer(m_slot, m_before);
}

void PlayerChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyPlayer(m_slot, m_after);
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

BallChangeCommand::BallChangeCommand(BoardWindow& form, std::optional<PitchPlace> before,
                                     std::optional<PitchPlace> after, bool byKey)
    : m_form(form), m_before(before), m_after(after), m_byKey(byKey) {
    setText(!before  ? QStringLiteral("l'ajout du ballon")
            : !after ? QStringLiteral("le retrait du ballon")
                     : QStringLiteral("le déplacement du ballon"));
}

bool BallChangeCommand::mergeWith(const QUndoCommand* other) {
    m_after = static_cast<const BallChangeCommand*>(other)->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void BallChangeCommand::undo() {
    m_form.applyBall(m_before);
}

void BallChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyBall(m_after);
}

FormationChangeCommand::FormationChangeCommand(BoardWindow& form, const Tactic& before, const Tactic& after)
    : m_form(form), m_postesBefore(before.formation()), m_postesAfter(after.formation()),
      m_before(before.players().begin(), before.players().end()),
      m_after(after.players().begin(), after.players().end()) {
    setText(QStringLiteral("la modification de la formation"));
}

void FormationChangeCommand::undo() {
    m_form.applyFormation(m_postesBefore, m_before);
}

void FormationChangeCommand::redo() {
    if (std::exchange(m_skipRedo, false))
        return;
    m_form.applyFormation(m_postesAfter, m_after);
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
    const auto dragging = [this] { return boardView->dragging(); };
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

void BoardWindow::recordFormationChange(const Tactic& before) {
    // The board shows the tactic as it now is, also when the step could not be recorded.
    try {
        if (before.toLines() != activeTactic->toLines())
            undoStack->push(new FormationChangeCommand(*this, before, *activeTactic));
    } catch (...) {
        refreshBoard();
        throw;
    }
    refreshBoard();
}

void BoardWindow::applyPlayer(int i, const Player& player) {
    if (!playerInSlot(i))
        return;
    if (i >= kFirstOpponentSlot) {
        TacticAdditions additions = activeTactic->additions();
        additions.opponents.players[i - kFirstOpponentSlot] = player;
        activeTactic->setAdditions(additions);
        layOutOpponents(pitchFrame());
        boardView->markersChanged();
    } else {
        activeTactic->players()[i] = player;
        // A new poste may make him the goalkeeper, or no longer.
        colourDiscs();
        if (const QRect frame = pitchFrame(); !frame.isEmpty()) {
            layOutMarker(i, player, frame);
            boardView->markersChanged();
        }
    }
    if (activeSlot == i)
        followPlayerEditor();
}

void BoardWindow::applyFormation(const FormationLines& postes, const std::vector<Player>& players) {
    if (!activeTactic || players.size() != activeTactic->players().size())
        return;
    activeTactic->setFormation(postes);
    std::copy(players.begin(), players.end(), activeTactic->players().begin());
    refreshBoard();
}
