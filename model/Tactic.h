#pragma once

// A tactic: 5 to 11 player slots arranged by a formation, with team colours and a comment. Slot 0 is the
// goalkeeper. The tactic owns its players; it is kept as a tactic file (eight lines per player, three
// colour lines, the marker "Commentaire" and the comment lines).

#include "model/Player.h"
#include "model/TacticAdditions.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

// The formation: defenders, defensive midfielders, midfielders, attacking midfielders, attackers.
using FormationLines = std::array<int, 5>;
// The team colours as RRGGBB texts: disc fill, disc outline, disc text.
using ColourTexts = std::array<QString, 3>;

// Whether a text is a colour text: six hexadecimal digits (0-9, a-f, A-F), nothing else. The one check of
// colour texts, for the tactic, the board and every reader of tactic files.
bool isColorText(const QString& text);

class Tactic {
public:
    // Eleven players in the default 4-4-2.
    explicit Tactic(const QString& FN);
    // nb players in the formation post; raises when nb is not 5 to 11 or post does not add up to nb.
    Tactic(const QString& FN, int nb, const FormationLines& post);

    int playerCount() const { return m_playerCount; }
    // The later phases follow: a player added stands at his place in the first phase, one removed leaves
    // every phase.
    void setPlayerCount(int value);

    // The player table: slots 0 to playerCount() - 1 are in use.
    std::span<Player> players() { return m_players; }
    std::span<const Player> players() const { return m_players; }

    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }

    const FormationLines& formation() const { return m_formation; }
    void setFormation(const FormationLines& value);

    const ColourTexts& colours() const { return m_colours; }
    void setColour(const ColourTexts& value);
    // One entry, as the colour panels write it; the text must still be six hexadecimal digits.
    void setColourText(int index, const QString& value);

    const QStringList& comment() const { return m_comment; }
    void setComment(const QStringList& value) { m_comment = value; }
    // Lines first to first + count - 1 of the comment become the given lines; the others are not copied.
    void replaceCommentLines(qsizetype first, qsizetype count, const QStringList& lines);

    // What the file keeps after its lines: the ball, the colours' opacity, the goalkeeper's shirt, the
    // opponents, the phases, the drawings and the arrows' look.
    const TacticAdditions& additions() const { return m_additions; }
    // The later phases are made to fit the players and the opponents, as setPlayerCount does; the drawings of
    // every phase are fitted to its places (fitDrawings): an end attached to an opponent or a ball that is
    // gone stays where it was.
    void setAdditions(const TacticAdditions& value);
    // Everything the tactic file keeps is the same.
    bool sameContent(const Tactic& other) const;

    // A new formation with every player placed again in the first phase; numbers, names and substitutes
    // stay per slot.
    void placeInFormation(const FormationLines& post);

    // The phases of play, one or more. The first phase's places are the players' (the lines of the file),
    // the opponents' and the ball's of additions(); a change to those is a change to the first phase.
    int phaseCount() const { return 1 + static_cast<int>(m_additions.phases.later.size()); }
    std::vector<Phase> phases() const;
    Phase phase(int index) const;
    // Its name alone, without copying its places and drawings.
    QString phaseName(int index) const;
    // Every phase at once, as the functions of Phases.h leave them (added, removed, renamed, moved), or one;
    // raises when there are none or more than kMostPhases, or when a phase has no name, not one place in
    // the pitch per player and per opponent, or drawings that checkDrawings refuses. The drawings are then
    // fitted to the places (fitDrawings).
    void setPhases(const std::vector<Phase>& value);
    void setPhase(int index, const Phase& value);
    // The opponents as they stand in phase index.
    Opponents opponentsInPhase(int index) const;

    // count players in the formation post (raises as the constructor does): placed by it in phase current;
    // in the other phases a player who stays keeps his place, a new one takes his place in the formation, a
    // removed one leaves. Postes change in every phase; numbers, names and substitutes stay per slot.
    void changeFormation(int current, int count, const FormationLines& post);
    // The other team becomes after, whose places are those of phase current (opponentsInPhase gives them);
    // in the other phases an opponent who stays keeps his place, a new one takes his place in after, a
    // removed one leaves.
    void changeOpponents(int current, const Opponents& after);

    // Writes the tactic file named after the tactic into the storage folder; returns the identity of the file
    // written.
    FileIdentity save() const;
    // Writes the tactic file to fileName; returns the identity of the file written.
    FileIdentity saveTo(const QString& fileName) const;
    // The lines of the tactic file: a text's line breaks and NULs are written as spaces.
    QStringList toLines() const;
    // The bytes of the tactic file: its lines, then, when the tactic holds additions, a NUL and the extension
    // block. Raises when they exceed kMaxFileBytes.
    QByteArray fileBytes() const;
    // The same bytes whatever their size: for the recovery copy, which keeps all the coach's work.
    QByteArray unlimitedFileBytes() const;
    // Reads a tactic file into this tactic, step by step: a failure leaves the steps done before it. A
    // counted formation that does not fit the player count is completed at midfield. Returns what of the
    // extension block could not be read (empty when all was), in French.
    QStringList load(const QString& fileName);
    // The same, from the bytes of a tactic file.
    QStringList loadBytes(const QByteArray& bytes);
    // The same, from the lines of a tactic file.
    void loadLines(const QStringList& lines);

    // No tactic file is larger: 11 players and a long comment take a few kilobytes.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // The full path Save writes to; raises when the storage folder is unknown or the name cannot be a
    // file name inside it.
    QString storedFilePath() const;

private:
    void placePlayers();
    // The later phases made to hold one place per player and per opponent, and every phase's drawings made
    // to fit its places.
    void fitPhases();

    int m_playerCount = 0;
    std::vector<Player> m_players;
    QString m_name;
    FormationLines m_formation{};
    ColourTexts m_colours;
    QStringList m_comment;
    TacticAdditions m_additions;
};

// The message that tells the coach what of a file's additions could not be read, before he saves over it.
QString unreadAdditionsMessage(const QString& fileName, const QStringList& unread);
