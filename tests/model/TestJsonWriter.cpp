// The block is written by hand, byte for byte as Qt's own JSON writer writes it: numbers, texts and the order
// of members, with the members of a newer version kept where they were at every level of the block.

#include "ModelFixture.h"
#include "model/JsonWriter.h"
#include "model/Tactic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

QByteArray asQt(const QJsonValue& value) {
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

template <typename Value> QByteArray asWritten(const Value& value) {
    JsonWriter writer;
    writer.beginArray();
    writer.value(value);
    writer.endArray();
    return writer.take();
}

} // namespace

class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void valuesAreWrittenAsQtWritesThem() {
        const double inf = std::numeric_limits<double>::infinity();
        for (const double number : {0.0, -0.0, 0.1, 37.5, 100.0, 100000.0, 1e15, 1e20, 1e-7,
                                    12.345678901234567, -0x1p63, 0x1p63, 1e300, -inf, std::nan("")})
            QCOMPARE(asWritten(number), asQt(number));
        for (const int number : {0, -1, 255, std::numeric_limits<int>::min()})
            QCOMPARE(asWritten(number), asQt(number));
        const QString texts[] = {QString(),
                                 QStringLiteral("Phase 2"),
                                 QStringLiteral("Défense à trois « haut » €"),
                                 QStringLiteral("\"guillemets\" \\ / \x7f"),
                                 QStringLiteral("tab\tligne\nfin\x01"),
                                 QStringLiteral("\u00a0\uffff\U0001F600"),
                                 QString(QChar(0xD800)) + u'a'};
        for (const QString& text : texts)
            QCOMPARE(asWritten(text), asQt(text));
        QCOMPARE(asWritten(true), asQt(true));
        const QJsonValue nested(
            QJsonObject{{QStringLiteral("b"), QJsonArray{1, 2.5, QStringLiteral("t\x01")}},
                        {QStringLiteral("a"), QJsonValue::Null}});
        QCOMPARE(asWritten(nested), asQt(nested));
    }

    // Known members go between kept ones in key order, in place of kept ones of the same key.
    void objectsMergeKeptMembersInKeyOrder() {
        const QJsonObject kept{{QStringLiteral("B"), 0},
                               {QStringLiteral("a"), 1},
                               {QStringLiteral("m"), 2},
                               {QStringLiteral("x"), QStringLiteral("ancien")},
                               {QStringLiteral("zz"), QJsonArray{1}},
                               {QStringLiteral("é"), true}};
        constexpr std::array<QLatin1StringView, 3> known{QLatin1StringView("b"), QLatin1StringView("x"),
                                                         QLatin1StringView("y")};
        for (const QJsonObject& keptOrNone : {kept, QJsonObject()}) {
            JsonWriter writer;
            writer.object(keptOrNone, known, [&](std::size_t k) {
                if (k != 0)
                    writer.member(known[k], int(k));
            });
            QJsonObject expected = keptOrNone;
            expected.remove(QStringLiteral("b"));
            expected.insert(QStringLiteral("x"), 1);
            expected.insert(QStringLiteral("y"), 2);
            QCOMPARE(writer.take(), QJsonDocument(expected).toJson(QJsonDocument::Compact));
        }
    }

    // A block as Qt writes it, with members this version does not know in every object, comes back the same.
    void aBlockWithNewerMembersEverywhereIsWrittenBackTheSame() {
        // clang-format off
        const QByteArray block = QJsonDocument::fromJson(json(
            "{'kalvorin':1,'A':0,'zz':{'b':[1,2.5,'t\\u0001']},'é':'x',"
            "'ball':{'x':10,'y':20,'spin':1},"
            "'opacity':{'fill':128,'outline':255,'text':255,'later':[1]},"
            "'goalkeeper':{'fill':'#12AB3C','opacity':200,'motif':'rayé'},"
            "'opponents':{'formation':[2,0,1,0,1],'coach':'Él',"
                "'colours':{'fill':'#FF0000','outline':'#000000','text':'#FFFFFF','goalkeeper':'#00FF00','stripes':2},"
                "'players':[{'x':50,'y':90,'number':1,'name':'Gardien','poste':'G','cap':true},"
                    "{'x':30,'y':70},{'x':70,'y':70},{'x':50,'y':50},{'x':50,'y':30}]},"
            "'phases':["
                "{'name':'Départ','tempo':3,'drawings':[{'type':'cone','x':12.5,'y':30,'size':2}]},"
                "{'name':'B','marks':[1,2],'ball':{'x':5,'y':6,'spin':1},"
                "'players':[{'x':1,'y':2,'arrow':true},{'x':3,'y':4},{'x':5,'y':6},{'x':7,'y':8},{'x':9,'y':10}],"
                "'opponents':[{'x':1,'y':1},{'x':2,'y':2,'o':1},{'x':3,'y':3},{'x':4,'y':4},{'x':5,'y':5}],"
                "'drawings':["
                    "{'type':'arrow','kind':'pass','from':{'x':3,'y':4,'player':1,'w':1},'to':{'x':40.25,'y':60},"
                        "'control':{'x':20,'y':30.75,'c':0},'colour':'#102030','opacity':128,'dash':[1]},"
                    "{'type':'zone','shape':'ellipse','from':{'x':10,'y':10},'to':{'x':30,'y':20,'q':1},"
                        "'fill':'#FFFFFF','fillOpacity':64,'outline':'#000000','outlineOpacity':255,'hachures':true},"
                    "{'type':'text','x':50,'y':50,'text':'Pressing « haut » \\\\','colour':'#FFFFFF',"
                        "'opacity':255,'font':'big'}]}],"
            "'drawingStyles':{'run':{'line':'dashed','colour':'#FFFF00','opacity':255,'width':3,'glow':1},"
                "'pass':{'line':'solid','colour':'#FFFFFF','opacity':255,'width':2},'future':{}}}"))
            .toJson(QJsonDocument::Compact);
        // clang-format on
        QVERIFY(block.size() > 1000);
        Tactic tactic(QStringLiteral("t"));
        QCOMPARE(tactic.loadBytes(fivePlayers() + '\0' + block), QStringList());
        QCOMPARE(tactic.phases().size(), std::size_t(2));
        QCOMPARE(tactic.phase(1).drawings.size(), std::size_t(3));
        const QByteArray bytes = tactic.fileBytes();
        const QByteArray written = bytes.mid(bytes.indexOf('\0') + 1);
        QCOMPARE(written, block);
    }

    // Qt's reader keeps a mark written "\uFEFF" at the start of a text, which its writer writes as the
    // mark itself, which its reader then drops; it drops a mark that opens a key, but orders the key by it:
    // the first save already writes what every later one does.
    void aTextOpenedByAMarkIsWrittenTheSameAtEverySave() {
        for (const char* mark : {"\\uFEFF", "\\ufeff", "\\uFeFf"}) {
            const QByteArray block = json("{'kalvorin':1,'note':'") + mark +
                                     json("nouveau','phases':[{'name':'A'},{'name':'") + mark +
                                     json("B','players':[{'x':1,'y':2},{'x':3,'y':4},{'x':5,'y':6},"
                                          "{'x':7,'y':8},{'x':9,'y':10}]}]}");
            Tactic first(QStringLiteral("t"));
            QCOMPARE(first.loadBytes(fivePlayers() + '\0' + block), QStringList());
            QCOMPARE(first.phaseName(1), QStringLiteral("B"));
            Tactic again(QStringLiteral("t"));
            QCOMPARE(again.loadBytes(first.fileBytes()), QStringList());
            QCOMPARE(again.fileBytes(), first.fileBytes());
        }
        // A mark as itself at the start of a key: dropped by the reader, which orders the key by it still.
        const QByteArray block = json("{'kalvorin':1,'motif':{'\xEF\xBB\xBF"
                                      "fill':'#7A263A','opacity':510}}");
        Tactic first(QStringLiteral("t"));
        QCOMPARE(first.loadBytes(fivePlayers() + '\0' + block), QStringList());
        Tactic again(QStringLiteral("t"));
        QCOMPARE(again.loadBytes(first.fileBytes()), QStringList());
        QCOMPARE(again.fileBytes(), first.fileBytes());
    }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "TestJsonWriter.moc"
