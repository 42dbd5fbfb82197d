#include "model/Tactic.h"

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/IntegerText.h"
#include "platform/Rounding.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kCommentMarker = QStringLiteral("Commentaire");
const ColourTexts kDefaultColors = {QStringLiteral("FF0000"), QStringLiteral("000000"),
                                    QStringLiteral("000000")};
const FormationLines kDefaultFormation = {4, 0, 4, 0, 2};

struct Line {
    int posLon;
    const char16_t* codes[3]; // left, centre, right
};

// From the goal upward, in the order of the formation's entries.
const Line kLines[5] = {
    {78, {u"DG", u"DC", u"DD"}},    {64, {u"MDG", u"MDC", u"MDD"}}, {50, {u"MG", u"MC", u"MD"}},
    {36, {u"MOG", u"MOC", u"MOD"}}, {22, {u"AG", u"AC", u"AD"}},
};

// A line of a formation never holds more players than a full team less its goalkeeper.
constexpr int kMostInALine = 10;

void checkColorText(const QString& text) {
    if (!isColorText(text))
        throw KalvorinError(QStringLiteral("Probleme avec les couleurs"));
}

// The centre of the k-th of count equal bands across the pitch, in percent.
int bandCentre(int k, int count) {
    const double band = 100.0 / count;
    const double right = 100.0 * k / count;
    const double left = band * (k - 1);
    return roundHalfEven((right - left) / 2 + left);
}

int sideOf(int posLat) {
    if (posLat <= 24)
        return 0;
    if (posLat >= 76)
        return 2;
    return 1;
}

// The formation line that a poste code counts in, or -1: two-letter codes by their first letter,
// others by their second; upper case only.
int lineOfPoste(const QString& poste) {
    if (poste.size() == 2) {
        switch (poste[0].unicode()) {
        case u'D':
            return 0;
        case u'M':
            return 2;
        case u'A':
            return 4;
        default:
            return -1;
        }
    }
    if (poste.size() < 2)
        return -1;
    switch (poste[1].unicode()) {
    case u'D':
        return 1;
    case u'O':
        return 3;
    default:
        return -1;
    }
}

// A text of a tactic file holds no line break of its own, which would shift every line after it, and no
// NUL, which ends the text for a reader: each is written as a space.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    return text;
}

// The marker's line: the first line 8k + 3 (k = 5 to 11) that reads "Commentaire" right after three colour
// lines. In a file the program wrote, no earlier line qualifies: the line 8k + 1 of a player block is a
// number of at most two digits, never a colour. -1 when there is none.
qsizetype markerAfterColours(const QStringList& lines) {
    for (qsizetype k = 5; k <= 11 && 8 * k + 3 < lines.size(); ++k) {
        const qsizetype marker = 8 * k + 3;
        if (lines[marker] == kCommentMarker && isColorText(lines[marker - 3]) &&
            isColorText(lines[marker - 2]) && isColorText(lines[marker - 1]))
            return marker;
    }
    return -1;
}

// The last line that reads "Commentaire", or -1.
qsizetype lastMarker(const QStringList& lines) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i] == kCommentMarker)
            return i;
    return -1;
}

// A counted formation that misses or exceeds the player count (freely typed postes, two goalkeepers or
// none) is completed at midfield: the missing players are added to the midfielders, extra ones taken from
// the midfielders first, then the defensive midfielders, the attacking midfielders, the defenders and the
// attackers, no line going below 0.
FormationLines completedFormation(FormationLines counted, int players) {
    int missing = players - 1 - std::accumulate(counted.begin(), counted.end(), 0);
    if (missing > 0)
        counted[2] += missing;
    for (const std::size_t line : {2, 1, 3, 0, 4}) {
        const int taken = std::clamp(-missing, 0, counted[line]);
        counted[line] -= taken;
        missing += taken;
    }
    return counted;
}

PitchPlace placeOf(const Player& player) {
    return {player.xPercent(), player.yPercent()};
}

std::vector<PitchPlace> placesOf(std::span<const Player> players) {
    std::vector<PitchPlace> places;
    places.reserve(players.size());
    for (const Player& player : players)
        places.push_back(placeOf(player));
    return places;
}

// A phase fits the tactic when it has a name, one place in the pitch for each player and each opponent, and
// drawings that can be kept.
void checkPhaseFits(const Phase& phase, std::size_t players, std::size_t opponents) {
    checkPhaseName(phase.name);
    checkDrawings(phase.drawings);
    if (phase.ours.size() != players || phase.opponents.size() != opponents)
        throw KalvorinError(
            QStringLiteral("Les places de la phase « %1 » ne correspondent pas aux joueurs de la tactique.")
                .arg(quotedForMessage(phase.name)));
    const auto inPitch = [](const PitchPlace& p) {
        return p.xPercent >= 0 && p.xPercent <= 100 && p.yPercent >= 0 && p.yPercent <= 100;
    };
    const bool ballInPitch = !phase.ball || inPitch(*phase.ball);
    if (!ballInPitch || !std::all_of(phase.ours.begin(), phase.ours.end(), inPitch) ||
        !std::all_of(phase.opponents.begin(), phase.opponents.end(), inPitch))
        throw KalvorinError(QStringLiteral("la position doit être comprise entre 0 et 100"));
}

bool isStorableName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

} // namespace

bool isColorText(const QString& text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigitValue(c) >= 0; });
}

Tactic::Tactic(const QString& FN) : m_playerCount(11), m_players(11), m_name(FN) {
    setFormation(kDefaultFormation);
    setColour(kDefaultColors);
    placePlayers();
}

Tactic::Tactic(const QString& FN, int nb, const FormationLines& post) : m_name(FN) {
    setPlayerCount(nb);
    m_players.resize(nb);
    setFormation(post);
    setColour(kDefaultColors);
    placePlayers();
}

void Tactic::setPlayerCount(int value) {
    if (value < 5 || value > 11)
        throw KalvorinError(QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
    m_playerCount = value;
    fitPhases();
}

void Tactic::setAdditions(const TacticAdditions& value) {
    m_additions = value;
    fitPhases();
}

// A slot beyond the table (while a count grows, before the table does) stands on the centre spot until it is
// placed.
void Tactic::fitPhases() {
    StoredPhases& stored = m_additions.phases;
    if (stored.later.empty() && stored.firstDrawings.empty())
        return;
    std::vector<PitchPlace> ours =
        placesOf(players().first(std::min<std::size_t>(m_playerCount, m_players.size())));
    ours.resize(static_cast<std::size_t>(m_playerCount));
    Phase first{stored.firstName,
                std::move(ours),
                placesOf(m_additions.opponents.players),
                m_additions.ball,
                {},
                std::move(stored.firstDrawings)};
    fitDrawings(first);
    stored.firstDrawings = std::move(first.drawings);
    fitLaterPhases(stored.later, first.ours, first.opponents);
}

// Each count is checked before it is added: one above 10 can never fit, and no sum can overflow.
void Tactic::setFormation(const FormationLines& value) {
    int sum = 1;
    for (const int count : value) {
        if (count < 0)
            throw KalvorinError(QStringLiteral("Le nombre de joueurs par ligne ne peut pas être négatif."));
        if (count > kMostInALine)
            throw KalvorinError(QStringLiteral("le nombre de joueurs ne correspond pas"));
        sum += count;
    }
    if (sum != m_playerCount)
        throw KalvorinError(QStringLiteral("le nombre de joueurs ne correspond pas"));
    m_formation = value;
}

void Tactic::setColour(const ColourTexts& value) {
    for (const QString& text : value)
        checkColorText(text);
    m_colours = value;
}

void Tactic::replaceCommentLines(qsizetype first, qsizetype count, const QStringList& lines) {
    const qsizetype common = std::min(count, lines.size());
    for (qsizetype i = 0; i < common; ++i)
        m_comment[first + i] = lines[i];
    if (count > common)
        m_comment.remove(first + common, count - common);
    else
        for (qsizetype i = common; i < lines.size(); ++i)
            m_comment.insert(first + i, lines[i]);
}

void Tactic::setColourText(int index, const QString& value) {
    checkColorText(value);
    m_colours.at(static_cast<std::size_t>(index)) = value;
}

// Worked on a copy that replaces the tactic only once the formation is placed: a refusal changes nothing.
void Tactic::placeInFormation(const FormationLines& post) {
    Tactic edited = *this;
    edited.setFormation(post);
    edited.placePlayers();
    *this = std::move(edited);
}

std::vector<Phase> Tactic::phases() const {
    std::vector<Phase> all{phase(0)};
    const std::vector<Phase>& later = m_additions.phases.later;
    all.insert(all.end(), later.begin(), later.end());
    return all;
}

Phase Tactic::phase(int index) const {
    if (index < 0 || index >= phaseCount())
        throw KalvorinError(QStringLiteral("Cette phase n'existe pas."));
    if (index > 0)
        return m_additions.phases.later[static_cast<std::size_t>(index - 1)];
    return {m_additions.phases.firstName,
            placesOf(players().first(m_playerCount)),
            placesOf(m_additions.opponents.players),
            m_additions.ball,
            m_additions.phases.firstKept,
            m_additions.phases.firstDrawings};
}

// Every phase is checked before the first one is written into the players; the drawings are then fitted to
// the places (fitDrawings).
void Tactic::setPhases(const std::vector<Phase>& value) {
    if (value.empty())
        throw KalvorinError(QStringLiteral("Une tactique garde au moins une phase."));
    if (value.size() > kMostPhases)
        throw KalvorinError(QStringLiteral("Une tactique a au plus %1 phases.").arg(kMostPhases));
    std::vector<Player>& opponents = m_additions.opponents.players;
    for (const Phase& phase : value)
        checkPhaseFits(phase, static_cast<std::size_t>(m_playerCount), opponents.size());
    const Phase& first = value.front();
    for (std::size_t i = 0; i < first.ours.size(); ++i) {
        m_players[i].setXPercent(first.ours[i].xPercent);
        m_players[i].setYPercent(first.ours[i].yPercent);
    }
    for (std::size_t i = 0; i < first.opponents.size(); ++i) {
        opponents[i].setXPercent(first.opponents[i].xPercent);
        opponents[i].setYPercent(first.opponents[i].yPercent);
    }
    m_additions.ball = first.ball;
    m_additions.phases.firstName = first.name;
    m_additions.phases.firstKept = first.kept;
    m_additions.phases.firstDrawings = first.drawings;
    m_additions.phases.later.assign(value.begin() + 1, value.end());
    fitPhases();
}

QString Tactic::phaseName(int index) const {
    if (index < 0 || index >= phaseCount())
        throw KalvorinError(QStringLiteral("Cette phase n'existe pas."));
    return index == 0 ? m_additions.phases.firstName : m_additions.phases.later[std::size_t(index - 1)].name;
}

void Tactic::setPhase(int index, const Phase& value) {
    std::vector<Phase> all = phases();
    if (index < 0 || index >= phaseCount())
        throw KalvorinError(QStringLiteral("Cette phase n'existe pas."));
    all[static_cast<std::size_t>(index)] = value;
    setPhases(all);
}

Opponents Tactic::opponentsInPhase(int index) const {
    const Phase shown = phase(index);
    Opponents opponents = m_additions.opponents;
    for (std::size_t i = 0; i < opponents.players.size(); ++i) {
        opponents.players[i].setXPercent(shown.opponents[i].xPercent);
        opponents.players[i].setYPercent(shown.opponents[i].yPercent);
    }
    return opponents;
}

// Worked on a copy, as placeInFormation.
void Tactic::changeFormation(int current, int count, const FormationLines& post) {
    std::vector<Phase> all = phases();
    Tactic edited = *this;
    edited.setPlayerCount(count);
    if (edited.m_players.size() < static_cast<std::size_t>(count))
        edited.m_players.resize(static_cast<std::size_t>(count));
    edited.setFormation(post);
    edited.placePlayers();
    placeTeamAgain(all, current, Team::Ours, placesOf(edited.players().first(count)));
    edited.setPhases(all);
    *this = std::move(edited);
}

void Tactic::changeOpponents(int current, const Opponents& after) {
    std::vector<Phase> all = phases();
    placeTeamAgain(all, current, Team::Opponents, placesOf(after.players));
    Tactic edited = *this;
    edited.m_additions.opponents = after;
    edited.setPhases(all);
    *this = std::move(edited);
}

void Tactic::placePlayers() {
    Player& keeper = m_players[0];
    keeper.setPosition(QStringLiteral("GB"));
    keeper.setXPercent(50);
    keeper.setYPercent(91);

    std::size_t slot = 1;
    for (std::size_t line = 0; line < m_formation.size(); ++line) {
        const int count = m_formation[line];
        for (int k = 1; k <= count; ++k) {
            const int posLat = bandCentre(k, count);
            Player& player = m_players.at(slot++);
            const char16_t* code = kLines[line].codes[sideOf(posLat)];
            // The codes are constants: the poste refers to them rather than holding a copy.
            player.setPosition(
                QString::fromRawData(reinterpret_cast<const QChar*>(code),
                                     static_cast<qsizetype>(std::char_traits<char16_t>::length(code))));
            player.setXPercent(posLat);
            player.setYPercent(kLines[line].posLon);
        }
    }
}

QStringList Tactic::toLines() const {
    QStringList lines;
    lines.reserve(8 * m_playerCount + 4 + m_comment.size());
    for (int i = 0; i < m_playerCount; ++i)
        for (const QString& text : m_players[i].toLines())
            lines.append(oneLine(text));
    for (const QString& color : m_colours)
        lines.append(color);
    lines.append(kCommentMarker);
    for (const QString& text : m_comment)
        lines.append(oneLine(text));
    return lines;
}

QString Tactic::storedFilePath() const {
    const QString folder = storageFolder();
    if (folder.isEmpty())
        throw FileError(
            QStringLiteral("Le dossier des tactiques est introuvable : la tactique « %1 » n'a pas été "
                           "enregistrée.")
                .arg(m_name));
    const QString path = folder + pathSeparator() + m_name + QStringLiteral(".tac");
    if (!isStorableName(m_name))
        throw FileError(fileCreateMessage(path, QStringLiteral("nom de fichier invalide")));
    return path;
}

bool Tactic::sameContent(const Tactic& other) const {
    return m_additions == other.m_additions && toLines() == other.toLines();
}

// The lines are written as for a tactic without additions, so a reader that stops at the NUL reads the
// same tactic.
QByteArray Tactic::unlimitedFileBytes() const {
    QByteArray bytes = encodeLines(toLines());
    if (!m_additions.isEmpty()) {
        bytes.append('\0');
        bytes.append(extensionBlockBytes(m_additions));
    }
    return bytes;
}

QByteArray Tactic::fileBytes() const {
    QByteArray bytes = unlimitedFileBytes();
    // Larger files are refused on opening: such a tactic is not written rather than written for good.
    if (bytes.size() > kMaxFileBytes)
        throw FileError(
            QStringLiteral("La tactique « %1 » est trop volumineuse pour être enregistrée (plus de "
                           "%2 octets) : raccourcissez le commentaire ou les noms.")
                .arg(quotedForMessage(m_name))
                .arg(kMaxFileBytes));
    return bytes;
}

FileIdentity Tactic::save() const {
    const QString path = storedFilePath();
    return saveBytes(path, fileBytes());
}

FileIdentity Tactic::saveTo(const QString& fileName) const {
    return saveBytes(fileName, fileBytes());
}

// A tactic that opens can be saved again: the file Save would write must fit the limit as well. Its lines
// take at most three bytes for each byte read, plus the few bytes that a number written in decimal may take
// over its hexadecimal form, so only a file over about a third of the limit or with a block needs the check.
QStringList Tactic::load(const QString& fileName) {
    const QByteArray bytes = readFileBytes(fileName, kMaxFileBytes);
    QStringList unread = loadBytes(bytes);
    const bool check = 3 * qint64(bytes.size()) + 8 * 12 > kMaxFileBytes || !m_additions.isEmpty();
    if (check && unlimitedFileBytes().size() > kMaxFileBytes)
        throw FileError(QStringLiteral("Le fichier « %1 » est trop volumineux : la tactique qu'il contient "
                                       "dépasserait %2 octets une fois enregistrée.")
                            .arg(quotedForMessage(fileName))
                            .arg(kMaxFileBytes));
    return unread;
}

QStringList Tactic::loadBytes(const QByteArray& bytes) {
    loadLines(decodeLines(bytes));
    QStringList unread;
    TacticAdditions additions;
    if (const auto after = bytesAfterNul(bytes); after && looksLikeExtensionBlock(*after))
        additions = readExtensionBlock(*after, unread);
    setAdditions(additions);
    return unread;
}

QString unreadAdditionsMessage(const QString& fileName, const QStringList& unread) {
    return QStringLiteral("Le fichier « %1 » contient des ajouts de Kalvorin qui n'ont pas pu être lus : %2. "
                          "La tactique s'ouvre sans eux ; l'enregistrer remplacera ce qui n'a pas été lu.")
        .arg(quotedForMessage(fileName), unread.join(QStringLiteral(" ; ")));
}

// The player count comes from the marker's line: the first one that follows three colour lines, so that
// a comment line "Commentaire" is not taken for it; without one, the last line "Commentaire"; without any,
// the number of lines.
void Tactic::loadLines(const QStringList& lines) {
    qsizetype marker = markerAfterColours(lines);
    if (marker < 0)
        marker = lastMarker(lines);
    const qsizetype n64 = (marker >= 0 ? marker - 3 : lines.size() - 3) / 8;
    const int n = static_cast<int>(std::clamp<qsizetype>(n64, -1, 12));
    if (n > static_cast<int>(m_players.size()))
        throw KalvorinError(QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
    setPlayerCount(n);

    FormationLines counted{};
    for (int i = 0; i < n; ++i) {
        m_players[i].fromLines(lines.mid(8 * i, 8));
        if (const int line = lineOfPoste(m_players[i].position()); line >= 0)
            ++counted[line];
    }

    setColour({lineAt(lines, 8 * n), lineAt(lines, 8 * n + 1), lineAt(lines, 8 * n + 2)});
    setFormation(completedFormation(counted, n));
    m_comment = lines.mid(8 * n + 4);
}
