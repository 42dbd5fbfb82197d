// Starts the real program in an X server and looks at what it draws. Keys are typed through XTest with
// xdotool, which also finds the window and, with no window manager running, gives it the keyboard focus.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsDark(QRgb pixel) {
    return qGray(pixel) < 96;
}
bool IsWhite(QRgb pixel) {
    return qGray(pixel) > 248;
} // the menu bar is a light grey
bool IsCrimson(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}
// The highlight colour: the focus ring, the current menu item.
bool IsHighlight(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 100 && qBlue(pixel) - qRed(pixel) > 80;
}

// Right of the picture area: the comment panel (348) and the right-hand panel (288 + 2 x 2).
constexpr int kPanelsWidth = 348 + 292;

// Waits until check holds, for at most ms milliseconds.
template <class Check> bool Poll(Check check, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Runs xdotool; its output, or nothing when it failed.
QString XDoTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

void Keys(const QString& keys) {
    XDoTool({QStringLiteral("key"), keys});
}

// The shown windows of a process, by X id.
QStringList WindowsOf(const QProcess& program) {
    return XDoTool({"search", "--onlyvisible", "--pid", QString::number(program.processId())})
        .split(u'\n', Qt::SkipEmptyParts);
}

// The place of a window on the screen.
QRect WindowGeometry(const QString& id) {
    const QStringList shell = XDoTool({"getwindowgeometry", "--shell", id}).split(u'\n');
    const auto value = [&](const char* key) {
        for (const QString& line : shell)
            if (line.startsWith(QLatin1String(key) + u'='))
                return line.section(u'=', 1).toInt();
        return -1;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// Whether the process shows a dialog window besides the main one (a menu or a completion list is smaller).
bool ShowsADialog(const QProcess& program, const QString& mainWindow) {
    for (const QString& id : WindowsOf(program))
        if (const QRect window = WindowGeometry(id);
            id != mainWindow && window.width() >= 400 && window.height() >= 250)
            return true;
    return false;
}

// Asks a window to close as a window manager does when its close button is pressed: the message
// WM_DELETE_WINDOW of the WM_PROTOCOLS client message.
bool RequestClose(const QString& windowId) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
        xcb_atom_t value = XCB_ATOM_NONE;
        if (reply)
            value = reply->atom;
        free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowId.toUInt();
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    xcb_disconnect(connection);
    return message.type != XCB_ATOM_NONE;
}

// The question's window: a shown window of the process other than the main one.
QString QuestionWindow(const QProcess& program, const QString& mainWindow) {
    for (const QString& id : WindowsOf(program))
        if (id != mainWindow && WindowGeometry(id).width() >= 200)
            return id;
    return QString();
}

// The tactic files of the recovery copies under home.
QStringList RecoveryCopies(const QTemporaryDir& home) {
    QStringList copies;
    QDirIterator files(home.path() + "/state/Kalvorin/recovery", {"copie-*"}, QDir::Files);
    while (files.hasNext())
        copies.append(files.next());
    return copies;
}

} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT

    QImage FScreen;
    QRect FWindow; // the main window on the screen
    QString FWindowId;
    int FTop = -1; // of the picture area, under the menu bar, in the window
    QRect FFrame;  // where the pitch picture is drawn, in the window

    QImage Screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    // The pixel at a fraction of the pitch picture.
    QRgb At(double fx, double fy) const {
        return FScreen.pixel(FWindow.x() + FFrame.x() + int(fx * FFrame.width()),
                             FWindow.y() + FFrame.y() + int(fy * FFrame.height()));
    }

    int AreaWidth() const { return FWindow.width() - kPanelsWidth; }

    // Counts the pixels of a region of the window, in window coordinates, that pass a test.
    template <class Test> int Count(const QRect& region, Test test, int step = 1) const {
        int count = 0;
        const QRect onScreen = region.translated(FWindow.topLeft()).intersected(FScreen.rect());
        for (int y = onScreen.top(); y <= onScreen.bottom(); y += step)
            for (int x = onScreen.left(); x <= onScreen.right(); x += step)
                count += test(FScreen.pixel(x, y));
        return count;
    }
    QRect PitchArea() const { return QRect(0, FTop, AreaWidth(), FWindow.height() - FTop); }

    void Start(QProcess& program, const QTemporaryDir& home, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_STATE_HOME", home.path() + "/state");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(KALVORIN_BINARY, arguments);
    }

    // Finds the main window and waits until it shows the pitch's left touchline; the frame of the pitch
    // picture is worked out as the program does, from the picture area's size.
    bool WaitForThePitch(const QProcess& program) {
        // The main window is the largest: a message shown at start-up is a window of the process too.
        const bool found = Poll([&] {
            FWindow = QRect();
            for (const QString& id : WindowsOf(program))
                if (const QRect window = WindowGeometry(id);
                    window.isValid() &&
                    window.width() * window.height() > FWindow.width() * FWindow.height()) {
                    FWindowId = id;
                    FWindow = window;
                }
            return FWindow.isValid();
        });
        if (!found)
            return false;
        return Poll([&] {
            FScreen = Screen();
            FTop = -1;
            for (int y = 0; y < 100 && FTop < 0; ++y)
                if (IsWhite(FScreen.pixel(FWindow.x() + 2, FWindow.y() + y)) &&
                    IsWhite(FScreen.pixel(FWindow.x() + 2, FWindow.y() + y + 1)))
                    FTop = y;
            if (FTop < 0)
                return false;
            const int W = AreaWidth();
            const int H = FWindow.height() - FTop;
            if (W > 351) {
                const int drawnWidth = int(std::nearbyint(2000.0 * H / 3027));
                FFrame = QRect((W - drawnWidth) / 2, FTop, drawnWidth, H);
            } else {
                const int drawnHeight = int(std::nearbyint(3027.0 * W / 2000));
                FFrame = QRect(0, FTop + (H - drawnHeight) / 2, W, drawnHeight);
            }
            return IsDark(At(0.025, 0.30));
        });
    }

    // Only the keyboard: Alt+F, O for Ouvrir, the file's name and Enter in the open dialog. True once the
    // tactic's discs show.
    bool OpenByKeyboard(const QProcess& program, const QString& fileName) {
        // The window manager's part: the window gets the keyboard.
        XDoTool({"windowfocus", "--sync", FWindowId});
        const QRect menuArea(0, 0, 300, 150);
        Keys("alt+f");
        const bool menu = Poll([&] {
            FScreen = Screen();
            return Count(menuArea, IsHighlight) > 100;
        });
        if (!menu) {
            SaveScreen("kalvorin-keyboard-menu.png");
            return false;
        }
        // A key typed while the menu is still taking the keyboard may be lost: it is typed again then. A
        // second "o" reaching the dialog is replaced by the name.
        bool dialog = false;
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            Keys("o");
            dialog = Poll([&] { return ShowsADialog(program, FWindowId); }, 3000);
        }
        if (!dialog)
            return false;
        Keys("ctrl+a");
        XDoTool({"type", "--delay", "20", fileName});
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            Keys("Return");
            opened = Poll(
                [&] {
                    if (ShowsADialog(program, FWindowId))
                        return false;
                    FScreen = Screen();
                    return Count(PitchArea(), IsCrimson, 2) > 100;
                },
                3000);
        }
        if (!opened)
            SaveScreen("kalvorin-keyboard-open.png");
        return opened;
    }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window class that the launcher declares (StartupWMClass).
    static QString LauncherWindowClass() {
        QFile launcher(QStringLiteral(KALVORIN_SOURCE_DIR "/assets/org.kalvorin.Kalvorin.desktop"));
        if (!launcher.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray& line : launcher.readAll().split('\n'))
            if (line.startsWith("StartupWMClass="))
                return QString::fromUtf8(line.mid(int(qstrlen("StartupWMClass="))));
        return QString();
    }

    void SaveScreen(const char* name) const {
        FScreen.save(QDir::temp().filePath(QString::fromLatin1(name)));
    }

private slots:
    void showsThePitchAndNoMarker() {
        QTemporaryDir home;
        QProcess program;
        // -geometry is Qt's own option: without a window manager nothing would maximise the window.
        Start(program, home, {"-geometry", "1400x1000+0+0"});
        QVERIFY(program.waitForStarted());

        const bool drawn = WaitForThePitch(program);
        if (!drawn)
            SaveScreen("kalvorin-real-window.png");
        QVERIFY2(drawn, "the window did not show the pitch");
        QCOMPARE(FWindow, QRect(0, 0, 1400, 1000));
        QVERIFY(QDir(home.path() + "/Kalvorin").exists());

        QVERIFY2(IsDark(At(0.025, 0.30)), "left touchline");
        QVERIFY2(IsDark(At(0.975, 0.70)), "right touchline");
        QVERIFY2(IsDark(At(0.20, 0.50)), "halfway line");
        QVERIFY2(IsDark(At(0.10, 0.033)), "top goal line");
        QVERIFY2(IsWhite(At(0.5, 0.16)), "inside the top penalty area");
        QVERIFY2(IsWhite(At(0.5, 0.84)), "inside the bottom penalty area");
        QVERIFY2(IsWhite(At(0.3, 0.30)), "open pitch");

        // No marker before a tactic is opened.
        QCOMPARE(Count(PitchArea(), IsCrimson, 2), 0);
        // The first colour button is crimson.
        QVERIFY(Count(QRect(FWindow.width() - 290, FTop, 90, 80), IsCrimson) > 500);

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // Without -geometry and without a window manager to maximise it, the window opens at its restored
    // size, centred on the 1600 x 1200 screen, and the board is there.
    void startsWithTheBoardVisible() {
        QTemporaryDir home;
        QProcess program;
        Start(program, home, {});
        QVERIFY(program.waitForStarted());

        const bool drawn = WaitForThePitch(program);
        if (!drawn)
            SaveScreen("kalvorin-restored-window.png");
        QVERIFY2(drawn, "the window did not show the pitch");
        QVERIFY2(AreaWidth() >= 240, qPrintable(QString::number(AreaWidth())));
        QVERIFY(FScreen.rect().contains(FWindow));
        QVERIFY(qAbs(FWindow.center().x() - FScreen.rect().center().x()) <= 1);
        QVERIFY(qAbs(FWindow.center().y() - FScreen.rect().center().y()) <= 1);
        QVERIFY2(IsDark(At(0.025, 0.30)), "left touchline");
        QVERIFY2(IsDark(At(0.975, 0.70)), "right touchline");
        QVERIFY2(IsDark(At(0.20, 0.50)), "halfway line");

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // Only the keyboard: Alt+F, O for Ouvrir, the file's name and Enter in the open dialog; then Tab to a
    // marker (its focus ring shows) and Space, which opens the player editor on the right.
    void opensATacticAndAPlayerByKeyboard() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", home.path() + "/Kalvorin/Clavier.tac"));
        QProcess program;
        Start(program, home, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        // The window manager's part: the window gets the keyboard.
        XDoTool({"windowfocus", "--sync", FWindowId});

        QVERIFY(OpenByKeyboard(program, QStringLiteral("Clavier.tac")));

        // The dialog is gone; with no window manager the test hands the keyboard back to the main window.
        XDoTool({"windowfocus", "--sync", FWindowId});
        bool ring = false;
        for (int tab = 0; tab < 12 && !ring; ++tab) {
            Keys("Tab");
            ring = Poll(
                [&] {
                    FScreen = Screen();
                    return Count(PitchArea(), IsHighlight) > 50;
                },
                600);
        }
        if (!ring)
            SaveScreen("kalvorin-keyboard-tab.png");
        QVERIFY2(ring, "Tab reached no marker");

        // The editor's boxes are white on the grey right-hand panel.
        const QRect editorArea(FWindow.width() - 290, FTop + 60, 288, 300);
        const int whiteBefore = Count(editorArea, IsWhite);
        Keys("space");
        const bool editor = Poll([&] {
            FScreen = Screen();
            return Count(editorArea, IsWhite) > whiteBefore + 10000;
        });
        if (!editor)
            SaveScreen("kalvorin-keyboard-editor.png");
        QVERIFY2(editor, "Space did not open the player editor");

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // Alt+F, A shows the print preview: a window of its own holding the match sheet, its discs in the
    // tactic's crimson; Escape closes it. Ctrl+P then opens the print dialog, which Escape closes too.
    void previewAndPrintDialogByKeyboard() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", home.path() + "/Kalvorin/Feuille.tac"));
        QProcess program;
        Start(program, home, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(OpenByKeyboard(program, QStringLiteral("Feuille.tac")), "the tactic did not open");

        const auto dialog = [&] {
            QString id;
            Poll([&] { return !(id = QuestionWindow(program, FWindowId)).isEmpty(); }, 5000);
            return id;
        };
        const auto closeDialog = [&](const QString& id) {
            XDoTool({"windowfocus", "--sync", id});
            Keys("Escape");
            return Poll([&] { return QuestionWindow(program, FWindowId).isEmpty(); }, 5000);
        };

        XDoTool({"windowfocus", "--sync", FWindowId});
        Keys("alt+f");
        QTest::qWait(300);
        Keys("a");
        const QString preview = dialog();
        QVERIFY2(!preview.isEmpty(), "no print preview");
        const QRect previewWindow = WindowGeometry(preview);
        const bool sheet = Poll([&] {
            FScreen = Screen();
            int crimson = 0;
            const QRect area = previewWindow.intersected(FScreen.rect());
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2)
                    crimson += IsCrimson(FScreen.pixel(x, y));
            return crimson > 20;
        });
        SaveScreen("kalvorin-print-preview.png");
        QVERIFY2(sheet, "the preview shows no disc");
        QVERIFY2(closeDialog(preview), "Escape left the preview open");

        XDoTool({"windowfocus", "--sync", FWindowId});
        Keys("ctrl+p");
        const QString print = dialog();
        QVERIFY2(!print.isEmpty(), "Ctrl+P showed no print dialog");
        QVERIFY2(closeDialog(print), "Escape left the print dialog open");

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    // A disc dragged with the mouse (press, a move in steps, release) lands 20 % to the right and 10 %
    // higher, and Ctrl+S writes those places; Ctrl+Z and Ctrl+S then bring back the old file byte for byte.
    void dragsAPlayerThenUndoes() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        const QString stored = home.path() + "/Kalvorin/Glisser.tac";
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", stored));
        QFile::setPermissions(stored, QFile::ReadOwner | QFile::WriteOwner);
        QFile original(stored);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        QProcess program;
        Start(program, home, {"-geometry", "1400x1000+0+0"});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(OpenByKeyboard(program, QStringLiteral("Glisser.tac")), "the tactic did not open");
        XDoTool({"windowfocus", "--sync", FWindowId});

        // Slot 2 stands at 25 % of the width, 78 % of the height.
        const auto onScreen = [&](double fx, double fy) {
            return FWindow.topLeft() + FFrame.topLeft() +
                   QPoint(int(std::lround(fx * FFrame.width())), int(std::lround(fy * FFrame.height())));
        };
        const int radius = int(FFrame.width() * 0.05);
        const QPoint from = onScreen(0.25, 0.78);
        const QPoint to = onScreen(0.45, 0.68);
        const auto discAt = [&](QPoint centre) {
            FScreen = Screen();
            return Count(QRect(centre - FWindow.topLeft() - QPoint(radius / 2, radius / 2) -
                                   QPoint(0, radius / 2),
                               QSize(radius, radius / 2)),
                         IsCrimson) > radius * radius / 4;
        };
        QVERIFY2(discAt(from), "no disc where slot 2 stands");
        QVERIFY(!discAt(to));
        const auto number = [](int value) { return QString::number(value); };
        XDoTool({"mousemove", "--sync", number(from.x()), number(from.y())});
        XDoTool({"mousedown", "1"});
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            XDoTool({"mousemove", "--sync", number(at.x()), number(at.y())});
            QTest::qWait(30);
        }
        XDoTool({"mouseup", "1"});
        const bool moved = Poll([&] { return discAt(to) && !discAt(from); }, 5000);
        if (!moved)
            SaveScreen("kalvorin-drag.png");
        QVERIFY2(moved, "the disc did not move");
        QVERIFY(Poll([&] { return XDoTool({"getwindowname", FWindowId}).trimmed() == u"Kalvorin*"; }, 5000));

        // Ctrl+S, then the file once it holds what is expected, or as it is after five seconds.
        const auto saved = [&](const QByteArray& expected) {
            Keys("ctrl+s");
            QByteArray bytes;
            Poll(
                [&] {
                    QFile file(stored);
                    bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    return bytes == expected;
                },
                5000);
            return bytes;
        };
        QList<QByteArray> lines = before.split('\n');
        lines[14] = "45\r";
        lines[15] = "68\r";
        QCOMPARE(saved(lines.join('\n')), lines.join('\n'));
        QVERIFY(Poll([&] { return XDoTool({"getwindowname", FWindowId}).trimmed() == u"Kalvorin"; }, 5000));

        Keys("ctrl+z");
        QVERIFY2(Poll([&] { return discAt(from) && !discAt(to); }, 5000), "Ctrl+Z did not put the disc back");
        QCOMPARE(saved(before), before);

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
        Start(program, home, {"-geometry", "1400x1000+0+0", "Ligne.tac"});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        const bool discs = Poll([&] {
            FScreen = Screen();
            return Count(PitchArea(), IsCrimson, 2) > 100;
        });
        if (!discs)
            SaveScreen("kalvorin-command-line.png");
        QVERIFY2(discs, "the tactic is not on the board");
        QVERIFY(QDir(home.path() + "/Kalvorin").exists());
        QCOMPARE(XDoTool({"getwindowname", FWindowId}).trimmed(), QStringLiteral("Kalvorin"));

        const QString windowClass = LauncherWindowClass();
        QCOMPARE(windowClass, QStringLiteral("Kalvorin"));
        const QStringList ofClass = XDoTool({"search", "--onlyvisible", "--class", u'^' + windowClass + u'$'})
                                        .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(ofClass.contains(FWindowId), qPrintable(ofClass.join(u' ')));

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
        Start(program, home, {"-geometry", "1400x1000+0+0", broken});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        QString message;
        QVERIFY2(Poll([&] { return !(message = QuestionWindow(program, FWindowId)).isEmpty(); }),
                 "no message showed");
        QCOMPARE(XDoTool({"getwindowname", message}).trimmed(), QStringLiteral("Kalvorin"));
        const QRect box = WindowGeometry(message);
        QVERIFY2(FWindow.contains(box.center()), "the message is not over the window");
        // No disc on the board; the box's icon is red, so the box is left out.
        FScreen = Screen();
        const QRect boxInWindow = box.translated(-FWindow.topLeft());
        QCOMPARE(Count(QRect(0, FTop, std::min(AreaWidth(), boxInWindow.left()), FWindow.height() - FTop),
                       IsCrimson, 2),
                 0);

        XDoTool({"windowfocus", "--sync", message});
        Keys("Return");
        QVERIFY2(Poll([&] { return QuestionWindow(program, FWindowId).isEmpty(); }, 5000),
                 "the message stayed");
        QVERIFY(!program.waitForFinished(500));
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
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
        Start(program, home, arguments);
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

    // A comment typed, then the window asked to close as by its close button: the question comes, Escape
    // (Annuler) keeps the program running with the tactic; asked again, Enter (Enregistrer, the default)
    // saves the comment and ends the program.
    void closingAsksAboutUnsavedChanges() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        const QString stored = home.path() + "/Kalvorin/Fermeture.tac";
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", stored));
        QProcess program;
        Start(program, home, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(OpenByKeyboard(program, QStringLiteral("Fermeture.tac")), "the tactic did not open");
        QCOMPARE(XDoTool({"getwindowname", FWindowId}).trimmed(), QStringLiteral("Kalvorin"));

        // Into the comment memo, right of the picture area.
        XDoTool({"windowfocus", "--sync", FWindowId});
        const QPoint memo = FWindow.topLeft() + QPoint(AreaWidth() + 174, FTop + 200);
        XDoTool({"mousemove", "--sync", QString::number(memo.x()), QString::number(memo.y()), "click", "1"});
        XDoTool({"type", "--delay", "20", "Pressing haut"});
        QVERIFY2(Poll(
                     [&] {
                         return XDoTool({"getwindowname", FWindowId}).trimmed() == u"Kalvorin*";
                     },
                     5000),
                 "the caption does not mark the change");

        const auto askToClose = [&] {
            QString question;
            for (int attempt = 0; attempt < 3 && question.isEmpty(); ++attempt) {
                RequestClose(FWindowId);
                Poll([&] { return !(question = QuestionWindow(program, FWindowId)).isEmpty(); }, 3000);
            }
            if (!question.isEmpty())
                XDoTool({"windowfocus", "--sync", question});
            return question;
        };

        QVERIFY2(!askToClose().isEmpty(), "closing asked nothing");
        Keys("Escape");
        QVERIFY(Poll([&] { return QuestionWindow(program, FWindowId).isEmpty(); }, 5000));
        QVERIFY(!program.waitForFinished(1000));
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(XDoTool({"getwindowname", FWindowId}).trimmed(), QStringLiteral("Kalvorin*"));

        QVERIFY2(!askToClose().isEmpty(), "closing again asked nothing");
        Keys("Return");
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QFile file(stored);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().endsWith("Commentaire\r\nPressing haut\r\n"), "the comment was not saved");
    }

    // A tactic opened, a colour and a player changed, the program killed once the copy is written: the
    // next start asks about it. Récupérer (Enter) shows the edited tactic, marked; Ctrl+S writes exactly
    // what the copy held, and closing leaves no copy. Ignorer (Tab, Space) deletes the copy: empty board.
    void offersTheWorkOfAKilledProgram_data() {
        QTest::addColumn<bool>("recover");
        QTest::newRow("Récupérer") << true;
        QTest::newRow("Ignorer") << false;
    }

    void offersTheWorkOfAKilledProgram() {
        QFETCH(bool, recover);
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        const QString stored = home.path() + "/Kalvorin/Reprise.tac";
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", stored));
        QProcess killed;
        Start(killed, home, {});
        QVERIFY(killed.waitForStarted());
        QVERIFY2(WaitForThePitch(killed), "the window did not show the pitch");
        QVERIFY2(OpenByKeyboard(killed, QStringLiteral("Reprise.tac")), "the tactic did not open");

        // The disc colour: its button, then a click into the picker that opens under it.
        XDoTool({"windowfocus", "--sync", FWindowId});
        FScreen = Screen();
        QRect red;
        for (int y = FTop; y < FTop + 80; ++y)
            for (int x = FWindow.width() - 290; x < FWindow.width() - 200; ++x)
                if (IsCrimson(FScreen.pixel(FWindow.x() + x, FWindow.y() + y)))
                    red |= QRect(x, y, 1, 1);
        QVERIFY2(red.width() > 40, "no disc colour button");
        const QPoint button = FWindow.topLeft() + red.center();
        XDoTool(
            {"mousemove", "--sync", QString::number(button.x()), QString::number(button.y()), "click", "1"});
        QTest::qWait(300);
        XDoTool({"mousemove", "--sync", QString::number(button.x() + 60), QString::number(button.y() + 50),
                 "click", "1"});
        QVERIFY2(Poll(
                     [&] {
                         return XDoTool({"getwindowname", FWindowId}).trimmed() == u"Kalvorin*";
                     },
                     5000),
                 "the colour did not change");
        // A player: Tab to a marker, Space opens the editor; the name box is the third white box in it.
        XDoTool({"windowfocus", "--sync", FWindowId});
        bool ring = false;
        for (int tab = 0; tab < 12 && !ring; ++tab) {
            Keys("Tab");
            ring = Poll(
                [&] {
                    FScreen = Screen();
                    return Count(PitchArea(), IsHighlight) > 50;
                },
                600);
        }
        QVERIFY2(ring, "Tab reached no marker");
        Keys("space");
        const int x = FWindow.width() - 198; // between the first two colour buttons
        QList<int> boxes;                    // the middle row of each white box down the right-hand panel
        QVERIFY2(Poll([&] {
                     FScreen = Screen();
                     boxes.clear();
                     int start = -1;
                     for (int y = FTop; y < FWindow.height(); ++y) {
                         const bool white = IsWhite(FScreen.pixel(FWindow.x() + x, FWindow.y() + y));
                         if (white && start < 0)
                             start = y;
                         if (!white && start >= 0) {
                             if (y - start >= 8)
                                 boxes.append((start + y) / 2);
                             start = -1;
                         }
                     }
                     return boxes.size() >= 4;
                 }),
                 "the player editor did not open");
        const QPoint name = FWindow.topLeft() + QPoint(x, boxes[2]);
        XDoTool({"mousemove", "--sync", QString::number(name.x()), QString::number(name.y()), "click", "1"});
        Keys("ctrl+a");
        XDoTool({"type", "--delay", "20", "Zidane"});
        // Tab to the substitutes, Tab to "Modifier", Space presses it.
        Keys("Tab");
        Keys("Tab");
        Keys("space");

        QStringList copies;
        QVERIFY2(Poll(
                     [&] {
                         copies = RecoveryCopies(home);
                         return copies.size() == 3 &&
                                FileBytes(copies.filter(".tac").value(0)).contains("Zidane");
                     },
                     5000),
                 "no recovery copy holds the edit");
        const QByteArray copied = FileBytes(copies.filter(".tac").first());
        QVERIFY(!copied.contains("FF0000\r\n"));

        // A second program meanwhile asks nothing: the copy is held.
        if (recover) {
            QProcess second;
            Start(second, home, {});
            QVERIFY(second.waitForStarted());
            QVERIFY2(WaitForThePitch(second), "the second program asked something or showed nothing");
            QCOMPARE(WindowsOf(second).size(), 1);
            second.terminate();
            QVERIFY(second.waitForFinished(5000));
        }
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QCOMPARE(RecoveryCopies(home).size(), 3);

        QProcess program;
        Start(program, home, {});
        QVERIFY(program.waitForStarted());
        QString question;
        QVERIFY2(Poll([&] {
                     const QStringList windows = WindowsOf(program);
                     question = windows.size() == 1 ? windows.first() : QString();
                     return !question.isEmpty() && WindowGeometry(question).width() >= 200;
                 }),
                 "no question at start-up");
        QCOMPARE(XDoTool({"getwindowname", question}).trimmed(), QStringLiteral("Kalvorin"));
        XDoTool({"windowfocus", "--sync", question});
        Keys(recover ? "Return" : "Tab");
        if (!recover)
            Keys("space");
        QVERIFY2(Poll([&] { return !WindowsOf(program).contains(question); }), "the question stayed");
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        if (recover) {
            QCOMPARE(XDoTool({"getwindowname", FWindowId}).trimmed(), QStringLiteral("Kalvorin*"));
            XDoTool({"windowfocus", "--sync", FWindowId});
            Keys("ctrl+s");
            QVERIFY2(Poll([&] { return FileBytes(stored) == copied; }, 5000),
                     "Ctrl+S did not write the copy");
            QVERIFY(Poll(
                [&] {
                    return XDoTool({"getwindowname", FWindowId}).trimmed() == u"Kalvorin";
                },
                5000));
        } else {
            QTest::qWait(500);
            FScreen = Screen();
            QCOMPARE(Count(PitchArea(), IsCrimson, 2), 0);
            QCOMPARE(XDoTool({"getwindowname", FWindowId}).trimmed(), QStringLiteral("Kalvorin"));
            QCOMPARE(RecoveryCopies(home), QStringList());
        }
        // A close request that comes while the window is still being mapped may be lost: it is sent again.
        for (int attempt = 0; attempt < 3 && program.state() != QProcess::NotRunning; ++attempt) {
            for (const QString& window : WindowsOf(program))
                RequestClose(window);
            program.waitForFinished(5000);
        }
        QVERIFY2(program.state() == QProcess::NotRunning, "the program did not end");
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(RecoveryCopies(home), QStringList());
        QVERIFY(recover || FileBytes(stored) == FileBytes(KALVORIN_TEST_DATA "/FivePlayers.tac"));
    }
};

QTEST_MAIN(TestRealWindow)
#include "TestRealWindow.moc"
