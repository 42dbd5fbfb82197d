// The extension block of a tactic file, as bytes on disk: a tactic without additions is written exactly as
// before; one with additions is its lines, one NUL and a JSON object; every block a coach's file can hold,
// damaged, of a newer version or built to be slow, opens its players, names what was not read and reads in
// well under a second; the block counts in the 1 MiB a tactic file may take.

#include "ModelFixture.h"
#include "model/Tactic.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Edit = std::function<void(Tactic&)>;
// Registers the std::function as a metatype so that a data table can hold code: each row of the
// first test carries the change to make to its tactic.
Q_DECLARE_METATYPE(Edit)

namespace {

// What the coach is told was not read.
const QString kDamaged =
    QStringLiteral("le bloc des ajouts, endommagé (le ballon, l'opacité des couleurs, la "
                   "couleur du gardien et ce qui s'y ajoute)");
// Unlike the damaged text, this one accompanies data that survives: the unknown members are in the
// block written back, where a damaged block leaves nothing to write.
const QString kNewer =
    QStringLiteral("ce qu'une version plus récente de Kalvorin y a ajouté (conservé tel quel)");
// These three each name a single member that was refused while the rest of the block was read.
// They are compared whole and in list order, so a change of wording in the model must be repeated
// here.
const QString kBall = QStringLiteral("le ballon");
const QString kOpacity = QStringLiteral("l'opacité des couleurs");
const QString kGoalkeeper = QStringLiteral("la couleur du gardien");

// KALVORIN_TEST_DATA comes from the build and has to be a string literal, since QStringLiteral is
// applied to it directly.
const QString kData = QStringLiteral(KALVORIN_TEST_DATA);

// head, then item as many times as fits in size bytes with tail, then tail.
QByteArray grown(const QByteArray& head, const QByteArray& item, const QByteArray& tail, qsizetype size) {
    QByteArray bytes = head;
    bytes.reserve(size);
    // The result never exceeds size as long as head and tail fit in it, but it can fall short by
    // up to one byte less than item's length. Only a one-byte item is sure to reach size exactly.
    // An empty item would loop for ever.
    while (bytes.size() + item.size() + tail.size() <= size)
        bytes += item;
    return bytes + tail;
}

// What a tactic's additions hold, one text to compare.
QString described(const TacticAdditions& additions) {
    const QString ball =
        additions.ball ? QStringLiteral("%1,%2").arg(additions.ball->xPercent).arg(additions.ball->yPercent)
                       : QStringLiteral("none");
    // The fill is one number with the opacity in its top 8 bits and the colour in the lower 24:
    // 0xC812AB3C gives "#12AB3C/200". The zero padding keeps six digits for dark colours, so
    // 0xFF000000 gives "#000000/255".
    const QString keeper = additions.goalkeeperFill
                               ? QStringLiteral("#%1/%2")
                                     .arg(*additions.goalkeeperFill & 0xFFFFFFu, 6, 16, QChar(u'0'))
                                     .arg(*additions.goalkeeperFill >> 24)
                                     .toUpper()
                               : QStringLiteral("none");
    // The kept members are not part of this text. Tests that care about them compare the additions
    // themselves or the block written back.
    return QStringLiteral("ball %1; opacity %2,%3,%4; goalkeeper %5")
        .arg(ball)
        .arg(additions.opacities[0])
        .arg(additions.opacities[1])
        .arg(additions.opacities[2])
        .arg(keeper);
}

// Must stay word for word what described() gives for additions without ball or goalkeeper and with
// the three opacities at 255.
const QString kNothing = QStringLiteral("ball none; opacity 255,255,255; goalkeeper none");

// The JSON object of bytes; empty when they are not one, which no expected block is.
QJsonObject jsonObject(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

// Every member this version knows, and one of a later version with a text outside ASCII.
TacticAdditions someAdditions() {
    TacticAdditions additions;
    additions.ball = PitchPlace{30, 70};
    // The order is fill, outline, text, as the expected JSON of the writing test shows. The three
    // values differ so that a swap is noticed, and two of them are the ends of the range.
    additions.opacities = {128, 255, 0};
    // 0xC8 is 200, so this is written as the fill "#12AB3C" with opacity 200.
    additions.goalkeeperFill = 0xC812AB3Cu;
    additions.kept = QJsonObject{{QStringLiteral("note"), QStringLiteral("Défense à trois")}};
    return additions;
}

} // namespace

// Qt Test runs each slot once per row of the table filled by the slot of the same name ending in
// _data, or once if there is none. The temporary directory is shared by all of them: the rows of
// one test write to the same file name in turn, and the directory goes away with the object.
class TestExtensionBlock : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // Writes bytes without passing through Tactic, which could not produce a damaged block, and
    // returns the path so that the call can stand directly as the argument of load().
    QString fileOf(const QString& name, const QByteArray& bytes) {
        const QString path = m_home.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    // The tactic of FivePlayers.tac, read without any block.
    QString fivePlayersSnapshot() {
        // Uses the same name, "t", as the tests that compare their own snapshot with this one, so
        // the block is the one difference between the two tactics.
        Tactic tactic(QStringLiteral("t"));
        tactic.loadBytes(fivePlayers());
        return snapshot(tactic);
    }

private slots:
    void tacticsWithoutAdditionsWriteTheirLinesOnly_data() {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("new tactic") << Edit([](Tactic&) {});
        QTest::newRow("Windows-1252 texts") << Edit([](Tactic& t) {
            t.players()[3].setName(QStringLiteral("Mbappé"));
            t.setComment({QStringLiteral("Côté gauche €")});
        });
        QTest::newRow("UTF-8 texts") << Edit(
            [](Tactic& t) { t.players()[3].setName(QStringLiteral("Łukasz")); });
        // Values equal to the defaults must not create a block, and neither must a kept object
        // that holds nothing but the version number.
        QTest::newRow("additions at their defaults") << Edit([](Tactic& t) {
            TacticAdditions defaults;
            defaults.opacities = {255, 255, 255};
            defaults.kept = QJsonObject{{QStringLiteral("kalvorin"), 1}};
            t.setAdditions(defaults);
        });
        // Goes through the reader first: once the ball and the goalkeeper are reset, nothing left
        // over from reading, such as the version, may cause a block to be written.
        QTest::newRow("ball and goalkeeper taken off after a read") << Edit([](Tactic& t) {
            QStringList unread;
            TacticAdditions read = readExtensionBlock(
                json("{'kalvorin':1,'ball':{'x':1,'y':2},'goalkeeper':{'fill':'#000000'}}"), unread);
            QVERIFY(read.ball && read.goalkeeperFill && unread.isEmpty());
            read.ball.reset();
            read.goalkeeperFill.reset();
            t.setAdditions(read);
        });
    }

    void tacticsWithoutAdditionsWriteTheirLinesOnly() {
        QFETCH(Edit, edit);
        Tactic tactic(QStringLiteral("Sans"));
        edit(tactic);
        const QByteArray bytes = tactic.fileBytes();
        // Equality with the encoded lines is the whole rule: not even a trailing NUL may be added
        // when there is nothing to put after it.
        QCOMPARE(bytes, encodeLines(tactic.toLines()));
        QVERIFY(!bytes.contains('\0'));
        tactic.saveTo(m_home.filePath(QStringLiteral("sans.tac")));
        QCOMPARE(readBytes(m_home.filePath(QStringLiteral("sans.tac"))), bytes);
    }

    void additionsFollowTheLinesAfterOneNul_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("inLines"); // how the name is written before the NUL
        // Windows-1252 has é, as the single byte E9, but no Ł. That letter forces the lines of the
        // second row into UTF-8, so both encodings are met in front of a block.
        QTest::newRow("Windows-1252") << QStringLiteral("Mbappé") << QByteArray("\r\nMbapp\xE9\r\n");
        QTest::newRow("UTF-8") << QStringLiteral("Łukasz") << QByteArray("\r\n\xC5\x81ukasz\r\n");
    }

    void additionsFollowTheLinesAfterOneNul() {
        QFETCH(QString, name);
        QFETCH(QByteArray, inLines);
        Tactic tactic(QStringLiteral("Avec"));
        tactic.players()[4].setName(name);
        tactic.setComment({QStringLiteral("Bloc médian")});
        // The copy is taken after the name and comment are set and before the additions, so its
        // bytes are exactly what must stand before the NUL.
        Tactic plain = tactic;
        tactic.setAdditions(someAdditions());

        const QByteArray bytes = tactic.fileBytes();
        QCOMPARE(bytes.count('\0'), 1);
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArray lines = bytes.left(nul);
        QCOMPARE(lines, plain.fileBytes());
        QVERIFY(lines.contains(inLines));
        // The row's tag serves as the expected encoding here, so renaming the "UTF-8" row would
        // break this check. The byte-order mark belongs to the lines; the block has none, as
        // checked below.
        QCOMPARE(lines.startsWith("\xEF\xBB\xBF"), QByteArray(QTest::currentDataTag()) == "UTF-8");

        const QByteArray block = bytes.mid(nul + 1);
        QVERIFY(!block.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!block.contains('\n'));
        QVERIFY(block.contains("\"kalvorin\":1"));
        // The literal is cut in two because "f" is a hexadecimal digit and would otherwise be
        // taken into the \xA9 escape.
        QVERIFY(block.contains("D\xC3\xA9"
                               "fense \xC3\xA0 trois")); // UTF-8 whatever the lines' encoding
        // Stateless makes a sequence cut off at the end of the block count as an error instead of
        // being held back for a next call.
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy result that is converted on assignment to QString. With auto
        // here, hasError() would be asked before anything had been decoded.
        const QString decoded = decoder.decode(block);
        QVERIFY(!decoder.hasError() && !decoded.isEmpty());
        // The kept "note" goes back to the top level, beside the known members, and the
        // goalkeeper's single number is split into a colour text and an opacity.
        const QJsonObject expected{
            {"kalvorin", 1},
            {"ball", QJsonObject{{"x", 30}, {"y", 70}}},
            {"opacity", QJsonObject{{"fill", 128}, {"outline", 255}, {"text", 0}}},
            {"goalkeeper", QJsonObject{{"fill", "#12AB3C"}, {"opacity", 200}}},
            {"note", QStringLiteral("Défense à trois")},
        };
        QCOMPARE(jsonObject(block), expected);

        const QString path = m_home.filePath(QStringLiteral("avec.tac"));
        tactic.saveTo(path);
        QCOMPARE(readBytes(path), bytes);
        Tactic read(QStringLiteral("Avec"));
        // The empty list also shows that an unknown member in a block of version 1 is kept without
        // a word to the coach; it is a higher version number that brings the message.
        QCOMPARE(read.load(path), QStringList());
        QCOMPARE(snapshot(read), snapshot(tactic));
        QCOMPARE(described(read.additions()), described(tactic.additions()));
        QVERIFY(read.additions() == tactic.additions());
        QVERIFY(read.sameContent(tactic));
        QCOMPARE(read.fileBytes(), bytes);
    }

    // FivePlayers.tac followed by a NUL and the block: what is read, what the coach is told was not, and the
    // block the tactic writes back ("" for none).
    void readingBlocks_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QStringList>("unread");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QByteArray>("written");

        const QStringList damaged{kDamaged};
        // The arguments follow the columns declared above. An empty last argument means that the
        // tactic must be written back without any block.
        const auto row = [](const char* tag, const QByteArray& block, const QStringList& unread,
                            const QString& read, const QByteArray& written) {
            QTest::newRow(tag) << block << unread << read << written;
        };

        // From here to the nested arrays the block as a whole is refused: one message, no
        // additions, and nothing of it written back, even where its ball taken alone would be
        // readable.
        row("brace then garbage", "{garbage\x01\xFF", damaged, kNothing, "");
        row("cut short", json("{'kalvorin':1,'ball':{'x':10"), damaged, kNothing, "");
        row("a second value after the object", json("{'kalvorin':1,'note':1}[]"), damaged, kNothing, "");
        // 1e400 does not fit in a double, which spoils the whole block. The 1e300 further down is
        // a valid number that is merely out of range, so there only the ball is lost.
        row("number beyond double, 1e400", json("{'kalvorin':1,'ball':{'x':1e400,'y':20}}"), damaged,
            kNothing, "");
        // A block needs a version, as a number and not zero. Without one its members are not
        // interpreted, although this ball is well formed.
        row("no version", json("{'ball':{'x':10,'y':20}}"), damaged, kNothing, "");
        row("version 0", json("{'kalvorin':0,'ball':{'x':10,'y':20}}"), damaged, kNothing, "");
        row("version as a text", json("{'kalvorin':'1','ball':{'x':10,'y':20}}"), damaged, kNothing, "");
        // Deep nesting has to end as a damaged block; a reader that recursed without a limit could
        // exhaust the stack on it.
        row("100000 nested arrays",
            json("{'kalvorin':1,'note':") + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", damaged,
            kNothing, "");

        row("newer version: unknown members kept as they were",
            json("{'kalvorin':2,'ball':{'x':10,'y':20,'spin':{'a':[1,2.5,null,'\\u00e9\\u0000']}},"
                 "'staff':[{'x':40,'y':30,'name':'Équipe B'}],'drawings':{'2':true},'équipe':-0.25}"),
            {kNewer}, QStringLiteral("ball 10,20; opacity 255,255,255; goalkeeper none"),
            json("{'kalvorin':1,'ball':{'x':10,'y':20,'spin':{'a':[1,2.5,null,'é\\u0000']}},"
                 "'staff':[{'x':40,'y':30,'name':'Équipe B'}],'drawings':{'2':true},'équipe':-0.25}"));
        // The last value wins for the version too: the 1 at the end replaces the 2, so nothing is
        // said about a newer version.
        row("duplicate keys: the last one counts",
            json("{'kalvorin':2,'ball':{'x':1,'y':2},'ball':{'x':3,'y':4},'kalvorin':1}"), {},
            QStringLiteral("ball 3,4; opacity 255,255,255; goalkeeper none"),
            json("{'kalvorin':1,'ball':{'x':3,'y':4}}"));

        // Left open after a comma, so that each row below adds one member and the closing brace.
        // If that member is unreadable it alone is dropped: the note survives and the block
        // written back equals kept.
        const QByteArray keep = json("{'kalvorin':1,'note':'garde',");
        const QByteArray kept = json("{'kalvorin':1,'note':'garde'}");
        row("ball beyond 100", keep + json("'ball':{'x':101,'y':20}}"), {kBall}, kNothing, kept);
        row("ball below 0", keep + json("'ball':{'x':10,'y':-1}}"), {kBall}, kNothing, kept);
        row("ball fractional", keep + json("'ball':{'x':10.5,'y':20}}"), {kBall}, kNothing, kept);
        row("ball huge, 1e300", keep + json("'ball':{'x':1e300,'y':20}}"), {kBall}, kNothing, kept);
        row("ball as texts", keep + json("'ball':{'x':'10','y':'20'}}"), {kBall}, kNothing, kept);
        row("ball not an object", keep + json("'ball':[10,20]}"), {kBall}, kNothing, kept);
        row("opacity 256", keep + json("'opacity':{'fill':256}}"), {kOpacity}, kNothing, kept);
        // Colours that are not given count as 255 and are written out in full afterwards. An
        // unknown member inside "opacity" is kept there and is not reported.
        row("opacity of one colour", keep + json("'opacity':{'outline':128,'later':[1]}}"), {},
            QStringLiteral("ball none; opacity 255,128,255; goalkeeper none"),
            json(
                "{'kalvorin':1,'note':'garde','opacity':{'fill':255,'outline':128,'text':255,'later':[1]}}"));
        row("goalkeeper #12345G", keep + json("'goalkeeper':{'fill':'#12345G'}}"), {kGoalkeeper}, kNothing,
            kept);
        row("goalkeeper opacity -1", keep + json("'goalkeeper':{'fill':'#123456','opacity':-1}}"),
            {kGoalkeeper}, kNothing, kept);
        // Lower-case digits are accepted and written back in upper case; a missing opacity is read
        // as 255.
        row("goalkeeper in lower case without opacity", keep + json("'goalkeeper':{'fill':'#12ab3c'}}"), {},
            QStringLiteral("ball none; opacity 255,255,255; goalkeeper #12AB3C/255"),
            json("{'kalvorin':1,'note':'garde','goalkeeper':{'fill':'#12AB3C','opacity':255}}"));
        // Each member fails for its own reason: no y, a negative opacity, a colour without "#".
        // The list of what was not read must come in this order.
        row("every known member unreadable",
            keep + json("'ball':{'x':5},'opacity':{'text':-3},'goalkeeper':{'fill':'12AB3C'}}"),
            {kBall, kOpacity, kGoalkeeper}, kNothing, kept);

        // As large as the 1 MiB of a file allows.
        const qsizetype room = Tactic::kMaxFileBytes - fivePlayers().size() - 1;
        // "é" takes two bytes, so the text may end one byte short of room. That is enough here,
        // where the test asks for a file no larger than the limit.
        const QByteArray text = grown(json("{'kalvorin':1,'note':'"), "é", "\"}", room);
        row("a megabyte text", text, {}, kNothing, text);
        // Each ",0" takes two bytes, which gives about half a million values from the megabyte.
        const QByteArray items = grown(json("{'kalvorin':1,'note':[0"), ",0", "]}", room);
        row("half a million items", items, {}, kNothing, items);
        // The last ball differs from all those before it, so the row shows that the last one
        // counts, and the time limit shows that repeating a key does not make reading slow.
        row("one key repeated forty thousand times",
            grown(json("{'kalvorin':1"), json(",'ball':{'x':1,'y':2}"), json(",'ball':{'x':99,'y':98}}"),
                  room),
            {}, QStringLiteral("ball 99,98; opacity 255,255,255; goalkeeper none"),
            json("{'kalvorin':1,'ball':{'x':99,'y':98}}"));
    }

    void readingBlocks() {
        QFETCH(QByteArray, block);
        QFETCH(QStringList, unread);
        QFETCH(QString, read);
        QFETCH(QByteArray, written);

        // '\0' is appended as a char, which adds a real zero byte; as a string literal it would
        // add nothing.
        const QByteArray bytes = fivePlayers() + '\0' + block;
        // Checks the table itself: a larger file would be refused for its size before its block
        // could show anything.
        QVERIFY(bytes.size() <= Tactic::kMaxFileBytes);
        const QString path = fileOf(QStringLiteral("bloc.tac"), bytes);
        Tactic tactic(QStringLiteral("t"));
        QStringList told;
        QElapsedTimer timer;
        // Only the load is timed, so building the large blocks and writing the file do not count
        // against the budget.
        timer.start();
        const QString raised = messageOf([&] { told = tactic.load(path); });
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(raised, QStringLiteral("(none)"));
        QVERIFY2(elapsed < readBudgetMs(), qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

        // Whatever the block holds, the players and the rest of the lines must come out as if it
        // were not there.
        QCOMPARE(snapshot(tactic), fivePlayersSnapshot());
        QCOMPARE(told, unread);
        QCOMPARE(described(tactic.additions()), read);

        const QByteArray again = tactic.fileBytes();
        if (written.isEmpty()) {
            QCOMPARE(again, fivePlayers());
        } else {
            // Should no NUL be found, indexOf gives -1 and this takes zero bytes, so a missing
            // block fails the comparison instead of reading out of bounds.
            QCOMPARE(again.first(again.indexOf('\0') + 1), fivePlayers() + '\0');
            QCOMPARE(again.count('\0'), 1);
            // Compared as objects and not as bytes, because rewriting may change escapes, key
            // order and the case of a colour.
            QCOMPARE(jsonObject(again.mid(again.indexOf('\0') + 1)), jsonObject(written));
        }
    }

    void theMessageNamesTheFileAndWhatWasNotRead() {
        const QString message =
            unreadAdditionsMessage(QStringLiteral("/stade/Attaque.tac"), {kBall, kGoalkeeper});
        QVERIFY2(message.contains(u"« /stade/Attaque.tac »"), qPrintable(message));
        // Several items are joined by " ; " after the colon and closed by a full stop.
        QVERIFY2(message.contains(u": le ballon ; la couleur du gardien."), qPrintable(message));
    }

    // Files whose bytes after a zero byte are not a block: the lines open, nothing is reported, nothing is
    // written after them.
    void bytesThatAreNoBlockAreIgnored_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QByteArray five = fivePlayers();
        const QStringList fiveLines = decodeLines(five);
        const QByteArray block = json("{'kalvorin':1,'ball':{'x':1,'y':2}}");
        // The length is given because the literal begins with a zero byte, at which the
        // constructor would otherwise stop: one NUL, five letters, CR and LF make 8.
        QTest::newRow("text after the NUL") << five + QByteArray("\0perdu\r\n", 8) << fiveLines;
        QTest::newRow("nothing after the NUL") << five + '\0' << fiveLines;
        // Only a "{" directly after the first NUL makes a block. That is why "{garbage" is
        // reported as damaged in the other table, while this row and the next two are silently
        // ignored.
        QTest::newRow("a space before the brace") << five + '\0' + ' ' + block << fiveLines;
        QTest::newRow("a second NUL before the brace") << five + '\0' + '\0' + block << fiveLines;
        QTest::newRow("an array") << five + '\0' + '[' + block + ']' << fiveLines;

        // Without the check of the byte-order mark, the bytes after the first zero byte would start with "{".
        const auto utf16 = [](const QStringList& lines, bool bigEndian) {
            // The byte-order mark comes first, then each UTF-16 unit as two bytes in the chosen
            // order. Every ASCII character thus brings a zero byte into the file.
            QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
            for (const QChar c : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")) {
                const char low = char(c.unicode() & 0xFF);
                const char high = char(c.unicode() >> 8);
                bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
            }
            return bytes;
        };
        QStringList le = fiveLines;
        // In little endian "x{" is 78 00 7B 00: the first zero byte is followed by 7B, the brace,
        // just as before a real block.
        le[0] = QStringLiteral("x{");
        le << QString::fromUtf8(block);
        QTest::newRow("UTF-16 LE") << utf16(le, false) << le;
        QStringList be = le;
        // In big endian "{" is 00 7B, so the zero byte and the brace come straight after the mark.
        be[0] = QStringLiteral("{");
        QTest::newRow("UTF-16 BE") << utf16(be, true) << be;
    }

    void bytesThatAreNoBlockAreIgnored() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QVERIFY(bytes.count('\0') > 0);
        Tactic tactic(QStringLiteral("t"));
        // The list starts out filled, so that only a load that really returned an empty one can
        // pass the comparison below.
        QStringList told{QStringLiteral("(not read)")};
        const QString raised =
            messageOf([&] { told = tactic.load(fileOf(QStringLiteral("sans-bloc.tac"), bytes)); });
        QCOMPARE(raised, QStringLiteral("(none)"));
        QCOMPARE(told, QStringList());
        QCOMPARE(tactic.toLines(), lines);
        QVERIFY(tactic.additions().isEmpty());
        // Holds for the UTF-16 rows as well: the tactic is not written back in the encoding it was
        // read from.
        QVERIFY(!tactic.fileBytes().contains('\0'));
    }

    // The block is part of the file: a tactic whose block takes it over 1 MiB is not written, at the byte.
    void theBlockCountsInTheSizeLimitOnSaving() {
        Tactic tactic(QStringLiteral("Lourde"), 5, {2, 0, 1, 0, 1});
        const auto withNote = [&tactic](qsizetype size) {
            TacticAdditions additions;
            // Each "a" is one byte in the JSON, so the file grows by exactly one byte per
            // character asked for.
            additions.kept = QJsonObject{{QStringLiteral("note"), QString(size, u'a')}};
            tactic.setAdditions(additions);
        };
        // With an empty note the file already holds the NUL, the version and the frame of the
        // note, so what is left up to the limit is exactly the length that fits.
        withNote(0);
        const qsizetype fitting = Tactic::kMaxFileBytes - tactic.fileBytes().size();
        // The lines are under 200 bytes, so a size check that looked at them alone could never
        // refuse this tactic.
        QVERIFY(encodeLines(tactic.toLines()).size() < 200);

        // The limit itself is allowed; the refusal starts one byte above it.
        withNote(fitting);
        QCOMPARE(tactic.fileBytes().size(), Tactic::kMaxFileBytes);

        withNote(fitting + 1);
        QVERIFY_THROWS_EXCEPTION(FileError, tactic.fileBytes());
        const QString raised = messageOf([&] { tactic.fileBytes(); });
        QVERIFY2(
            raised.startsWith(u"La tactique « Lourde » est trop volumineuse pour être enregistrée (plus de "
                              u"1048576 octets)"),
            qPrintable(raised));
        const QString path = m_home.filePath(QStringLiteral("lourde.tac"));
        // The refusal has to come before the file is created, so that a failed save leaves nothing
        // on disk.
        QVERIFY_THROWS_EXCEPTION(FileError, tactic.saveTo(path));
        QVERIFY(!QFile::exists(path));
    }

    void theBlockCountsInTheSizeLimitOnOpening_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("message"); // a part of it; "(none)" when the file opens

        // What remains for the block after the lines and the one NUL. The one-byte "a" lets
        // grown() hit this size exactly, which the first two rows depend on.
        const qsizetype room = Tactic::kMaxFileBytes - fivePlayers().size() - 1;
        QTest::newRow("file at the limit")
            << grown(json("{'kalvorin':1,'note':'"), "a", "\"}", room) << QStringLiteral("(none)");
        QTest::newRow("file one byte over the limit")
            << grown(json("{'kalvorin':1,'note':'"), "a", "\"}", room + 1)
            << QStringLiteral("est trop volumineux (plus de 1048576 octets).");
        // 1e15 is written back as 1000000000000000: a third of the limit on disk, over it once written.
        QTest::newRow("within the limit, over it once written")
            << grown(json("{'kalvorin':1,'note':[0"), ",1e15", "]}", Tactic::kMaxFileBytes / 3 - 1000)
            << QStringLiteral(
                   "est trop volumineux : la tactique qu'il contient dépasserait 1048576 octets une fois "
                   "enregistrée.");
    }

    // In the last row ",1e15" takes 5 bytes on disk and 17 once written. About 348,500 bytes hold
    // some 69,700 of them, which become about 1,185,000 bytes, over the 1,048,576 allowed, so
    // opening is refused although the file itself is small enough.
    void theBlockCountsInTheSizeLimitOnOpening() {
        QFETCH(QByteArray, block);
        QFETCH(QString, message);
        const QString path = fileOf(QStringLiteral("limite.tac"), fivePlayers() + '\0' + block);
        Tactic tactic(QStringLiteral("t"));
        const QString raised = messageOf([&] { tactic.load(path); });
        if (message == u"(none)") {
            QCOMPARE(raised, message);
            // Confirms that the row really sits on the limit; the next line shows that writing the
            // tactic back does not add a byte.
            QCOMPARE(QFileInfo(path).size(), Tactic::kMaxFileBytes);
            QCOMPARE(tactic.fileBytes().size(), Tactic::kMaxFileBytes);
        } else {
            QVERIFY2(raised.startsWith(u"Le fichier « ") && raised.contains(u"limite.tac »"),
                     qPrintable(raised));
            QVERIFY2(raised.contains(message), qPrintable(raised));
        }
    }

    // The fuzzer's seeds with a block open as their names say.
    void fuzzSeedsWithABlock_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("unread");
        QTest::newRow("valid") << QStringLiteral("fuzz-seed-block.tac") << QStringList();
        QTest::newRow("damaged") << QStringLiteral("fuzz-seed-block-damaged.tac") << QStringList{kDamaged};
        QTest::newRow("newer") << QStringLiteral("fuzz-seed-block-newer.tac") << QStringList{kNewer};
        QTest::newRow("phases") << QStringLiteral("fuzz-seed-block-phases.tac") << QStringList();
        QTest::newRow("drawings") << QStringLiteral("fuzz-seed-block-drawings.tac") << QStringList();
    }

    void fuzzSeedsWithABlock() {
        QFETCH(QString, file);
        QFETCH(QStringList, unread);
        const QString path = kData + u'/' + file;
        // Ties the seeds to FivePlayers.tac: if that file changes, they have to be made again, or
        // the snapshot comparison below would no longer mean anything.
        QVERIFY(readBytes(path).startsWith(fivePlayers() + '\0' + '{'));
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(tactic.load(path), unread);
        QCOMPARE(snapshot(tactic), fivePlayersSnapshot());
        // Stricter than the comparison of objects above: a block read in full must come back byte
        // for byte. The damaged and newer seeds are left out, since a damaged block is dropped and
        // a newer one is written with version 1.
        if (unread.isEmpty())
            QCOMPARE(tactic.fileBytes(), readBytes(path));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExtensionBlock)
#include "TestExtensionBlock.moc"
