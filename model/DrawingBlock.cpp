/*
 * Converts a phase's drawn items and the arrow styles between JSON and the model's types. Reading
 * takes an array entry, finds its type name and passes it to that type's reader, which returns a
 * complete shape or refuses the entry. An accepted item carries its source object in kept when
 * that object holds more than was read, and writing merges the extra members back around the
 * shape's own. The merge walks sorted key tables paired with enums that give their indexes, so
 * table and enum have to change together.
 */
#include "model/DrawingBlock.h"

#include "model/BlockValues.h"
#include "model/JsonWriter.h"

#include <array>

namespace {

constexpr QLatin1StringView kTypeKey("type");
constexpr QLatin1StringView kKindKey("kind");
constexpr QLatin1StringView kShapeKey("shape");
constexpr QLatin1StringView kFromKey("from");
constexpr QLatin1StringView kToKey("to");
constexpr QLatin1StringView kControlKey("control");
constexpr QLatin1StringView kColourKey("colour");
constexpr QLatin1StringView kOpacityKey("opacity");
constexpr QLatin1StringView kFillKey("fill");
constexpr QLatin1StringView kFillOpacityKey("fillOpacity");
constexpr QLatin1StringView kOutlineKey("outline");
constexpr QLatin1StringView kOutlineOpacityKey("outlineOpacity");
constexpr QLatin1StringView kTextKey("text");
constexpr QLatin1StringView kXKey("x");
constexpr QLatin1StringView kYKey("y");
constexpr QLatin1StringView kPlayerKey("player");
constexpr QLatin1StringView kOpponentKey("opponent");
constexpr QLatin1StringView kBallKey("ball");
constexpr QLatin1StringView kLineKey("line");
constexpr QLatin1StringView kWidthKey("width");

// In the order of the variant's types, of ArrowKind, of ZoneShape and of LineStyle.
const std::array<QString, 4> kTypeNames{QStringLiteral("arrow"), QStringLiteral("zone"),
                                        QStringLiteral("text"), QStringLiteral("cone")};
const std::array<QString, 3> kKindNames{QStringLiteral("run"), QStringLiteral("pass"),
                                        QStringLiteral("dribble")};
const std::array<QString, 2> kShapeNames{QStringLiteral("rectangle"), QStringLiteral("ellipse")};
const std::array<QString, 3> kLineNames{QStringLiteral("solid"), QStringLiteral("dashed"),
                                        QStringLiteral("wavy")};

// Gives the enumerator at the index where names holds the text. The match is exact: "pass" is
// index 1 of kKindNames, "Pass" finds nothing. A missing value finds nothing either, so callers
// that allow one have to test for the key themselves.
template <typename Enum, std::size_t N>
std::optional<Enum> named(const QJsonValue& value, const std::array<QString, N>& names) {
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    for (std::size_t k = 0; k < N; ++k)
        if (text == names[k])
            return static_cast<Enum>(k);
    return std::nullopt;
}

// The reverse of named. The index is not checked, so names needs an entry for every enumerator
// passed.
template <typename Enum, std::size_t N>
const QString& nameOf(Enum value, const std::array<QString, N>& names) {
    return names[static_cast<std::size_t>(value)];
}

// Members "x" and "y", numbers; their range is drawingFault's.
std::optional<PitchPoint> readPoint(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue x = object.value(kXKey);
    const QJsonValue y = object.value(kYKey);
    if (!value.isObject() || !x.isDouble() || !y.isDouble())
        return std::nullopt;
    return PitchPoint{x.toDouble(), y.toDouble()};
}

// A place, with at most one of "player" and "opponent" (a slot) and "ball" (true).
std::optional<ArrowEnd> readEnd(const QJsonValue& value) {
    const auto place = readPoint(value);
    if (!place)
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ArrowEnd end{*place};
    int holders = 0;
    // An absent key is skipped, but a present one with an unusable slot refuses the whole end. The
    // loop goes on after a hit so that holders counts both keys.
    for (const auto& [key, holder] :
         {std::pair(kPlayerKey, Holder::Ours), std::pair(kOpponentKey, Holder::Opponent)}) {
        if (!object.contains(key))
            continue;
        const auto slot = integerIn(object.value(key), 0, 10);
        if (!slot)
            return std::nullopt;
        end = {*place, holder, *slot};
        ++holders;
    }
    if (object.contains(kBallKey)) {
        // "ball": false is refused, not read as an end without the ball.
        if (object.value(kBallKey) != QJsonValue(true))
            return std::nullopt;
        end = {*place, Holder::Ball, 0};
        ++holders;
    }
    // With "player": 3 and "ball": true, end holds the ball by now and holders is 2: the
    // contradiction is refused rather than settled by reading order.
    if (holders > 1)
        return std::nullopt;
    return end;
}

// The members of an arrow's end, in key order.
enum class EndMember { Ball, Opponent, Player, X, Y };
// JsonWriter::object merges these keys with kept's in one pass, so they have to stay sorted, and
// EndMember(k) has to name kEndKeys[k].
constexpr std::array<QLatin1StringView, 5> kEndKeys{QLatin1StringView("ball"), QLatin1StringView("opponent"),
                                                    QLatin1StringView("player"), QLatin1StringView("x"),
                                                    QLatin1StringView("y")};

// The callback runs for each key and may write nothing: an end changed from slot 3 to the ball
// gets "ball" and no "player", and a "player" still in kept is left out because its key is known.
void writeEnd(JsonWriter& writer, const ArrowEnd& end, const QJsonObject& kept) {
    writer.object(kept, kEndKeys, [&](std::size_t k) {
        switch (EndMember(k)) {
        case EndMember::Ball:
            if (end.holder == Holder::Ball)
                writer.member(kEndKeys[k], true);
            break;
        case EndMember::Opponent:
        case EndMember::Player:
            if (end.holder == (EndMember(k) == EndMember::Player ? Holder::Ours : Holder::Opponent))
                writer.member(kEndKeys[k], end.slot);
            break;
        case EndMember::X:
            writer.member(kEndKeys[k], end.place.x);
            break;
        case EndMember::Y:
            writer.member(kEndKeys[k], end.place.y);
        }
    });
}

std::optional<Arrow> readArrow(const QJsonObject& object) {
    Arrow arrow;
    const auto kind = named<ArrowKind>(object.value(kKindKey), kKindNames);
    const auto from = readEnd(object.value(kFromKey));
    const auto to = readEnd(object.value(kToKey));
    // A present but unreadable control leaves arrow.control empty; the test below tells it from an
    // absent one by asking contains again.
    if (object.contains(kControlKey))
        arrow.control = readPoint(object.value(kControlKey));
    if (!kind || !from || !to || (object.contains(kControlKey) && !arrow.control) ||
        !readColour(object, kColourKey, kOpacityKey, arrow.colour))
        return std::nullopt;
    arrow.kind = *kind;
    arrow.from = *from;
    arrow.to = *to;
    return arrow;
}

std::optional<Zone> readZone(const QJsonObject& object) {
    const auto shape = named<ZoneShape>(object.value(kShapeKey), kShapeNames);
    const auto from = readPoint(object.value(kFromKey));
    const auto to = readPoint(object.value(kToKey));
    std::optional<Argb> fill;
    std::optional<Argb> outline;
    // readColour can succeed and leave its colour empty, so fill and outline are tested too: a
    // zone needs both, while an arrow or a label may lack its colour.
    if (!shape || !from || !to || !readColour(object, kFillKey, kFillOpacityKey, fill) ||
        !readColour(object, kOutlineKey, kOutlineOpacityKey, outline) || !fill || !outline)
        return std::nullopt;
    return Zone{*shape, *from, *to, *fill, *outline};
}

std::optional<TextLabel> readLabel(const QJsonObject& object) {
    TextLabel label;
    const auto place = readPoint(object);
    const QJsonValue text = object.value(kTextKey);
    if (!place || !text.isString() || !readColour(object, kColourKey, kOpacityKey, label.colour))
        return std::nullopt;
    label.place = *place;
    label.text = text.toString();
    return label;
}

// The cases follow the order of kTypeNames, and index 3, the cone, falls to default. The whole
// object goes into kept at first; readItem empties it when nothing needs keeping.
std::optional<DrawnItem> readShape(const QJsonObject& object, std::size_t type) {
    switch (type) {
    case 0:
        if (const auto arrow = readArrow(object))
            return DrawnItem{*arrow, object};
        break;
    case 1:
        if (const auto zone = readZone(object))
            return DrawnItem{*zone, object};
        break;
    case 2:
        if (const auto label = readLabel(object))
            return DrawnItem{*label, object};
        break;
    default:
        if (const auto place = readPoint(object))
            return DrawnItem{Cone{*place}, object};
    }
    return std::nullopt;
}

// Whether the item's object holds only the members it was read from, counted from what was read rather than
// by looking each key up: then there is nothing to keep, and nothing to look through when it is written.
bool holdsOnlyWhatWasRead(const DrawnItem& item) {
    const QJsonObject& object = item.kept;
    const auto has = [&](QLatin1StringView key) { return object.contains(key) ? 1 : 0; };
    const auto sizeOf = [&](QLatin1StringView key) { return object.value(key).toObject().size(); };
    // Four members are certain: type, kind, from and to. An arrow with a colour and an unknown
    // "note" has 6 members against 4 + 1 counted, so it keeps its object. An end has x and y, plus
    // a third member when it has a holder; an extra member inside an end or the control is enough
    // to keep everything.
    if (const auto* arrow = std::get_if<Arrow>(&item.shape))
        return object.size() == 4 + has(kControlKey) + has(kColourKey) + has(kOpacityKey) &&
               sizeOf(kFromKey) == (arrow->from.holder == Holder::Nobody ? 2 : 3) &&
               sizeOf(kToKey) == (arrow->to.holder == Holder::Nobody ? 2 : 3) &&
               (!arrow->control || sizeOf(kControlKey) == 2);
    // Six are certain: type, shape, from, to, fill and outline. Only the opacities may be absent.
    if (std::holds_alternative<Zone>(item.shape))
        return object.size() == 6 + has(kFillOpacityKey) + has(kOutlineOpacityKey) && sizeOf(kFromKey) == 2 &&
               sizeOf(kToKey) == 2;
    if (std::holds_alternative<TextLabel>(item.shape))
        return object.size() == 4 + has(kColourKey) + has(kOpacityKey);
    return object.size() == 3;
}

std::optional<DrawnItem> readItem(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto type = named<std::size_t>(object.value(kTypeKey), kTypeNames);
    if (!value.isObject() || !type)
        return std::nullopt;
    auto item = readShape(object, *type);
    // Emptied only after the shape is read, since the count compares the two. With an empty kept,
    // JsonWriter::object has no members to search.
    if (item && holdsOnlyWhatWasRead(*item))
        item->kept = {};
    return item;
}

// Every member of an item that this version writes, whatever its type, in key order: the others are kept.
enum class ItemMember {
    Colour,
    Control,
    Fill,
    FillOpacity,
    From,
    Kind,
    Opacity,
    Outline,
    OutlineOpacity,
    Shape,
    Text,
    To,
    Type,
    X,
    Y
};
// Sorted, and indexed by ItemMember: a new member goes into both at the same place. A key listed
// here is not copied from kept for any type, so a "fill" on an arrow is left out when it is
// written.
constexpr std::array<QLatin1StringView, 15> kItemMemberKeys{
    QLatin1StringView("colour"),      QLatin1StringView("control"), QLatin1StringView("fill"),
    QLatin1StringView("fillOpacity"), QLatin1StringView("from"),    QLatin1StringView("kind"),
    QLatin1StringView("opacity"),     QLatin1StringView("outline"), QLatin1StringView("outlineOpacity"),
    QLatin1StringView("shape"),       QLatin1StringView("text"),    QLatin1StringView("to"),
    QLatin1StringView("type"),        QLatin1StringView("x"),       QLatin1StringView("y")};

// Colour and opacity share one value, the opacity from bit 24 up: 0x40FF0000 gives 64. Both are
// written when there is a colour, neither otherwise.
void writeOptionalColour(JsonWriter& writer, ItemMember member, const std::optional<Argb>& colour) {
    if (colour && member == ItemMember::Colour)
        writer.member(kItemMemberKeys[std::size_t(member)], colourText(*colour));
    if (colour && member == ItemMember::Opacity)
        writer.member(kItemMemberKeys[std::size_t(member)], int(*colour >> 24));
}

// Called once for each ItemMember in key order. At most one test matches, and a member that an
// arrow does not have writes nothing.
void writeMember(JsonWriter& writer, ItemMember member, const Arrow& arrow, const QJsonObject& kept) {
    const QLatin1StringView key = kItemMemberKeys[std::size_t(member)];
    if (member == ItemMember::Kind)
        writer.member(key, nameOf(arrow.kind, kKindNames));
    if (member == ItemMember::From || member == ItemMember::To) {
        writer.key(key);
        // The nested kept object is found by the same key, so unknown members inside an end return
        // to where they were. It is empty when the item kept nothing.
        writeEnd(writer, member == ItemMember::From ? arrow.from : arrow.to, kept.value(key).toObject());
    }
    if (member == ItemMember::Control && arrow.control) {
        writer.key(key);
        writeXY(writer, kept.value(key).toObject(), arrow.control->x, arrow.control->y);
    }
    writeOptionalColour(writer, member, arrow.colour);
}

void writeMember(JsonWriter& writer, ItemMember member, const Zone& zone, const QJsonObject& kept) {
    const QLatin1StringView key = kItemMemberKeys[std::size_t(member)];
    if (member == ItemMember::Shape)
        writer.member(key, nameOf(zone.shape, kShapeNames));
    if (member == ItemMember::From || member == ItemMember::To) {
        const PitchPoint& point = member == ItemMember::From ? zone.from : zone.to;
        writer.key(key);
        writeXY(writer, kept.value(key).toObject(), point.x, point.y);
    }
    if (member == ItemMember::Fill || member == ItemMember::Outline)
        writer.member(key, colourText(member == ItemMember::Fill ? zone.fill : zone.outline));
    // A zone's fill and outline cannot be empty, so both opacities are written even if the object
    // read had none.
    if (member == ItemMember::FillOpacity || member == ItemMember::OutlineOpacity)
        writer.member(key, int((member == ItemMember::FillOpacity ? zone.fill : zone.outline) >> 24));
}

void writeMember(JsonWriter& writer, ItemMember member, const TextLabel& label, const QJsonObject&) {
    const QLatin1StringView key = kItemMemberKeys[std::size_t(member)];
    if (member == ItemMember::Text)
        writer.member(key, label.text);
    if (member == ItemMember::X || member == ItemMember::Y)
        writer.member(key, member == ItemMember::X ? label.place.x : label.place.y);
    writeOptionalColour(writer, member, label.colour);
}

void writeMember(JsonWriter& writer, ItemMember member, const Cone& cone, const QJsonObject&) {
    if (member == ItemMember::X || member == ItemMember::Y)
        writer.member(kItemMemberKeys[std::size_t(member)],
                      member == ItemMember::X ? cone.place.x : cone.place.y);
}

void writeItem(JsonWriter& writer, const DrawnItem& item) {
    writer.object(item.kept, kItemMemberKeys, [&](std::size_t k) {
        const ItemMember member = ItemMember(k);
        // The name comes from the variant's index, so kTypeNames has to follow the order of its
        // alternatives. Other members go to the writeMember overload for the shape held.
        if (member == ItemMember::Type)
            writer.member(kItemMemberKeys[k], kTypeNames[item.shape.index()]);
        else
            std::visit([&](const auto& shape) { writeMember(writer, member, shape, item.kept); }, item.shape);
    });
}

// The members of an arrow kind's look, in key order.
enum class StyleMember { Colour, Line, Opacity, Width };
constexpr std::array<QLatin1StringView, 4> kStyleKeys{QLatin1StringView("colour"), QLatin1StringView("line"),
                                                      QLatin1StringView("opacity"),
                                                      QLatin1StringView("width")};

void writeStyle(JsonWriter& writer, const ArrowStyle& style, const QJsonObject& kept) {
    writer.object(kept, kStyleKeys, [&](std::size_t k) {
        switch (StyleMember(k)) {
        case StyleMember::Colour:
            writer.member(kStyleKeys[k], colourText(style.colour));
            break;
        case StyleMember::Line:
            writer.member(kStyleKeys[k], nameOf(style.line, kLineNames));
            break;
        case StyleMember::Opacity:
            writer.member(kStyleKeys[k], int(style.colour >> 24));
            break;
        case StyleMember::Width:
            writer.member(kStyleKeys[k], style.width);
        }
    });
}

// The members of a kind's style that the object holds over the default.
bool readStyle(const QJsonValue& value, ArrowStyle& style) {
    const QJsonObject object = value.toObject();
    const auto line = named<LineStyle>(object.value(kLineKey), kLineNames);
    const auto width = integerIn(object.value(kWidthKey), kThinnestArrow, kWidestArrow);
    std::optional<Argb> colour;
    // An empty line or width is refused only if its key is present; for an absent key the value
    // already in style stays.
    if (!value.isObject() || (object.contains(kLineKey) && !line) || (object.contains(kWidthKey) && !width) ||
        !readColour(object, kColourKey, kOpacityKey, colour))
        return false;
    // Assigned only once everything is read, so style is unchanged on failure. An object with just
    // "width" leaves line and colour as they came in.
    style = {line.value_or(style.line), colour.value_or(style.colour), width.value_or(style.width)};
    return true;
}

} // namespace

void writeDrawings(JsonWriter& writer, const std::vector<DrawnItem>& items) {
    writer.beginArray();
    for (const DrawnItem& item : items)
        writeItem(writer, item);
    writer.endArray();
}

// dropped is set but never cleared here, so the caller has to initialise it and can share one flag
// between several calls.
std::vector<DrawnItem> readDrawings(const QJsonValue& value, bool& dropped) {
    std::vector<DrawnItem> items;
    if (value.isUndefined())
        return items;
    if (!value.isArray()) {
        dropped = true;
        return items;
    }
    const QJsonArray entries = value.toArray();
    for (const QJsonValue& entry : entries) {
        // The limit counts accepted items, so refused entries take up no room. Exactly
        // kMostDrawings good entries leave dropped alone; one more entry sets it, readable or not.
        if (items.size() == static_cast<std::size_t>(kMostDrawings)) {
            dropped = true;
            break;
        }
        auto item = readItem(entry);
        if (item && drawingFault(*item).isEmpty())
            items.push_back(std::move(*item));
        else
            dropped = true;
    }
    return items;
}

// The kinds in key order: dribble, pass, run.
void writeStyles(JsonWriter& writer, const DrawingStyles& styles, const QJsonObject& kept) {
    // This order differs from that of kKindNames, hence the parallel tables. The keys have to
    // match those names, by which readStyles looks them up.
    constexpr std::array<ArrowKind, 3> kinds{ArrowKind::Dribble, ArrowKind::Pass, ArrowKind::Run};
    constexpr std::array<QLatin1StringView, 3> keys{QLatin1StringView("dribble"), QLatin1StringView("pass"),
                                                    QLatin1StringView("run")};
    writer.object(kept, keys, [&](std::size_t k) {
        // A kind that kept holds is written even with the default look: its key is known to the
        // merge, so its member and any unknown members inside would otherwise be lost.
        if (styles.of(kinds[k]) != defaultArrowStyle(kinds[k]) || kept.contains(keys[k])) {
            writer.key(keys[k]);
            writeStyle(writer, styles.of(kinds[k]), kept.value(keys[k]).toObject());
        }
    });
}

std::optional<DrawingStyles> readStyles(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    DrawingStyles styles;
    // Kinds without a member keep the look of a new DrawingStyles. One unreadable style refuses
    // them all.
    for (const ArrowKind kind : kArrowKinds) {
        const QString& key = nameOf(kind, kKindNames);
        if (object.contains(key) && !readStyle(object.value(key), styles.of(kind)))
            return std::nullopt;
    }
    return styles;
}
