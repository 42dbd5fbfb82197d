/*
 * Converts file names between the system's bytes and QString without losing bytes that are not
 * UTF-8. fileNameFromNative maps each such byte to a lone low surrogate, and nativeFileName maps
 * it back, so the two must keep the same escape range. shownFileName is for display only: its
 * result no longer holds the original bytes.
 */
#include "platform/FileNames.h"

#include <QFile>
#include <QUtf8StringView>

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
constexpr bool kAnyBytes = true;
#else
constexpr bool kAnyBytes = false;
#endif

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the UTF-8 sequence starting at i, or 0 when the bytes there are no character: a stray
// continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a sequence cut short.
qsizetype sequenceAt(QByteArrayView bytes, qsizetype i, char32_t& code) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    // Keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and 4. C3 A9
    // gives 3, then (3 << 6) | 29 hex, which is U+00E9.
    code = lead & (0x7F >> length);
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogates must be refused: ED B3 A9 would otherwise read as U+DCE9, and nativeFileName
    // would write that back as the single byte E9.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString fileNameFromNative(QByteArrayView name) {
    if (!kAnyBytes || QUtf8StringView(name).isValidUtf8())
        return QFile::decodeName(name.toByteArray());
    QString text;
    text.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        char32_t code = 0;
        if (lead < 0x80) {
            text += QChar(lead);
            ++i;
        } else if (const qsizetype length = sequenceAt(name, i, code); length > 0) {
            text += QString::fromUcs4(&code, 1);
            i += length;
        } else {
            // Byte E9 becomes U+DCE9. Only one byte is consumed, so decoding resumes at the next
            // one and a valid character there is still read.
            text += QChar(char16_t(kFirstEscape + lead - 0x80));
            ++i;
        }
    }
    return text;
}

QByteArray nativeFileName(const QString& name) {
    if (!kAnyBytes)
        return QFile::encodeName(name);
    QByteArray bytes;
    qsizetype start = 0; // the text not yet converted
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate that belongs to a pair can fall in the escape range: U+1F4A9 is D83D
        // DCA9. Skipping the pair whole keeps its second half from being taken for a byte.
        if (QChar::isHighSurrogate(c) && i + 1 < size && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c < kFirstEscape || c > kLastEscape)
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        bytes += static_cast<char>(c - kFirstEscape + 0x80);
        start = i + 1;
    }
    // start moves past 0 at the first escape, even one at index 0, so 0 here means that no escape
    // was found.
    if (start == 0)
        return QFile::encodeName(name);
    return bytes + QStringView(name).sliced(start).toUtf8();
}

QString shownFileName(QString name) {
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < size && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            name[i] = QChar::ReplacementCharacter;
    }
    return name;
}
