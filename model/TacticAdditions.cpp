/*
 * Turns a TacticAdditions into the compact JSON block of a tactic file and reads such a block
 * back. Reading first stores the whole object in kept, then parses the known members out of it;
 * one that fails is taken out of kept and named in unread, and the others are still read. Writing
 * goes through JsonWriter with a table of known keys and the kept object, so members unknown here
 * return beside the fresh values. The callbacks receive only an index, which ties the key tables
 * to the enums and arrays they are used with. Equality also rests on the written bytes, so a
 * change in the writer changes what counts as a difference.
 */
#include "model/TacticAdditions.h"

#include "model/BlockValues.h"
#include "model/DrawingBlock.h"
#include "model/JsonWriter.h"
#include "model/Tactic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <limits>
#include <string_view>

namespace {

const QString kVersionKey = QStringLiteral("kalvorin");
const QString kBallKey = QStringLiteral("ball");
const QString kOpacityKey = QStringLiteral("opacity");
const QString kGoalkeeperKey = QStringLiteral("goalkeeper");
const QString kOpponentsKey = QStringLiteral("opponents");
const QString kPhasesKey = QStringLiteral("phases");
const QString kNameKey = QStringLiteral("name");
const QString kPlayersKey = QStringLiteral("players");
const QString kDrawingsKey = QStringLiteral("drawings");
const QString kStylesKey = QStringLiteral("drawingStyles");
// Indexed like Opponents::colours (fill 0, outline 1, text 2, goalkeeper 3): readOpponents stores
// each colour under its index here, so reordering this table would swap colours.
const std::array<QString, 4> kOpponentColourKeys{QStringLiteral("fill"), QStringLiteral("outline"),
                                                 QStringLiteral("text"), QStringLiteral("goalkeeper")};
// Indexed like TacticAdditions::opacities; readOpacities stores by this index.
const std::array<QString, 3> kColourKeys{QStringLiteral("fill"), QStringLiteral("outline"),
                                         QStringLiteral("text")};
// Here the alphabetical order is also the index order of the opacities, so the writer needs no
// index table as it does for the opponents' colours.
constexpr std::array<QLatin1StringView, 3> kColourKeysInOrder{
    QLatin1StringView("fill"), QLatin1StringView("outline"), QLatin1StringView("text")};

// A value of another type gives an empty object, so the lookups simply fail and one test below
// refuses all bad cases together. Coordinates are whole percentages from 0 to 100: an x of 50 with
// a y of 101 gives no place at all, not a clamped one.
std::optional<PitchPlace> readPlace(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto x = integerIn(object.value(QLatin1StringView("x")), 0, 100);
    const auto y = integerIn(object.value(QLatin1StringView("y")), 0, 100);
    if (!value.isObject() || !x || !y)
        return std::nullopt;
    return PitchPlace{*x, *y};
}

// A missing key keeps 255, but one bad value refuses all three: fill 128 alone gives 128, 255,
// 255, while fill 128 with text 300 gives nothing and the caller keeps its defaults.
std::optional<std::array<int, 3>> readOpacities(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    std::array<int, 3> opacities{255, 255, 255};
    for (size_t k = 0; k < kColourKeys.size(); ++k) {
        if (!object.contains(kColourKeys[k]))
            continue;
        const auto opacity = integerIn(object.value(kColourKeys[k]), 0, 255);
        if (!opacity)
            return std::nullopt;
        opacities[k] = *opacity;
    }
    return opacities;
}

// A fill that is still unset after readColour counts as unreadable too, because the caller tells
// success by the optional alone.
std::optional<Argb> readGoalkeeperFill(const QJsonValue& value) {
    std::optional<Argb> fill;
    if (!value.isObject() ||
        !readColour(value.toObject(), QLatin1StringView("fill"), QLatin1StringView("opacity"), fill))
        return std::nullopt;
    return fill;
}

std::optional<Player> readOpponent(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto x = integerIn(object.value(QStringLiteral("x")), 0, 100);
    const auto y = integerIn(object.value(QStringLiteral("y")), 0, 100);
    const QJsonValue number = object.value(QStringLiteral("number"));
    // Zero stands for "no number" and comes only from a missing member; a 0 written in the block
    // is outside 1 to 99 and refuses the opponent.
    const auto shirt = number.isUndefined() ? std::optional<int>(0) : integerIn(number, 1, 99);
    const QJsonValue poste = object.value(QStringLiteral("poste"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!value.isObject() || !x || !y || !shirt || !(poste.isUndefined() || poste.isString()) ||
        !(name.isUndefined() || name.isString()))
        return std::nullopt;
    Player player;
    // A missing poste or name is an undefined value, whose toString is empty, so both setters can
    // be called without a further test.
    player.setPosition(poste.toString());
    if (*shirt != 0)
        player.setNumber(*shirt);
    player.setName(name.toString());
    player.setXPercent(*x);
    player.setYPercent(*y);
    return player;
}

// All or nothing: a wrong count, colour or player refuses the whole team, so the formation and the
// number of players agree in whatever is returned.
std::optional<Opponents> readOpponents(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonArray players = object.value(QStringLiteral("players")).toArray();
    const QJsonArray formation = object.value(QStringLiteral("formation")).toArray();
    if (!value.isObject() || players.size() < 5 || players.size() > 11 || formation.size() != 5)
        return std::nullopt;
    Opponents opponents;
    // Starts at 1 for the goalkeeper, whom the five line counts leave out: 4, 0, 4, 0, 2 add up to
    // 10, and with him to the 11 players required below.
    int sum = 1;
    for (int line = 0; line < 5; ++line) {
        const auto count = integerIn(formation[line], 0, 10);
        if (!count)
            return std::nullopt;
        opponents.formation[line] = *count;
        sum += *count;
    }
    if (sum != players.size())
        return std::nullopt;
    // Without a "colours" object, or without one of its keys, the colours that Opponents starts
    // with stay in place.
    const QJsonObject colours = object.value(QStringLiteral("colours")).toObject();
    for (size_t k = 0; k < kOpponentColourKeys.size(); ++k) {
        if (!colours.contains(kOpponentColourKeys[k]))
            continue;
        const auto colour = colourFromText(colours.value(kOpponentColourKeys[k]));
        if (!colour)
            return std::nullopt;
        // The opponents' colours are opaque: writeOpponents stores no opacity for them, so any
        // other value would be lost at the next save.
        opponents.colours[k] = withOpacity(*colour, 255);
    }
    for (const QJsonValue& entry : players) {
        auto player = readOpponent(entry);
        if (!player)
            return std::nullopt;
        opponents.players.push_back(*player);
    }
    return opponents;
}

// An opponent's members, in key order.
enum class OpponentMember { Name, Number, Poste, X, Y };
// Sorted as QJsonObject sorts its keys. OpponentMember(k) turns the writer's index into a member,
// so the enum and this table must change together.
constexpr std::array<QLatin1StringView, 5> kOpponentKeys{
    QLatin1StringView("name"), QLatin1StringView("number"), QLatin1StringView("poste"),
    QLatin1StringView("x"), QLatin1StringView("y")};

// Name, number and poste are left out when empty or zero, which readOpponent reads back as the
// same empty or zero value; the coordinates are required there and so are written unconditionally.
void writeOpponent(JsonWriter& writer, const Player& player, const QJsonObject& kept) {
    writer.object(kept, kOpponentKeys, [&](std::size_t k) {
        const QLatin1StringView key = kOpponentKeys[k];
        switch (OpponentMember(k)) {
        case OpponentMember::Name:
            if (!player.name().isEmpty())
                writer.member(key, player.name());
            break;
        case OpponentMember::Number:
            if (player.number() != 0)
                writer.member(key, player.number());
            break;
        case OpponentMember::Poste:
            if (!player.position().isEmpty())
                writer.member(key, player.position());
            break;
        case OpponentMember::X:
            writer.member(key, player.xPercent());
            break;
        case OpponentMember::Y:
            writer.member(key, player.yPercent());
        }
    });
}

// The colours' keys in key order, with their index in Opponents::colours.
constexpr std::array<QLatin1StringView, 4> kOpponentColourKeysInOrder{
    QLatin1StringView("fill"), QLatin1StringView("goalkeeper"), QLatin1StringView("outline"),
    QLatin1StringView("text")};
// Maps a place in the sorted keys to a place in Opponents::colours: "goalkeeper" is second in key
// order but has index 3, and "outline" is third but has index 1.
constexpr std::array<std::size_t, 4> kOpponentColourIndexes{0, 3, 1, 2};

void writeOpponents(JsonWriter& writer, const Opponents& opponents, const QJsonObject& kept) {
    constexpr std::array<QLatin1StringView, 3> keys{
        QLatin1StringView("colours"), QLatin1StringView("formation"), QLatin1StringView("players")};
    writer.object(kept, keys, [&](std::size_t k) {
        writer.key(keys[k]);
        if (k == 0) {
            writer.object(kept.value(keys[k]).toObject(), kOpponentColourKeysInOrder, [&](std::size_t c) {
                writer.member(kOpponentColourKeysInOrder[c],
                              colourText(opponents.colours[kOpponentColourIndexes[c]]));
            });
        } else if (k == 1) {
            writer.beginArray();
            for (const int count : opponents.formation)
                writer.value(count);
            writer.endArray();
        } else {
            // Kept members are matched to opponents by index alone. For an opponent beyond the end
            // of the kept array, at() gives an undefined value and so an empty object: he is
            // written without kept members.
            const QJsonArray keptPlayers = kept.value(keys[k]).toArray();
            writer.beginArray();
            for (std::size_t i = 0; i < opponents.players.size(); ++i)
                writeOpponent(writer, opponents.players[i], keptPlayers.at(qsizetype(i)).toObject());
            writer.endArray();
        }
    });
}

// An array of places, each an object with "x" and "y"; none when missing.
std::optional<std::vector<PitchPlace>> readPlaces(const QJsonValue& value) {
    // A missing array is valid because writePhase leaves "opponents" out when there are none. A
    // JSON null is not undefined and is refused by the next test.
    if (value.isUndefined())
        return std::vector<PitchPlace>();
    if (!value.isArray())
        return std::nullopt;
    std::vector<PitchPlace> places;
    for (const QJsonValue& entry : value.toArray()) {
        const auto place = readPlace(entry);
        if (!place)
            return std::nullopt;
        places.push_back(*place);
    }
    return places;
}

// The first phase's object keeps its name and the members this version does not know: its places are the
// lines', the opponents' and the ball's, its drawings StoredPhases::firstDrawings.
QJsonObject keptOfFirst(QJsonObject object) {
    // The object is passed by value, so removing members here leaves the caller's copy whole;
    // readPhases still takes the drawings from it afterwards.
    object.remove(kPlayersKey);
    object.remove(kOpponentsKey);
    object.remove(kBallKey);
    object.remove(kDrawingsKey);
    return object;
}

// A phase's object without its places where they hold only "x" and "y", as they do unless a newer version
// added to them: there is nothing to keep of them, and nothing to look through when they are written.
QJsonObject withoutPlainPlaces(QJsonObject object) {
    // One place with a third member is enough to keep the whole array, since writePlaces finds
    // kept members by index and dropping the plain ones would shift the rest. A size of 2 means
    // "x" and "y" in any phase that is accepted, as readPlaces refuses a place lacking either.
    for (const QString& key : {kPlayersKey, kOpponentsKey}) {
        const QJsonArray places = object.value(key).toArray();
        if (std::all_of(places.begin(), places.end(),
                        [](const QJsonValue& place) { return place.toObject().size() == 2; }))
            object.remove(key);
    }
    if (object.value(kBallKey).toObject().size() == 2)
        object.remove(kBallKey);
    return object;
}

// Drawings that cannot be read are dropped with drawingsDropped set; the phases are read without them.
std::optional<StoredPhases> readPhases(const QJsonValue& value, bool& drawingsDropped) {
    // Refuses all the phases as soon as one has a bad name, place or ball; only drawings may fail
    // on their own. The array must hold 1 to kMostPhases entries.
    const QJsonArray entries = value.toArray();
    if (!value.isArray() || entries.isEmpty() || entries.size() > kMostPhases)
        return std::nullopt;
    StoredPhases phases;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QJsonObject object = entries[k].toObject();
        const QJsonValue name = object.value(kNameKey);
        // Trimming serves only to refuse a blank name; the name is stored with its spaces as read.
        if (!entries[k].isObject() || !name.isString() || name.toString().trimmed().isEmpty())
            return std::nullopt;
        // The first entry gives its name, drawings and kept members only. Its places are not even
        // checked, so bad ones there do not refuse the phases.
        if (k == 0) {
            phases.firstName = name.toString();
            phases.firstKept = keptOfFirst(object);
            phases.firstDrawings = readDrawings(object.value(kDrawingsKey), drawingsDropped);
            continue;
        }
        Phase phase;
        phase.name = name.toString();
        // Works on a copy: the places are still read from the full object below.
        phase.kept = withoutPlainPlaces(object);
        const auto ours = readPlaces(object.value(kPlayersKey));
        const auto opponents = readPlaces(object.value(kOpponentsKey));
        const QJsonValue ball = object.value(kBallKey);
        if (!ball.isUndefined())
            phase.ball = readPlace(ball);
        // A missing ball means none in this phase, while one that is present but unreadable
        // refuses the phases; phase.ball alone could not tell the two apart.
        if (!ours || !opponents || (!ball.isUndefined() && !phase.ball))
            return std::nullopt;
        phase.ours = *ours;
        phase.opponents = *opponents;
        phase.drawings = readDrawings(object.value(kDrawingsKey), drawingsDropped);
        phases.later.push_back(std::move(phase));
    }
    return phases;
}

// Each place with the members kept at its index.
void writePlaces(JsonWriter& writer, const std::vector<PitchPlace>& places, const QJsonArray& kept) {
    // With an empty kept array, as withoutPlainPlaces leaves it for plain places, the places are
    // written directly with no lookup per place. Otherwise a place beyond the kept ones gets an
    // empty object.
    writer.beginArray();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (kept.isEmpty())
            writer.plainPlace(places[i].xPercent, places[i].yPercent);
        else
            writeXY(writer, kept.at(qsizetype(i)).toObject(), places[i].xPercent, places[i].yPercent);
    writer.endArray();
}

// A phase's members, in key order.
enum class PhaseMember { Ball, Drawings, Name, Opponents, Players };
// In the order of PhaseMember, which writePhase obtains by casting the index.
constexpr std::array<QLatin1StringView, 5> kPhaseKeys{
    QLatin1StringView("ball"), QLatin1StringView("drawings"), QLatin1StringView("name"),
    QLatin1StringView("opponents"), QLatin1StringView("players")};

// The first phase's places are written elsewhere (StoredPhases): of it only its name and drawings.
void writePhase(JsonWriter& writer, const Phase& phase, bool first) {
    writer.object(phase.kept, kPhaseKeys, [&](std::size_t k) {
        const QLatin1StringView key = kPhaseKeys[k];
        const PhaseMember member = PhaseMember(k);
        if (member == PhaseMember::Name) {
            writer.member(key, phase.name);
        } else if (member == PhaseMember::Drawings && !phase.drawings.empty()) {
            writer.key(key);
            writeDrawings(writer, phase.drawings);
        } else if (first) {
            // Name and drawings must be tested before this point: for the first phase everything
            // that gets here is left out, its places being kept elsewhere in the file.
            return;
        } else if (member == PhaseMember::Ball && phase.ball) {
            writer.key(key);
            writeXY(writer, phase.kept.value(key).toObject(), phase.ball->xPercent, phase.ball->yPercent);
        } else if ((member == PhaseMember::Players) ||
                   (member == PhaseMember::Opponents && !phase.opponents.empty())) {
            // The players' array is written even when empty, the opponents' only when it has
            // entries; readPlaces takes a missing one as empty.
            writer.key(key);
            writePlaces(writer, member == PhaseMember::Players ? phase.ours : phase.opponents,
                        phase.kept.value(key).toArray());
        }
    });
}

void writePhases(JsonWriter& writer, const StoredPhases& phases) {
    writer.beginArray();
    // A temporary Phase carries the first phase's name, kept members and drawings, so that
    // writePhase serves all phases. It must be written first, because readPhases recognises the
    // first phase by index 0.
    Phase first;
    first.name = phases.firstName;
    first.kept = phases.firstKept;
    first.drawings = phases.firstDrawings;
    writePhase(writer, first, true);
    for (const Phase& phase : phases.later)
        writePhase(writer, phase, false);
    writer.endArray();
}

} // namespace

// The ball and the goalkeeper's colour are written when set, the phases when there is more than one, the
// first is not named by default or has drawings; the opacities and the arrows' look when one differs from
// its default, or when the block they were read from held them (with members of their own that this version
// does not know).
bool TacticAdditions::isEmpty() const {
    if (ball || goalkeeperFill || opacities != std::array<int, 3>{255, 255, 255} || !opponents.isEmpty() ||
        !phases.isDefault() || drawingStyles != DrawingStyles())
        return false;
    // Ball, goalkeeper, opponents and phases were judged above by their values, so an old entry in
    // kept does not count: after the ball is taken off the board, its entry alone must not force a
    // block. The version says nothing about content. Any other key, opacity and arrow styles
    // included, keeps the block alive.
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it.key() != kVersionKey && it.key() != kBallKey && it.key() != kGoalkeeperKey &&
            it.key() != kOpponentsKey && it.key() != kPhasesKey)
            return false;
    return true;
}

// Two empty values are equal whatever is left in kept, as no block is written for either.
// Otherwise both blocks are built and compared, which takes in the kept members but costs two full
// writes.
bool operator==(const TacticAdditions& a, const TacticAdditions& b) {
    const bool empty = a.isEmpty();
    return empty == b.isEmpty() && (empty || extensionBlockBytes(a) == extensionBlockBytes(b));
}

namespace {

// The block's members, in key order.
enum class BlockMember { Ball, DrawingStyles, Goalkeeper, Version, Opacity, Opponents, Phases };
// The version comes fourth because its key sorts between "goalkeeper" and "opacity". BlockMember
// must follow the same order, since extensionBlockBytes casts the index to it.
constexpr std::array<QLatin1StringView, 7> kBlockKeys{
    QLatin1StringView("ball"),     QLatin1StringView("drawingStyles"), QLatin1StringView("goalkeeper"),
    QLatin1StringView("kalvorin"), QLatin1StringView("opacity"),       QLatin1StringView("opponents"),
    QLatin1StringView("phases")};

void writeBlockMember(JsonWriter& writer, const TacticAdditions& additions, BlockMember member) {
    const QLatin1StringView key = kBlockKeys[std::size_t(member)];
    // Empty when the block read had no such member, or when it was refused and removed by
    // readExtensionBlock.
    const QJsonObject kept = additions.kept.value(key).toObject();
    // The conditions in this switch go with those of isEmpty: a member that is written here but
    // not counted there would be lost whenever it is the only addition.
    switch (member) {
    case BlockMember::Ball:
        if (additions.ball) {
            writer.key(key);
            writeXY(writer, kept, additions.ball->xPercent, additions.ball->yPercent);
        }
        break;
    case BlockMember::DrawingStyles:
        if (additions.drawingStyles != DrawingStyles() || additions.kept.contains(key)) {
            writer.key(key);
            writeStyles(writer, additions.drawingStyles, kept);
        }
        break;
    case BlockMember::Goalkeeper:
        if (additions.goalkeeperFill) {
            constexpr std::array<QLatin1StringView, 2> keys{QLatin1StringView("fill"),
                                                            QLatin1StringView("opacity")};
            writer.key(key);
            writer.object(kept, keys, [&](std::size_t k) {
                // The colour is split in two: its text under "fill" and the top byte of the Argb
                // under "opacity", so 0x80FF0000 gives an opacity of 128.
                if (k == 0)
                    writer.member(keys[k], colourText(*additions.goalkeeperFill));
                else
                    writer.member(keys[k], int(*additions.goalkeeperFill >> 24));
            });
        }
        break;
    case BlockMember::Version:
        // Unconditional, because readExtensionBlock refuses a whole block that has no version of
        // at least 1.
        writer.member(key, kExtensionBlockVersion);
        break;
    case BlockMember::Opacity:
        if (additions.opacities != std::array<int, 3>{255, 255, 255} || additions.kept.contains(key)) {
            // In key order, as Opponents::colours: fill, outline, text.
            writer.key(key);
            writer.object(kept, kColourKeysInOrder, [&](std::size_t k) {
                writer.member(kColourKeysInOrder[k], additions.opacities[k]);
            });
        }
        break;
    case BlockMember::Opponents:
        if (!additions.opponents.isEmpty()) {
            writer.key(key);
            writeOpponents(writer, additions.opponents, kept);
        }
        break;
    case BlockMember::Phases:
        if (!additions.phases.isDefault()) {
            writer.key(key);
            writePhases(writer, additions.phases);
        }
    }
}

} // namespace

// Gives a block holding at least the version even for empty additions; whether one is wanted at
// all is for the caller to settle with isEmpty.
QByteArray extensionBlockBytes(const TacticAdditions& additions) {
    JsonWriter writer;
    writer.object(additions.kept, kBlockKeys,
                  [&](std::size_t k) { writeBlockMember(writer, additions, BlockMember(k)); });
    // Compact JSON escapes every control character, so the block holds no zero byte.
    return writer.take();
}

std::optional<QByteArray> bytesAfterNul(const QByteArray& fileBytes) {
    if (fileBytes.startsWith("\xFF\xFE") || fileBytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    const qsizetype nul = fileBytes.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    // A NUL that is the last byte gives an empty array, not nothing; looksLikeExtensionBlock then
    // turns it down.
    return fileBytes.mid(nul + 1);
}

bool looksLikeExtensionBlock(const QByteArray& bytes) {
    // No white space is skipped: a space or line break before the brace means the bytes are not
    // taken for a block.
    return bytes.startsWith('{');
}

namespace {

// A byte-order mark in the block, as itself or written "\uFEFF".
// Searched as a std::string_view, whose search runs memchr to the next first byte: this goes through the
// whole block at every open.
bool mayHoldAMark(const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (view.find("\xEF\xBB\xBF") != view.npos)
        return true;
    for (std::size_t at = view.find("\\u"); at != view.npos && at + 6 <= view.size();
         at = view.find("\\u", at + 2))
        if (QByteArrayView(view.substr(at + 2, 4)).compare("feff", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TacticAdditions readExtensionBlock(const QByteArray& bytes, QStringList& unread) {
    TacticAdditions additions;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Looking up the version before testing the error is fine: a document that failed to parse
    // gives an empty object, hence no version.
    const auto version = integerIn(document.object().value(kVersionKey), 1, std::numeric_limits<int>::max());
    // The additions returned here are all defaults with kept still empty, so nothing of the
    // damaged block is carried on to a later write.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !version) {
        unread << QStringLiteral(
            "le bloc des ajouts, endommagé (le ballon, l'opacité des couleurs, la couleur "
            "du gardien et ce qui s'y ajoute)");
        return additions;
    }
    // Qt's reader drops a byte-order mark that opens a text, yet orders a key by the mark it dropped, and
    // keeps one written "\uFEFF", which its writer writes as the mark: a block with a mark is kept as it
    // reads back once written, so that it stays the same at every save.
    additions.kept = mayHoldAMark(bytes)
                         ? QJsonDocument::fromJson(document.toJson(QJsonDocument::Compact)).object()
                         : document.object();
    // Only a notice: the members known here are still read from a newer block, and the rest stays
    // in kept.
    if (*version > kExtensionBlockVersion)
        unread << QStringLiteral("ce qu'une version plus récente de Kalvorin y a ajouté (conservé tel quel)");
    // A known member that cannot be read is dropped and named.
    const auto readMember = [&additions, &unread](const QString& key, const QString& what, auto read,
                                                  auto& into) {
        // A member that is absent is no error: its default stays and nothing is named.
        if (!additions.kept.contains(key))
            return;
        if (auto value = read(additions.kept.value(key)))
            into = *value;
        else {
            // Must leave kept as well: an unreadable opacity left there would still make isEmpty
            // false and have the default opacities written.
            additions.kept.remove(key);
            unread << what;
        }
    };
    readMember(kBallKey, QStringLiteral("le ballon"), readPlace, additions.ball);
    readMember(kOpacityKey, QStringLiteral("l'opacité des couleurs"), readOpacities, additions.opacities);
    readMember(kGoalkeeperKey, QStringLiteral("la couleur du gardien"), readGoalkeeperFill,
               additions.goalkeeperFill);
    readMember(kOpponentsKey, QStringLiteral("les adversaires"), readOpponents, additions.opponents);
    // A separate flag, because lost drawings do not make readPhases fail: the phases are then
    // accepted and the loss is reported after them.
    bool drawingsDropped = false;
    readMember(
        kPhasesKey, QStringLiteral("les phases"),
        [&drawingsDropped](const QJsonValue& value) { return readPhases(value, drawingsDropped); },
        additions.phases);
    // When the phases were refused, readMember has removed their key and already named them. The
    // flag may still be set by an entry read before the failing one, and naming the drawings too
    // would report the same loss twice.
    if (drawingsDropped && additions.kept.contains(kPhasesKey))
        unread << QStringLiteral("des dessins");
    readMember(kStylesKey, QStringLiteral("l'apparence des flèches"), readStyles, additions.drawingStyles);
    return additions;
}
