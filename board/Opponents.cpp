// The other team on the board: their markers, drawn under ours, in their colours, reached by Tab after our
// players and before the ball; the dialog's change as one step of the history. A click opens the player
// editor on an opponent, and the mouse and the arrow keys move him as they move ours (PlayerEditor.cpp,
// MoveMarkers.cpp go through playerInSlot and applyPlayer).

#include "board/Undo.h"

#include "board/BoardView.h"
#include "platform/Rounding.h"
#include "widgets/Application.h"

#include <QAction>
#include <QUndoStack>

namespace {

// Under our players, whose stacking values are 0 to 10; their goalkeeper lowest.
constexpr qreal kLowestOpponentZ = -20;

bool isOpponentSlot(int slot) {
    return slot >= BoardWindow::kFirstOpponentSlot && slot < BoardWindow::kFirstOpponentSlot + 11;
}

} // namespace

void BoardWindow::createOpponentMarkers() {
    for (int i = 0; i < 11; ++i) {
        const int slot = kFirstOpponentSlot + i;
        auto* marker = new PlayerMarkerItem(slot);
        marker->setObjectName(QStringLiteral("opponentMarker%1").arg(i + 1));
        marker->setVisible(false);
        marker->setZValue(kLowestOpponentZ + i);
        opponentMarkers[i] = marker;
        boardView->addMarker(
            marker, [this, slot] { return markerName(slot); }, [this, slot] { return markerPlace(slot); });
        connect(marker, &PlayerMarkerItem::clicked, this, guarded([this](int n) { markerClicked(n + 1); }));
        connect(marker, &PlayerMarkerItem::dropped, this,
                [this](int n, QPointF centre) { guarded([&] { markerDropped(n, centre); })(); });
    }
}

const Player* BoardWindow::playerInSlot(int slot) const {
    if (!activeTactic)
        return nullptr;
    if (slot >= 0 && slot < activeTactic->playerCount())
        return &activeTactic->players()[slot];
    const std::vector<Player>& opponents = activeTactic->additions().opponents.players;
    if (isOpponentSlot(slot) && slot - kFirstOpponentSlot < int(opponents.size()))
        return &opponents[slot - kFirstOpponentSlot];
    return nullptr;
}

void BoardWindow::layOutOpponents(const QRect& frame) {
    const Opponents* opponents = activeTactic ? &activeTactic->additions().opponents : nullptr;
    const int count = opponents && !frame.isEmpty() ? int(opponents->players.size()) : 0;
    const Phase shown = shownPhase();
    for (int i = 0; i < 11; ++i) {
        PlayerMarkerItem* marker = opponentMarkers[i];
        if (i < count) {
            const Player& player = opponents->players[i];
            layOutMarkerItem(marker, player, shown.opponents[i], frame);
            const bool goalkeeper = player.position() == QStringLiteral("GB");
            marker->setDiscColours(QColor::fromRgba(opponents->colours[goalkeeper ? 3 : 0]),
                                   QColor::fromRgba(opponents->colours[1]),
                                   QColor::fromRgba(opponents->colours[2]));
        }
        marker->setVisible(i < count);
    }
}

void BoardWindow::changeOpponents(const Opponents& after) {
    Tactic& tactic = requireTactic();
    if (isPlaying() || tactic.opponentsInPhase(currentPhase) == after)
        return;
    const TeamsState before = teamsState();
    tactic.changeOpponents(currentPhase, after);
    recordTeamsChange(QStringLiteral("la modification des adversaires"), before);
}

void BoardWindow::showOpponentsDialog() {
    requireTactic();
    if (opponentsDialog)
        showDialog(opponentsDialog);
}
