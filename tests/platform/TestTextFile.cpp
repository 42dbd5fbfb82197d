/*
 * Checks how text files are decoded, encoded, saved and read, what happens when a save or read
 * fails, and how line lookup and system error texts behave. The codec tests work on byte arrays in
 * memory and run their tables through decodeLines and encodeLines in both directions. The file
 * tests each work in a temporary folder of their own, so they share no state and can run in any
 * order. Two of them look at a save from outside while it runs: one through the folder events the
 * kernel records, the other with a second thread removing leftovers.
 */
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with non-empty bytes for a failed open to show.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot named before the suffix, which then runs once per row and takes its values with QFETCH.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void decodesLinesAndEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // CR LF counts as one break and any other CR or LF as one each: CR LF ends "a", LF ends an
        // empty line, CR ends "b", the next CR ends another empty line, and "c" needs no break.
        QTest::newRow("mixed breaks") << QByteArray("a\r\n\nb\r\rc") << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("no break at end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // A break ends a line rather than separating two, so four breaks give four lines and no
        // fifth empty one after the last.
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one break") << QByteArray("\r\n") << QStringList{""};
        // The length 11 is given because a QByteArray built from a plain literal would stop at the
        // NUL itself, and the decoder would not be tested. A change to the literal needs a new
        // count.
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd\r\n", 11) << QStringList{"a", "b"};
        QTest::newRow("NUL first") << QByteArray("\0a\r\n", 4) << QStringList{};
        QTest::newRow("Windows-1252 accents") << QByteArray("\xE9t\xE9 \x80 \x9C") << QStringList{"été € œ"};
        QTest::newRow("UTF-8 without mark is Windows-1252") << QByteArray("\xC3\xA9") << QStringList{"Ã©"};
        // The literal is split before "d" because a hex escape takes every hex digit that follows
        // it: \xB3d would be read as one escape.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n\xC5\x81\xC3\xB3"
                                                  "d\xC5\xBA\r\n")
                                    << QStringList{"été", "Łódź"};
        QTest::newRow("UTF-16 LE mark")
            << QByteArray("\xFF\xFE\xE9\x00\r\x00\n\x00z\x00", 10) << QStringList{"é", "z"};
        QTest::newRow("UTF-16 BE mark")
            << QByteArray("\xFE\xFF\x00\xE9\x00\n\x04\x16", 8) << QStringList{"é", "Ж"};
        // In UTF-16 the text ends at a whole zero unit, not at a zero byte: the 00 after "x" is
        // the high half of that letter.
        QTest::newRow("UTF-16 NUL") << QByteArray("\xFF\xFEx\x00\x00\x00y\x00", 8) << QStringList{"x"};
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        // A surrogate without its other half is no character: it reads as the replacement character.
        const QString replaced = QStringLiteral("a\uFFFDb");
        QTest::newRow("UTF-16 LE lone high surrogate") << QByteArray("\xFF\xFE"
                                                                     "a\x00\x00\xD8"
                                                                     "b\x00",
                                                                     8)
                                                       << QStringList{replaced};
        QTest::newRow("UTF-16 BE lone low surrogate") << QByteArray("\xFE\xFF\x00"
                                                                    "a\xDC\x00\x00"
                                                                    "b",
                                                                    8)
                                                      << QStringList{replaced};
        QTest::newRow("UTF-16 LE surrogate at the end") << QByteArray("\xFF\xFE"
                                                                      "a\x00\x3D\xD8",
                                                                      6)
                                                        << QStringList{QStringLiteral("a\uFFFD")};
        // The units D83D and DE00 combine to U+1F600: 0x10000 + 0x3D × 0x400 + 0x200.
        QTest::newRow("UTF-16 LE pair kept")
            << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QStringList{QStringLiteral("\U0001F600")};
    }

    // What is read is written back to bytes that read as the same lines.
    void decodesLinesAndEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeLines(bytes), lines);
        // Lines are compared, not bytes, since encodeLines writes CR LF whatever the source used:
        // "a\nb\n" comes back as "a\r\nb\r\n".
        QCOMPARE(decodeLines(encodeLines(lines)), lines);
    }

    // Every reason a user can see is French: none is the system's own (English) text.
    void systemReasonsAreFrench_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ESTALE") << int(ESTALE)
                                << QStringLiteral("le fichier n'est plus accessible sur le partage réseau");
        QTest::newRow("EEXIST") << int(EEXIST) << QStringLiteral("le fichier existe déjà");
        QTest::newRow("unknown number") << 4242 << QStringLiteral("erreur système 4242");
    }

    void systemReasonsAreFrench() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(systemReason(error), reason);
        // The system's text is searched for inside the reason, ignoring case, so a French sentence
        // that merely quotes it fails too.
        for (int e = 1; e < 140; ++e) {
            const QString english = QString::fromLocal8Bit(std::strerror(e));
            QVERIFY2(!systemReason(e).contains(english, Qt::CaseInsensitive), qPrintable(english));
        }
    }

    void encodesWindows1252OrUtf8WithMark_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringList{"GB", "", "50"} << QByteArray("GB\r\n\r\n50\r\n");
        QTest::newRow("accents are single bytes")
            << QStringList{"Mbappé", "€"} << QByteArray("Mbapp\xE9\r\n\x80\r\n");
        // One character outside Windows-1252 changes the encoding of the whole file: "é" is then
        // written as C3 A9 instead of E9, and the mark at the start tells decodeLines so.
        QTest::newRow("outside Windows-1252") << QStringList{"é", "Łódź"}
                                              << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n\xC5\x81\xC3\xB3"
                                                            "d\xC5\xBA\r\n");
        QTest::newRow("no lines") << QStringList{} << QByteArray();
    }

    void encodesWindows1252OrUtf8WithMark() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeLines(lines), bytes);
        QCOMPARE(decodeLines(bytes), lines);
    }

    // Covers 253 values, including the five that Windows-1252 leaves undefined, such as 0x81:
    // these must survive the round trip too. NUL, CR and LF are left out, as they end the text or
    // a line.
    void everyWindows1252ByteRoundTrips() {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        const QString text = fromWindows1252(all);
        QVERIFY(fitsWindows1252(text));
        QCOMPARE(toWindows1252(text), all);
    }

    void writesAndReadsFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        saveBytes(path, encodeLines({"un", "deux"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("un\r\ndeux\r\n"));
        QCOMPARE(readLines(path, 1000), (QStringList{"un", "deux"}));
        // The limit is inclusive: "un" and "deux" with their breaks take 4 + 6 = 10 bytes, so 10
        // is accepted and 9 raises.
        QCOMPARE(readLines(path, 10), (QStringList{"un", "deux"}));
        try {
            readLines(path, 9);
            QFAIL("no exception");
        } catch (const FileError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Le fichier « %1 » est trop volumineux (plus de 9 octets).").arg(path));
        }
        // Only the file itself is left in the folder: no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.txt"});
    }

    // A save holds its temporary file's lock until the file has its name: the system reports the file closed
    // after writing (the moment it lets the lock go) only after the rename.
    void saveHoldsTheLockUntilTheRename_data() {
        QTest::addColumn<bool>("durable");
        QTest::newRow("durable") << true;
        QTest::newRow("atomic") << false;
    }

    void saveHoldsTheLockUntilTheRename() {
        QFETCH(bool, durable);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.tac");
        // Saved before the watch exists, so that the second save replaces an existing file and
        // only its events are recorded.
        saveBytes(path, "avant\r\n");
        // Non-blocking, so that with no event waiting the read returns -1 instead of hanging. The
        // loop below is then skipped and the comparison fails on an empty list.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                    IN_CLOSE_WRITE | IN_MOVED_TO) >= 0);
        saveBytes(path, "après\r\n", durable ? SaveSync::Durable : SaveSync::Atomic);
        QStringList events;
        alignas(inotify_event) char buffer[4096];
        // The kernel queues the events during the save, so one read afterwards gets them in order;
        // the two expected fit easily in the buffer.
        const ssize_t size = ::read(watch, buffer, sizeof buffer);
        ::close(watch);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const QString name = QFile::decodeName(event->len ? event->name : "");
            events << ((event->mask & IN_MOVED_TO) ? QStringLiteral("renamed to ")
                                                   : QStringLiteral("closed ")) +
                          name;
            // Records vary in length: a fixed header, then len bytes of name padded with NULs.
            // "t.tac" is padded to 16 bytes, which makes a record of 32.
            at += sizeof(inotify_event) + event->len;
        }
        // A file closed before its rename would be reported first, and under its temporary name.
        QCOMPARE(events, (QStringList{"renamed to t.tac", "closed t.tac"}));
        QCOMPARE(fileBytes(path), QByteArray("après\r\n"));
    }

    // A second program starting while a save is under way removes the temporary files that no save holds:
    // every save still succeeds.
    void savesSucceedWhileLeftoversAreRemoved() {
        QTemporaryDir dir;
        std::atomic<bool> stop = false;
        // The thread plays the second program. It uses dir and stop by reference, so it must be
        // joined before either is destroyed.
        std::thread cleaner([&] {
            while (!stop)
                removeLeftoverTemporaryFiles(dir.path());
        });
        // Failures are collected rather than checked in the loop: a failing check returns from the
        // test at once, and destroying a thread not yet joined ends the whole program.
        QStringList failures;
        for (int k = 0; k < 1000; ++k) {
            try {
                saveBytes(dir.filePath("t.tac"), QByteArray::number(k), SaveSync::Atomic);
            } catch (const FileError& failure) {
                failures << failure.message();
            }
        }
        stop = true;
        cleaner.join();
        QCOMPARE(failures, QStringList());
        // Hidden files are listed as well, so a temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.tac"});
    }

    void failuresNameTheFile_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("start");
        QTest::newRow("read missing") << false << "missing.txt"
                                      << "Impossible d'ouvrir le fichier";
        QTest::newRow("read directory") << false << "sub"
                                        << "Impossible d'ouvrir le fichier";
        QTest::newRow("write into missing folder") << true << "nowhere/t.txt"
                                                   << "Impossible de créer le fichier";
        QTest::newRow("write onto directory") << true << "sub"
                                              << "Impossible de créer le fichier";
    }

    void failuresNameTheFile() {
        QFETCH(bool, write);
        QFETCH(QString, relativePath);
        QFETCH(QString, start);
        QTemporaryDir dir;
        // "sub" gives a path that exists but is a folder, while "nowhere" is not created, so a
        // save there has no folder to write into.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QString path = dir.filePath(relativePath);
        try {
            if (write)
                saveBytes(path, encodeLines({"x"}));
            else
                readLines(path, 1000);
            QFAIL("no exception");
        } catch (const FileError& e) {
            QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("« %1 »").arg(path)), qPrintable(e.message()));
            // A message ending in the separator would mean that the reason after it was empty.
            QVERIFY2(!e.message().endsWith(u" : "), qPrintable(e.message()));
        }
        // The folder "sub" is not listed under QDir::Files, so an empty list means the failed save
        // left no visible file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }

    // With two lines the valid indexes are 0 and 1: 2 is the first past the end, and a negative
    // index must raise the same error.
    void lineAtRaisesPastTheEnd() {
        const QStringList lines{"a", "b"};
        QCOMPARE(lineAt(lines, 1), QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(LineIndexError, lineAt(lines, 2));
        QVERIFY_THROWS_EXCEPTION(LineIndexError, lineAt(lines, -1));
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestTextFile)
#include "TestTextFile.moc"
