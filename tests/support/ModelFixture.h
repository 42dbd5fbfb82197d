#pragma once

// Helpers shared by the tests that look at tactics.

#include "model/Tactic.h"
#include "platform/Errors.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <functional>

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

// The bytes of a file, or "(unreadable)".
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Writes bytes to a file; a failed write fails the test.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
