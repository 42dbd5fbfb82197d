/*
 * Turns single JSON values into checked integers and colours and writes colours and points back.
 * Readers report bad input through an empty optional or false instead of throwing, so the caller
 * decides what a refusal means. Colour text and opacity are separate values, joined by
 * withOpacity.
 */
#include "model/BlockValues.h"

#include "model/JsonWriter.h"
#include "model/Tactic.h"

#include <array>
#include <cmath>

std::optional<int> integerIn(const QJsonValue& value, int first, int last) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test comes before the cast below, which would be undefined for a double too large
    // for int. 4.0 passes; 4.5 doesn't.
    if (!std::isfinite(number) || number != std::floor(number) || number < first || number > last)
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<Argb> colourFromText(const QJsonValue& value) {
    // A value that isn't a string gives empty text, which the length test refuses.
    const QString text = value.toString();
    const QStringView digits = QStringView(text).mid(1);
    if (text.size() != 7 || !text.startsWith(u'#') || !isColorText(digits.toString()))
        return std::nullopt;
    return withOpacity(digits.toUInt(nullptr, 16), 255);
}

QString colourText(Argb colour) {
    QString text(7, u'#');
    // Fills from the last digit back; six steps of four bits never reach the opacity.
    for (int i = 6; i >= 1; --i, colour >>= 4)
        text[i] = QLatin1Char("0123456789ABCDEF"[colour & 0xFu]);
    return text;
}

Argb withOpacity(Argb colour, int opacity) {
    return (colour & 0xFFFFFFu) | (static_cast<Argb>(opacity) << 24);
}

bool readColour(const QJsonObject& object, QLatin1StringView key, QLatin1StringView opacityKey,
                std::optional<Argb>& into) {
    // An opacity without a colour is refused.
    if (!object.contains(key))
        return !object.contains(opacityKey);
    const auto colour = colourFromText(object.value(key));
    const QJsonValue opacityValue = object.value(opacityKey);
    const auto opacity =
        opacityValue.isUndefined() ? std::optional<int>(255) : integerIn(opacityValue, 0, 255);
    if (!colour || !opacity)
        return false;
    into = withOpacity(*colour, *opacity);
    return true;
}

void writeXY(JsonWriter& writer, const QJsonObject& kept, double x, double y) {
    constexpr std::array<QLatin1StringView, 2> keys{QLatin1StringView("x"), QLatin1StringView("y")};
    writer.object(kept, keys, [&](std::size_t k) { writer.member(keys[k], k == 0 ? x : y); });
}
