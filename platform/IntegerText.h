#pragma once

// Integer text: optional leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; nothing may follow the digits and an empty text is no integer. Decimal
// values must fit a signed 32-bit integer; up to eight hexadecimal digits are read as a 32-bit pattern
// ("$FFFFFFFF" is -1).

#include <QString>
#include <cstdint>
#include <optional>

std::optional<std::int32_t> integerFromText(const QString& text);

// As integerFromText, but a text that is no integer raises ConversionError naming the text.
std::int32_t requireInteger(const QString& text);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
int hexDigitValue(QChar c);
