#pragma once

// Compact JSON written straight into bytes, exactly as QJsonDocument::toJson(QJsonDocument::Compact) writes
// it: the same numbers, escapes and order of members. The extension block is written through it rather than
// built as QJsonObjects first: a tactic of fifty phases has thousands of places and points, and building an
// object for each took most of the time of a save.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringView>
#include <span>
#include <string>

class JsonWriter {
public:
    QByteArray take() const { return QByteArray(m_bytes.data(), qsizetype(m_bytes.size())); }

    void beginObject();
    void endObject() { m_bytes.push_back('}'); }
    void beginArray();
    void endArray() { m_bytes.push_back(']'); }
    // The key of the next member; its value follows.
    // A name of this version's own: ASCII with nothing to escape.
    void key(QLatin1StringView name);
    void key(QStringView name);

    // Separated from the value before it in an array; after a key, its member's value.
    void value(int number);
    // Written as Qt writes a number: whole numbers as integers, others in their shortest form.
    void value(double number);
    void value(bool truth);
    void value(QStringView text);
    // A name of this version's own, as for key.
    void value(QLatin1StringView name);
    void value(const QString& text) { value(QStringView(text)); }
    void value(const QJsonValue& any);

    // An object of "x" and "y" alone, whole numbers, in one go: most of a block is such places.
    void plainPlace(int x, int y);
    template <typename Value> void member(QLatin1StringView name, const Value& content) {
        key(name);
        value(content);
    }

    // An object made of kept's members and of the members this version writes, in key order. known holds
    // every key this version writes or drops, in key order: writeKnown(k) writes known[k]'s member when it
    // has one, and kept's members of those keys are left out.
    template <typename WriteKnown>
    void object(const QJsonObject& kept, std::span<const QLatin1StringView> known, WriteKnown&& writeKnown) {
        beginObject();
        std::size_t k = 0;
        if (!onlyKnown(kept, known))
            for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
                const QString name = it.key();
                for (; k < known.size() && QStringView(name).compare(known[k]) > 0; ++k)
                    writeKnown(k);
                if (k < known.size() && QStringView(name).compare(known[k]) == 0)
                    continue;
                key(name);
                value(it.value());
            }
        for (; k < known.size(); ++k)
            writeKnown(k);
        endObject();
    }

private:
    // A comma, unless the next value or key is the first in its object or array or follows its key.
    void separate();
    void append(QStringView text);
    void appendInteger(qint64 number);
    void appendBytes(const QByteArray& bytes);
    static bool onlyKnown(const QJsonObject& kept, std::span<const QLatin1StringView> known);

    // Appended to one character at a time, which std::string does inline.
    std::string m_bytes;
};
