// The program as it starts: the board, its restored size, a file named on the command line, a file that
// cannot be opened, and the answers on the terminal.

#include "RealWindow.h"

#include <fcntl.h>
#include <unistd.h>

class TestRealStartup : public QObject, public RealWindow {
    Q_OBJECT

private slots:
    void showsThePitchAndNoMarker() {
        QTemporaryDir home;
        QProcess program;
        // -geometry is Qt's own option: without a window manager nothing would maximise the window.
        startProgram(program, home, {"-geometry", "1400x1000+0+0"});
        QVERIFY(program.waitForStarted());

        const bool drawn = waitForThePitch(program);
        if (!drawn)
            saveScreen("kalvorin-real-window.png");
        QVERIFY2(drawn, "the window did not show the pitch");
        QCOMPARE(m_window, QRect(0, 0, 1400, 1000));
        QVERIFY(QDir(home.path() + "/Kalvorin").exists());

        QVERIFY2(isDark(pixelAt(0.025, 0.30)), "left touchline");
        QVERIFY2(isDark(pixelAt(0.975, 0.70)), "right touchline");
        QVERIFY2(isDark(pixelAt(0.20, 0.50)), "halfway line");
        QVERIFY2(isDark(pixelAt(0.10, 0.033)), "top goal line");
        QVERIFY2(isWhite(pixelAt(0.5, 0.16)), "inside the top penalty area");
        QVERIFY2(isWhite(pixelAt(0.5, 0.84)), "inside the bottom penalty area");
        QVERIFY2(isWhite(pixelAt(0.3, 0.30)), "open pitch");

        // No marker before a tactic is opened.
        QCOMPARE(countOf(pitchArea(), isCrimson, 2), 0);
        // The first colour button is crimson.
        QVERIFY(countOf(QRect(m_window.width() - 290, m_top, 90, 80), isCrimson) > 500);

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // Without -geometry and without a window manager to maximise it, the window opens at its restored
    // size, centred on the 1600 x 1200 screen, and the board is there.
    void startsWithTheBoardVisible() {
        QTemporaryDir home;
        QProcess program;
        startProgram(program, home, {});
        QVERIFY(program.waitForStarted());

        const bool drawn = waitForThePitch(program);
        if (!drawn)
            saveScreen("kalvorin-restored-window.png");
        QVERIFY2(drawn, "the window did not show the pitch");
        QVERIFY2(areaWidth() >= 240, qPrintable(QString::number(areaWidth())));
        QVERIFY(m_screen.rect().contains(m_window));
        QVERIFY(qAbs(m_window.center().x() - m_screen.rect().center().x()) <= 1);
        QVERIFY(qAbs(m_window.center().y() - m_screen.rect().center().y()) <= 1);
        QVERIFY2(isDark(pixelAt(0.025, 0.30)), "left touchline");
        QVERIFY2(isDark(pixelAt(0.975, 0.70)), "right touchline");
        QVERIFY2(isDark(pixelAt(0.20, 0.50)), "halfway line");

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // "kalvorin Ligne.tac", from the file's folder: the tactic is on the board at start-up; the window's
    // class is the one the launcher declares, so the desktop puts it under the launcher's icon.
    void opensTheFileNamedOnTheCommandLine() {
        QTemporaryDir home;
        QTemporaryDir folder;
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", folder.filePath("Ligne.tac")));
        QProcess program;
        program.setWorkingDirectory(folder.path());
        startProgram(program, home, {"-geometry", "1400x1000+0+0", "Ligne.tac"});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic is not on the board");
        QVERIFY(QDir(home.path() + "/Kalvorin").exists());
        QCOMPARE(XDoTool({"getwindowname", m_windowId}).trimmed(), QStringLiteral("Kalvorin"));

        const QString windowClass = launcherWindowClass();
        QCOMPARE(windowClass, QStringLiteral("Kalvorin"));
        const QStringList ofClass = XDoTool({"search", "--onlyvisible", "--class", u'^' + windowClass + u'$'})
                                        .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(ofClass.contains(m_windowId), qPrintable(ofClass.join(u' ')));

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // "kalvorin Cassé.tac" with a file that holds no tactic: its message shows over the empty board, and
    // once it is answered the program goes on with the empty board.
    void showsTheMessageOfAFileThatCannotBeOpened() {
        QTemporaryDir home;
        QTemporaryDir folder;
        const QString broken = folder.filePath(QStringLiteral("Cassé.tac"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GB\r\nabc\r\n");
        file.close();
        QProcess program;
        startProgram(program, home, {"-geometry", "1400x1000+0+0", broken});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QString message;
        QVERIFY2(poll([&] { return !(message = questionWindow(program, m_windowId)).isEmpty(); }),
                 "no message showed");
        QCOMPARE(XDoTool({"getwindowname", message}).trimmed(), QStringLiteral("Kalvorin"));
        const QRect box = windowGeometry(message);
        QVERIFY2(m_window.contains(box.center()), "the message is not over the window");
        // No disc on the board; the box's icon is red, so the box is left out.
        m_screen = screenOf();
        const QRect boxInWindow = box.translated(-m_window.topLeft());
        QCOMPARE(
            countOf(QRect(0, m_top, std::min(areaWidth(), boxInWindow.left()), m_window.height() - m_top),
                    isCrimson, 2),
            0);

        XDoTool({"windowfocus", "--sync", message});
        pressKeys("Return");
        QVERIFY2(poll([&] { return questionWindow(program, m_windowId).isEmpty(); }, 5000),
                 "the message stayed");
        QVERIFY(!program.waitForFinished(500));
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // "kalvorin caf\xE9.tac", a name an older system wrote in Latin-1, typed in a UTF-8 terminal: the file
    // opens. The shell passes the name's bytes as they are, which QProcess cannot.
    void opensAFileWhoseNameIsNotUtf8() {
        QTemporaryDir home;
        QTemporaryDir folder;
        const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9.tac";
        QFile source(KALVORIN_TEST_DATA "/FivePlayers.tac");
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        QProcess program;
        program.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_STATE_HOME", home.path() + "/state");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(
            QStringLiteral("/bin/sh"),
            {"-c", R"sh(exec "$0" -geometry 1400x1000+0+0 "$(printf 'caf\351.tac')")sh", KALVORIN_BINARY});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic is not on the board");
        QVERIFY2(questionWindow(program, m_windowId).isEmpty(), "a message showed");
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // Help and version need no display: without one, they answer as with one.
    void answersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::newRow("--version") << QStringList{"--version"} << "Kalvorin " KALVORIN_VERSION "\n";
        QTest::newRow("-v") << QStringList{"-v"} << "Kalvorin " KALVORIN_VERSION "\n";
        QTest::newRow("--help") << QStringList{"--help"} << "Tableau tactique pour entraîneurs de football.";
        QTest::newRow("-h") << QStringList{"-h"} << "Afficher les informations de version.";
        QTest::newRow("--help and a file") << QStringList{"--help", "Plan.tac"} << "Utilisation : ";
    }

    void answersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_STATE_HOME", home.path() + "/state");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(KALVORIN_BINARY, arguments);
        QVERIFY(program.waitForFinished(10000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, qPrintable(err));
        QVERIFY2(out.contains(output), qPrintable(out));
        QCOMPARE(err, QString());
        if (arguments.front().startsWith(u"-v"))
            QCOMPARE(out, output);
        // Nothing was made in the user's folders.
        QVERIFY(QDir(home.path()).isEmpty());
    }

    // The answers on the terminal: French help, the version, and status 1 for what the program cannot do.
    void answersOnTheTerminal_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("output"); // texts found on the standard output
        QTest::addColumn<QStringList>("errors"); // texts found on the error output
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringList{"Kalvorin " KALVORIN_VERSION "\n"} << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringList{"Kalvorin " KALVORIN_VERSION "\n"}
                            << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << QStringList{"Utilisation : ",
                                               " [options] [fichier]",
                                               "Tableau tactique pour entraîneurs de football.",
                                               "Afficher cette aide",
                                               "Afficher les informations de version",
                                               "Tactique à ouvrir au démarrage (fichier .tac)."}
                                << QStringList{};
        QTest::newRow("unknown option")
            << QStringList{"--inconnue"} << 1 << QStringList{} << QStringList{"Option inconnue"};
        QTest::newRow("two files") << QStringList{"a.tac", "b.tac"} << 1 << QStringList{}
                                   << QStringList{"Un seul fichier de tactique s'ouvre à la fois.",
                                                  "Utilisation : "};
    }

    void answersOnTheTerminal() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, output);
        QFETCH(QStringList, errors);
        QTemporaryDir home;
        QProcess program;
        startProgram(program, home, arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        for (const QString& text : output)
            QVERIFY2(out.contains(text), qPrintable(text + QStringLiteral(" is not in:\n") + out));
        for (const QString& text : errors)
            QVERIFY2(err.contains(text), qPrintable(text + QStringLiteral(" is not in:\n") + err));
        for (const char* english : {"Display", "Usage", "Unknown"})
            QVERIFY2(!out.contains(QLatin1String(english)) && !err.contains(QLatin1String(english)), english);
        if (status == 0 && arguments.front().startsWith(u"-v"))
            QCOMPARE(out, output.front());
        QCOMPARE(out.isEmpty(), output.isEmpty());
    }
};

QTEST_MAIN(TestRealStartup)
#include "TestRealStartup.moc"
