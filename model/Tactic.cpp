#include "model/Tactic.h"

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Rounding.h"
#include "platform/TextFile.h"

namespace {

const QString kCommentMarker = QStringLiteral("Commentaire");
const PColor kDefaultColors = {QStringLiteral("FF0000"), QStringLiteral("000000"), QStringLiteral("000000")};
const PPostes kDefaultFormation = {4, 0, 4, 0, 2};

struct Line {
    int posLon;
    const char16_t* codes[3]; // left, centre, right
};

// From the goal upward, in the order of the formation's entries.
const Line kLines[5] = {
    {78, {u"DG", u"DC", u"DD"}},    {64, {u"MDG", u"MDC", u"MDD"}}, {50, {u"MG", u"MC", u"MD"}},
    {36, {u"MOG", u"MOC", u"MOD"}}, {22, {u"AG", u"AC", u"AD"}},
};

bool IsHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

void CheckColorText(const QString& text) {
    if (text.size() != 6)
        throw EKalvorin(QStringLiteral("Probleme avec les couleurs"));
    for (const QChar c : text)
        if (!IsHexDigit(c))
            throw EKalvorin(QStringLiteral("Probleme avec les couleurs"));
}

// The centre of the k-th of count equal bands across the pitch, in percent.
int BandCentre(int k, int count) {
    const double band = 100.0 / count;
    const double right = 100.0 * k / count;
    const double left = band * (k - 1);
    return Round((right - left) / 2 + left);
}

int SideOf(int posLat) {
    if (posLat <= 24)
        return 0;
    if (posLat >= 76)
        return 2;
    return 1;
}

// The formation line that a poste code counts in, or -1: two-letter codes by their first letter,
// others by their second; upper case only.
int LineOfPoste(const QString& poste) {
    if (poste.size() == 2) {
        switch (poste[0].unicode()) {
        case u'D':
            return 0;
        case u'M':
            return 2;
        case u'A':
            return 4;
        default:
            return -1;
        }
    }
    if (poste.size() < 2)
        return -1;
    switch (poste[1].unicode()) {
    case u'D':
        return 1;
    case u'O':
        return 3;
    default:
        return -1;
    }
}

// A text of a tactic file holds no line break of its own: one would shift every line after it.
QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

bool IsStorableName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

} // namespace

TTactic::TTactic(const QString& FN) : FnbPlayer(11), FTabPlayer(11), Fname(FN) {
    SetPostes(kDefaultFormation);
    SetColor(kDefaultColors);
    PlacePlayers();
}

TTactic::TTactic(const QString& FN, int nb, const PPostes& post) : Fname(FN) {
    SetnbPlayer(nb);
    FTabPlayer.resize(nb);
    SetPostes(post);
    SetColor(kDefaultColors);
    PlacePlayers();
}

void TTactic::SetnbPlayer(int value) {
    if (value < 5 || value > 11)
        throw EKalvorin(QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
    FnbPlayer = value;
}

void TTactic::SetPostes(const PPostes& value) {
    int sum = 1;
    for (const int count : value) {
        if (count < 0)
            throw EKalvorin(QStringLiteral("le nombre de joueurs par ligne ne peut pas être négatif"));
        sum += count;
    }
    if (sum != FnbPlayer)
        throw EKalvorin(QStringLiteral("le nombre de joueurs ne correspond pas"));
    Fpostes = value;
}

void TTactic::SetColor(const PColor& value) {
    for (const QString& text : value)
        CheckColorText(text);
    Fcolor = value;
}

void TTactic::SetColorEntry(int index, const QString& value) {
    CheckColorText(value);
    Fcolor.at(static_cast<std::size_t>(index)) = value;
}

void TTactic::Edit(const PPostes& post) {
    SetPostes(post);
    PlacePlayers();
}

void TTactic::PlacePlayers() {
    TPlayer& keeper = FTabPlayer[0];
    keeper.SetPoste(QStringLiteral("GB"));
    keeper.SetPosLat(50);
    keeper.SetPosLon(91);

    std::size_t slot = 1;
    for (std::size_t line = 0; line < Fpostes.size(); ++line) {
        const int count = Fpostes[line];
        for (int k = 1; k <= count; ++k) {
            const int posLat = BandCentre(k, count);
            TPlayer& player = FTabPlayer.at(slot++);
            player.SetPoste(QString::fromUtf16(kLines[line].codes[SideOf(posLat)]));
            player.SetPosLat(posLat);
            player.SetPosLon(kLines[line].posLon);
        }
    }
}

QStringList TTactic::ToLines() const {
    QStringList lines;
    lines.reserve(8 * FnbPlayer + 4 + Fcommentaire.size());
    for (int i = 0; i < FnbPlayer; ++i)
        for (const QString& text : FTabPlayer[i].ToStringList())
            lines.append(OneLine(text));
    for (const QString& color : Fcolor)
        lines.append(color);
    lines.append(kCommentMarker);
    for (const QString& text : Fcommentaire)
        lines.append(OneLine(text));
    return lines;
}

QString TTactic::StoredFilePath() const {
    const QString folder = StorageFolder();
    if (folder.isEmpty())
        throw EFileError(
            QStringLiteral("Le dossier des tactiques est introuvable : la tactique « %1 » n'a pas été "
                           "enregistrée")
                .arg(Fname));
    const QString path = folder + PathSeparator() + Fname + QStringLiteral(".tac");
    if (!IsStorableName(Fname))
        throw EFileError(FileCreateMessage(path, QStringLiteral("nom de fichier invalide")));
    return path;
}

void TTactic::Save() const {
    WriteLines(StoredFilePath(), ToLines());
}

void TTactic::Export(const QString& fileName) const {
    WriteLines(fileName, ToLines());
}

void TTactic::Import(const QString& fileName) {
    ImportLines(ReadLines(fileName, MaxFileSize));
}

void TTactic::ImportLines(const QStringList& lines) {
    int n = (static_cast<int>(lines.size()) - 3) / 8;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i] == kCommentMarker) {
            n = (static_cast<int>(i) - 3) / 8;
            break;
        }
    }
    if (n > static_cast<int>(FTabPlayer.size()))
        throw EKalvorin(QStringLiteral("Le nombre de joueurs doit être compris entre 5 et 11"));
    SetnbPlayer(n);

    PPostes counted{};
    for (int i = 0; i < n; ++i) {
        FTabPlayer[i].FromTStringList(lines.mid(8 * i, 8));
        if (const int line = LineOfPoste(FTabPlayer[i].Poste()); line >= 0)
            ++counted[line];
    }

    SetColor({LineAt(lines, 8 * n), LineAt(lines, 8 * n + 1), LineAt(lines, 8 * n + 2)});
    SetPostes(counted);
    Fcommentaire = lines.mid(8 * n + 4);
}
