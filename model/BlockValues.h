#pragma once

// The values the extension block is made of, read and written alike for every member: integers, colours
// with their opacity, and objects that keep the members this version does not know.

#include "model/Drawing.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <optional>

// An integer from first to last, written as a JSON number; nothing for anything else (a fraction, a huge
// number, a text).
std::optional<int> integerIn(const QJsonValue& value, int first, int last);

// "#RRGGBB", the way colours are typed, as an opaque colour; nothing for anything else.
std::optional<Argb> colourFromText(const QJsonValue& value);
// "#RRGGBB" in upper case; the opacity is not written.
QString colourText(Argb colour);
Argb withOpacity(Argb colour, int opacity);

// The colour of member key with the opacity of member opacityKey (255 without it): false when either
// cannot be read; into is left as it was when there is no member key.
bool readColour(const QJsonObject& object, QLatin1StringView key, QLatin1StringView opacityKey,
                std::optional<Argb>& into);
class JsonWriter;

// An object of members "x" and "y" over kept's other members.
void writeXY(JsonWriter& writer, const QJsonObject& kept, double x, double y);
