/*
 * Edits a tactic's phases as a list in playing order, where a phase is known by its index and a
 * player by his slot in the place lists. Indexes are checked before the list is touched. Adding
 * and removing return the index to show next. When a team changes size, the place lists are
 * refitted first and the drawings after them.
 */
#include "model/Phases.h"

#include "platform/Errors.h"

#include <algorithm>

namespace {

void checkIndex(const std::vector<Phase>& phases, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= phases.size())
        throw KalvorinError(QStringLiteral("Cette phase n'existe pas."));
}

bool nameTaken(const std::vector<Phase>& phases, const QString& name) {
    return std::any_of(phases.begin(), phases.end(), [&name](const Phase& p) { return p.name == name; });
}

// places made as long as first, the missing ones taken from it.
void fitted(std::vector<PitchPlace>& places, const std::vector<PitchPlace>& first) {
    // The slot decides who stays: 11 places fitted to 9 lose the last two, while 9 fitted to 11
    // keep theirs and take slots 9 and 10 from first.
    const std::size_t kept = std::min(places.size(), first.size());
    places.resize(first.size());
    std::copy(first.begin() + static_cast<std::ptrdiff_t>(kept), first.end(),
              places.begin() + static_cast<std::ptrdiff_t>(kept));
}

} // namespace

QString defaultPhaseName(int number) {
    return QStringLiteral("Phase %1").arg(number);
}

QString newPhaseName(const std::vector<Phase>& phases) {
    int number = static_cast<int>(phases.size()) + 1;
    // With three phases, one of them already named « Phase 4 », the new one becomes « Phase 5 ».
    while (nameTaken(phases, defaultPhaseName(number)))
        ++number;
    return defaultPhaseName(number);
}

int addPhase(std::vector<Phase>& phases, int current) {
    checkIndex(phases, current);
    if (phases.size() >= kMostPhases)
        throw KalvorinError(QStringLiteral("Une tactique a au plus %1 phases.").arg(kMostPhases));
    // Copied out before the insertion, which may move the list's elements, and named while the
    // list does not yet hold it.
    Phase copy = phases[current];
    copy.name = newPhaseName(phases);
    copy.kept = {};
    for (DrawnItem& item : copy.drawings)
        item.kept = {};
    phases.insert(phases.begin() + current + 1, std::move(copy));
    return current + 1;
}

int removePhase(std::vector<Phase>& phases, int index) {
    checkIndex(phases, index);
    if (phases.size() == 1)
        throw KalvorinError(QStringLiteral(
            "Une tactique garde au moins une phase : la dernière ne peut pas être supprimée."));
    phases.erase(phases.begin() + index);
    // Of three phases, removing index 2 gives 1 and removing index 0 gives 0.
    return std::min(index, static_cast<int>(phases.size()) - 1);
}

void checkPhaseName(const QString& name) {
    if (name.trimmed().isEmpty())
        throw KalvorinError(QStringLiteral("Le nom d'une phase ne peut pas être vide."));
}

void renamePhase(std::vector<Phase>& phases, int index, const QString& name) {
    checkIndex(phases, index);
    checkPhaseName(name);
    phases[index].name = name.trimmed();
}

void movePhase(std::vector<Phase>& phases, int from, int to) {
    checkIndex(phases, from);
    checkIndex(phases, to);
    // Moving 0 to 2 turns A B C D into B C A D; moving 2 to 0 gives C A B D. Equal indexes rotate
    // nothing.
    const auto first = phases.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void placeTeamAgain(std::vector<Phase>& phases, int current, Team team,
                    const std::vector<PitchPlace>& placed) {
    checkIndex(phases, current);
    for (std::size_t k = 0; k < phases.size(); ++k) {
        std::vector<PitchPlace>& places = team == Team::Ours ? phases[k].ours : phases[k].opponents;
        if (k == static_cast<std::size_t>(current))
            places = placed;
        else
            fitted(places, placed);
        fitDrawings(phases[k]);
    }
}

void fitLaterPhases(std::vector<Phase>& later, const std::vector<PitchPlace>& ours,
                    const std::vector<PitchPlace>& opponents) {
    for (Phase& phase : later) {
        // An empty first-phase list empties the later ones too.
        fitted(phase.ours, ours);
        fitted(phase.opponents, opponents);
        fitDrawings(phase);
    }
}
