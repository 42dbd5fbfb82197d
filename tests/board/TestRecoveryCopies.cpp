// Recovery copies of a modified tactic: when the copy is written, what it holds, when it goes away, and what
// the next start offers of the copies an earlier run left behind.

#include "BoardFixture.h"
#include "QuestionBox.h"

#include "board/RecoveryCopies.h"
#include "platform/Errors.h"
#include "platform/RecoveryCopy.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// What a busy test machine may add to a timer's delay.
constexpr int kSlackMs = 400;
const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);
const QString kQuestion =
    QStringLiteral("Kalvorin s'est arrêté avant que la tactique « %1 » ne soit enregistrée. "
                   "Voulez-vous récupérer les modifications ?");

// The files of the copies in the recovery folder, of the given extension.
QStringList CopyFiles(const QString& extension = QStringLiteral("*")) {
    const QDir folder(RecoveryFolder());
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("copie-*.") + extension}, QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

ino_t Inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// What a program that ended without removing its copy leaves: the copy, no longer held.
QString LeaveCopy(const TRecoveryLabel& label, const QByteArray& tactic) {
    TRecoveryCopy copy = TRecoveryCopy::Create(RecoveryFolder());
    copy.Write(label, tactic);
    return copy.TacticPath();
}

// Frees whatever waits to open the FIFO at path for reading, once a few seconds have passed: a start that
// blocks on it then goes on and fails the test, rather than hanging it.
class TFifoWatchdog {
public:
    explicit TFifoWatchdog(const QString& path) : FPath(QFile::encodeName(path)) {
        FThread = std::thread([this] {
            const auto start = std::chrono::steady_clock::now();
            while (!FStop) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(4)) {
                    const int fd = ::open(FPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~TFifoWatchdog() {
        FStop = true;
        FThread.join();
    }

private:
    QByteArray FPath;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

// The files of a folder, links and FIFOs included, hidden ones too.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

void SetFileTime(const QString& path, const QDateTime& when) {
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

class TestRecoveryCopies : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QTemporaryDir FState;
    QString FStorage;
    QStringList FErrors;
    QStringList FAsked;
    QString FAnswer;

    QString PlanPath() const { return FStorage + QStringLiteral("/Plan.tac"); }

    // Plan.tac stored from the five-player sample and opened in form.
    void OpenPlan(TForm1& form) {
        WriteFileBytes(PlanPath(), FileBytes(kFixtures + "/FivePlayers.tac"));
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) { return PlanPath(); };
        form.MenuOuvrir->trigger();
    }

    static void Type(TForm1& form, const QString& comment) { form.Memo2->setPlainText(comment); }

    // The bytes Enregistrer would write for the tactic on display.
    static QByteArray DisplayedBytes(const TForm1& form) {
        return EncodeLines(form.ActiveTactic->ToStringList());
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid() && FState.isValid());
        FStorage = UseHome(FHome);
        qputenv("XDG_STATE_HOME", FState.path().toUtf8());
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        SetQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            FAsked.append(text);
            return int(std::max<qsizetype>(buttons.indexOf(FAnswer), 0));
        });
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() {
        FErrors.clear();
        FAsked.clear();
        FAnswer = QStringLiteral("Ne pas enregistrer");
        QDir(FState.path()).removeRecursively();
        QDir().mkpath(FState.path());
    }

    void cleanup() { QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join(u'\n'))); }

    // Five changes within a second, then a pause: one copy, written at most two seconds after the first
    // change, holding the last change; Ctrl+S writes exactly the copy's tactic file and removes the copy.
    void fiveChangesWithinASecondWriteOneCopy() {
        TForm1 form;
        OpenPlan(form);
        QElapsedTimer clock;
        clock.start();
        for (int change = 1; change <= 5; ++change) {
            Type(form, QStringLiteral("Bloc bas %1").arg(change));
            QTest::qWait(200);
            QVERIFY2(CopyFiles().isEmpty(), "a copy was written while the coach was still typing");
        }
        QTRY_VERIFY_WITH_TIMEOUT(CopyFiles(QStringLiteral("tac")).size() == 1, 2000);
        QVERIFY2(clock.elapsed() <= 2000 + kSlackMs, qPrintable(QString::number(clock.elapsed())));
        const QString copy = CopyFiles(QStringLiteral("tac")).first();
        const ino_t written = Inode(copy);
        QTest::qWait(2500);
        QCOMPARE(Inode(copy), written);
        QCOMPARE(CopyFiles().size(), 3); // the tactic file, its label and its lock

        const QByteArray copied = FileBytes(copy);
        QCOMPARE(copied, DisplayedBytes(form));
        QVERIFY(copied.endsWith("Commentaire\r\nBloc bas 5\r\n"));
        QFile label(CopyFiles(QStringLiteral("json")).first());
        QVERIFY(label.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(label.readAll()).object();
        QCOMPARE(object.value("name").toString(), QStringLiteral("Plan"));
        QCOMPARE(object.value("file").toString(), PlanPath());

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(PlanPath()), copied);
        QCOMPARE(CopyFiles(), QStringList());
    }

    // A coach who never pauses still has a copy two seconds after the first change.
    void changesWithoutAPauseStillWriteWithinTwoSeconds() {
        TForm1 form;
        OpenPlan(form);
        QElapsedTimer clock;
        clock.start();
        qint64 appeared = -1;
        for (int change = 1; change <= 12 && appeared < 0; ++change) {
            Type(form, QStringLiteral("Pressing %1").arg(change));
            QTest::qWait(300);
            if (!CopyFiles(QStringLiteral("tac")).isEmpty())
                appeared = clock.elapsed();
        }
        QVERIFY2(appeared >= 0 && appeared <= 2000 + 300 + kSlackMs, qPrintable(QString::number(appeared)));
    }

    // Whatever leaves nothing at stake removes the copy: saved, dropped, undone back to the last save, or
    // the window closed as the program ends.
    void nothingAtStakeLeavesNoCopy_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Enregistrer") << "Enregistrer";
        QTest::newRow("Fermer, Ne pas enregistrer") << "Fermer";
        QTest::newRow("Ouvrir, Ne pas enregistrer") << "Ouvrir";
        QTest::newRow("every change undone") << "undone";
        QTest::newRow("window closed, Ne pas enregistrer") << "close";
        QTest::newRow("window closed, Enregistrer") << "close, Enregistrer";
    }

    void nothingAtStakeLeavesNoCopy() {
        QFETCH(QString, action);
        auto form = std::make_unique<TForm1>();
        OpenPlan(*form);
        Type(*form, QStringLiteral("Bloc haut"));
        QTRY_VERIFY_WITH_TIMEOUT(CopyFiles(QStringLiteral("tac")).size() == 1, 2500);

        if (action == u"Enregistrer")
            form->MenuEnregistrer->trigger();
        else if (action == u"Fermer")
            form->MenuFermer->trigger();
        else if (action == u"Ouvrir")
            OpenPlan(*form);
        else if (action == u"undone")
            form->SetModified(false); // as the undo stack does when it is back at its clean state
        else {
            if (action.endsWith(u"Enregistrer"))
                FAnswer = QStringLiteral("Enregistrer");
            QVERIFY(form->close());
            form.reset();
        }
        QCOMPARE(CopyFiles(), QStringList());
        // Nothing is written later either.
        QTest::qWait(2200);
        QCOMPARE(CopyFiles(), QStringList());
        if (action.endsWith(u"Enregistrer"))
            QVERIFY(FileBytes(PlanPath()).endsWith("Commentaire\r\nBloc haut\r\n"));
    }

    // The copy an earlier run left: the question, then Récupérer (Enter, the default) puts the tactic on
    // display, modified, under its name and file, and keeps the copy until it is saved; Ignorer deletes it.
    void offersTheCopyAnEarlierRunLeft_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Récupérer") << "Récupérer";
        QTest::newRow("Ignorer") << "Ignorer";
    }

    void offersTheCopyAnEarlierRunLeft() {
        QFETCH(QString, answer);
        TTactic edited(QStringLiteral("Plan"));
        edited.ImportLines(DecodeLines(FileBytes(kFixtures + "/FivePlayers.tac")));
        edited.TabPlayer()[2].SetTitulaire(QStringLiteral("Kanté"));
        edited.SetColorEntry(0, QStringLiteral("123456"));
        const QByteArray bytes = EncodeLines(edited.ToStringList());
        const QString copy = LeaveCopy({QStringLiteral("Plan"), PlanPath()}, bytes);

        TForm1 form;
        if (answer == u"Récupérer") {
            const TSeenBox seen = AnswerBoxWithKey(Qt::Key_Return, [&] { OfferRecoveryCopies(form); });
            QVERIFY(seen.found);
            QCOMPARE(seen.text, kQuestion.arg("Plan"));
            QCOMPARE(seen.buttons, (QStringList{"Ignorer", "Récupérer"}));
            QCOMPARE(seen.defaultButton, QStringLiteral("Récupérer"));
            QVERIFY(form.ActiveTactic);
            QCOMPARE(DisplayedBytes(form), bytes);
            QVERIFY(form.Modified());
            QCOMPARE(form.LabelTactique->text(), QStringLiteral("Plan"));
            QCOMPARE(form.ActiveFileName, PlanPath());
            QTest::qWait(2500);
            QVERIFY(QFile::exists(copy));
            QCOMPARE(CopyFiles(QStringLiteral("tac")), QStringList{copy});
            form.MenuEnregistrer->trigger();
            QCOMPARE(FileBytes(PlanPath()), bytes);
        } else {
            FAnswer = answer;
            OfferRecoveryCopies(form);
            QCOMPARE(FAsked, QStringList{kQuestion.arg("Plan")});
            QVERIFY(!form.ActiveTactic);
            QVERIFY(!form.Modified());
        }
        QCOMPARE(CopyFiles(), QStringList());
    }

    // The newest copy first; Ignorer goes on to the next, Récupérer leaves the others for the next start.
    void newestCopyFirst() {
        const QString older =
            LeaveCopy({"Ancienne", QString()}, EncodeLines(TTactic("Ancienne").ToStringList()));
        SetFileTime(older, QDateTime::currentDateTime().addSecs(-3600));
        LeaveCopy({"Récente", QString()}, EncodeLines(TTactic("Récente").ToStringList()));

        {
            TForm1 form;
            FAnswer = QStringLiteral("Récupérer");
            OfferRecoveryCopies(form);
            QCOMPARE(FAsked, QStringList{kQuestion.arg("Récente")});
            QCOMPARE(form.ActiveTactic->Name(), QStringLiteral("Récente"));
            QVERIFY(form.ActiveFileName.isEmpty());
            // While this window runs, its copy is offered to no other.
            FAsked.clear();
            FAnswer = QStringLiteral("Ignorer");
            TForm1 other;
            OfferRecoveryCopies(other);
            QCOMPARE(FAsked, QStringList{kQuestion.arg("Ancienne")});
            QCOMPARE(CopyFiles(QStringLiteral("tac")).size(), 1);
            FAsked.clear();
            OfferRecoveryCopies(other);
            QCOMPARE(FAsked, QStringList());
        }
        QCOMPARE(CopyFiles(), QStringList());
    }

    // Two windows at once each keep their own copy, and a window started meanwhile offers neither.
    void twoWindowsKeepTwoCopies() {
        TForm1 first;
        OpenPlan(first);
        Type(first, QStringLiteral("Premier"));
        TForm1 second;
        second.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Deuxième")));
        Type(second, QStringLiteral("Deuxième"));
        QTRY_VERIFY_WITH_TIMEOUT(CopyFiles(QStringLiteral("tac")).size() == 2, 2500);
        TForm1 third;
        OfferRecoveryCopies(third);
        QCOMPARE(FAsked, QStringList());
        QStringList comments;
        for (const QString& copy : CopyFiles(QStringLiteral("tac")))
            comments.append(DecodeLines(FileBytes(copy)).last());
        comments.sort();
        QCOMPARE(comments, (QStringList{"Deuxième", "Premier"}));
    }

    // A copy that cannot be read is offered with its reason; Ignorer deletes it, Conserver keeps it, and
    // the start goes on with an empty board.
    void damagedCopyIsOfferedWithItsReason_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("tactic");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        const QByteArray plan = R"({"format": 1, "name": "Plan", "file": ""})";
        const QByteArray good = FileBytes(kFixtures + "/FivePlayers.tac");
        QTest::newRow("tactic file cut short")
            << plan << good.left(100) << "Ignorer"
            << "La copie de récupération de la tactique « Plan » ne peut pas être lue : le nombre de joueurs "
               "doit être compris entre 5 et 11.";
        QTest::newRow("label damaged, kept")
            << QByteArray("{\"name\": ") << good << "Conserver"
            << "Une copie de récupération ne peut pas être lue : sa description est illisible.";
        QTest::newRow("file identity damaged")
            << QByteArray(R"({"format": 1, "name": "Plan", "file": "", "fileIdentity": {"size": "x"}})")
            << good << "Ignorer"
            << "Une copie de récupération ne peut pas être lue : sa description est illisible.";
        QTest::newRow("newer format")
            << QByteArray(R"({"format": 2, "name": "Plan", "file": ""})") << good << "Ignorer"
            << "Une copie de récupération ne peut pas être lue : elle a été écrite par une version plus "
               "récente de Kalvorin.";
    }

    void damagedCopyIsOfferedWithItsReason() {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, tactic);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        const QString copy = LeaveCopy({"Plan", QString()}, tactic);
        WriteFileBytes(copy.chopped(4) + ".json", label);

        FAnswer = answer;
        TForm1 form;
        OfferRecoveryCopies(form);
        QCOMPARE(FAsked, QStringList{question});
        QVERIFY(!form.ActiveTactic);
        QCOMPARE(QFile::exists(copy), answer == u"Conserver");
    }

    // A copy that cannot be written shows no box; the next change tries again.
    void aFailedWriteShowsNothingAndTheNextChangeTriesAgain() {
        WriteFileBytes(FState.filePath("Kalvorin"), "not a folder");
        TForm1 form;
        OpenPlan(form);
        Type(form, QStringLiteral("Un"));
        QTest::qWait(2300);
        QVERIFY(FErrors.isEmpty());
        QVERIFY(form.Modified());
        QFile::remove(FState.filePath("Kalvorin"));
        Type(form, QStringLiteral("Deux"));
        QTRY_VERIFY_WITH_TIMEOUT(CopyFiles(QStringLiteral("tac")).size() == 1, 2500);
    }

    // A copy is written whole beside itself and renamed over the one before: the copy read back is always
    // a whole one, and what a write cut short left beside it goes with the copy.
    void aCopyIsReplacedWholeAndLeavesNothingBeside() {
        TRecoveryCopy copy = TRecoveryCopy::Create(RecoveryFolder());
        copy.Write({QStringLiteral("Plan"), QString()}, "Plan\n");
        const ino_t first = Inode(copy.TacticPath());
        copy.Write({QStringLiteral("Plan"), QString()}, "Plan B\n");
        QCOMPARE(FileBytes(copy.TacticPath()), QByteArray("Plan B\n"));
        QVERIFY(Inode(copy.TacticPath()) != first);
        QCOMPARE(QFileInfo(copy.TacticPath()).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(!QFileInfo::exists(copy.TacticPath() + ".new"));
        // A program killed in the middle of a write.
        WriteFileBytes(copy.TacticPath() + ".new", "Plan B, pressing h");
        WriteFileBytes(copy.LabelPath() + ".new", "{");
        QCOMPARE(CopyFiles(QStringLiteral("tac")).size(), 1);
        QCOMPARE(FileBytes(copy.TacticPath()), QByteArray("Plan B\n"));
        // The next write goes over what the cut write left, and keeps nothing of it.
        copy.Write({QStringLiteral("Plan C"), QString()}, "C\n");
        QCOMPARE(FileBytes(copy.TacticPath()), QByteArray("C\n"));
        QCOMPARE(copy.ReadLabel().Name, QStringLiteral("Plan C"));
        copy.Remove();
        QCOMPARE(QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A recovered tactic holds changes its file lacks: whatever the coach then undoes, by Ctrl+Z or by moving
    // a player back, it stays modified and keeps its copy until it is saved.
    void aRecoveredTacticStaysModifiedWhateverIsUndone_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("→, Ctrl+Z") << QStringList{"Right", "Ctrl+Z"};
        QTest::newRow("→, ←") << QStringList{"Right", "Left"};
        QTest::newRow("Shift+↓, Ctrl+Z, Ctrl+Y, Ctrl+Z")
            << QStringList{"Shift+Down", "Ctrl+Z", "Ctrl+Y", "Ctrl+Z"};
    }

    void aRecoveredTacticStaysModifiedWhateverIsUndone() {
        QFETCH(QStringList, keys);
        WriteFileBytes(PlanPath(), FileBytes(kFixtures + "/FivePlayers.tac"));
        TTactic edited(QStringLiteral("Plan"));
        edited.ImportLines(DecodeLines(FileBytes(PlanPath())));
        edited.TabPlayer()[2].SetTitulaire(QStringLiteral("Kanté"));
        const QByteArray recovered = EncodeLines(edited.ToStringList());
        const QString copy = LeaveCopy({QStringLiteral("Plan"), PlanPath()}, recovered);

        TForm1 form;
        FAnswer = QStringLiteral("Récupérer");
        OfferRecoveryCopies(form);
        QVERIFY(SizePictureArea(form, 800, 600));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BoardView* canvas = form.boardView;
        canvas->focusMarker(form.markers[1]);
        for (const QString& key : keys)
            QTest::keySequence(canvas, QKeySequence(key));
        QCOMPARE(form.UndoStack->index(), 0);
        QCOMPARE(DisplayedBytes(form), recovered);
        QVERIFY(form.Modified());
        QTest::qWait(2500);
        QCOMPARE(CopyFiles(QStringLiteral("tac")), QStringList{copy});
        QCOMPARE(FileBytes(copy), recovered);

        // Closing asks; Enregistrer stores every recovered change.
        FAnswer = QStringLiteral("Enregistrer");
        QVERIFY(form.close());
        QCOMPARE(FAsked, (QStringList{kQuestion.arg("Plan"),
                                      "La tactique « Plan » a été modifiée. Voulez-vous enregistrer les "
                                      "modifications ?"}));
        QCOMPARE(FileBytes(PlanPath()), recovered);
        QCOMPARE(CopyFiles(), QStringList());
    }

    // A FIFO under a copy's name holds nothing up: the start goes on at once, offers what it can read, and
    // leaves the FIFO where it is.
    void aFifoInTheFolderDoesNotHoldTheStart_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("label") << ".json"
                               << QStringList{
                                      "Une copie de récupération ne peut pas être lue : sa description "
                                      "est illisible."};
        QTest::newRow("tactic file") << ".tac" << QStringList();
        QTest::newRow("lock") << ".lock" << QStringList();
    }

    void aFifoInTheFolderDoesNotHoldTheStart() {
        QFETCH(QString, extension);
        QFETCH(QStringList, asked);
        const QString copy = LeaveCopy({QStringLiteral("Plan"), QString()},
                                       EncodeLines(TTactic(QStringLiteral("Plan")).ToStringList()));
        const QString fifo = copy.chopped(4) + extension;
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        FAnswer = QStringLiteral("Ignorer");
        for (int start = 0; start < 2; ++start) {
            TFifoWatchdog watchdog(fifo);
            QElapsedTimer clock;
            clock.start();
            TForm1 form;
            OfferRecoveryCopies(form);
            QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!form.ActiveTactic);
            // Ignored once, a copy is asked about no more.
            QCOMPARE(FAsked, start == 0 ? asked : QStringList());
            FAsked.clear();
        }
        QStringList left = Entries(RecoveryFolder());
        if (extension == u".lock")
            left = left.filter(QStringLiteral(".lock"));
        QCOMPARE(left, QStringList{QFileInfo(fifo).fileName()});
    }

    // A link under a copy's name is not followed: nothing is created where it leads, nothing read from
    // there is offered, and the link stays.
    void aLinkInTheFolderIsNotFollowed_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("lock") << ".lock";
        QTest::newRow("tactic file") << ".tac";
    }

    void aLinkInTheFolderIsNotFollowed() {
        QFETCH(QString, extension);
        const QString copy = LeaveCopy({QStringLiteral("Plan"), QString()},
                                       EncodeLines(TTactic(QStringLiteral("Plan")).ToStringList()));
        const QString link = copy.chopped(4) + extension;
        const QString target = FHome.filePath(QStringLiteral("ailleurs") + extension);
        QFile::remove(target);
        if (extension == u".tac")
            WriteFileBytes(target, FileBytes(copy));
        const QByteArray before = FileBytes(target);
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));

        FAnswer = QStringLiteral("Récupérer");
        TForm1 form;
        OfferRecoveryCopies(form);
        QCOMPARE(FAsked, QStringList());
        QVERIFY(!form.ActiveTactic);
        QCOMPARE(QFileInfo::exists(target), extension == u".tac");
        QCOMPARE(FileBytes(target), before);
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }

    // The folder must be the user's own: one he owns is made private, whatever mode it had; a link, or a
    // folder of another user, is not used (nothing offered from it, nothing written to it), and one message
    // says so once in the run.
    void theFolderIsTheUsersOwn_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("own, mode 0777") << "0777";
        QTest::newRow("own, mode 0750") << "0750";
        QTest::newRow("link") << "link";
        QTest::newRow("another user's") << "foreign";
    }

    void theFolderIsTheUsersOwn() {
        QFETCH(QString, kind);
        if (kind == u"foreign" && ::geteuid() != 0)
            QSKIP("only the superuser can give a folder to another user");
        // A state folder of its own for each case: the message is shown once in a run for each folder.
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const QString here = FState.filePath(QTest::currentDataTag());
        qputenv("XDG_STATE_HOME", here.toUtf8());
        const QString folder = RecoveryFolder();
        const QString real = kind == u"link" ? FHome.filePath(QStringLiteral("vraie")) : folder;
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        if (kind == u"link")
            QVERIFY(QFile::link(real, folder));
        {
            TRecoveryCopy left = TRecoveryCopy::Create(real);
            left.Write({QStringLiteral("Plan"), QString()},
                       EncodeLines(TTactic(QStringLiteral("Plan")).ToStringList()));
        }
        const QStringList leftFiles = Entries(real);
        if (kind.startsWith(u'0'))
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), kind.toUInt(nullptr, 8)), 0);
        if (kind == u"foreign") {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }

        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &status), 0);
        const mode_t modeBefore = status.st_mode & 07777;

        FAnswer = QStringLiteral("Ignorer");
        const bool used = kind.startsWith(u'0');
        {
            TForm1 form;
            OfferRecoveryCopies(form);
            OpenPlan(form);
            Type(form, QStringLiteral("Bloc médian"));
            QTest::qWait(2500);
            TForm1 second;
            OfferRecoveryCopies(second);
            QCOMPARE(Entries(real).size(), used ? 3 : leftFiles.size());
        }
        qputenv("XDG_STATE_HOME", state);

        QCOMPARE(::stat(QFile::encodeName(real).constData(), &status), 0);
        if (used) {
            QCOMPARE(FAsked, QStringList{kQuestion.arg("Plan")});
            QCOMPARE(FErrors, QStringList());
            QCOMPARE(int(status.st_mode & 07777), 0700);
            QCOMPARE(Entries(real), QStringList());
            return;
        }
        const QString reason = kind == u"link" ? QStringLiteral("c'est un lien symbolique")
                                               : QStringLiteral("il appartient à un autre utilisateur");
        QCOMPARE(FErrors, QStringList{QStringLiteral("Le dossier « %1 » n'est pas utilisé pour les copies de "
                                                     "récupération : %2.")
                                          .arg(Quoted(folder), reason)});
        FErrors.clear();
        QCOMPARE(FAsked, QStringList());
        QCOMPARE(Entries(real), leftFiles);
        QCOMPARE(status.st_mode & 07777, modeBefore);
    }

    // A copy is read back whatever its size: a tactic too large to be saved (a long pasted comment) comes
    // back whole, and Enregistrer then refuses it as it would have, keeping it modified and its copy.
    void aCopyOverTheFileLimitComesBackWhole() {
        QFile::remove(PlanPath());
        TTactic large(QStringLiteral("Plan"));
        large.ImportLines(DecodeLines(FileBytes(kFixtures + "/FivePlayers.tac")));
        large.SetCommentaire(QStringList(20000, QString(60, u'é')));
        const QByteArray bytes = EncodeLines(large.ToStringList());
        QVERIFY(bytes.size() > TTactic::MaxFileSize);
        const QString copy = LeaveCopy({QStringLiteral("Plan"), PlanPath()}, bytes);

        TForm1 form;
        FAnswer = QStringLiteral("Récupérer");
        OfferRecoveryCopies(form);
        QCOMPARE(FAsked, QStringList{kQuestion.arg("Plan")});
        QVERIFY(form.ActiveTactic);
        QCOMPARE(DisplayedBytes(form), bytes);
        QVERIFY(form.Modified());
        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].startsWith(u"La tactique « Plan » est trop volumineuse pour être enregistrée"),
                 qPrintable(FErrors[0]));
        FErrors.clear();
        QVERIFY(!QFile::exists(PlanPath()));
        QVERIFY(form.Modified());
        QVERIFY(QFile::exists(copy));
    }

    // A recovered tactic checks its file as the window it came from would have: changed since that window
    // opened it, by another window say, Enregistrer asks before replacing it. A label written without the
    // file's identity (by an earlier version) checks nothing.
    void aRecoveredTacticChecksItsFile_data() {
        QTest::addColumn<bool>("changedElsewhere");
        QTest::addColumn<bool>("labelKnowsTheFile");
        QTest::newRow("file changed since") << true << true;
        QTest::newRow("file as it was") << false << true;
        QTest::newRow("file changed, label of an earlier version") << true << false;
    }

    void aRecoveredTacticChecksItsFile() {
        QFETCH(bool, changedElsewhere);
        QFETCH(bool, labelKnowsTheFile);
        QByteArray tacticBytes;
        QByteArray labelBytes;
        QString tacticPath;
        {
            TForm1 first;
            OpenPlan(first);
            Type(first, QStringLiteral("Bloc haut"));
            QTRY_VERIFY_WITH_TIMEOUT(CopyFiles(QStringLiteral("tac")).size() == 1, 2500);
            tacticPath = CopyFiles(QStringLiteral("tac")).first();
            tacticBytes = FileBytes(tacticPath);
            labelBytes = FileBytes(tacticPath.chopped(4) + ".json");
        }
        // The first window was killed: its copy stays behind.
        QJsonObject label = QJsonDocument::fromJson(labelBytes).object();
        QVERIFY(label.contains("fileIdentity"));
        if (!labelKnowsTheFile) {
            label.remove("fileIdentity");
            labelBytes = QJsonDocument(label).toJson();
        }
        WriteFileBytes(tacticPath.chopped(4) + ".json", labelBytes);
        WriteFileBytes(tacticPath, tacticBytes);
        WriteFileBytes(tacticPath.chopped(4) + ".lock", QByteArray());
        if (changedElsewhere) {
            TForm1 second;
            second.OpenTacticFile(PlanPath());
            Type(second, QStringLiteral("Bloc bas"));
            second.MenuEnregistrer->trigger();
            QCOMPARE(FAsked, QStringList());
        }
        const QByteArray stored = FileBytes(PlanPath());

        TForm1 form;
        FAnswer = QStringLiteral("Annuler");
        OfferRecoveryCopies(form);
        QCOMPARE(DisplayedBytes(form), tacticBytes);
        form.MenuEnregistrer->trigger();
        if (changedElsewhere && labelKnowsTheFile) {
            QCOMPARE(FAsked, (QStringList{kQuestion.arg("Plan"),
                                          QStringLiteral("Le fichier « %1 » a été modifié par un autre "
                                                         "programme. Voulez-vous le remplacer ?")
                                              .arg(Quoted(PlanPath()))}));
            QCOMPARE(FileBytes(PlanPath()), stored);
            QVERIFY(form.Modified());
        } else {
            QCOMPARE(FAsked, QStringList{kQuestion.arg("Plan")});
            QCOMPARE(FileBytes(PlanPath()), tacticBytes);
            QVERIFY(!form.Modified());
        }
    }

    // The folder: under an absolute XDG_STATE_HOME, else ~/.local/state, made with its parents, private.
    void theFolderIsPrivate() {
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_STATE_HOME", "relative/state");
        qputenv("HOME", FHome.path().toUtf8());
        const QString folder = RecoveryFolder();
        bool created = false;
        try {
            TRecoveryCopy copy = TRecoveryCopy::Create(folder);
            created = copy.IsHeld();
        } catch (const std::exception&) {
        }
        qputenv("XDG_STATE_HOME", state);
        qputenv("HOME", home);
        QCOMPARE(folder, FHome.path() + "/.local/state/Kalvorin/recovery");
        QVERIFY(created);
        for (const QString& path : {FHome.path() + "/.local/state", folder.chopped(9), folder})
            QCOMPARE(QFileInfo(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ExeOwner | QFile::ReadUser |
                                                                 QFile::WriteUser | QFile::ExeUser);
    }
};

QTEST_MAIN(TestRecoveryCopies)
#include "TestRecoveryCopies.moc"
