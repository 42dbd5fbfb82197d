#include "model/DrawingBlock.h"

#include "model/BlockValues.h"

#include <array>

namespace {

const QString kTypeKey = QStringLiteral("type");
const QString kKindKey = QStringLiteral("kind");
const QString kShapeKey = QStringLiteral("shape");
const QString kFromKey = QStringLiteral("from");
const QString kToKey = QStringLiteral("to");
const QString kControlKey = QStringLiteral("control");
const QString kColourKey = QStringLiteral("colour");
const QString kOpacityKey = QStringLiteral("opacity");
const QString kFillKey = QStringLiteral("fill");
const QString kFillOpacityKey = QStringLiteral("fillOpacity");
const QString kOutlineKey = QStringLiteral("outline");
const QString kOutlineOpacityKey = QStringLiteral("outlineOpacity");
const QString kTextKey = QStringLiteral("text");
const QString kXKey = QStringLiteral("x");
const QString kYKey = QStringLiteral("y");
const QString kPlayerKey = QStringLiteral("player");
const QString kOpponentKey = QStringLiteral("opponent");
const QString kBallKey = QStringLiteral("ball");
const QString kLineKey = QStringLiteral("line");
const QString kWidthKey = QStringLiteral("width");

// The members of an item that this version reads, whatever its type: the others are kept.
const std::array<QString, 15> kItemKeys{kTypeKey, kKindKey,        kShapeKey,   kFromKey,
                                        kToKey,   kControlKey,     kColourKey,  kOpacityKey,
                                        kFillKey, kFillOpacityKey, kOutlineKey, kOutlineOpacityKey,
                                        kTextKey, kXKey,           kYKey};

// In the order of the variant's types, of ArrowKind, of ZoneShape and of LineStyle.
const std::array<QString, 4> kTypeNames{QStringLiteral("arrow"), QStringLiteral("zone"),
                                        QStringLiteral("text"), QStringLiteral("cone")};
const std::array<QString, 3> kKindNames{QStringLiteral("run"), QStringLiteral("pass"),
                                        QStringLiteral("dribble")};
const std::array<QString, 2> kShapeNames{QStringLiteral("rectangle"), QStringLiteral("ellipse")};
const std::array<QString, 3> kLineNames{QStringLiteral("solid"), QStringLiteral("dashed"),
                                        QStringLiteral("wavy")};

template <typename Enum, std::size_t N>
std::optional<Enum> named(const QJsonValue& value, const std::array<QString, N>& names) {
    for (std::size_t k = 0; k < N; ++k)
        if (value.isString() && value.toString() == names[k])
            return static_cast<Enum>(k);
    return std::nullopt;
}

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

QJsonObject pointObject(const PitchPoint& point, QJsonObject kept) {
    kept.insert(kXKey, point.x);
    kept.insert(kYKey, point.y);
    return kept;
}

// A place, with at most one of "player" and "opponent" (a slot) and "ball" (true).
std::optional<ArrowEnd> readEnd(const QJsonValue& value) {
    const auto place = readPoint(value);
    if (!place)
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ArrowEnd end{*place};
    int holders = 0;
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
        if (object.value(kBallKey) != QJsonValue(true))
            return std::nullopt;
        end = {*place, Holder::Ball, 0};
        ++holders;
    }
    if (holders > 1)
        return std::nullopt;
    return end;
}

QJsonObject endObject(const ArrowEnd& end, QJsonObject kept) {
    kept.remove(kPlayerKey);
    kept.remove(kOpponentKey);
    kept.remove(kBallKey);
    if (end.holder == Holder::Ours)
        kept.insert(kPlayerKey, end.slot);
    if (end.holder == Holder::Opponent)
        kept.insert(kOpponentKey, end.slot);
    if (end.holder == Holder::Ball)
        kept.insert(kBallKey, true);
    return pointObject(end.place, kept);
}

std::optional<Arrow> readArrow(const QJsonObject& object) {
    Arrow arrow;
    const auto kind = named<ArrowKind>(object.value(kKindKey), kKindNames);
    const auto from = readEnd(object.value(kFromKey));
    const auto to = readEnd(object.value(kToKey));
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

std::optional<DrawnItem> readItem(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto type = named<std::size_t>(object.value(kTypeKey), kTypeNames);
    if (!value.isObject() || !type)
        return std::nullopt;
    switch (*type) {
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

QJsonObject itemObject(const DrawnItem& item) {
    QJsonObject object = item.kept;
    for (const QString& key : kItemKeys)
        object.remove(key);
    object.insert(kTypeKey, kTypeNames[item.shape.index()]);
    if (const auto* arrow = std::get_if<Arrow>(&item.shape)) {
        object.insert(kKindKey, nameOf(arrow->kind, kKindNames));
        object.insert(kFromKey, endObject(arrow->from, item.kept.value(kFromKey).toObject()));
        object.insert(kToKey, endObject(arrow->to, item.kept.value(kToKey).toObject()));
        if (arrow->control)
            object.insert(kControlKey, pointObject(*arrow->control, item.kept.value(kControlKey).toObject()));
        if (arrow->colour)
            insertColour(object, kColourKey, kOpacityKey, *arrow->colour);
    } else if (const auto* zone = std::get_if<Zone>(&item.shape)) {
        object.insert(kShapeKey, nameOf(zone->shape, kShapeNames));
        object.insert(kFromKey, pointObject(zone->from, item.kept.value(kFromKey).toObject()));
        object.insert(kToKey, pointObject(zone->to, item.kept.value(kToKey).toObject()));
        insertColour(object, kFillKey, kFillOpacityKey, zone->fill);
        insertColour(object, kOutlineKey, kOutlineOpacityKey, zone->outline);
    } else if (const auto* label = std::get_if<TextLabel>(&item.shape)) {
        object = pointObject(label->place, object);
        object.insert(kTextKey, label->text);
        if (label->colour)
            insertColour(object, kColourKey, kOpacityKey, *label->colour);
    } else {
        object = pointObject(std::get<Cone>(item.shape).place, object);
    }
    return object;
}

QJsonObject styleObject(const ArrowStyle& style, QJsonObject kept) {
    kept.insert(kLineKey, nameOf(style.line, kLineNames));
    insertColour(kept, kColourKey, kOpacityKey, style.colour);
    kept.insert(kWidthKey, style.width);
    return kept;
}

// The members of a kind's style that the object holds over the default.
bool readStyle(const QJsonValue& value, ArrowStyle& style) {
    const QJsonObject object = value.toObject();
    const auto line = named<LineStyle>(object.value(kLineKey), kLineNames);
    const auto width = integerIn(object.value(kWidthKey), kThinnestArrow, kWidestArrow);
    std::optional<Argb> colour;
    if (!value.isObject() || (object.contains(kLineKey) && !line) || (object.contains(kWidthKey) && !width) ||
        !readColour(object, kColourKey, kOpacityKey, colour))
        return false;
    style = {line.value_or(style.line), colour.value_or(style.colour), width.value_or(style.width)};
    return true;
}

} // namespace

QJsonArray drawingsArray(const std::vector<DrawnItem>& items) {
    QJsonArray array;
    for (const DrawnItem& item : items)
        array.append(itemObject(item));
    return array;
}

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

QJsonObject stylesObject(const DrawingStyles& styles, const QJsonObject& kept) {
    QJsonObject object = kept;
    for (const ArrowKind kind : kArrowKinds) {
        const QString& key = nameOf(kind, kKindNames);
        if (styles.of(kind) != defaultArrowStyle(kind) || kept.contains(key))
            object.insert(key, styleObject(styles.of(kind), kept.value(key).toObject()));
    }
    return object;
}

std::optional<DrawingStyles> readStyles(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    DrawingStyles styles;
    for (const ArrowKind kind : kArrowKinds) {
        const QString& key = nameOf(kind, kKindNames);
        if (object.contains(key) && !readStyle(object.value(key), styles.of(kind)))
            return std::nullopt;
    }
    return styles;
}
