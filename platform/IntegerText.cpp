/*
 * Parses signed 32-bit integers from text, in decimal or hexadecimal. integerFromText consumes the
 * blanks, the sign and the prefix, then passes the position of the first digit to readHex or
 * readDecimal, which must use up the rest of the text. An invalid text gives an empty optional,
 * which requireInteger turns into an exception.
 */
#include "platform/IntegerText.h"

#include "platform/Errors.h"

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

std::optional<std::int32_t> readHex(const QString& text, qsizetype pos, bool negative) {
    if (pos >= text.size())
        return std::nullopt;
    std::uint32_t value = 0;
    int digits = 0;
    for (; pos < text.size(); ++pos) {
        const int d = hexDigitValue(text[pos]);
        if (d < 0)
            return std::nullopt;
        // Leading zeros do not count towards the eight digits a 32-bit pattern holds.
        if (digits > 0 || d != 0)
            ++digits;
        // Tested before the shift, so no significant bit is pushed out: "$0000000001" passes with
        // one counted digit, "$100000000" fails with nine.
        if (digits > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Negation wraps modulo 2^32: "-$1" gives -1, and "-$FFFFFFFF" gives 1.
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> readDecimal(const QString& text, qsizetype pos, bool negative) {
    if (pos >= text.size())
        return std::nullopt;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Checking the limit after every digit also keeps the 64-bit value from overflowing, however
    // long the text is.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t u = text[pos].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> integerFromText(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    if (pos < text.size() && (text[pos] == u'$' || text[pos] == u'x' || text[pos] == u'X'))
        return readHex(text, pos + 1, negative);
    // "0" alone fails this test and is read as decimal; "0x" alone passes it, and readHex refuses
    // it for want of digits.
    if (pos + 1 < text.size() && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X'))
        return readHex(text, pos + 2, negative);
    return readDecimal(text, pos, negative);
}

std::int32_t requireInteger(const QString& text) {
    if (const auto value = integerFromText(text))
        return *value;
    throw ConversionError(
        QStringLiteral("Le texte « %1 » n'est pas un nombre entier valide.").arg(quotedForMessage(text)));
}
