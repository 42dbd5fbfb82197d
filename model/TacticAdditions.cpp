#include "model/TacticAdditions.h"

#include "model/BlockValues.h"
#include "model/DrawingBlock.h"
#include "model/Tactic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <limits>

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
const std::array<QString, 4> kOpponentColourKeys{QStringLiteral("fill"), QStringLiteral("outline"),
                                                 QStringLiteral("text"), QStringLiteral("goalkeeper")};
const std::array<QString, 5> kPlayerKeys{QStringLiteral("poste"), QStringLiteral("number"),
                                         QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y")};
const std::array<QString, 3> kColourKeys{QStringLiteral("fill"), QStringLiteral("outline"),
                                         QStringLiteral("text")};

std::optional<PitchPlace> readPlace(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto x = integerIn(object.value(QStringLiteral("x")), 0, 100);
    const auto y = integerIn(object.value(QStringLiteral("y")), 0, 100);
    if (!value.isObject() || !x || !y)
        return std::nullopt;
    return PitchPlace{*x, *y};
}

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

std::optional<Argb> readGoalkeeperFill(const QJsonValue& value) {
    std::optional<Argb> fill;
    if (!value.isObject() ||
        !readColour(value.toObject(), QStringLiteral("fill"), QStringLiteral("opacity"), fill))
        return std::nullopt;
    return fill;
}

std::optional<Player> readOpponent(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto x = integerIn(object.value(QStringLiteral("x")), 0, 100);
    const auto y = integerIn(object.value(QStringLiteral("y")), 0, 100);
    const QJsonValue number = object.value(QStringLiteral("number"));
    const auto shirt = number.isUndefined() ? std::optional<int>(0) : integerIn(number, 1, 99);
    const QJsonValue poste = object.value(QStringLiteral("poste"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!value.isObject() || !x || !y || !shirt || !(poste.isUndefined() || poste.isString()) ||
        !(name.isUndefined() || name.isString()))
        return std::nullopt;
    Player player;
    player.setPosition(poste.toString());
    if (*shirt != 0)
        player.setNumber(*shirt);
    player.setName(name.toString());
    player.setXPercent(*x);
    player.setYPercent(*y);
    return player;
}

std::optional<Opponents> readOpponents(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonArray players = object.value(QStringLiteral("players")).toArray();
    const QJsonArray formation = object.value(QStringLiteral("formation")).toArray();
    if (!value.isObject() || players.size() < 5 || players.size() > 11 || formation.size() != 5)
        return std::nullopt;
    Opponents opponents;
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
    const QJsonObject colours = object.value(QStringLiteral("colours")).toObject();
    for (size_t k = 0; k < kOpponentColourKeys.size(); ++k) {
        if (!colours.contains(kOpponentColourKeys[k]))
            continue;
        const auto colour = colourFromText(colours.value(kOpponentColourKeys[k]));
        if (!colour)
            return std::nullopt;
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

QJsonObject opponentsObject(const Opponents& opponents, const QJsonObject& kept) {
    QJsonObject colours = kept.value(QStringLiteral("colours")).toObject();
    for (size_t k = 0; k < kOpponentColourKeys.size(); ++k)
        colours.insert(kOpponentColourKeys[k], colourText(opponents.colours[k]));
    QJsonArray formation;
    for (const int count : opponents.formation)
        formation.append(count);
    const QJsonArray keptPlayers = kept.value(QStringLiteral("players")).toArray();
    QJsonArray players;
    for (size_t i = 0; i < opponents.players.size(); ++i) {
        const Player& player = opponents.players[i];
        QJsonObject object = keptPlayers.at(qsizetype(i)).toObject();
        for (const QString& key : kPlayerKeys)
            object.remove(key);
        if (!player.position().isEmpty())
            object.insert(QStringLiteral("poste"), player.position());
        if (player.number() != 0)
            object.insert(QStringLiteral("number"), player.number());
        if (!player.name().isEmpty())
            object.insert(QStringLiteral("name"), player.name());
        object.insert(QStringLiteral("x"), player.xPercent());
        object.insert(QStringLiteral("y"), player.yPercent());
        players.append(object);
    }
    QJsonObject object = kept;
    object.insert(QStringLiteral("formation"), formation);
    object.insert(QStringLiteral("colours"), colours);
    object.insert(QStringLiteral("players"), players);
    return object;
}

// An array of places, each an object with "x" and "y"; none when missing.
std::optional<std::vector<PitchPlace>> readPlaces(const QJsonValue& value) {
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
    object.remove(kPlayersKey);
    object.remove(kOpponentsKey);
    object.remove(kBallKey);
    object.remove(kDrawingsKey);
    return object;
}

// Drawings that cannot be read are dropped with drawingsDropped set; the phases are read without them.
std::optional<StoredPhases> readPhases(const QJsonValue& value, bool& drawingsDropped) {
    const QJsonArray entries = value.toArray();
    if (!value.isArray() || entries.isEmpty() || entries.size() > kMostPhases)
        return std::nullopt;
    StoredPhases phases;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QJsonObject object = entries[k].toObject();
        const QJsonValue name = object.value(kNameKey);
        if (!entries[k].isObject() || !name.isString() || name.toString().trimmed().isEmpty())
            return std::nullopt;
        if (k == 0) {
            phases.firstName = name.toString();
            phases.firstKept = keptOfFirst(object);
            phases.firstDrawings = readDrawings(object.value(kDrawingsKey), drawingsDropped);
            continue;
        }
        Phase phase;
        phase.name = name.toString();
        phase.kept = object;
        const auto ours = readPlaces(object.value(kPlayersKey));
        const auto opponents = readPlaces(object.value(kOpponentsKey));
        const QJsonValue ball = object.value(kBallKey);
        if (!ball.isUndefined())
            phase.ball = readPlace(ball);
        if (!ours || !opponents || (!ball.isUndefined() && !phase.ball))
            return std::nullopt;
        phase.ours = *ours;
        phase.opponents = *opponents;
        phase.drawings = readDrawings(object.value(kDrawingsKey), drawingsDropped);
        phases.later.push_back(std::move(phase));
    }
    return phases;
}

QJsonObject placeObject(const PitchPlace& place, QJsonObject kept) {
    kept.insert(QStringLiteral("x"), place.xPercent);
    kept.insert(QStringLiteral("y"), place.yPercent);
    return kept;
}

// Each place with the members kept at its index.
QJsonArray placesArray(const std::vector<PitchPlace>& places, const QJsonArray& kept) {
    QJsonArray array;
    for (size_t i = 0; i < places.size(); ++i)
        array.append(placeObject(places[i], kept.at(qsizetype(i)).toObject()));
    return array;
}

// The member "drawings", written when something is drawn.
QJsonObject withDrawings(QJsonObject object, const std::vector<DrawnItem>& items) {
    object.remove(kDrawingsKey);
    if (!items.empty())
        object.insert(kDrawingsKey, drawingsArray(items));
    return object;
}

QJsonArray phasesArray(const StoredPhases& phases) {
    QJsonObject first = keptOfFirst(phases.firstKept);
    first.insert(kNameKey, phases.firstName);
    QJsonArray array{withDrawings(first, phases.firstDrawings)};
    for (const Phase& phase : phases.later) {
        QJsonObject object = phase.kept;
        object.insert(kNameKey, phase.name);
        object.insert(kPlayersKey, placesArray(phase.ours, phase.kept.value(kPlayersKey).toArray()));
        object.remove(kOpponentsKey);
        if (!phase.opponents.empty())
            object.insert(kOpponentsKey,
                          placesArray(phase.opponents, phase.kept.value(kOpponentsKey).toArray()));
        object.remove(kBallKey);
        if (phase.ball)
            object.insert(kBallKey, placeObject(*phase.ball, phase.kept.value(kBallKey).toObject()));
        array.append(withDrawings(object, phase.drawings));
    }
    return array;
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
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it.key() != kVersionKey && it.key() != kBallKey && it.key() != kGoalkeeperKey &&
            it.key() != kOpponentsKey && it.key() != kPhasesKey)
            return false;
    return true;
}

bool operator==(const TacticAdditions& a, const TacticAdditions& b) {
    const bool empty = a.isEmpty();
    return empty == b.isEmpty() && (empty || extensionBlockBytes(a) == extensionBlockBytes(b));
}

QByteArray extensionBlockBytes(const TacticAdditions& additions) {
    QJsonObject block = additions.kept;
    block.insert(kVersionKey, kExtensionBlockVersion);
    block.remove(kBallKey);
    if (additions.ball)
        block.insert(kBallKey, merged(additions.kept, kBallKey,
                                      {{QStringLiteral("x"), additions.ball->xPercent},
                                       {QStringLiteral("y"), additions.ball->yPercent}}));
    block.remove(kOpacityKey);
    if (additions.opacities != std::array<int, 3>{255, 255, 255} || additions.kept.contains(kOpacityKey)) {
        QJsonObject opacities;
        for (size_t k = 0; k < kColourKeys.size(); ++k)
            opacities.insert(kColourKeys[k], additions.opacities[k]);
        block.insert(kOpacityKey, merged(additions.kept, kOpacityKey, opacities));
    }
    block.remove(kGoalkeeperKey);
    if (additions.goalkeeperFill)
        block.insert(kGoalkeeperKey, merged(additions.kept, kGoalkeeperKey,
                                            {{QStringLiteral("fill"), colourText(*additions.goalkeeperFill)},
                                             {QStringLiteral("opacity"),
                                              static_cast<int>(*additions.goalkeeperFill >> 24)}}));
    block.remove(kOpponentsKey);
    if (!additions.opponents.isEmpty())
        block.insert(kOpponentsKey,
                     opponentsObject(additions.opponents, additions.kept.value(kOpponentsKey).toObject()));
    block.remove(kPhasesKey);
    if (!additions.phases.isDefault())
        block.insert(kPhasesKey, phasesArray(additions.phases));
    block.remove(kStylesKey);
    if (additions.drawingStyles != DrawingStyles() || additions.kept.contains(kStylesKey))
        block.insert(kStylesKey,
                     stylesObject(additions.drawingStyles, additions.kept.value(kStylesKey).toObject()));
    // Compact JSON escapes every control character, so the block holds no zero byte.
    return QJsonDocument(block).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> bytesAfterNul(const QByteArray& fileBytes) {
    if (fileBytes.startsWith("\xFF\xFE") || fileBytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    const qsizetype nul = fileBytes.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    return fileBytes.mid(nul + 1);
}

bool looksLikeExtensionBlock(const QByteArray& bytes) {
    return bytes.startsWith('{');
}

TacticAdditions readExtensionBlock(const QByteArray& bytes, QStringList& unread) {
    TacticAdditions additions;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const auto version = integerIn(document.object().value(kVersionKey), 1, std::numeric_limits<int>::max());
    if (error.error != QJsonParseError::NoError || !document.isObject() || !version) {
        unread << QStringLiteral(
            "le bloc des ajouts, endommagé (le ballon, l'opacité des couleurs, la couleur "
            "du gardien et ce qui s'y ajoute)");
        return additions;
    }
    // Qt's reader drops a byte-order mark that opens a text, which its writer keeps: the block is kept as it
    // reads back once written, so that it stays the same at every save.
    additions.kept = QJsonDocument::fromJson(document.toJson(QJsonDocument::Compact)).object();
    if (*version > kExtensionBlockVersion)
        unread << QStringLiteral("ce qu'une version plus récente de Kalvorin y a ajouté (conservé tel quel)");
    // A known member that cannot be read is dropped and named.
    const auto readMember = [&additions, &unread](const QString& key, const QString& what, auto read,
                                                  auto& into) {
        if (!additions.kept.contains(key))
            return;
        if (auto value = read(additions.kept.value(key)))
            into = *value;
        else {
            additions.kept.remove(key);
            unread << what;
        }
    };
    readMember(kBallKey, QStringLiteral("le ballon"), readPlace, additions.ball);
    readMember(kOpacityKey, QStringLiteral("l'opacité des couleurs"), readOpacities, additions.opacities);
    readMember(kGoalkeeperKey, QStringLiteral("la couleur du gardien"), readGoalkeeperFill,
               additions.goalkeeperFill);
    readMember(kOpponentsKey, QStringLiteral("les adversaires"), readOpponents, additions.opponents);
    bool drawingsDropped = false;
    readMember(
        kPhasesKey, QStringLiteral("les phases"),
        [&drawingsDropped](const QJsonValue& value) { return readPhases(value, drawingsDropped); },
        additions.phases);
    if (drawingsDropped && additions.kept.contains(kPhasesKey))
        unread << QStringLiteral("des dessins");
    readMember(kStylesKey, QStringLiteral("l'apparence des flèches"), readStyles, additions.drawingStyles);
    return additions;
}
