// What the coach sees when a file command meets a fault of the system (a folder gone, a disk that stops a
// write, a file that is no tactic file), and that nothing is lost: the files on disk keep their bytes, the
// tactic on display keeps every edit, and no stray file is left behind.

#include "BoardFixture.h"
#include "ModelFixture.h"

#include "board/BoardView.h"
#include "dialogs/ExportDialog.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);

// The system's reasons, as the error box words them.
const QString kMissing = QStringLiteral("le fichier ou son dossier n'existe pas");
const QString kNameTooLong = QStringLiteral("nom de fichier trop long");
const QString kTooLarge = QStringLiteral("fichier trop volumineux");

// What the board shows of the tactic on display.
QString boardState(const BoardWindow& form) {
    // The name, the comment, then one line for each of the 11 markers: a visible marker reading GB
    // with a red fill starts with "1:GB:" and ends with ":#ff0000". Strings taken before and after
    // a fault compare in one go; where the markers stand is not part of them.
    QStringList s{form.tacticNameLabel->text(), form.commentBox->toPlainText()};
    for (int i = 0; i < 11; ++i)
        s << QStringLiteral("%1:%2:%3:%4")
                 .arg(form.markers[i]->isVisible())
                 .arg(form.markers[i]->layout().discText, form.markers[i]->layout().tags[0].text)
                 .arg(form.markers[i]->discFill().name());
    return s.join(u'\n');
}

// Every entry of a folder, hidden ones included, with the bytes of each file.
QStringList folderContents(const QString& folder) {
    // Sorted by name, so that two listings of an unchanged folder are equal. A file a.txt holding
    // "hi" gives "a.txt=6869". Asking for hidden entries brings out a temporary file whose name
    // starts with a dot. Folders inside are not entered, so saveOntoAPathThatIsADirectory lists
    // its target apart.
    QStringList entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        entries << name + u'=' + QString::fromLatin1(fileBytes(dir.filePath(name)).toHex());
    return entries;
}

// The largest resident size the process has had so far, in kilobytes.
long peakRssKb() {
    // ru_maxrss is a high-water mark: it never falls, so the difference of two calls shows only
    // growth beyond the earlier peak. Linux gives it in kilobytes, macOS in bytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A test records what is on disk and in memory, provokes the fault, then checks the messages and
// that the records still hold. The home folder is shared by the whole run, so a file left in it is
// there for the next test; init clears only the messages and the hook.
class TestFaults : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;
    QString m_chosen;
    // Run inside the replaced dialog just before it returns its path, to change the disk between
    // the choice and the read. Null means nothing happens.
    std::function<void()> m_whileChoosing;

    // Opens a file as if the user picked it in the file-open dialog.
    void openTacticWindow(BoardWindow& form, const QString& path) {
        // The path must be in place before trigger(), which reaches the replaced openDialog and
        // reads m_chosen there.
        m_chosen = path;
        form.openAction->trigger();
    }

    // Edits a player through the player editor, as the coach does, so that the tactic in memory differs
    // from every file.
    static void editPlayer(BoardWindow& form, int n, const QString& number, const QString& name) {
        // The marker click comes first, as it picks the player the fields apply to; the button
        // then carries the fields into the tactic. n counts from 1: player 2 is markers[1] and
        // players()[1].
        form.markerClicked(n);
        form.numberBox->setText(number);
        form.nameBox->setText(name);
        form.substitutesBox->setPlainText(QStringLiteral("Remplaçant de %1").arg(name));
        QTest::mouseClick(form.applyPlayerButton, Qt::LeftButton);
    }

    // A window showing the tactic "Garde" opened from the storage folder, with an unsaved edit.
    void openEditedTactic(BoardWindow& form) {
        // QFile::copy refuses to overwrite, so the Garde.tac an earlier test left has to go first.
        QFile::remove(m_storage + "/Garde.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", m_storage + "/Garde.tac"));
        QVERIFY(sizePictureArea(form, 800, 600));
        openTacticWindow(form, m_storage + "/Garde.tac");
        QVERIFY(form.activeTactic);
        editPlayer(form, 2, QStringLiteral("5"), QStringLiteral("Desailly"));
        QCOMPARE(form.markers[1]->layout().discText, QStringLiteral("5"));
        QVERIFY(m_errors.isEmpty());
    }

private slots:
    void initTestCase() {
        // Runs once, before the tests. The reporter and the dialog are replaced by functions that
        // hold a pointer to this object, so messages and choices go through its fields and no box
        // waits for a user.
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
        BoardWindow::openDialog = [this](QWidget*, const QString&) {
            if (m_whileChoosing)
                m_whileChoosing();
            return m_chosen;
        };
    }

    void init() {
        // QtTest calls this before each test and each data row. m_chosen needs no reset, as
        // openTacticWindow sets it on every use.
        m_errors.clear();
        m_whileChoosing = nullptr;
    }

    // ---- Save --------------------------------------------------------------------------------------

    // The storage folder goes away while a tactic is open (a synced folder moved, a drive unplugged).
    void saveIntoAMissingStorageFolder() {
        BoardWindow form;
        openEditedTactic(form);
        const QString stored = m_storage + "/Garde.tac";
        const QByteArray before = fileBytes(stored);
        // Kept to compare addresses: it shows later that the very same Tactic object is still on
        // display, not an equal one loaded again.
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        const QString board = boardState(form);

        const QString moved = m_home.filePath("Deplace");
        // Renaming rather than deleting keeps Garde.tac intact, so its bytes can be compared after
        // the folder returns.
        QVERIFY(QDir().rename(m_storage, moved));
        form.saveAction->trigger();
        // The outcome is copied and the folder put back before the outcome is checked. A failed
        // QCOMPARE leaves the test at once, and would otherwise leave the later tests without
        // their storage folder.
        const QStringList errors = m_errors;
        const bool recreated = QDir(m_storage).exists();
        QVERIFY(QDir().rename(moved, m_storage));

        QCOMPARE(
            errors,
            QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.").arg(stored, kMissing)});
        // Saving must not make the folder anew: the tactic would then sit in a second folder,
        // apart from the files that were moved away.
        QVERIFY(!recreated);
        QCOMPARE(fileBytes(stored), before);
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QCOMPARE(boardState(form), board);

        // Once the folder is back, the same tactic saves with its edit.
        form.saveAction->trigger();
        QCOMPARE(m_errors.size(), 1);
        Tactic read(QStringLiteral("Garde"));
        read.load(stored);
        QCOMPARE(read.players()[1].name(), QStringLiteral("Desailly"));
        QCOMPARE(snapshot(read), memory);
    }

    // A folder named Bloc.tac stands where the save has to write. The tactic is opened from
    // another folder under the same file name, since a tactic takes its name from its file and is
    // saved in the storage folder under that name.
    void saveOntoAPathThatIsADirectory() {
        const QString target = m_storage + "/Bloc.tac";
        QVERIFY(QDir().mkpath(target));
        writeFileBytes(target + "/dedans.txt", "garde-moi");
        QTemporaryDir elsewhere;
        const QString opened = elsewhere.filePath("Bloc.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", opened));

        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        openTacticWindow(form, opened);
        editPlayer(form, 3, QStringLiteral("15"), QStringLiteral("Thuram"));
        const QString memory = snapshot(*form.activeTactic);
        const QStringList storage = folderContents(m_storage);
        const QStringList inside = folderContents(target);

        form.saveAction->trigger();
        QCOMPARE(m_errors.size(), 1);
        const QString prefix = QStringLiteral("Impossible de créer le fichier « %1 » : ").arg(target);
        // The reason's wording is left open here. The size test asks for at least one character
        // between the prefix and the full stop: the prefix and "." alone come to exactly
        // prefix.size() + 1 and fail.
        QVERIFY2(m_errors[0].startsWith(prefix) && m_errors[0].size() > prefix.size() + 1 &&
                     !m_errors[0].contains(u"Unknown error") && m_errors[0].endsWith(u'.'),
                 qPrintable(m_errors[0]));
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(folderContents(target), inside);
        QCOMPARE(folderContents(m_storage), storage);
        QCOMPARE(fileBytes(opened), fileBytes(kFixtures + "/FivePlayers.tac"));
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QVERIFY(QDir(target).removeRecursively());
    }

    void saveWithANameTheFileSystemRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString tooLong = kNameTooLong;
        const QString invalid = QStringLiteral("nom de fichier invalide");
        // A file name holds at most 255 bytes: with ".tac", 252 bytes of name is one too many.
        QTest::newRow("256 bytes") << QString(252, u'x') << tooLong;
        // 126 letters of 2 bytes each make 252 bytes, and ".tac" brings 256, though the name
        // counts only 126 + 4 = 130 characters. The row tells a limit in bytes from one in
        // characters.
        QTest::newRow("256 bytes in UTF-8, 130 characters") << QString(126, u'é') << tooLong;
        QTest::newRow("slash") << QStringLiteral("Attaque/Défense") << invalid;
        QTest::newRow("backslash") << QStringLiteral("Attaque\\Défense") << invalid;
        // With the extension this gives "...tac", which the file system would accept, just as
        // Linux accepts a backslash: these refusals have to come from the program's own check of
        // the name.
        QTest::newRow("parent folder") << QStringLiteral("..") << invalid;
        QTest::newRow("climbing out") << QStringLiteral("../Dehors") << invalid;
        QTest::newRow("empty") << QString() << invalid;
    }

    // The tactic is built in memory with the name under test, since a name with a slash or one
    // that is too long cannot come from an opened file.
    void saveWithANameTheFileSystemRefuses() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        writeFileBytes(m_storage + "/Autre.tac", fileBytes(kFixtures + "/FivePlayers.tac"));
        const QStringList storage = folderContents(m_storage);
        // Watches the home folder as well, since "../Dehors" points out of the storage folder.
        const QStringList home = folderContents(m_home.path());

        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.showTactic(std::make_unique<Tactic>(name));
        editPlayer(form, 10, QStringLiteral("9"), QStringLiteral("Papin"));
        const QString memory = snapshot(*form.activeTactic);

        form.saveAction->trigger();
        const QString path = m_storage + u'/' + name + QStringLiteral(".tac");
        QCOMPARE(m_errors, QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.")
                                           .arg(quotedForMessage(path), reason)});
        QCOMPARE(folderContents(m_storage), storage);
        QCOMPARE(folderContents(m_home.path()), home);
        QCOMPARE(snapshot(*form.activeTactic), memory);
    }

    // The system stops the write part-way (a file-size limit, which holds even for root, in a child
    // process): the file keeps its old bytes, no temporary file is left, the tactic in memory stays.
    void writeThatFailsPartWay() {
        BoardWindow form;
        openEditedTactic(form);
        QStringList comment;
        // Each line has 36 characters besides its number, so 400 lines hold 14400 + 1090 digits =
        // 15490 characters, well over the 4096-byte limit set below.
        for (int i = 0; i < 400; ++i)
            comment << QStringLiteral("Pressing haut, ligne %1 du plan de jeu").arg(i);
        form.commentBox->setPlainText(comment.join(u'\n'));
        QCOMPARE(form.activeTactic->comment(), comment);
        const QString stored = m_storage + "/Garde.tac";
        const QByteArray before = fileBytes(stored);
        const QString memory = snapshot(*form.activeTactic);
        constexpr rlim_t kLimit = 4096;

        // The child has its own copy of m_errors, out of the parent's reach, so its messages come
        // back through a pipe.
        int channel[2];
        QCOMPARE(pipe(channel), 0);
        // A lowered hard limit cannot be raised again without privilege. In a forked copy it ends
        // with the child, and the parent can save freely afterwards.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(channel[0]);
            // By default SIGXFSZ kills the process at the limit. Once it is ignored, the write
            // fails with EFBIG instead, an error the program can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            form.saveAction->trigger();
            const bool kept = snapshot(*form.activeTactic) == memory;
            const QByteArray report =
                (m_errors.join(u'\n') + (kept ? QStringLiteral("\nkept") : QStringLiteral("\nchanged")))
                    .toUtf8();
            // The file-size limit does not apply to a pipe, so the report still gets through.
            const bool sent = write(channel[1], report.constData(), report.size()) == report.size();
            // _exit skips destructors and exit handlers. Returning instead would run the remaining
            // tests a second time in the child and in the end delete the home folder the parent
            // still uses. Code 2 tells that the report was not sent whole.
            _exit(sent ? 0 : 2);
        }
        // Without this close the parent would itself hold the write end open, and the read loop
        // would never meet the end of the data.
        close(channel[1]);
        QByteArray report;
        char buffer[4096];
        // Ends on 0, when the child has closed its end, or on a negative error. Reading comes
        // before waitpid, so a child facing a full pipe is not left waiting.
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, got);
        close(channel[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        // Proves that the limit could bite: the comment alone is longer than 4096 bytes.
        QVERIFY(encodeLines(comment).size() > qsizetype(kLimit));
        const QStringList shown = QString::fromUtf8(report).split(u'\n');
        QCOMPARE(
            shown,
            (QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.").arg(stored, kTooLarge),
                         QStringLiteral("kept")}));
        QCOMPARE(fileBytes(stored), before);
        // Catches leftovers such as "Garde.tac.tmp"; folders and hidden entries count too.
        QCOMPARE(QDir(m_storage).entryList({"Garde*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList{"Garde.tac"});

        // Without the limit the same tactic saves whole.
        form.saveAction->trigger();
        // Still empty in the parent, as the child's failure was recorded in the child's memory
        // only.
        QVERIFY(m_errors.isEmpty());
        Tactic read(QStringLiteral("Garde"));
        read.load(stored);
        QCOMPARE(snapshot(read), memory);
    }

    // ---- Open --------------------------------------------------------------------------------------

    void openOfAFileThatVanishesAfterTheDialog() {
        BoardWindow form;
        openEditedTactic(form);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Partie.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", path));
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        const QString board = boardState(form);
        const QByteArray stored = fileBytes(m_storage + "/Garde.tac");

        // Picked in the dialog, gone (synced away, deleted by another program) before it is read.
        m_whileChoosing = [path] { QFile::remove(path); };
        openTacticWindow(form, path);
        QCOMPARE(
            m_errors,
            QStringList{QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(path, kMissing)});
        // The failed read must not have replaced the Tactic object, even by one with the same
        // content.
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QCOMPARE(boardState(form), board);
        QCOMPARE(fileBytes(m_storage + "/Garde.tac"), stored);
        QVERIFY(!QFile::exists(path));
    }

    void openOfADirectory() {
        BoardWindow form;
        openEditedTactic(form);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Dossier.tac");
        QVERIFY(QDir().mkdir(path));
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        const QString board = boardState(form);

        openTacticWindow(form, path);
        QCOMPARE(m_errors.size(), 1);
        const QString prefix = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : ").arg(path);
        QVERIFY2(m_errors[0].startsWith(prefix) && m_errors[0].size() > prefix.size() + 1 &&
                     !m_errors[0].contains(u"Unknown error") && m_errors[0].endsWith(u'.'),
                 qPrintable(m_errors[0]));
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QCOMPARE(boardState(form), board);
        QVERIFY(QFileInfo(path).isDir());
    }

    // 100 MB of random bytes: refused after reading just past the limit, quickly and in little memory.
    void openOfAHundredMegabytesOfRandomBytes() {
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Enorme.tac");
        {
            // The inner block closes the file, which writes out its buffer before the size is
            // checked.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QRandomGenerator random(20240611);
            QByteArray chunk(1024 * 1024, Qt::Uninitialized);
            for (int i = 0; i < 100; ++i) {
                // fillRange counts in 32-bit words: 1048576 / 4 = 262144 for each chunk, so the
                // chunk size has to be a multiple of 4.
                random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
                QCOMPARE(file.write(chunk), chunk.size());
            }
        }
        QCOMPARE(QFileInfo(path).size(), 100LL * 1024 * 1024);

        BoardWindow form;
        openEditedTactic(form);
        const Tactic* shown = form.activeTactic.get();
        const QString memory = snapshot(*shown);
        const QString board = boardState(form);

        // Taken once the window and its tactic are up, so that their memory already lies below the
        // mark.
        const long peakBefore = peakRssKb();
        QElapsedTimer timer;
        timer.start();
        openTacticWindow(form, path);
        const qint64 elapsedMs = timer.elapsed();
        const long growthKb = peakRssKb() - peakBefore;
        qInfo("100 MB file refused in %lld ms; peak resident size %ld kB before, grew by %ld kB", elapsedMs,
              peakBefore, growthKb);

        // The message ends in a full stop of its own, after the ")".
        QCOMPARE(
            m_errors,
            QStringList{
                QStringLiteral("Le fichier « %1 » est trop volumineux (plus de 1048576 octets).").arg(path)});
        QVERIFY2(elapsedMs < 250, qPrintable(QString::number(elapsedMs)));
        // The bound is 20480 kB; holding the whole file would take 102400 kB, five times as much.
        QVERIFY2(growthKb < 20 * 1024, qPrintable(QString::number(growthKb)));
        QCOMPARE(form.activeTactic.get(), shown);
        QCOMPARE(snapshot(*form.activeTactic), memory);
        QCOMPARE(boardState(form), board);
    }

    // The limit is 1 MiB: a tactic file of exactly that size opens, one byte more is refused.
    void sizeLimitIsOneMebibyte_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("opens");
        QTest::newRow("1 MiB") << 1024 * 1024 << true;
        QTest::newRow("1 MiB and one byte") << 1024 * 1024 + 1 << false;
    }

    void sizeLimitIsOneMebibyte() {
        QFETCH(int, size);
        QFETCH(bool, opens);
        // The five-player example with a long comment filling the file up to size: lines of 62 letters,
        // the last one shorter.
        QByteArray bytes = fileBytes(kFixtures + "/FivePlayers.tac");
        QStringList comment;
        while (bytes.size() < size) {
            // Each turn adds the letters and 2 bytes of line end. With 100 bytes to go, a line of
            // 62 takes 64 and leaves 36, which the next fills with 34 letters. A remainder of a
            // single byte has no room for a line end; the size check after the loop would catch
            // it.
            const qsizetype letters = std::min<qsizetype>(62, size - bytes.size() - 2);
            // The letter changes with each line, a to z and round again at index 26, so a lost or
            // swapped line shows in the comparison.
            comment << QString(letters, QChar(char16_t(u'a' + comment.size() % 26)));
            bytes += comment.back().toLatin1() + "\r\n";
        }
        QCOMPARE(bytes.size(), size);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Long.tac");
        writeFileBytes(path, bytes);

        BoardWindow form;
        openEditedTactic(form);
        const QString memory = snapshot(*form.activeTactic);
        openTacticWindow(form, path);
        if (opens) {
            QVERIFY(m_errors.isEmpty());
            QCOMPARE(form.activeTactic->name(), QStringLiteral("Long"));
            QCOMPARE(form.activeTactic->playerCount(), 5);
            QCOMPARE(form.activeTactic->comment(), comment);
        } else {
            QCOMPARE(m_errors,
                     QStringList{QStringLiteral("Le fichier « %1 » est trop volumineux (plus de 1048576 "
                                                "octets).")
                                     .arg(path)});
            QCOMPARE(snapshot(*form.activeTactic), memory);
        }
    }

    // ---- Export ------------------------------------------------------------------------------------

    void exportIntoAMissingFolder() {
        BoardWindow form;
        openEditedTactic(form);
        ExportDialog dialog;
        dialog.show();
        QTemporaryDir elsewhere;
        const QStringList before = folderContents(elsewhere.path());
        // A path inside a fresh temporary folder, never created, so it is certain to be missing.
        const QString folder = elsewhere.filePath("Absent");
        dialog.folderBox->setText(folder);
        dialog.fileNameBox->setText(QStringLiteral("Tableau.png"));
        QTest::mouseClick(dialog.exportButton, Qt::LeftButton);

        QCOMPARE(m_errors, QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.")
                                           .arg(folder + "/Tableau.png", kMissing)});
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(folderContents(elsewhere.path()), before);
        // The dialog stays open with what was typed, for the coach to correct.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.folderBox->text(), folder);
    }

    void exportWithAnUnknownExtension_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("existing"); // bytes of a file already at that name; empty: none
        QTest::newRow("unknown extension") << QStringLiteral("Tableau.xyz") << QByteArray();
        // This row checks that a refused export has not emptied or replaced the old file on the
        // way.
        QTest::newRow("over an existing file")
            << QStringLiteral("Tableau.xyz") << QByteArray("ancien contenu\n");
        // Only what follows the last dot counts, so the extension here is the unknown ".old".
        QTest::newRow("known extension not last") << QStringLiteral("Tableau.png.old") << QByteArray();
    }

    void exportWithAnUnknownExtension() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, existing);
        BoardWindow form;
        openEditedTactic(form);
        QTemporaryDir folder;
        if (!existing.isEmpty())
            writeFileBytes(folder.filePath(fileName), existing);
        // Taken after the old file is written, so that it covers both cases: a new entry or
        // changed bytes would fail the comparison.
        const QStringList before = folderContents(folder.path());
        ExportDialog dialog;
        dialog.show();
        dialog.folderBox->setText(folder.path());
        dialog.fileNameBox->setText(fileName);
        QTest::mouseClick(dialog.exportButton, Qt::LeftButton);

        // The message ends in a full stop of its own: the box adds none.
        QCOMPARE(m_errors, QStringList{QStringLiteral("L'enregistrement du bitmap a échoué.")});
        QCOMPARE(folderContents(folder.path()), before);
        QVERIFY(dialog.isVisible());
    }
};

// Makes a main that creates the QApplication the widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestFaults)
#include "TestFaults.moc"
