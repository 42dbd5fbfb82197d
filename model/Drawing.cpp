/*
 * Keeps a phase's drawings consistent with the places of its players and ball, decides whether a
 * drawing may be kept, and names drawings in French. fitDrawings repairs: it rounds, moves
 * attached ends and drops arrows that have collapsed. drawingFault and checkDrawings only judge
 * and change nothing. Both sides share forEachPlace and sameEnds, so a new kind of shape has to be
 * handled there first. Arrow ends find their holder through holderPlace, which looks the slot up
 * in the given phase.
 */
#include "model/Drawing.h"

#include "model/Phases.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"

#include <cmath>
#include <type_traits>

namespace {

// The slots a tactic can have, ours or the opponents': the goalkeeper and ten.
constexpr int kMostSlots = 11;

PitchPoint pointOf(const PitchPlace& place) {
    return {static_cast<double>(place.xPercent), static_cast<double>(place.yPercent)};
}

bool inRange(const PitchPoint& point, double low, double high) {
    // NaN fails these comparisons, so a point with a NaN coordinate counts as out of range.
    return point.x >= low && point.x <= high && point.y >= low && point.y <= high;
}

// A value far beyond any place is left as it is, for drawingFault to refuse.
void roundPoint(PitchPoint& point) {
    for (double* value : {&point.x, &point.y})
        if (std::abs(*value) < 1e6)
            *value = roundHalfEven(*value * 100) / 100.0;
}

// Every place an item has, to be checked or rounded alike; the control point apart.
template <typename Item, typename Visit> void forEachPlace(Item& item, Visit visit) {
    // The item may be const or not: auto& follows it, so the same walk serves roundPoint, which
    // writes, and the range check, which only reads. The last branch takes any other shape to have
    // a single place member.
    std::visit(
        [&visit](auto& shape) {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, Arrow>) {
                visit(shape.from.place);
                visit(shape.to.place);
            } else if constexpr (std::is_same_v<Shape, Zone>) {
                visit(shape.from);
                visit(shape.to);
            } else {
                visit(shape.place);
            }
        },
        item.shape);
}

// Both ends the same: attached to the same player or to the ball, or free at the same place.
bool sameEnds(const Arrow& arrow) {
    // Holders are compared first, so a free end lying exactly on a player's place still differs
    // from an end attached to him. Two ends on the ball match because both have slot 0.
    return arrow.from.holder == arrow.to.holder &&
           (arrow.from.holder == Holder::Nobody ? arrow.from.place == arrow.to.place
                                                : arrow.from.slot == arrow.to.slot);
}

bool slotExists(const ArrowEnd& end) {
    const bool player = end.holder == Holder::Ours || end.holder == Holder::Opponent;
    // Checks against the most slots a tactic can have, not against a phase: slot 10 passes here
    // even when the phase has seven players. An end on the ball or on nobody must have slot 0.
    return player ? end.slot >= 0 && end.slot < kMostSlots : end.slot == 0;
}

QString endText(const ArrowEnd& end, const HolderNamer& nameOf) {
    if (end.holder == Holder::Ball)
        return QStringLiteral("le ballon");
    return end.holder == Holder::Nobody ? QString() : nameOf(end.holder, end.slot);
}

QString arrowName(const Arrow& arrow, const HolderNamer& nameOf) {
    QString name = arrowKindName(arrow.kind);
    const QString from = endText(arrow.from, nameOf);
    const QString to = endText(arrow.to, nameOf);
    // The ball is handled apart because French contracts "de le" to "du". A free end adds nothing,
    // so an arrow with two free ends is just "Passe".
    if (arrow.from.holder == Holder::Ball)
        name += QStringLiteral(" du ballon");
    else if (!from.isEmpty())
        name += QStringLiteral(" de ") + from;
    if (!to.isEmpty())
        name += QStringLiteral(" vers ") + to;
    return name;
}

} // namespace

ArrowStyle defaultArrowStyle(ArrowKind kind) {
    switch (kind) {
    case ArrowKind::Run:
        return {LineStyle::Dashed, 0xFF1F5FBFu, 6};
    case ArrowKind::Dribble:
        return {LineStyle::Wavy, 0xFFE07000u, 6};
    case ArrowKind::Pass:
        break;
    }
    // Pass leaves the switch to arrive here, so the function returns a style for any value of
    // kind.
    return {LineStyle::Solid, 0xFF202020u, 6};
}

Argb arrowColour(const Arrow& arrow, const DrawingStyles& styles) {
    return arrow.colour.value_or(styles.of(arrow.kind).colour);
}

QString arrowKindName(ArrowKind kind) {
    switch (kind) {
    case ArrowKind::Run:
        return QStringLiteral("Course");
    case ArrowKind::Dribble:
        return QStringLiteral("Conduite");
    case ArrowKind::Pass:
        break;
    }
    return QStringLiteral("Passe");
}

std::optional<PitchPoint> holderPlace(const ArrowEnd& end, const Phase& phase) {
    const auto slotPlace = [&end](const std::vector<PitchPlace>& places) -> std::optional<PitchPoint> {
        // The sign is tested before the cast, since a negative slot would become a huge unsigned
        // index. With seven places, slots 0 to 6 are found and slot 7 gives nothing.
        if (end.slot < 0 || static_cast<std::size_t>(end.slot) >= places.size())
            return std::nullopt;
        return pointOf(places[static_cast<std::size_t>(end.slot)]);
    };
    switch (end.holder) {
    case Holder::Ours:
        return slotPlace(phase.ours);
    case Holder::Opponent:
        return slotPlace(phase.opponents);
    case Holder::Ball:
        return phase.ball ? std::optional(pointOf(*phase.ball)) : std::nullopt;
    case Holder::Nobody:
        break;
    }
    return std::nullopt;
}

PitchPoint endPlace(const ArrowEnd& end, const Phase& phase) {
    // Computes the place without updating the end; only fitDrawings stores it.
    return holderPlace(end, phase).value_or(end.place);
}

void fitDrawings(Phase& phase) {
    const auto follow = [&phase](ArrowEnd& end) {
        if (end.holder == Holder::Nobody)
            return;
        if (const auto place = holderPlace(end, phase))
            end.place = *place;
        else
            end = {end.place, Holder::Nobody, 0};
    };
    std::vector<DrawnItem>& items = phase.drawings;
    for (DrawnItem& item : items) {
        // Rounding comes before following, so an end that is let go keeps a rounded place, and
        // free ends can be compared exactly afterwards. 33.337 becomes 33.34.
        forEachPlace(item, roundPoint);
        if (auto* arrow = std::get_if<Arrow>(&item.shape)) {
            if (arrow->control)
                roundPoint(*arrow->control);
            follow(arrow->from);
            follow(arrow->to);
        }
    }
    // Runs after every end has been followed or let go, since letting go can make two ends equal:
    // an arrow from a removed player stored at (40, 60) to a free end at (40, 60) goes. An arrow
    // with both ends on one player goes too.
    std::erase_if(items, [](const DrawnItem& item) {
        const auto* arrow = std::get_if<Arrow>(&item.shape);
        return arrow && sameEnds(*arrow);
    });
}

QString drawingFault(const DrawnItem& item) {
    bool placed = true;
    // Attached ends are checked by their stored place as well. The first fault found is the one
    // returned, so this test hides later ones.
    forEachPlace(item, [&placed](const PitchPoint& point) {
        placed = placed && inRange(point, kPlaceMin, kPlaceMax);
    });
    if (!placed)
        return QStringLiteral("Un dessin sort du terrain.");
    if (const auto* arrow = std::get_if<Arrow>(&item.shape)) {
        // A control point may lie further out than a place: x = 130 is accepted here but refused
        // for an end.
        if (arrow->control && !inRange(*arrow->control, kControlMin, kControlMax))
            return QStringLiteral("La courbe d'une flèche s'éloigne trop du terrain.");
        if (!slotExists(arrow->from) || !slotExists(arrow->to))
            return QStringLiteral("Une flèche est attachée à un joueur qui n'existe pas.");
        if (sameEnds(*arrow))
            return QStringLiteral("Une flèche doit relier deux points différents.");
    }
    if (const auto* label = std::get_if<TextLabel>(&item.shape);
        label && label->text.size() > kLongestDrawnText)
        return QStringLiteral("Un texte sur le terrain a au plus %1 caractères.").arg(kLongestDrawnText);
    return {};
}

void checkDrawings(const std::vector<DrawnItem>& items) {
    // Exactly kMostDrawings items are accepted; one more is refused before any item is looked at.
    if (items.size() > static_cast<std::size_t>(kMostDrawings))
        throw KalvorinError(QStringLiteral("Une phase a au plus %1 dessins.").arg(kMostDrawings));
    for (const DrawnItem& item : items)
        if (const QString fault = drawingFault(item); !fault.isEmpty())
            throw KalvorinError(fault);
}

QString accessibleName(const DrawnItem& item, const HolderNamer& nameOf) {
    if (const auto* arrow = std::get_if<Arrow>(&item.shape))
        return arrowName(*arrow, nameOf);
    if (const auto* zone = std::get_if<Zone>(&item.shape))
        return zone->shape == ZoneShape::Rectangle ? QStringLiteral("Zone rectangulaire")
                                                   : QStringLiteral("Zone ovale");
    if (const auto* label = std::get_if<TextLabel>(&item.shape))
        return QStringLiteral("Texte « %1 »").arg(label->text);
    // Whatever is not an arrow, a zone or a text is named as a cone, so a new shape needs its own
    // test above.
    return QStringLiteral("Cône");
}
