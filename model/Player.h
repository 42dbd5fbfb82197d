#pragma once

// One player slot of a tactic: poste, shirt number, starter and substitutes, and the spot of his disc on
// the pitch in percent of the pitch picture (PosLat from the left edge, PosLon from the top edge).

#include <QString>
#include <QStringList>

class TPlayer {
public:
    const QString& Poste() const { return Fposte; }
    void SetPoste(const QString& value) { Fposte = value; }

    // 1 to 99; 0 means no number.
    int Numero() const { return Fnumero; }
    void SetNumero(int value);
    // Back to "no number": the player editor does this when its Numéro box is empty.
    void ClearNumero() { Fnumero = 0; }

    const QString& Titulaire() const { return Ftitulaire; }
    void SetTitulaire(const QString& value) { Ftitulaire = value; }
    const QString& Remp1() const { return Fremp1; }
    void SetRemp1(const QString& value) { Fremp1 = value; }
    const QString& Remp2() const { return Fremp2; }
    void SetRemp2(const QString& value) { Fremp2 = value; }
    const QString& Remp3() const { return Fremp3; }
    void SetRemp3(const QString& value) { Fremp3 = value; }

    int PosLat() const { return FposLat; }
    void SetPosLat(int value);
    int PosLon() const { return FposLon; }
    void SetPosLon(int value);

    // The eight lines of the player's block in a tactic file.
    QStringList ToStringList() const;
    // Fills the player from lines 0 to 7 of s, field by field; a missing line raises EListError with the
    // fields before it already taken.
    void FromTStringList(const QStringList& s);

private:
    QString Fposte;
    int Fnumero = 0;
    QString Ftitulaire;
    QString Fremp1;
    QString Fremp2;
    QString Fremp3;
    int FposLat = 0;
    int FposLon = 0;
};
