#pragma once

// Helpers shared by the tests that look at tactics.

#include "model/Tactic.h"
#include "platform/Errors.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <functional>

// Runs action and returns the message it raised, or "(none)".
inline QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EKalvorin& e) {
        return e.Message();
    }
    return QStringLiteral("(none)");
}

// Everything a tactic holds, one text per field, to compare states.
inline QString Snapshot(const TTactic& t) {
    QStringList s{QString::number(t.nbPlayer()), t.Name()};
    for (const TPlayer& p : t.TabPlayer())
        s << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                 .arg(p.Poste())
                 .arg(p.Numero())
                 .arg(p.Titulaire(), p.Remp1(), p.Remp2(), p.Remp3())
                 .arg(p.PosLat())
                 .arg(p.PosLon());
    for (const int c : t.Postes())
        s << QString::number(c);
    for (const QString& c : t.Color())
        s << c;
    s << t.Commentaire().join(u"¶");
    return s.join(u"\n");
}

// The bytes of a file, or "(unreadable)".
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Writes bytes to a file; a failed write fails the test.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
