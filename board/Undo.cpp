// The history of the tactic on display: the Annuler and Rétablir items of Edition, the steps they undo and
// redo, and the modified mark that follows the history. Ouvrir, Nouveau and Fermer start a new history;
// Enregistrer marks where the stored file stands. The comment memo keeps its own undo.

#include "board/Undo.h"

#include "board/BoardView.h"
#include "widgets/Application.h"
#include "widgets/ColorPanel.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QWidget>

namespace {

bool SamePlayer(const TPlayer& a, const TPlayer& b) {
    return a.ToStringList() == b.ToStringList();
}

const char* const kColorNames[3] = {"des disques", "du contour", "du texte"};

// The steps the history keeps, a few hundred bytes each.
constexpr int kMostSteps = 5000;

} // namespace

QString OfPlayer(const TPlayer& player) {
    if (!player.Titulaire().isEmpty())
        return QStringLiteral("de ") + player.Titulaire();
    if (player.Numero() != 0)
        return QStringLiteral("du joueur %1").arg(player.Numero());
    return QStringLiteral("de ") + player.Poste();
}

TPlayerStep::TPlayerStep(TForm1& form, int slot, const TPlayer& before, const TPlayer& after,
                         TForm1::TPlayerChange kind, bool applied)
    : FForm(form), FSlot(slot), FBefore(before), FAfter(after), FKind(kind), FSkipRedo(applied) {
    setText((kind == TForm1::TPlayerChange::Edit ? QStringLiteral("la modification ")
                                                 : QStringLiteral("le déplacement ")) +
            OfPlayer(after));
}

int TPlayerStep::id() const {
    return FKind == TForm1::TPlayerChange::Key ? kKeyMoveStep : -1;
}

bool TPlayerStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const TPlayerStep*>(other);
    if (next->FSlot != FSlot)
        return false;
    FAfter = next->FAfter;
    // Moved back where it was: no step at all.
    setObsolete(SamePlayer(FBefore, FAfter));
    return true;
}

void TPlayerStep::undo() {
    FForm.ApplyPlayer(FSlot, FBefore);
}

void TPlayerStep::redo() {
    if (std::exchange(FSkipRedo, false))
        return;
    FForm.ApplyPlayer(FSlot, FAfter);
}

TColorStep::TColorStep(TForm1& form, int k, const QString& before, const QString& after, int opening)
    : FForm(form), FK(k), FBefore(before), FAfter(after), FOpening(opening) {
    setText(QStringLiteral("la modification de la couleur ") + QLatin1String(kColorNames[k - 1]));
}

bool TColorStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const TColorStep*>(other);
    if (next->FK != FK || next->FOpening != FOpening)
        return false;
    FAfter = next->FAfter;
    setObsolete(FAfter.compare(FBefore, Qt::CaseInsensitive) == 0);
    return true;
}

void TColorStep::undo() {
    FForm.ApplyColor(FK, FBefore);
}

void TColorStep::redo() {
    if (std::exchange(FSkipRedo, false))
        return;
    FForm.ApplyColor(FK, FAfter);
}

TFormationStep::TFormationStep(TForm1& form, const TTactic& before, const TTactic& after)
    : FForm(form), FPostesBefore(before.Postes()), FPostesAfter(after.Postes()),
      FBefore(before.TabPlayer().begin(), before.TabPlayer().end()),
      FAfter(after.TabPlayer().begin(), after.TabPlayer().end()) {
    setText(QStringLiteral("la modification de la formation"));
}

void TFormationStep::undo() {
    FForm.ApplyFormation(FPostesBefore, FBefore);
}

void TFormationStep::redo() {
    if (std::exchange(FSkipRedo, false))
        return;
    FForm.ApplyFormation(FPostesAfter, FAfter);
}

// ---- The main window's side ----------------------------------------------------------------------

// Annuler and Rétablir come first in Edition. A text box with the keyboard focus (the comment, the
// player editor's boxes) takes their keys for its own undo.
void TForm1::CreateHistory() {
    UndoStack = new QUndoStack(this);
    // The oldest steps go: memory stays bounded however long the program runs. Qt takes the limit only on
    // an empty stack.
    UndoStack->setUndoLimit(kMostSteps);
    const auto item = [this](const QString& name, const QList<QKeySequence>& keys) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        MenuEdition->insertAction(MenuModifierTactique, action);
        return action;
    };
    MenuAnnuler = item(QStringLiteral("MenuAnnuler"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    MenuRetablir = item(QStringLiteral("MenuRetablir"),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    MenuEdition->insertSeparator(MenuModifierTactique);
    // During a drag the tactic does not change under the lifted marker: the keys do nothing then.
    const auto dragging = [this] { return boardView->dragging(); };
    connect(MenuAnnuler, &QAction::triggered, this, Guarded([this, dragging] {
                if (!dragging())
                    UndoStack->undo();
            }));
    connect(MenuRetablir, &QAction::triggered, this, Guarded([this, dragging] {
                if (!dragging())
                    UndoStack->redo();
            }));
    connect(UndoStack, &QUndoStack::indexChanged, this, Guarded([this] { HistoryChanged(); }));
    HistoryChanged();
}

void TForm1::HistoryChanged() {
    const auto caption = [](const QString& verb, const QString& step) {
        QString text = step;
        return verb + (step.isEmpty() ? QString() : u' ' + text.replace(u'&', QStringLiteral("&&")));
    };
    MenuAnnuler->setText(caption(QStringLiteral("&Annuler"), UndoStack->undoText()));
    MenuAnnuler->setEnabled(UndoStack->canUndo());
    MenuRetablir->setText(caption(QStringLiteral("&Rétablir"), UndoStack->redoText()));
    MenuRetablir->setEnabled(UndoStack->canRedo());
    SetModified(ActiveTactic && (!UndoStack->isClean() || ActiveTactic->Commentaire() != FSavedComment));
}

void TForm1::StartHistory() {
    FSavedComment = ActiveTactic ? ActiveTactic->Commentaire() : QStringList();
    // With no tactic on display, the comment box has nowhere to keep what would be typed: it takes none.
    Memo2->setReadOnly(!ActiveTactic);
    UndoStack->clear();
    UndoStack->setClean();
    HistoryChanged();
}

void TForm1::MarkSaved() {
    FSavedComment = ActiveTactic ? ActiveTactic->Commentaire() : QStringList();
    UndoStack->setClean();
    HistoryChanged();
}

// Once the oldest steps are dropped for the limit, Qt makes the clean state unreachable in the same way.
void TForm1::ForgetStoredState() {
    UndoStack->resetClean();
    HistoryChanged();
}

void TForm1::RecordFormationChange(const TTactic& before) {
    // The board shows the tactic as it now is, also when the step could not be recorded.
    try {
        if (before.ToStringList() != ActiveTactic->ToStringList())
            UndoStack->push(new TFormationStep(*this, before, *ActiveTactic));
    } catch (...) {
        Image1Resize();
        throw;
    }
    Image1Resize();
}

void TForm1::ApplyPlayer(int i, const TPlayer& player) {
    if (!ActiveTactic || i >= ActiveTactic->nbPlayer())
        return;
    ActiveTactic->TabPlayer()[i] = player;
    if (const QRect frame = pitchFrame(); !frame.isEmpty()) {
        LayOutMarker(i, player, frame);
        boardView->markersChanged();
    }
    if (ActiveIndex == i)
        FollowPlayerEditor();
}

void TForm1::ApplyColor(int k, const QString& hex) {
    if (!ActiveTactic)
        return;
    ActiveTactic->SetColorEntry(k - 1, hex);
    const QRgb color = HexToAlphaColor(hex);
    ColorPanel(k)->SetColor(color);
    ApplyTeamColor(k, color);
}

void TForm1::ApplyFormation(const PPostes& postes, const std::vector<TPlayer>& players) {
    if (!ActiveTactic || players.size() != ActiveTactic->TabPlayer().size())
        return;
    ActiveTactic->SetPostes(postes);
    std::copy(players.begin(), players.end(), ActiveTactic->TabPlayer().begin());
    Image1Resize();
}
