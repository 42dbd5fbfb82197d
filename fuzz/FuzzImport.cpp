// Fuzz target of the tactic-file reader: arbitrary bytes go through the decoding and line splitting of a
// file read and the reading of its extension block, into a fresh tactic, exactly as Open reads a file once
// its bytes are in memory.
//
// Every input must end in a loaded tactic that holds together and comes back the same when written and read
// again, or in a failure of the KalvorinError family.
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

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "FINDING: a loaded tactic breaks its own rules: %s\n", what);
    std::abort();
}

// What every tactic holds, whatever file it came from.
void checkLoadedTactic(const Tactic& tactic) {
    const int n = tactic.playerCount();
    if (n < 5 || n > 11 || static_cast<std::size_t>(n) > tactic.players().size())
        finding("player count");
    int sum = 1;
    for (const int count : tactic.formation()) {
        if (count < 0)
            finding("negative formation line");
        sum += count;
    }
    if (sum != n)
        finding("formation does not add up to the player count");
    for (const QString& color : tactic.colours())
        if (!isColorText(color))
            finding("colour text");
    for (int i = 0; i < n; ++i) {
        const Player& player = tactic.players()[i];
        if (player.number() < 0 || player.number() > 99)
            finding("shirt number");
        if (player.xPercent() < 0 || player.xPercent() > 100 || player.yPercent() < 0 ||
            player.yPercent() > 100)
            finding("position");
    }
}

// Everything the tactic file keeps of a tactic: the players in use, the formation, colours and comment.
QStringList keptOf(const Tactic& tactic) {
    QStringList kept{QString::number(tactic.playerCount())};
    for (int i = 0; i < tactic.playerCount(); ++i)
        kept += tactic.players()[i].toLines();
    for (const int count : tactic.formation())
        kept << QString::number(count);
    kept += QStringList(tactic.colours().begin(), tactic.colours().end());
    kept << QStringLiteral("--") << tactic.comment();
    return kept;
}

// A loaded tactic, written and read again, comes back the same, additions included; the bytes before the
// NUL are those of the same tactic without its additions.
void checkRoundTrip(const Tactic& tactic) {
    Tactic again(QStringLiteral("f"));
    QByteArray written;
    try {
        written = tactic.fileBytes();
    } catch (const FileError&) {
        // Over the size limit once written: refused on saving, with its message.
        return;
    }
    if (written.contains('\0') == tactic.additions().isEmpty())
        finding("a tactic with additions is written without a block, or one without with a block");
    Tactic plain = tactic;
    plain.setAdditions({});
    const qsizetype nul = written.indexOf('\0');
    if ((nul < 0 ? written : written.first(nul)) != plain.fileBytes())
        finding("the lines before the NUL differ from those of the tactic without its additions");
    try {
        if (!again.loadBytes(written).isEmpty())
            finding("what was written is not all read back");
    } catch (const KalvorinError&) {
        finding("a loaded tactic, written again, does not open");
    }
    if (keptOf(again) != keptOf(tactic) || !(again.additions() == tactic.additions()))
        finding("a loaded tactic, written again, opens different");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Tactic tactic(QStringLiteral("f"));
    try {
        (void)tactic.loadBytes(bytes);
    } catch (const KalvorinError&) {
        // A refused file: the failure the user is shown.
        return 0;
    }
    checkLoadedTactic(tactic);
    checkRoundTrip(tactic);
    return 0;
}
