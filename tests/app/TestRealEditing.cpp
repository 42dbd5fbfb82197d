// Working on a tactic with the keyboard and the mouse in the real window: opening a tactic and a player,
// the print preview and the print dialog, a disc dragged and the drag undone.

#include "RealWindow.h"

class TestRealEditing : public QObject, public RealWindow {
    Q_OBJECT

private slots:
    // Only the keyboard: Alt+F, O for Ouvrir, the file's name and Enter in the open dialog; then Tab to a
    // marker (its focus ring shows) and Space, which opens the player editor on the right.
    void opensATacticAndAPlayerByKeyboard() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", home.path() + "/Kalvorin/Clavier.tac"));
        QProcess program;
        startProgram(program, home, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        // The window manager's part: the window gets the keyboard.
        XDoTool({"windowfocus", "--sync", m_windowId});

        QVERIFY(openByKeyboard(program, QStringLiteral("Clavier.tac")));

        // The dialog is gone; with no window manager the test hands the keyboard back to the main window.
        XDoTool({"windowfocus", "--sync", m_windowId});
        const bool ring = tabToAMarker();
        if (!ring)
            saveScreen("kalvorin-keyboard-tab.png");
        QVERIFY2(ring, "Tab reached no marker");

        // The editor's boxes are white on the grey right-hand panel.
        const QRect editorArea(m_window.width() - 290, m_top + 60, 288, 300);
        const int whiteBefore = countOf(editorArea, isWhite);
        pressKeys("space");
        const bool editor = poll([&] {
            m_screen = screenOf();
            return countOf(editorArea, isWhite) > whiteBefore + 10000;
        });
        if (!editor)
            saveScreen("kalvorin-keyboard-editor.png");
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
        startProgram(program, home, {home.path() + "/Kalvorin/Feuille.tac"});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic did not open");

        const auto dialog = [&] {
            QString id;
            poll([&] { return !(id = questionWindow(program, m_windowId)).isEmpty(); }, 5000);
            return id;
        };
        const auto closeDialog = [&](const QString& id) {
            XDoTool({"windowfocus", "--sync", id});
            pressKeys("Escape");
            return poll([&] { return questionWindow(program, m_windowId).isEmpty(); }, 5000);
        };

        XDoTool({"windowfocus", "--sync", m_windowId});
        pressKeys("alt+f");
        QTest::qWait(300);
        pressKeys("a");
        const QString preview = dialog();
        QVERIFY2(!preview.isEmpty(), "no print preview");
        const QRect previewWindow = windowGeometry(preview);
        const bool sheet = poll([&] {
            m_screen = screenOf();
            int crimson = 0;
            const QRect area = previewWindow.intersected(m_screen.rect());
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2)
                    crimson += isCrimson(m_screen.pixel(x, y));
            return crimson > 20;
        });
        saveScreen("kalvorin-print-preview.png");
        QVERIFY2(sheet, "the preview shows no disc");
        QVERIFY2(closeDialog(preview), "Escape left the preview open");

        XDoTool({"windowfocus", "--sync", m_windowId});
        pressKeys("ctrl+p");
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
        startProgram(program, home, {"-geometry", "1400x1000+0+0", stored});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic did not open");
        XDoTool({"windowfocus", "--sync", m_windowId});

        // Slot 2 stands at 25 % of the width, 78 % of the height.
        const auto onScreen = [&](double fx, double fy) {
            return m_window.topLeft() + m_frame.topLeft() +
                   QPoint(int(std::lround(fx * m_frame.width())), int(std::lround(fy * m_frame.height())));
        };
        const int radius = int(m_frame.width() * 0.05);
        const QPoint from = onScreen(0.25, 0.78);
        const QPoint to = onScreen(0.45, 0.68);
        const auto discAt = [&](QPoint centre) {
            m_screen = screenOf();
            return countOf(QRect(centre - m_window.topLeft() - QPoint(radius / 2, radius / 2) -
                                     QPoint(0, radius / 2),
                                 QSize(radius, radius / 2)),
                           isCrimson) > radius * radius / 4;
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
        const bool moved = poll([&] { return discAt(to) && !discAt(from); }, 5000);
        if (!moved)
            saveScreen("kalvorin-drag.png");
        QVERIFY2(moved, "the disc did not move");
        QVERIFY(poll([&] { return XDoTool({"getwindowname", m_windowId}).trimmed() == u"Kalvorin*"; }, 5000));

        // Ctrl+S, then the file once it holds what is expected, or as it is after five seconds.
        const auto saved = [&](const QByteArray& expected) {
            pressKeys("ctrl+s");
            QByteArray bytes;
            poll(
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
        QVERIFY(poll([&] { return XDoTool({"getwindowname", m_windowId}).trimmed() == u"Kalvorin"; }, 5000));

        pressKeys("ctrl+z");
        QVERIFY2(poll([&] { return discAt(from) && !discAt(to); }, 5000), "Ctrl+Z did not put the disc back");
        QCOMPARE(saved(before), before);

        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }
};

QTEST_MAIN(TestRealEditing)
#include "TestRealEditing.moc"
