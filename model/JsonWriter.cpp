#include "model/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// What Qt writes for one value, from a one-member array: used for what is rarely written (the members
// of a newer version, texts with control characters or characters beyond the first 65,536).
QByteArray asQtWritesIt(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

bool needsQt(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); });
}

} // namespace

void JsonWriter::appendBytes(const QByteArray& bytes) {
    m_bytes.append(bytes.constData(), std::size_t(bytes.size()));
}

void JsonWriter::separate() {
    if (m_bytes.empty())
        return;
    const char last = m_bytes.back();
    if (last != '{' && last != '[' && last != ':')
        m_bytes.push_back(',');
}

void JsonWriter::beginObject() {
    separate();
    m_bytes.push_back('{');
}

void JsonWriter::beginArray() {
    separate();
    m_bytes.push_back('[');
}

void JsonWriter::key(QLatin1StringView name) {
    value(name);
    m_bytes.push_back(':');
}

void JsonWriter::key(QStringView name) {
    separate();
    append(name);
    m_bytes.push_back(':');
}

void JsonWriter::value(int number) {
    separate();
    appendInteger(number);
}

void JsonWriter::appendInteger(qint64 number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    m_bytes.append(digits, end);
}

// A QJsonValue holds a whole double as an integer; what is left to Qt is far beyond a place on the pitch.
void JsonWriter::value(double number) {
    separate();
    if (std::trunc(number) == number && std::abs(number) < 0x1p53)
        appendInteger(static_cast<qint64>(number));
    else if (std::abs(number) < 1e15)
        appendBytes(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
    else
        appendBytes(asQtWritesIt(number));
}

void JsonWriter::plainPlace(int x, int y) {
    separate();
    m_bytes.append("{\"x\":");
    appendInteger(x);
    m_bytes.append(",\"y\":");
    appendInteger(y);
    m_bytes.push_back('}');
}

void JsonWriter::value(QLatin1StringView name) {
    Q_ASSERT(std::all_of(name.begin(), name.end(),
                         [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }));
    separate();
    m_bytes.push_back('"');
    m_bytes.append(name.data(), std::size_t(name.size()));
    m_bytes.push_back('"');
}

void JsonWriter::value(bool truth) {
    separate();
    m_bytes.append(truth ? "true" : "false");
}

void JsonWriter::value(QStringView text) {
    separate();
    append(text);
}

void JsonWriter::value(const QJsonValue& any) {
    separate();
    if (any.isString())
        append(any.toString());
    else if (any.isObject())
        appendBytes(QJsonDocument(any.toObject()).toJson(QJsonDocument::Compact));
    else
        appendBytes(asQtWritesIt(any));
}

// Quotes and backslashes escaped, the rest in UTF-8.
void JsonWriter::append(QStringView text) {
    if (needsQt(text)) {
        appendBytes(asQtWritesIt(text.toString()));
        return;
    }
    m_bytes.push_back('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            m_bytes.push_back('\\');
            m_bytes.push_back(char(u));
        } else if (u < 0x80) {
            m_bytes.push_back(char(u));
        } else if (u < 0x800) {
            m_bytes.push_back(char(0xC0 | (u >> 6)));
            m_bytes.push_back(char(0x80 | (u & 0x3F)));
        } else {
            m_bytes.push_back(char(0xE0 | (u >> 12)));
            m_bytes.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            m_bytes.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    m_bytes.push_back('"');
}

// Whether every member of kept is a known one, found without reading its keys one by one.
bool JsonWriter::onlyKnown(const QJsonObject& kept, std::span<const QLatin1StringView> known) {
    Q_ASSERT(std::is_sorted(known.begin(), known.end()));
    if (kept.isEmpty())
        return true;
    qsizetype found = 0;
    for (std::size_t k = 0; k < known.size() && found < kept.size(); ++k)
        found += kept.contains(known[k]) ? 1 : 0;
    return found == kept.size();
}
