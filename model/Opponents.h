#pragma once

// The other team: 5 to 11 players in a formation of their own, in their own colours, attacking the other
// way (their goalkeeper at the top of the pitch). They are kept in the tactic file's extension block.

#include "model/Player.h"

#include <QtGlobal>
#include <array>
#include <vector>

using FormationLines = std::array<int, 5>;

struct Opponents {
    // Slot 0 is their goalkeeper; only poste, number, name and place are used.
    std::vector<Player> players;
    FormationLines formation{};
    // 0xAARRGGBB: disc fill, disc outline, disc text, the goalkeeper's fill.
    std::array<quint32, 4> colours{0xFF1E50C8u, 0xFF000000u, 0xFFFFFFFFu, 0xFF1E50C8u};

    bool isEmpty() const { return players.empty(); }
    friend bool operator==(const Opponents& a, const Opponents& b);
};

// The pitch picture's height over its width: a disc as wide as a tenth of the pitch is that much shorter in
// percent of the pitch's height.
inline constexpr double kPitchHeightOverWidth = 3027.0 / 2000.0;

// count opponents in formation (checked as Nouveau checks a new tactic: raises with the same messages),
// each at the place of the same slot of a tactic of that formation, turned round, then moved up the pitch,
// toward their own goal, until his disc covers none of ours at their default places (ourCount players in
// ourFormation). Keeps the colours given.
Opponents placedOpponents(int count, const FormationLines& formation, int ourCount,
                          const FormationLines& ourFormation, const std::array<quint32, 4>& colours);
