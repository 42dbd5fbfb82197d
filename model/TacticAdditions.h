#pragma once

// What a tactic holds beyond the lines of its file: the ball, the opacity of the team colours, the
// goalkeeper's shirt, the opponents, the phases after the first, the drawings and the arrows' look. The
// tactic file keeps them after its last line, behind one NUL byte, as a block of UTF-8 JSON
// (docs/extension-block.md): a reader that stops at the NUL reads the same tactic without them.

#include "model/Opponents.h"
#include "model/Phases.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// The phases as the file keeps them. The first phase's places are kept once, where a file without phases
// has them: our players' in the players' lines, the opponents' and the ball's in the members "opponents"
// and "ball" (TacticAdditions::opponents and ::ball); of the first phase only its name and drawings are
// kept here.
struct StoredPhases {
    QString firstName = defaultPhaseName(1);
    // The first phase's object as read; places in it are not its places and are not written back.
    QJsonObject firstKept;
    std::vector<DrawnItem> firstDrawings;
    // The phases after the first, in their order, each with one place per player and per opponent.
    std::vector<Phase> later;

    // One phase with its default name and nothing drawn: the file holds no member "phases".
    bool isDefault() const {
        return later.empty() && firstName == defaultPhaseName(1) && firstKept.isEmpty() &&
               firstDrawings.empty();
    }
};

struct TacticAdditions {
    // The ball in the first phase, when it is on the board; by default on the centre spot.
    std::optional<PitchPlace> ball;
    // The opacity (0 to 255) of the team colours: disc fill, disc outline, disc text.
    std::array<int, 3> opacities{255, 255, 255};
    // The goalkeeper's fill with its opacity; without one he wears the team's fill.
    std::optional<Argb> goalkeeperFill;
    // The other team, at their places in the first phase; none when empty.
    Opponents opponents;
    // The phases; Tactic::phases gives them whole.
    StoredPhases phases;
    // The look of the arrows; only the kinds that differ from their default are written.
    DrawingStyles drawingStyles;
    // The block as it was read: members this version does not know stay where they were found and are
    // written back unchanged.
    QJsonObject kept;

    // Nothing to keep: the file is written without a block.
    bool isEmpty() const;
    // The same additions: the same block is written for both.
    friend bool operator==(const TacticAdditions& a, const TacticAdditions& b);
};

// The format's version, written in the block's member "kalvorin".
inline constexpr int kExtensionBlockVersion = 1;

// The block's bytes: compact UTF-8 JSON with no byte-order mark and no zero byte.
QByteArray extensionBlockBytes(const TacticAdditions& additions);

// The bytes that follow the first NUL of a tactic file, when its encoding can have a block (no byte-order
// mark or UTF-8's); nothing otherwise. A UTF-16 file has no block: its zero bytes are not NULs.
std::optional<QByteArray> bytesAfterNul(const QByteArray& fileBytes);

// Whether bytes after the NUL are meant as a block: they begin with "{". Anything else is ignored.
bool looksLikeExtensionBlock(const QByteArray& bytes);

// Reads a block: what it cannot read (damaged, out of range, of a newer version) is dropped and named, in
// French, in unread; what it can read is read. The later phases hold the places as the block has them, and
// the drawings' ends stay attached to whatever slot they name: Tactic::setAdditions fits them to the
// players.
TacticAdditions readExtensionBlock(const QByteArray& bytes, QStringList& unread);
