#include "model/Player.h"

#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "platform/TextFile.h"

namespace {

void CheckPosition(int value) {
    if (value < 0 || value > 100)
        throw EKalvorin(QStringLiteral("la position doit être comprise entre 0 et 100"));
}

} // namespace

void TPlayer::SetNumero(int value) {
    if (value < 1 || value > 99)
        throw EKalvorin(QStringLiteral("Le numéro doit être compris entre 1 et 99"));
    Fnumero = value;
}

void TPlayer::SetPosLat(int value) {
    CheckPosition(value);
    FposLat = value;
}

void TPlayer::SetPosLon(int value) {
    CheckPosition(value);
    FposLon = value;
}

QStringList TPlayer::ToStringList() const {
    return {Fposte,
            Fnumero != 0 ? QString::number(Fnumero) : QString(),
            Ftitulaire,
            Fremp1,
            Fremp2,
            Fremp3,
            QString::number(FposLat),
            QString::number(FposLon)};
}

void TPlayer::FromTStringList(const QStringList& s) {
    Fposte = LineAt(s, 0);
    if (const QString& numero = LineAt(s, 1); !numero.isEmpty())
        SetNumero(StrToInt(numero));
    Ftitulaire = LineAt(s, 2);
    Fremp1 = LineAt(s, 3);
    Fremp2 = LineAt(s, 4);
    Fremp3 = LineAt(s, 5);
    SetPosLat(StrToInt(LineAt(s, 6)));
    SetPosLon(StrToInt(LineAt(s, 7)));
}
