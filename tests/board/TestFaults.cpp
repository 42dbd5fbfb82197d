// What the coach sees when a file command meets a fault of the system (a folder gone, a disk that stops a
// write, a file that is no tactic file), and that nothing is lost: the files on disk keep their bytes, the
// tactic on display keeps every edit, and no stray file is left behind.

#include "BoardFixture.h"
#include "ModelFixture.h"

#include "dialogs/ExportToPicture.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "board/BoardView.h"
#include "platform/TextFile.h"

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
QString BoardState(const TForm1& form) {
    QStringList s{form.LabelTactique->text(), form.Memo2->toPlainText()};
    for (int i = 0; i < 11; ++i)
        s << QStringLiteral("%1:%2:%3:%4")
                 .arg(form.markers[i]->isVisible())
                 .arg(form.markers[i]->layout().discText, form.markers[i]->layout().tags[0].text)
                 .arg(form.markers[i]->discFill().name());
    return s.join(u'\n');
}

// Every entry of a folder, hidden ones included, with the bytes of each file.
QStringList FolderContents(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        entries << name + u'=' + QString::fromLatin1(FileBytes(dir.filePath(name)).toHex());
    return entries;
}

// The largest resident size the process has had so far, in kilobytes.
long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;
    QString FChosen;
    std::function<void()> FWhileChoosing;

    // Opens a file as if the user picked it in the file-open dialog.
    void Open(TForm1& form, const QString& path) {
        FChosen = path;
        form.MenuOuvrir->trigger();
    }

    // Edits a player through the player editor, as the coach does, so that the tactic in memory differs
    // from every file.
    static void EditPlayer(TForm1& form, int n, const QString& number, const QString& name) {
        form.CircleClick(n);
        form.EditNumero->setText(number);
        form.EditNom->setText(name);
        form.MemoRemplacants->setPlainText(QStringLiteral("Remplaçant de %1").arg(name));
        QTest::mouseClick(form.ButtonModifierJoueur, Qt::LeftButton);
    }

    // A window showing the tactic "Garde" opened from the storage folder, with an unsaved edit.
    void OpenEditedTactic(TForm1& form) {
        QFile::remove(FStorage + "/Garde.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", FStorage + "/Garde.tac"));
        QVERIFY(SizePictureArea(form, 800, 600));
        Open(form, FStorage + "/Garde.tac");
        QVERIFY(form.ActiveTactic);
        EditPlayer(form, 2, QStringLiteral("5"), QStringLiteral("Desailly"));
        QCOMPARE(form.markers[1]->layout().discText, QStringLiteral("5"));
        QVERIFY(FErrors.isEmpty());
    }

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) {
            if (FWhileChoosing)
                FWhileChoosing();
            return FChosen;
        };
    }

    void init() {
        FErrors.clear();
        FWhileChoosing = nullptr;
    }

    // ---- Save --------------------------------------------------------------------------------------

    // The storage folder goes away while a tactic is open (a synced folder moved, a drive unplugged).
    void saveIntoAMissingStorageFolder() {
        TForm1 form;
        OpenEditedTactic(form);
        const QString stored = FStorage + "/Garde.tac";
        const QByteArray before = FileBytes(stored);
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        const QString board = BoardState(form);

        const QString moved = FHome.filePath("Deplace");
        QVERIFY(QDir().rename(FStorage, moved));
        form.MenuEnregistrer->trigger();
        const QStringList errors = FErrors;
        const bool recreated = QDir(FStorage).exists();
        QVERIFY(QDir().rename(moved, FStorage));

        QCOMPARE(
            errors,
            QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.").arg(stored, kMissing)});
        QVERIFY(!recreated);
        QCOMPARE(FileBytes(stored), before);
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QCOMPARE(BoardState(form), board);

        // Once the folder is back, the same tactic saves with its edit.
        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors.size(), 1);
        TTactic read(QStringLiteral("Garde"));
        read.Import(stored);
        QCOMPARE(read.TabPlayer()[1].Titulaire(), QStringLiteral("Desailly"));
        QCOMPARE(Snapshot(read), memory);
    }

    void saveOntoAPathThatIsADirectory() {
        const QString target = FStorage + "/Bloc.tac";
        QVERIFY(QDir().mkpath(target));
        WriteFileBytes(target + "/dedans.txt", "garde-moi");
        QTemporaryDir elsewhere;
        const QString opened = elsewhere.filePath("Bloc.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", opened));

        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        Open(form, opened);
        EditPlayer(form, 3, QStringLiteral("15"), QStringLiteral("Thuram"));
        const QString memory = Snapshot(*form.ActiveTactic);
        const QStringList storage = FolderContents(FStorage);
        const QStringList inside = FolderContents(target);

        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors.size(), 1);
        const QString prefix = QStringLiteral("Impossible de créer le fichier « %1 » : ").arg(target);
        QVERIFY2(FErrors[0].startsWith(prefix) && FErrors[0].size() > prefix.size() + 1 &&
                     !FErrors[0].contains(u"Unknown error") && FErrors[0].endsWith(u'.'),
                 qPrintable(FErrors[0]));
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(FolderContents(target), inside);
        QCOMPARE(FolderContents(FStorage), storage);
        QCOMPARE(FileBytes(opened), FileBytes(kFixtures + "/FivePlayers.tac"));
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QVERIFY(QDir(target).removeRecursively());
    }

    void saveWithANameTheFileSystemRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString tooLong = kNameTooLong;
        const QString invalid = QStringLiteral("nom de fichier invalide");
        // A file name holds at most 255 bytes: with ".tac", 252 bytes of name is one too many.
        QTest::newRow("256 bytes") << QString(252, u'x') << tooLong;
        QTest::newRow("256 bytes in UTF-8, 130 characters") << QString(126, u'é') << tooLong;
        QTest::newRow("slash") << QStringLiteral("Attaque/Défense") << invalid;
        QTest::newRow("backslash") << QStringLiteral("Attaque\\Défense") << invalid;
        QTest::newRow("parent folder") << QStringLiteral("..") << invalid;
        QTest::newRow("climbing out") << QStringLiteral("../Dehors") << invalid;
        QTest::newRow("empty") << QString() << invalid;
    }

    void saveWithANameTheFileSystemRefuses() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        WriteFileBytes(FStorage + "/Autre.tac", FileBytes(kFixtures + "/FivePlayers.tac"));
        const QStringList storage = FolderContents(FStorage);
        const QStringList home = FolderContents(FHome.path());

        TForm1 form;
        QVERIFY(SizePictureArea(form, 800, 600));
        form.ShowTactic(std::make_unique<TTactic>(name));
        EditPlayer(form, 10, QStringLiteral("9"), QStringLiteral("Papin"));
        const QString memory = Snapshot(*form.ActiveTactic);

        form.MenuEnregistrer->trigger();
        const QString path = FStorage + u'/' + name + QStringLiteral(".tac");
        QCOMPARE(
            FErrors,
            QStringList{
                QStringLiteral("Impossible de créer le fichier « %1 » : %2.").arg(Quoted(path), reason)});
        QCOMPARE(FolderContents(FStorage), storage);
        QCOMPARE(FolderContents(FHome.path()), home);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
    }

    // The system stops the write part-way (a file-size limit, which holds even for root, in a child
    // process): the file keeps its old bytes, no temporary file is left, the tactic in memory stays.
    void writeThatFailsPartWay() {
        TForm1 form;
        OpenEditedTactic(form);
        QStringList comment;
        for (int i = 0; i < 400; ++i)
            comment << QStringLiteral("Pressing haut, ligne %1 du plan de jeu").arg(i);
        form.Memo2->setPlainText(comment.join(u'\n'));
        QCOMPARE(form.ActiveTactic->Commentaire(), comment);
        const QString stored = FStorage + "/Garde.tac";
        const QByteArray before = FileBytes(stored);
        const QString memory = Snapshot(*form.ActiveTactic);
        constexpr rlim_t kLimit = 4096;

        int channel[2];
        QCOMPARE(pipe(channel), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(channel[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            form.MenuEnregistrer->trigger();
            const bool kept = Snapshot(*form.ActiveTactic) == memory;
            const QByteArray report =
                (FErrors.join(u'\n') + (kept ? QStringLiteral("\nkept") : QStringLiteral("\nchanged")))
                    .toUtf8();
            const bool sent = write(channel[1], report.constData(), report.size()) == report.size();
            _exit(sent ? 0 : 2);
        }
        close(channel[1]);
        QByteArray report;
        char buffer[4096];
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, got);
        close(channel[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        QVERIFY(EncodeLines(comment).size() > qsizetype(kLimit));
        const QStringList shown = QString::fromUtf8(report).split(u'\n');
        QCOMPARE(
            shown,
            (QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.").arg(stored, kTooLarge),
                         QStringLiteral("kept")}));
        QCOMPARE(FileBytes(stored), before);
        QCOMPARE(QDir(FStorage).entryList({"Garde*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList{"Garde.tac"});

        // Without the limit the same tactic saves whole.
        form.MenuEnregistrer->trigger();
        QVERIFY(FErrors.isEmpty());
        TTactic read(QStringLiteral("Garde"));
        read.Import(stored);
        QCOMPARE(Snapshot(read), memory);
    }

    // ---- Open --------------------------------------------------------------------------------------

    void openOfAFileThatVanishesAfterTheDialog() {
        TForm1 form;
        OpenEditedTactic(form);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Partie.tac");
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", path));
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        const QString board = BoardState(form);
        const QByteArray stored = FileBytes(FStorage + "/Garde.tac");

        // Picked in the dialog, gone (synced away, deleted by another program) before it is read.
        FWhileChoosing = [path] { QFile::remove(path); };
        Open(form, path);
        QCOMPARE(
            FErrors,
            QStringList{QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(path, kMissing)});
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QCOMPARE(BoardState(form), board);
        QCOMPARE(FileBytes(FStorage + "/Garde.tac"), stored);
        QVERIFY(!QFile::exists(path));
    }

    void openOfADirectory() {
        TForm1 form;
        OpenEditedTactic(form);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Dossier.tac");
        QVERIFY(QDir().mkdir(path));
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        const QString board = BoardState(form);

        Open(form, path);
        QCOMPARE(FErrors.size(), 1);
        const QString prefix = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : ").arg(path);
        QVERIFY2(FErrors[0].startsWith(prefix) && FErrors[0].size() > prefix.size() + 1 &&
                     !FErrors[0].contains(u"Unknown error") && FErrors[0].endsWith(u'.'),
                 qPrintable(FErrors[0]));
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QCOMPARE(BoardState(form), board);
        QVERIFY(QFileInfo(path).isDir());
    }

    // 100 MB of random bytes: refused after reading just past the limit, quickly and in little memory.
    void openOfAHundredMegabytesOfRandomBytes() {
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Enorme.tac");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QRandomGenerator random(20240611);
            QByteArray chunk(1024 * 1024, Qt::Uninitialized);
            for (int i = 0; i < 100; ++i) {
                random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
                QCOMPARE(file.write(chunk), chunk.size());
            }
        }
        QCOMPARE(QFileInfo(path).size(), 100LL * 1024 * 1024);

        TForm1 form;
        OpenEditedTactic(form);
        const TTactic* shown = form.ActiveTactic.get();
        const QString memory = Snapshot(*shown);
        const QString board = BoardState(form);

        const long peakBefore = PeakRssKb();
        QElapsedTimer timer;
        timer.start();
        Open(form, path);
        const qint64 elapsedMs = timer.elapsed();
        const long growthKb = PeakRssKb() - peakBefore;
        qInfo("100 MB file refused in %lld ms; peak resident size %ld kB before, grew by %ld kB", elapsedMs,
              peakBefore, growthKb);

        // The message ends in a full stop of its own, after the ")".
        QCOMPARE(
            FErrors,
            QStringList{
                QStringLiteral("Le fichier « %1 » est trop volumineux (plus de 1048576 octets).").arg(path)});
        QVERIFY2(elapsedMs < 250, qPrintable(QString::number(elapsedMs)));
        QVERIFY2(growthKb < 20 * 1024, qPrintable(QString::number(growthKb)));
        QCOMPARE(form.ActiveTactic.get(), shown);
        QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        QCOMPARE(BoardState(form), board);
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
        QByteArray bytes = FileBytes(kFixtures + "/FivePlayers.tac");
        QStringList comment;
        while (bytes.size() < size) {
            const qsizetype letters = std::min<qsizetype>(62, size - bytes.size() - 2);
            comment << QString(letters, QChar(char16_t(u'a' + comment.size() % 26)));
            bytes += comment.back().toLatin1() + "\r\n";
        }
        QCOMPARE(bytes.size(), size);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("Long.tac");
        WriteFileBytes(path, bytes);

        TForm1 form;
        OpenEditedTactic(form);
        const QString memory = Snapshot(*form.ActiveTactic);
        Open(form, path);
        if (opens) {
            QVERIFY(FErrors.isEmpty());
            QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Long"));
            QCOMPARE(form.ActiveTactic->nbPlayer(), 5);
            QCOMPARE(form.ActiveTactic->Commentaire(), comment);
        } else {
            QCOMPARE(FErrors,
                     QStringList{QStringLiteral("Le fichier « %1 » est trop volumineux (plus de 1048576 "
                                                "octets).")
                                     .arg(path)});
            QCOMPARE(Snapshot(*form.ActiveTactic), memory);
        }
    }

    // ---- Export ------------------------------------------------------------------------------------

    void exportIntoAMissingFolder() {
        TForm1 form;
        OpenEditedTactic(form);
        TForm4 dialog;
        dialog.show();
        QTemporaryDir elsewhere;
        const QStringList before = FolderContents(elsewhere.path());
        const QString folder = elsewhere.filePath("Absent");
        dialog.EditNomDossier->setText(folder);
        dialog.EditNomFichier->setText(QStringLiteral("Tableau.png"));
        QTest::mouseClick(dialog.ButtonExporter, Qt::LeftButton);

        QCOMPARE(FErrors, QStringList{QStringLiteral("Impossible de créer le fichier « %1 » : %2.")
                                          .arg(folder + "/Tableau.png", kMissing)});
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(FolderContents(elsewhere.path()), before);
        // The dialog stays open with what was typed, for the coach to correct.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.EditNomDossier->text(), folder);
    }

    void exportWithAnUnknownExtension_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("existing"); // bytes of a file already at that name; empty: none
        QTest::newRow("unknown extension") << QStringLiteral("Tableau.xyz") << QByteArray();
        QTest::newRow("over an existing file")
            << QStringLiteral("Tableau.xyz") << QByteArray("ancien contenu\n");
        QTest::newRow("known extension not last") << QStringLiteral("Tableau.png.old") << QByteArray();
    }

    void exportWithAnUnknownExtension() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, existing);
        TForm1 form;
        OpenEditedTactic(form);
        QTemporaryDir folder;
        if (!existing.isEmpty())
            WriteFileBytes(folder.filePath(fileName), existing);
        const QStringList before = FolderContents(folder.path());
        TForm4 dialog;
        dialog.show();
        dialog.EditNomDossier->setText(folder.path());
        dialog.EditNomFichier->setText(fileName);
        QTest::mouseClick(dialog.ButtonExporter, Qt::LeftButton);

        // The message ends in a full stop of its own: the box adds none.
        QCOMPARE(FErrors, QStringList{QStringLiteral("L'enregistrement du bitmap a échoué.")});
        QCOMPARE(FolderContents(folder.path()), before);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestFaults)
#include "TestFaults.moc"
