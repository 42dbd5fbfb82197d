#include "model/BlockValues.h"

#include "model/Tactic.h"

#include <cmath>

std::optional<int> integerIn(const QJsonValue& value, int first, int last) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < first || number > last)
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<Argb> colourFromText(const QJsonValue& value) {
    const QString text = value.toString();
    if (text.size() != 7 || !text.startsWith(u'#') || !isColorText(text.mid(1)))
        return std::nullopt;
    return withOpacity(text.mid(1).toUInt(nullptr, 16), 255);
}

QString colourText(Argb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
}

Argb withOpacity(Argb colour, int opacity) {
    return (colour & 0xFFFFFFu) | (static_cast<Argb>(opacity) << 24);
}

bool readColour(const QJsonObject& object, const QString& key, const QString& opacityKey,
                std::optional<Argb>& into) {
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

void insertColour(QJsonObject& object, const QString& key, const QString& opacityKey, Argb colour) {
    object.insert(key, colourText(colour));
    object.insert(opacityKey, static_cast<int>(colour >> 24));
}

QJsonObject merged(const QJsonObject& kept, const QString& key, const QJsonObject& known) {
    QJsonObject object = kept.value(key).toObject();
    for (auto it = known.begin(); it != known.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}
