#pragma once

// One player slot of a tactic: poste, shirt number, starter and substitutes, and the spot of his disc on
// the pitch in percent of the pitch picture (xPercent from the left edge, yPercent from the top edge).

#include <QString>
#include <QStringList>

class Player {
public:
    const QString& position() const { return m_position; }
    void setPosition(const QString& value) { m_position = value; }

    // 1 to 99; 0 means no number.
    int number() const { return m_number; }
    void setNumber(int value);
    // Back to "no number": the player editor does this when its Numéro box is empty.
    void clearNumber() { m_number = 0; }

    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    const QString& substitute1() const { return m_substitute1; }
    void setSubstitute1(const QString& value) { m_substitute1 = value; }
    const QString& substitute2() const { return m_substitute2; }
    void setSubstitute2(const QString& value) { m_substitute2 = value; }
    const QString& substitute3() const { return m_substitute3; }
    void setSubstitute3(const QString& value) { m_substitute3 = value; }

    int xPercent() const { return m_xPercent; }
    void setXPercent(int value);
    int yPercent() const { return m_yPercent; }
    void setYPercent(int value);

    // The eight lines of the player's block in a tactic file.
    QStringList toLines() const;
    // Fills the player from lines 0 to 7 of s, field by field; a missing line raises LineIndexError with the
    // fields before it already taken.
    void fromLines(const QStringList& s);

private:
    QString m_position;
    int m_number = 0;
    QString m_name;
    QString m_substitute1;
    QString m_substitute2;
    QString m_substitute3;
    int m_xPercent = 0;
    int m_yPercent = 0;
};
