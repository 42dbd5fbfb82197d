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
QString escape(std::initializer_list<unsigned char> bytes) {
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
                                 << QStringLiteral("caf") + escape({0xE9}) + ".tac";
        QTest::newRow("Latin-1 first and last")
            << QByteArray("\xC9t\xE9") << escape({0xC9}) + QStringLiteral("t") + escape({0xE9});
        QTest::newRow("a stray continuation byte") << QByteArray("\x80") << escape({0x80});
        QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << escape({0xC0, 0xAF});
        QTest::newRow("an overlong three-byte form")
            << QByteArray("\xE0\x80\xAF") << escape({0xE0, 0x80, 0xAF});
        // A surrogate written as UTF-8 is no character: it can never be taken for a kept byte.
        QTest::newRow("an encoded surrogate") << QByteArray("\xED\xB3\xA9") << escape({0xED, 0xB3, 0xA9});
        QTest::newRow("a sequence cut short") << QByteArray("\xE2\x82.") << escape({0xE2, 0x82}) + ".";
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << escape({0xF4, 0x90, 0x80, 0x80});
        QTest::newRow("a trophy then Latin-1")
            << QByteArray("\xF0\x9F\x8F\x86\xE9") << QStringLiteral("🏆") + escape({0xE9});
        QTest::newRow("the euro sign then a stray byte")
            << QByteArray("\xE2\x82\xAC\xAC") << QStringLiteral("€") + escape({0xAC});
        QTest::newRow("a path") << QByteArray("/tmp/\xE9quipe/caf\xE9.tac")
                                << QStringLiteral("/tmp/") + escape({0xE9}) + "quipe/caf" + escape({0xE9}) +
                                       ".tac";
    }

    void namesGiveBackTheirBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fileNameFromNative(bytes), text);
        QCOMPARE(nativeFileName(text), bytes);
        // Shown, each kept byte is U+FFFD, and only those.
        QString shown = text;
        for (QChar& c : shown)
            if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                c = kShown;
        QCOMPARE(shownFileName(text), shown);
        QVERIFY(shownFileName(text).isValidUtf16());
        QCOMPARE(quotedForMessage(text), shown);
    }

    // A file whose name holds the byte 0xE9 opens by the text of its name.
    void aLatin1NameOpens() {
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.path()) + "/caf\xE9.tac";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(writeAll(fd, "caf\xE9\r\nligne 2\r\n"));
        ::close(fd);
        const QString name = fileNameFromNative(path);
        QCOMPARE(readLines(name, 1024), (QStringList{QStringLiteral("café"), QStringLiteral("ligne 2")}));
        // A message about it shows the name as a file manager does.
        ::unlink(path.constData());
        try {
            readLines(name, 1024);
            QFAIL("no failure");
        } catch (const FileError& failure) {
            QVERIFY2(failure.message().contains(QStringLiteral("caf") + kShown + QStringLiteral(".tac")),
                     qPrintable(failure.message()));
            QVERIFY(failure.message().isValidUtf16());
        }
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "TestFileNames.moc"
