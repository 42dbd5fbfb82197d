// Fuzz target of the tactic-file reader: arbitrary bytes go through the decoding and line splitting of a
// file read, then into a fresh tactic, exactly as Open reads a file once its bytes are in memory.
//
// Every input must end in a loaded tactic that holds together and comes back the same when written and read
// again, or in a failure of the EKalvorin family.
// Anything else - another exception, a crash, a sanitizer report, a hang, unbounded memory - is a finding.

#include "model/Tactic.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "FINDING: a loaded tactic breaks its own rules: %s\n", what);
    std::abort();
}

// What every tactic holds, whatever file it came from.
void CheckLoadedTactic(const TTactic& tactic) {
    const int n = tactic.nbPlayer();
    if (n < 5 || n > 11 || static_cast<std::size_t>(n) > tactic.TabPlayer().size())
        Finding("player count");
    int sum = 1;
    for (const int count : tactic.Postes()) {
        if (count < 0)
            Finding("negative formation line");
        sum += count;
    }
    if (sum != n)
        Finding("formation does not add up to the player count");
    for (const QString& color : tactic.Color())
        if (!IsColorText(color))
            Finding("colour text");
    for (int i = 0; i < n; ++i) {
        const TPlayer& player = tactic.TabPlayer()[i];
        if (player.Numero() < 0 || player.Numero() > 99)
            Finding("shirt number");
        if (player.PosLat() < 0 || player.PosLat() > 100 || player.PosLon() < 0 || player.PosLon() > 100)
            Finding("position");
    }
}

// Everything the tactic file keeps of a tactic: the players in use, the formation, colours and comment.
QStringList Kept(const TTactic& tactic) {
    QStringList kept{QString::number(tactic.nbPlayer())};
    for (int i = 0; i < tactic.nbPlayer(); ++i)
        kept += tactic.TabPlayer()[i].ToStringList();
    for (const int count : tactic.Postes())
        kept << QString::number(count);
    kept += QStringList(tactic.Color().begin(), tactic.Color().end());
    kept << QStringLiteral("--") << tactic.Commentaire();
    return kept;
}

// A loaded tactic, written and read again, comes back the same.
void CheckRoundTrip(const TTactic& tactic) {
    TTactic again(QStringLiteral("f"));
    try {
        again.ImportLines(DecodeLines(EncodeLines(tactic.ToStringList())));
    } catch (const EKalvorin&) {
        Finding("a loaded tactic, written again, does not open");
    }
    if (Kept(again) != Kept(tactic))
        Finding("a loaded tactic, written again, opens different");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TTactic tactic(QStringLiteral("f"));
    try {
        tactic.ImportLines(DecodeLines(bytes));
    } catch (const EKalvorin&) {
        // A refused file: the failure the user is shown.
        return 0;
    }
    CheckLoadedTactic(tactic);
    CheckRoundTrip(tactic);
    return 0;
}
