// The recovery folder: its own, private, and never trusted beyond that: FIFOs and links in it hold nothing
// up and are not followed, another user's folder is not used.

#include "RecoveryFixture.h"

class TestRecoveryFolder : public RecoveryTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { setUpFixture(); }
    void init() { prepareTest(); }
    void cleanup() { checkNoErrors(); }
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
        const QString copy = leaveCopy({QStringLiteral("Plan"), QString()},
                                       encodeLines(Tactic(QStringLiteral("Plan")).toLines()));
        const QString fifo = copy.chopped(4) + extension;
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        m_answer = QStringLiteral("Ignorer");
        for (int start = 0; start < 2; ++start) {
            FifoWatchdog watchdog(fifo);
            QElapsedTimer clock;
            clock.start();
            BoardWindow form;
            offerRecoveryCopies(form);
            QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!form.activeTactic);
            // Ignored once, a copy is asked about no more.
            QCOMPARE(m_asked, start == 0 ? asked : QStringList());
            m_asked.clear();
        }
        QStringList left = entries(recoveryFolder());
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
        const QString copy = leaveCopy({QStringLiteral("Plan"), QString()},
                                       encodeLines(Tactic(QStringLiteral("Plan")).toLines()));
        const QString link = copy.chopped(4) + extension;
        const QString target = m_home.filePath(QStringLiteral("ailleurs") + extension);
        QFile::remove(target);
        if (extension == u".tac")
            writeFileBytes(target, fileBytes(copy));
        const QByteArray before = fileBytes(target);
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));

        m_answer = QStringLiteral("Récupérer");
        BoardWindow form;
        offerRecoveryCopies(form);
        QCOMPARE(m_asked, QStringList());
        QVERIFY(!form.activeTactic);
        QCOMPARE(QFileInfo::exists(target), extension == u".tac");
        QCOMPARE(fileBytes(target), before);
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
        const QString here = m_state.filePath(QTest::currentDataTag());
        qputenv("XDG_STATE_HOME", here.toUtf8());
        const QString folder = recoveryFolder();
        const QString real = kind == u"link" ? m_home.filePath(QStringLiteral("vraie")) : folder;
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        if (kind == u"link")
            QVERIFY(QFile::link(real, folder));
        {
            RecoveryCopy left = RecoveryCopy::create(real);
            left.write({QStringLiteral("Plan"), QString()},
                       encodeLines(Tactic(QStringLiteral("Plan")).toLines()));
        }
        const QStringList leftFiles = entries(real);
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

        m_answer = QStringLiteral("Ignorer");
        const bool used = kind.startsWith(u'0');
        {
            BoardWindow form;
            offerRecoveryCopies(form);
            openPlan(form);
            type(form, QStringLiteral("Bloc médian"));
            QTest::qWait(2500);
            BoardWindow second;
            offerRecoveryCopies(second);
            QCOMPARE(entries(real).size(), used ? 3 : leftFiles.size());
        }
        qputenv("XDG_STATE_HOME", state);

        QCOMPARE(::stat(QFile::encodeName(real).constData(), &status), 0);
        if (used) {
            QCOMPARE(m_asked, QStringList{kQuestion.arg("Plan")});
            QCOMPARE(m_errors, QStringList());
            QCOMPARE(int(status.st_mode & 07777), 0700);
            QCOMPARE(entries(real), QStringList());
            return;
        }
        const QString reason = kind == u"link" ? QStringLiteral("c'est un lien symbolique")
                                               : QStringLiteral("il appartient à un autre utilisateur");
        QCOMPARE(m_errors,
                 QStringList{QStringLiteral("Le dossier « %1 » n'est pas utilisé pour les copies de "
                                            "récupération : %2.")
                                 .arg(quotedForMessage(folder), reason)});
        m_errors.clear();
        QCOMPARE(m_asked, QStringList());
        QCOMPARE(entries(real), leftFiles);
        QCOMPARE(status.st_mode & 07777, modeBefore);
    }
};

QTEST_MAIN(TestRecoveryFolder)
#include "TestRecoveryFolder.moc"
