// Recovery copies of a modified tactic: when the copy is written, what it holds, when it goes away, and what
// the next start offers of the copies an earlier run left behind.

#include "RecoveryFixture.h"

#include "board/BallItem.h"

class TestRecoveryCopies : public RecoveryTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { setUpFixture(); }
    void init() { prepareTest(); }
    void cleanup() { checkNoErrors(); }

    // Five changes within a second, then a pause: one copy, written at most two seconds after the first
    // change, holding the last change; Ctrl+S writes exactly the copy's tactic file and removes the copy.
    void fiveChangesWithinASecondWriteOneCopy() {
        BoardWindow form;
        openPlan(form);
        QElapsedTimer clock;
        clock.start();
        for (int change = 1; change <= 5; ++change) {
            type(form, QStringLiteral("Bloc bas %1").arg(change));
            QTest::qWait(200);
            QVERIFY2(copyFiles().isEmpty(), "a copy was written while the coach was still typing");
        }
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles(QStringLiteral("tac")).size() == 1, 2000);
        QVERIFY2(clock.elapsed() <= 2000 + kSlackMs, qPrintable(QString::number(clock.elapsed())));
        const QString copy = copyFiles(QStringLiteral("tac")).first();
        const ino_t written = inode(copy);
        QTest::qWait(2500);
        QCOMPARE(inode(copy), written);
        QCOMPARE(copyFiles().size(), 3); // the tactic file, its label and its lock

        const QByteArray copied = fileBytes(copy);
        QCOMPARE(copied, displayedBytes(form));
        QVERIFY(copied.endsWith("Commentaire\r\nBloc bas 5\r\n"));
        QFile label(copyFiles(QStringLiteral("json")).first());
        QVERIFY(label.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(label.readAll()).object();
        QCOMPARE(object.value("name").toString(), QStringLiteral("Plan"));
        QCOMPARE(object.value("file").toString(), planPath());

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fileBytes(planPath()), copied);
        QCOMPARE(copyFiles(), QStringList());
    }

    // A coach who never pauses still has a copy two seconds after the first change.
    void changesWithoutAPauseStillWriteWithinTwoSeconds() {
        BoardWindow form;
        openPlan(form);
        QElapsedTimer clock;
        clock.start();
        qint64 appeared = -1;
        for (int change = 1; change <= 12 && appeared < 0; ++change) {
            type(form, QStringLiteral("Pressing %1").arg(change));
            QTest::qWait(300);
            if (!copyFiles(QStringLiteral("tac")).isEmpty())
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
        auto form = std::make_unique<BoardWindow>();
        openPlan(*form);
        type(*form, QStringLiteral("Bloc haut"));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles(QStringLiteral("tac")).size() == 1, 2500);

        if (action == u"Enregistrer")
            form->saveAction->trigger();
        else if (action == u"Fermer")
            form->closeAction->trigger();
        else if (action == u"Ouvrir")
            openPlan(*form);
        else if (action == u"undone")
            form->setModified(false); // as the undo stack does when it is back at its clean state
        else {
            if (action.endsWith(u"Enregistrer"))
                m_answer = QStringLiteral("Enregistrer");
            QVERIFY(form->close());
            form.reset();
        }
        QCOMPARE(copyFiles(), QStringList());
        // Nothing is written later either.
        QTest::qWait(2200);
        QCOMPARE(copyFiles(), QStringList());
        if (action.endsWith(u"Enregistrer"))
            QVERIFY(fileBytes(planPath()).endsWith("Commentaire\r\nBloc haut\r\n"));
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
        Tactic edited(QStringLiteral("Plan"));
        edited.loadLines(decodeLines(fileBytes(kFixtures + "/FivePlayers.tac")));
        edited.players()[2].setName(QStringLiteral("Kanté"));
        edited.setColourText(0, QStringLiteral("123456"));
        // The additions after the NUL come back with the copy.
        TacticAdditions additions;
        additions.ball = PitchPlace{40, 60};
        additions.goalkeeperFill = 0xE020A020u;
        edited.setAdditions(additions);
        const QByteArray bytes = edited.fileBytes();
        QVERIFY(bytes.contains('\0'));
        const QString copy = leaveCopy({QStringLiteral("Plan"), planPath()}, bytes);

        BoardWindow form;
        if (answer == u"Récupérer") {
            const SeenBox seen = answerBoxWithKey(Qt::Key_Return, [&] { offerRecoveryCopies(form); });
            QVERIFY(seen.found);
            QCOMPARE(seen.text, kQuestion.arg("Plan"));
            QCOMPARE(seen.buttons, (QStringList{"Ignorer", "Récupérer"}));
            QCOMPARE(seen.defaultButton, QStringLiteral("Récupérer"));
            QVERIFY(form.activeTactic);
            QCOMPARE(displayedBytes(form), bytes);
            QVERIFY(form.ballMarker->isVisible());
            QCOMPARE(form.markers[0]->discFill().rgba(), 0xE020A020u);
            QVERIFY(form.isModified());
            QCOMPARE(form.tacticNameLabel->text(), QStringLiteral("Plan"));
            QCOMPARE(form.activeFileName, planPath());
            QTest::qWait(2500);
            QVERIFY(QFile::exists(copy));
            QCOMPARE(copyFiles(QStringLiteral("tac")), QStringList{copy});
            form.saveAction->trigger();
            QCOMPARE(fileBytes(planPath()), bytes);
        } else {
            m_answer = answer;
            offerRecoveryCopies(form);
            QCOMPARE(m_asked, QStringList{kQuestion.arg("Plan")});
            QVERIFY(!form.activeTactic);
            QVERIFY(!form.isModified());
        }
        QCOMPARE(copyFiles(), QStringList());
    }

    // The newest copy first; Ignorer goes on to the next, Récupérer leaves the others for the next start.
    void newestCopyFirst() {
        const QString older = leaveCopy({"Ancienne", QString()}, encodeLines(Tactic("Ancienne").toLines()));
        setModificationTime(older, QDateTime::currentDateTime().addSecs(-3600));
        leaveCopy({"Récente", QString()}, encodeLines(Tactic("Récente").toLines()));

        {
            BoardWindow form;
            m_answer = QStringLiteral("Récupérer");
            offerRecoveryCopies(form);
            QCOMPARE(m_asked, QStringList{kQuestion.arg("Récente")});
            QCOMPARE(form.activeTactic->name(), QStringLiteral("Récente"));
            QVERIFY(form.activeFileName.isEmpty());
            // While this window runs, its copy is offered to no other.
            m_asked.clear();
            m_answer = QStringLiteral("Ignorer");
            BoardWindow other;
            offerRecoveryCopies(other);
            QCOMPARE(m_asked, QStringList{kQuestion.arg("Ancienne")});
            QCOMPARE(copyFiles(QStringLiteral("tac")).size(), 1);
            m_asked.clear();
            offerRecoveryCopies(other);
            QCOMPARE(m_asked, QStringList());
        }
        QCOMPARE(copyFiles(), QStringList());
    }

    // Two windows at once each keep their own copy, and a window started meanwhile offers neither.
    void twoWindowsKeepTwoCopies() {
        BoardWindow first;
        openPlan(first);
        type(first, QStringLiteral("Premier"));
        BoardWindow second;
        second.showTactic(std::make_unique<Tactic>(QStringLiteral("Deuxième")));
        type(second, QStringLiteral("Deuxième"));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles(QStringLiteral("tac")).size() == 2, 2500);
        BoardWindow third;
        offerRecoveryCopies(third);
        QCOMPARE(m_asked, QStringList());
        QStringList comments;
        for (const QString& copy : copyFiles(QStringLiteral("tac")))
            comments.append(decodeLines(fileBytes(copy)).last());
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
        const QByteArray good = fileBytes(kFixtures + "/FivePlayers.tac");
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
            << QByteArray(R"({"format": 3, "name": "Plan", "file": ""})") << good << "Ignorer"
            << "Une copie de récupération ne peut pas être lue : elle a été écrite par une version plus "
               "récente de Kalvorin.";
    }

    void damagedCopyIsOfferedWithItsReason() {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, tactic);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        const QString copy = leaveCopy({"Plan", QString()}, tactic);
        writeFileBytes(copy.chopped(4) + ".json", label);

        m_answer = answer;
        BoardWindow form;
        offerRecoveryCopies(form);
        QCOMPARE(m_asked, QStringList{question});
        QVERIFY(!form.activeTactic);
        QCOMPARE(QFile::exists(copy), answer == u"Conserver");
    }

    // A copy that cannot be written shows no box; the next change tries again.
    void aFailedWriteShowsNothingAndTheNextChangeTriesAgain() {
        writeFileBytes(m_state.filePath("Kalvorin"), "not a folder");
        BoardWindow form;
        openPlan(form);
        type(form, QStringLiteral("Un"));
        QTest::qWait(2300);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(form.isModified());
        QFile::remove(m_state.filePath("Kalvorin"));
        type(form, QStringLiteral("Deux"));
        QTRY_VERIFY_WITH_TIMEOUT(copyFiles(QStringLiteral("tac")).size() == 1, 2500);
    }

    // A copy is written whole beside itself and renamed over the one before: the copy read back is always
    // a whole one, and what a write cut short left beside it goes with the copy.
    void aCopyIsReplacedWholeAndLeavesNothingBeside() {
        RecoveryCopy copy = RecoveryCopy::create(recoveryFolder());
        copy.write({QStringLiteral("Plan"), QString()}, "Plan\n");
        const ino_t first = inode(copy.tacticPath());
        copy.write({QStringLiteral("Plan"), QString()}, "Plan B\n");
        QCOMPARE(fileBytes(copy.tacticPath()), QByteArray("Plan B\n"));
        QVERIFY(inode(copy.tacticPath()) != first);
        QCOMPARE(QFileInfo(copy.tacticPath()).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(!QFileInfo::exists(copy.tacticPath() + ".new"));
        // A program killed in the middle of a write.
        writeFileBytes(copy.tacticPath() + ".new", "Plan B, pressing h");
        writeFileBytes(copy.labelPath() + ".new", "{");
        QCOMPARE(copyFiles(QStringLiteral("tac")).size(), 1);
        QCOMPARE(fileBytes(copy.tacticPath()), QByteArray("Plan B\n"));
        // The next write goes over what the cut write left, and keeps nothing of it.
        copy.write({QStringLiteral("Plan C"), QString()}, "C\n");
        QCOMPARE(fileBytes(copy.tacticPath()), QByteArray("C\n"));
        QCOMPARE(copy.readLabel().name, QStringLiteral("Plan C"));
        copy.remove();
        QCOMPARE(QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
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
        writeFileBytes(planPath(), fileBytes(kFixtures + "/FivePlayers.tac"));
        Tactic edited(QStringLiteral("Plan"));
        edited.loadLines(decodeLines(fileBytes(planPath())));
        edited.players()[2].setName(QStringLiteral("Kanté"));
        const QByteArray recovered = encodeLines(edited.toLines());
        const QString copy = leaveCopy({QStringLiteral("Plan"), planPath()}, recovered);

        BoardWindow form;
        m_answer = QStringLiteral("Récupérer");
        offerRecoveryCopies(form);
        QVERIFY(sizePictureArea(form, 800, 600));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BoardView* canvas = form.boardView;
        canvas->focusMarker(form.markers[1]);
        for (const QString& key : keys)
            QTest::keySequence(canvas, QKeySequence(key));
        QCOMPARE(form.undoStack->index(), 0);
        QCOMPARE(displayedBytes(form), recovered);
        QVERIFY(form.isModified());
        QTest::qWait(2500);
        QCOMPARE(copyFiles(QStringLiteral("tac")), QStringList{copy});
        QCOMPARE(fileBytes(copy), recovered);

        // Closing asks; Enregistrer stores every recovered change.
        m_answer = QStringLiteral("Enregistrer");
        QVERIFY(form.close());
        QCOMPARE(m_asked, (QStringList{kQuestion.arg("Plan"),
                                       "La tactique « Plan » a été modifiée. Voulez-vous enregistrer les "
                                       "modifications ?"}));
        QCOMPARE(fileBytes(planPath()), recovered);
        QCOMPARE(copyFiles(), QStringList());
    }

    // A copy is read back whatever its size: a tactic too large to be saved (a long pasted comment) comes
    // back whole, and Enregistrer then refuses it as it would have, keeping it modified and its copy.
    void aCopyOverTheFileLimitComesBackWhole() {
        QFile::remove(planPath());
        Tactic large(QStringLiteral("Plan"));
        large.loadLines(decodeLines(fileBytes(kFixtures + "/FivePlayers.tac")));
        large.setComment(QStringList(20000, QString(60, u'é')));
        const QByteArray bytes = encodeLines(large.toLines());
        QVERIFY(bytes.size() > Tactic::kMaxFileBytes);
        const QString copy = leaveCopy({QStringLiteral("Plan"), planPath()}, bytes);

        BoardWindow form;
        m_answer = QStringLiteral("Récupérer");
        offerRecoveryCopies(form);
        QCOMPARE(m_asked, QStringList{kQuestion.arg("Plan")});
        QVERIFY(form.activeTactic);
        QCOMPARE(displayedBytes(form), bytes);
        QVERIFY(form.isModified());
        form.saveAction->trigger();
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(u"La tactique « Plan » est trop volumineuse pour être enregistrée"),
                 qPrintable(m_errors[0]));
        m_errors.clear();
        QVERIFY(!QFile::exists(planPath()));
        QVERIFY(form.isModified());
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
            BoardWindow first;
            openPlan(first);
            type(first, QStringLiteral("Bloc haut"));
            QTRY_VERIFY_WITH_TIMEOUT(copyFiles(QStringLiteral("tac")).size() == 1, 2500);
            tacticPath = copyFiles(QStringLiteral("tac")).first();
            tacticBytes = fileBytes(tacticPath);
            labelBytes = fileBytes(tacticPath.chopped(4) + ".json");
        }
        // The first window was killed: its copy stays behind.
        QJsonObject label = QJsonDocument::fromJson(labelBytes).object();
        QVERIFY(label.contains("fileIdentity"));
        if (!labelKnowsTheFile) {
            label.remove("fileIdentity");
            labelBytes = QJsonDocument(label).toJson();
        }
        writeFileBytes(tacticPath.chopped(4) + ".json", labelBytes);
        writeFileBytes(tacticPath, tacticBytes);
        writeFileBytes(tacticPath.chopped(4) + ".lock", QByteArray());
        if (changedElsewhere) {
            BoardWindow second;
            second.openTacticFile(planPath());
            type(second, QStringLiteral("Bloc bas"));
            second.saveAction->trigger();
            QCOMPARE(m_asked, QStringList());
        }
        const QByteArray stored = fileBytes(planPath());

        BoardWindow form;
        m_answer = QStringLiteral("Annuler");
        offerRecoveryCopies(form);
        QCOMPARE(displayedBytes(form), tacticBytes);
        form.saveAction->trigger();
        if (changedElsewhere && labelKnowsTheFile) {
            QCOMPARE(m_asked, (QStringList{kQuestion.arg("Plan"),
                                           QStringLiteral("Le fichier « %1 » a été modifié par un autre "
                                                          "programme. Voulez-vous le remplacer ?")
                                               .arg(quotedForMessage(planPath()))}));
            QCOMPARE(fileBytes(planPath()), stored);
            QVERIFY(form.isModified());
        } else {
            QCOMPARE(m_asked, QStringList{kQuestion.arg("Plan")});
            QCOMPARE(fileBytes(planPath()), tacticBytes);
            QVERIFY(!form.isModified());
        }
    }

    // The folder: under an absolute XDG_STATE_HOME, else ~/.local/state, made with its parents, private.
    void theFolderIsPrivate() {
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_STATE_HOME", "relative/state");
        qputenv("HOME", m_home.path().toUtf8());
        const QString folder = recoveryFolder();
        bool created = false;
        try {
            RecoveryCopy copy = RecoveryCopy::create(folder);
            created = copy.isHeld();
        } catch (const std::exception&) {
        }
        qputenv("XDG_STATE_HOME", state);
        qputenv("HOME", home);
        QCOMPARE(folder, m_home.path() + "/.local/state/Kalvorin/recovery");
        QVERIFY(created);
        for (const QString& path : {m_home.path() + "/.local/state", folder.chopped(9), folder})
            QCOMPARE(QFileInfo(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ExeOwner | QFile::ReadUser |
                                                                 QFile::WriteUser | QFile::ExeUser);
    }
};

QTEST_MAIN(TestRecoveryCopies)
#include "TestRecoveryCopies.moc"
