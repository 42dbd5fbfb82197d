#pragma once

// Helpers shared by the tests that look at tactics.

#include "model/Tactic.h"
#include "platform/Errors.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>
#include <functional>

// A change made to a tactic, for the tables of the tests.
using Edit = std::function<void(Tactic&)>;

// A change made to every phase of a tactic at once.
inline Edit onPhases(std::function<void(std::vector<Phase>&)> change) {
    return [change](Tactic& t) {
        std::vector<Phase> all = t.phases();
        change(all);
        t.setPhases(all);
    };
}

// A change made to a tactic's additions.
inline Edit onAdditions(std::function<void(TacticAdditions&)> change) {
    return [change](Tactic& t) {
        TacticAdditions additions = t.additions();
        change(additions);
        t.setAdditions(additions);
    };
}

// Runs action and returns the message it raised, or "(none)".
inline QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KalvorinError& e) {
        return e.message();
    }
    return QStringLiteral("(none)");
}

// Everything a tactic holds, one text per field, to compare states.
inline QString snapshot(const Tactic& t) {
    QStringList s{QString::number(t.playerCount()), t.name()};
    for (const Player& p : t.players())
        s << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                 .arg(p.position())
                 .arg(p.number())
                 .arg(p.name(), p.substitute1(), p.substitute2(), p.substitute3())
                 .arg(p.xPercent())
                 .arg(p.yPercent());
    for (const int c : t.formation())
        s << QString::number(c);
    for (const QString& c : t.colours())
        s << c;
    s << t.comment().join(u"¶");
    return s.join(u"\n");
}

// A file that opens under sanitizers or on a loaded machine still opens in well under a second.
inline qint64 readBudgetMs() {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("KALVORIN_TEST_TIME_SCALE", &ok);
    return 500 * (ok && scale > 0 ? scale : 1);
}

// The bytes of a file, or "(unreadable)".
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The tactic file of five players in tests/data, with no block.
inline QByteArray fivePlayers() {
    return readBytes(QStringLiteral(KALVORIN_TEST_DATA "/FivePlayers.tac"));
}

// JSON written with ' for ", to be read in the tests.
inline QByteArray json(const char* text) {
    return QByteArray(text).replace('\'', '"');
}

// The block after a file's NUL, as an object; empty without one.
inline QJsonObject blockOf(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? QJsonObject() : QJsonDocument::fromJson(bytes.mid(nul + 1)).object();
}

// Writes bytes to a file; a failed write fails the test.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
