/*
 * Checks a player's number and place before storing them, so a refused value leaves the old one.
 * Writing and reading share one order of eight lines, which must change together. The written
 * lines also serve to compare opponents.
 */
#include "model/Player.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "platform/TextFile.h"

namespace {

void checkPosition(int value) {
    if (value < 0 || value > 100)
        throw KalvorinError(QStringLiteral("la position doit être comprise entre 0 et 100"));
}

} // namespace

void Player::setNumber(int value) {
    if (value < 1 || value > 99)
        throw KalvorinError(QStringLiteral("Le numéro doit être compris entre 1 et 99"));
    m_number = value;
}

void Player::setXPercent(int value) {
    checkPosition(value);
    m_xPercent = value;
}

void Player::setYPercent(int value) {
    checkPosition(value);
    m_yPercent = value;
}

QStringList Player::toLines() const {
    // No number is written as an empty line, since setNumber would refuse a 0 read back.
    return {m_position,
            m_number != 0 ? QString::number(m_number) : QString(),
            m_name,
            m_substitute1,
            m_substitute2,
            m_substitute3,
            QString::number(m_xPercent),
            QString::number(m_yPercent)};
}

void Player::fromLines(const QStringList& s) {
    // A number of 100 or a place of 101 also raises midway, after the earlier fields are replaced.
    m_position = lineAt(s, 0);
    if (const QString& numero = lineAt(s, 1); !numero.isEmpty())
        setNumber(requireInteger(numero));
    m_name = lineAt(s, 2);
    m_substitute1 = lineAt(s, 3);
    m_substitute2 = lineAt(s, 4);
    m_substitute3 = lineAt(s, 5);
    setXPercent(requireInteger(lineAt(s, 6)));
    setYPercent(requireInteger(lineAt(s, 7)));
}
