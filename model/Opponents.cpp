/*
 * Builds the other team from two temporary tactics, theirs and ours, whose constructors check
 * counts and formations and raise before any opponent is placed. Their places are turned half
 * round, then each disc is moved against our default places.
 */
#include "model/Opponents.h"

#include "model/Tactic.h"

#include <cmath>

namespace {

bool samePlayer(const Player& a, const Player& b) {
    return a.toLines() == b.toLines();
}

// Whether two discs, each a tenth of the pitch wide, at these places (in percent) overlap.
bool discsOverlap(const Player& a, const Player& b) {
    // Height is scaled to width first: at equal x, discs 6 percent apart in y overlap (9.08), 7
    // apart do not (10.59).
    const double dx = a.xPercent() - b.xPercent();
    const double dy = (a.yPercent() - b.yPercent()) * kPitchHeightOverWidth;
    return std::hypot(dx, dy) < 10.0;
}

} // namespace

bool operator==(const Opponents& a, const Opponents& b) {
    return a.formation == b.formation && a.colours == b.colours &&
           std::equal(a.players.begin(), a.players.end(), b.players.begin(), b.players.end(), samePlayer);
}

Opponents placedOpponents(int count, const FormationLines& formation, int ourCount,
                          const FormationLines& ourFormation, const std::array<quint32, 4>& colours) {
    const Tactic theirs(QStringLiteral("adversaires"), count, formation);
    const Tactic ours(QStringLiteral("nous"), ourCount, ourFormation);
    Opponents opponents;
    opponents.formation = formation;
    opponents.colours = colours;
    for (int i = 0; i < count; ++i) {
        Player player;
        player.setPosition(theirs.players()[i].position());
        player.setXPercent(100 - theirs.players()[i].xPercent());
        player.setYPercent(100 - theirs.players()[i].yPercent());
        const auto coversOneOfOurs = [&] {
            for (int j = 0; j < ourCount; ++j)
                if (discsOverlap(player, ours.players()[j]))
                    return true;
            return false;
        };
        // With 4-0-4-0-2 on both sides, their midfield lands on ours at y 50 and stops at 43. At 0
        // the search ends, even if still covering.
        while (player.yPercent() > 0 && coversOneOfOurs())
            player.setYPercent(player.yPercent() - 1);
        opponents.players.push_back(player);
    }
    return opponents;
}
