#pragma once

// The real program started in an X server, for the tests that look at what it draws. Keys are typed through
// XTest with xdotool, which also finds the window and, with no window manager running, gives it the keyboard
// focus.

#include <QDir>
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

inline bool isDark(QRgb pixel) {
    return qGray(pixel) < 96;
}
inline bool isWhite(QRgb pixel) {
    return qGray(pixel) > 248;
} // the menu bar is a light grey
inline bool isCrimson(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}
// The highlight colour: the focus ring, the current menu item.
inline bool isHighlight(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 100 && qBlue(pixel) - qRed(pixel) > 80;
}

// Right of the picture area: the comment panel (348) and the right-hand panel (288 + 2 x 2).
inline constexpr int kPanelsWidth = 348 + 292;

// Waits until check holds, for at most ms milliseconds.
// How many times longer than usual the program may take to answer: a program built with the sanitizers is
// several times slower (KALVORIN_TEST_TIME_SCALE, set by the sanitized test run).
inline int timeScale() {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("KALVORIN_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

template <class Check> bool poll(Check check, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > qint64(ms) * timeScale())
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Runs xdotool; its output, or nothing when it failed.
inline QString XDoTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

inline void pressKeys(const QString& keys) {
    XDoTool({QStringLiteral("key"), keys});
}

// The shown windows of a process, by X id.
inline QStringList windowsOf(const QProcess& program) {
    return XDoTool({"search", "--onlyvisible", "--pid", QString::number(program.processId())})
        .split(u'\n', Qt::SkipEmptyParts);
}

// The place of a window on the screen.
inline QRect windowGeometry(const QString& id) {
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
inline bool showsADialog(const QProcess& program, const QString& mainWindow) {
    for (const QString& id : windowsOf(program))
        if (const QRect window = windowGeometry(id);
            id != mainWindow && window.width() >= 400 && window.height() >= 250)
            return true;
    return false;
}

// The question's window: a shown window of the process other than the main one.
inline QString questionWindow(const QProcess& program, const QString& mainWindow) {
    for (const QString& id : windowsOf(program))
        if (id != mainWindow && windowGeometry(id).width() >= 200)
            return id;
    return QString();
}

// The program's main window as a test finds it on the screen, and the ways to drive it.
class RealWindow {
protected:
    QImage m_screen;
    QRect m_window; // the main window on the screen
    QString m_windowId;
    int m_top = -1;    // of the picture area, under the menu bar, in the window
    int m_bottom = -1; // its last row, above the phase strip
    QRect m_frame;     // where the pitch picture is drawn, in the window

    QImage screenOf() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    // The pixel at a fraction of the pitch picture.
    QRgb pixelAt(double fx, double fy) const {
        return m_screen.pixel(m_window.x() + m_frame.x() + int(fx * m_frame.width()),
                              m_window.y() + m_frame.y() + int(fy * m_frame.height()));
    }

    int areaWidth() const { return m_window.width() - kPanelsWidth; }

    // Counts the pixels of a region of the window, in window coordinates, that pass a test.
    template <class Test> int countOf(const QRect& region, Test test, int step = 1) const {
        int count = 0;
        const QRect onScreen = region.translated(m_window.topLeft()).intersected(m_screen.rect());
        for (int y = onScreen.top(); y <= onScreen.bottom(); y += step)
            for (int x = onScreen.left(); x <= onScreen.right(); x += step)
                count += test(m_screen.pixel(x, y));
        return count;
    }
    QRect pitchArea() const { return QRect(0, m_top, areaWidth(), m_bottom + 1 - m_top); }

    void startProgram(QProcess& program, const QTemporaryDir& home, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("XDG_STATE_HOME", home.path() + "/state");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(KALVORIN_BINARY, arguments);
    }

    // Finds the main window and waits until it shows the pitch's left touchline; the frame of the pitch
    // picture is worked out as the program does, from the picture area's size.
    bool waitForThePitch(const QProcess& program) {
        // The main window is the largest: a message shown at start-up is a window of the process too.
        const bool found = poll([&] {
            m_window = QRect();
            for (const QString& id : windowsOf(program))
                if (const QRect window = windowGeometry(id);
                    window.isValid() &&
                    window.width() * window.height() > m_window.width() * m_window.height()) {
                    m_windowId = id;
                    m_window = window;
                }
            return m_window.isValid();
        });
        if (!found)
            return false;
        return poll([&] {
            m_screen = screenOf();
            m_top = -1;
            for (int y = 0; y < 100 && m_top < 0; ++y)
                if (isWhite(m_screen.pixel(m_window.x() + 2, m_window.y() + y)) &&
                    isWhite(m_screen.pixel(m_window.x() + 2, m_window.y() + y + 1)))
                    m_top = y;
            if (m_top < 0)
                return false;
            m_bottom = -1;
            for (int y = m_window.height() - 1; y > m_top && m_bottom < 0; --y)
                if (isWhite(m_screen.pixel(m_window.x() + 2, m_window.y() + y)) &&
                    isWhite(m_screen.pixel(m_window.x() + 2, m_window.y() + y - 1)))
                    m_bottom = y;
            const int W = areaWidth();
            const int H = m_bottom + 1 - m_top;
            if (W > 351) {
                const int drawnWidth = int(std::nearbyint(2000.0 * H / 3027));
                m_frame = QRect((W - drawnWidth) / 2, m_top, drawnWidth, H);
            } else {
                const int drawnHeight = int(std::nearbyint(3027.0 * W / 2000));
                m_frame = QRect(0, m_top + (H - drawnHeight) / 2, W, drawnHeight);
            }
            return isDark(pixelAt(0.025, 0.30));
        });
    }

    // Waits until the board shows the tactic's discs (a tactic opened from the command line).
    bool showsTheTactic() {
        const bool shown = poll([&] {
            m_screen = screenOf();
            return countOf(pitchArea(), isCrimson, 2) > 100;
        });
        if (!shown)
            saveScreen("kalvorin-tactic.png");
        return shown;
    }

    // Only the keyboard: Alt+F, O for Ouvrir, the file's name and Enter in the open dialog. True once the
    // tactic's discs show.
    bool openByKeyboard(const QProcess& program, const QString& fileName) {
        // The window manager's part: the window gets the keyboard.
        XDoTool({"windowfocus", "--sync", m_windowId});
        const QRect menuArea(0, 0, 300, 150);
        pressKeys("alt+f");
        const bool menu = poll([&] {
            m_screen = screenOf();
            return countOf(menuArea, isHighlight) > 100;
        });
        if (!menu) {
            saveScreen("kalvorin-keyboard-menu.png");
            return false;
        }
        // A key typed while the menu is still taking the keyboard may be lost: it is typed again then. A
        // second "o" reaching the dialog is replaced by the name.
        bool dialog = false;
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            pressKeys("o");
            dialog = poll([&] { return showsADialog(program, m_windowId); }, 3000);
        }
        if (!dialog)
            return false;
        // The dialog shows before it takes the keyboard: a name typed in between would go to the main window.
        poll(
            [&] {
                const QString focus = XDoTool({"getwindowfocus"}).trimmed();
                return !focus.isEmpty() && focus != m_windowId;
            },
            3000);
        pressKeys("ctrl+a");
        XDoTool({"type", "--delay", "20", fileName});
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            pressKeys("Return");
            opened = poll(
                [&] {
                    if (showsADialog(program, m_windowId))
                        return false;
                    m_screen = screenOf();
                    return countOf(pitchArea(), isCrimson, 2) > 100;
                },
                3000);
        }
        if (!opened)
            saveScreen("kalvorin-keyboard-open.png");
        return opened;
    }

    // Tab until a marker's focus ring shows; true once it does.
    bool tabToAMarker() {
        bool ring = false;
        for (int tab = 0; tab < 12 && !ring; ++tab) {
            pressKeys("Tab");
            ring = poll(
                [&] {
                    m_screen = screenOf();
                    return countOf(pitchArea(), isHighlight) > 50;
                },
                600);
        }
        return ring;
    }

    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window class that the launcher declares (StartupWMClass).
    static QString launcherWindowClass() {
        QFile launcher(QStringLiteral(KALVORIN_SOURCE_DIR "/assets/org.kalvorin.Kalvorin.desktop"));
        if (!launcher.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray& line : launcher.readAll().split('\n'))
            if (line.startsWith("StartupWMClass="))
                return QString::fromUtf8(line.mid(int(qstrlen("StartupWMClass="))));
        return QString();
    }

    void saveScreen(const char* name) const {
        m_screen.save(QDir::temp().filePath(QString::fromLatin1(name)));
    }
};
