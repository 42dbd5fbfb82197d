#pragma once

// A tactic: 5 to 11 player slots arranged by a formation, with team colours and a comment. Slot 0 is the
// goalkeeper. The tactic owns its players; it is kept as a tactic file (eight lines per player, three
// colour lines, the marker "Commentaire" and the comment lines).

#include "model/Player.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

// The formation: defenders, defensive midfielders, midfielders, attacking midfielders, attackers.
using PPostes = std::array<int, 5>;
// The team colours as RRGGBB texts: disc fill, disc outline, disc text.
using PColor = std::array<QString, 3>;

// Whether a text is a colour text: six hexadecimal digits (0-9, a-f, A-F), nothing else. The one check of
// colour texts, for the tactic, the board and every reader of tactic files.
bool IsColorText(const QString& text);

class TTactic {
public:
    // Eleven players in the default 4-4-2.
    explicit TTactic(const QString& FN);
    // nb players in the formation post; raises when nb is not 5 to 11 or post does not add up to nb.
    TTactic(const QString& FN, int nb, const PPostes& post);

    int nbPlayer() const { return FnbPlayer; }
    void SetnbPlayer(int value);

    // The player table: slots 0 to nbPlayer() - 1 are in use.
    std::span<TPlayer> TabPlayer() { return FTabPlayer; }
    std::span<const TPlayer> TabPlayer() const { return FTabPlayer; }

    const QString& Name() const { return Fname; }
    void SetName(const QString& value) { Fname = value; }

    const PPostes& Postes() const { return Fpostes; }
    void SetPostes(const PPostes& value);

    const PColor& Color() const { return Fcolor; }
    void SetColor(const PColor& value);
    // One entry, as the colour panels write it; the text must still be six hexadecimal digits.
    void SetColorEntry(int index, const QString& value);

    const QStringList& Commentaire() const { return Fcommentaire; }
    void SetCommentaire(const QStringList& value) { Fcommentaire = value; }
    // Lines first to first + count - 1 of the comment become the given lines; the others are not copied.
    void ReplaceCommentLines(qsizetype first, qsizetype count, const QStringList& lines);

    // A new formation with every player placed again; numbers, names and substitutes stay per slot.
    void Edit(const PPostes& post);

    // Writes the tactic file named after the tactic into the storage folder; returns the identity of the file
    // written.
    TFileIdentity Save() const;
    // Writes the tactic file to fileName; returns the identity of the file written.
    TFileIdentity Export(const QString& fileName) const;
    // The lines of the tactic file: a text's line breaks and NULs are written as spaces.
    QStringList ToStringList() const;
    // Reads a tactic file into this tactic, step by step: a failure leaves the steps done before it. A
    // counted formation that does not fit the player count is completed at midfield.
    void Import(const QString& fileName);
    // The same, from the lines of a tactic file.
    void ImportLines(const QStringList& lines);

    // No tactic file is larger: 11 players and a long comment take a few kilobytes.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // The full path Save writes to; raises when the storage folder is unknown or the name cannot be a
    // file name inside it.
    QString StoredFilePath() const;

private:
    void PlacePlayers();
    // The bytes of the tactic file; raises when they exceed MaxFileSize.
    QByteArray FileBytes() const;

    int FnbPlayer = 0;
    std::vector<TPlayer> FTabPlayer;
    QString Fname;
    PPostes Fpostes{};
    PColor Fcolor;
    QStringList Fcommentaire;
};
