// File names that are not UTF-8: a name written in Latin-1 by an older system reads as a text that gives
// back its very bytes, shows with U+FFFD where a byte is not UTF-8, and the file it names opens.

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

const QChar kShown = QChar::ReplacementCharacter;

// The text of bytes kept from outside UTF-8.
QString Escape(std::initializer_list<unsigned char> bytes) {
    QString text;
    for (const unsigned char byte : bytes)
        text += QChar(char16_t(0xDC00 + byte));
    return text;
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void namesGiveBackTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("Plan.tac") << QStringLiteral("Plan.tac");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xC5\x81\xC3\xB3"
                                             "d\xC5\xBA.tac")
                               << QStringLiteral("café Łódź.tac");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.tac")
                                 << QStringLiteral("caf") + Escape({0xE9}) + ".tac";
        QTest::newRow("Latin-1 first and last")
            << QByteArray("\xC9t\xE9") << Escape({0xC9}) + QStringLiteral("t") + Escape({0xE9});
        QTest::newRow("a stray continuation byte") << QByteArray("\x80") << Escape({0x80});
        QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << Escape({0xC0, 0xAF});
        QTest::newRow("an overlong three-byte form")
            << QByteArray("\xE0\x80\xAF") << Escape({0xE0, 0x80, 0xAF});
        // A surrogate written as UTF-8 is no character: it can never be taken for a kept byte.
        QTest::newRow("an encoded surrogate") << QByteArray("\xED\xB3\xA9") << Escape({0xED, 0xB3, 0xA9});
        QTest::newRow("a sequence cut short") << QByteArray("\xE2\x82.") << Escape({0xE2, 0x82}) + ".";
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << Escape({0xF4, 0x90, 0x80, 0x80});
        QTest::newRow("a trophy then Latin-1")
            << QByteArray("\xF0\x9F\x8F\x86\xE9") << QStringLiteral("🏆") + Escape({0xE9});
        QTest::newRow("the euro sign then a stray byte")
            << QByteArray("\xE2\x82\xAC\xAC") << QStringLiteral("€") + Escape({0xAC});
        QTest::newRow("a path") << QByteArray("/tmp/\xE9quipe/caf\xE9.tac")
                                << QStringLiteral("/tmp/") + Escape({0xE9}) + "quipe/caf" + Escape({0xE9}) +
                                       ".tac";
    }

    void namesGiveBackTheirBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FileNameFromNative(bytes), text);
        QCOMPARE(NativeFileName(text), bytes);
        // Shown, each kept byte is U+FFFD, and only those.
        QString shown = text;
        for (QChar& c : shown)
            if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                c = kShown;
        QCOMPARE(ShownFileName(text), shown);
        QVERIFY(ShownFileName(text).isValidUtf16());
        QCOMPARE(Quoted(text), shown);
    }

    // A file whose name holds the byte 0xE9 opens by the text of its name.
    void aLatin1NameOpens() {
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.path()) + "/caf\xE9.tac";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(WriteAll(fd, "caf\xE9\r\nligne 2\r\n"));
        ::close(fd);
        const QString name = FileNameFromNative(path);
        QCOMPARE(ReadLines(name, 1024), (QStringList{QStringLiteral("café"), QStringLiteral("ligne 2")}));
        // A message about it shows the name as a file manager does.
        ::unlink(path.constData());
        try {
            ReadLines(name, 1024);
            QFAIL("no failure");
        } catch (const EFileError& failure) {
            QVERIFY2(failure.Message().contains(QStringLiteral("caf") + kShown + QStringLiteral(".tac")),
                     qPrintable(failure.Message()));
            QVERIFY(failure.Message().isValidUtf16());
        }
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "TestFileNames.moc"
