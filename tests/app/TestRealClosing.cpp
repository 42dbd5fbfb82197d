// The end of a session in the real window: the question about unsaved changes on closing, and the work of a
// killed program offered at the next start.

#include "RealWindow.h"

#include <QDirIterator>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Asks a window to close as a window manager does when its close button is pressed: the message
// WM_DELETE_WINDOW of the WM_PROTOCOLS client message.
bool requestClose(const QString& windowId) {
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

// The tactic files of the recovery copies under home.
QStringList recoveryCopies(const QTemporaryDir& home) {
    QStringList copies;
    QDirIterator files(home.path() + "/state/Kalvorin/recovery", {"copie-*"}, QDir::Files);
    while (files.hasNext())
        copies.append(files.next());
    return copies;
}

} // namespace

class TestRealClosing : public QObject, public RealWindow {
    Q_OBJECT

private slots:
    // A comment typed, then the window asked to close as by its close button: the question comes, Escape
    // (Annuler) keeps the program running with the tactic; asked again, Enter (Enregistrer, the default)
    // saves the comment and ends the program.
    void closingAsksAboutUnsavedChanges() {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/Kalvorin");
        const QString stored = home.path() + "/Kalvorin/Fermeture.tac";
        QVERIFY(QFile::copy(KALVORIN_TEST_DATA "/FivePlayers.tac", stored));
        QProcess program;
        startProgram(program, home, {stored});
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic did not open");
        QCOMPARE(XDoTool({"getwindowname", m_windowId}).trimmed(), QStringLiteral("Kalvorin"));

        // Into the comment memo, right of the picture area.
        XDoTool({"windowfocus", "--sync", m_windowId});
        const QPoint memo = m_window.topLeft() + QPoint(areaWidth() + 174, m_top + 200);
        XDoTool({"mousemove", "--sync", QString::number(memo.x()), QString::number(memo.y()), "click", "1"});
        XDoTool({"type", "--delay", "20", "Pressing haut"});
        QVERIFY2(poll(
                     [&] {
                         return XDoTool({"getwindowname", m_windowId}).trimmed() == u"Kalvorin*";
                     },
                     5000),
                 "the caption does not mark the change");

        const auto askToClose = [&] {
            QString question;
            for (int attempt = 0; attempt < 3 && question.isEmpty(); ++attempt) {
                requestClose(m_windowId);
                poll([&] { return !(question = questionWindow(program, m_windowId)).isEmpty(); }, 3000);
            }
            if (!question.isEmpty())
                XDoTool({"windowfocus", "--sync", question});
            return question;
        };

        QVERIFY2(!askToClose().isEmpty(), "closing asked nothing");
        pressKeys("Escape");
        QVERIFY(poll([&] { return questionWindow(program, m_windowId).isEmpty(); }, 5000));
        QVERIFY(!program.waitForFinished(1000));
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(XDoTool({"getwindowname", m_windowId}).trimmed(), QStringLiteral("Kalvorin*"));

        QVERIFY2(!askToClose().isEmpty(), "closing again asked nothing");
        pressKeys("Return");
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
        startProgram(killed, home, {stored});
        QVERIFY(killed.waitForStarted());
        QVERIFY2(waitForThePitch(killed), "the window did not show the pitch");
        QVERIFY2(showsTheTactic(), "the tactic did not open");

        // The disc colour: its button, then a click into the picker that opens under it.
        XDoTool({"windowfocus", "--sync", m_windowId});
        m_screen = screenOf();
        QRect red;
        for (int y = m_top; y < m_top + 80; ++y)
            for (int x = m_window.width() - 290; x < m_window.width() - 200; ++x)
                if (isCrimson(m_screen.pixel(m_window.x() + x, m_window.y() + y)))
                    red |= QRect(x, y, 1, 1);
        QVERIFY2(red.width() > 40, "no disc colour button");
        const QPoint button = m_window.topLeft() + red.center();
        XDoTool(
            {"mousemove", "--sync", QString::number(button.x()), QString::number(button.y()), "click", "1"});
        QTest::qWait(300);
        XDoTool({"mousemove", "--sync", QString::number(button.x() + 60), QString::number(button.y() + 50),
                 "click", "1"});
        QVERIFY2(poll(
                     [&] {
                         return XDoTool({"getwindowname", m_windowId}).trimmed() == u"Kalvorin*";
                     },
                     5000),
                 "the colour did not change");
        // A player: Tab to a marker, Space opens the editor; the name box is the third white box in it.
        XDoTool({"windowfocus", "--sync", m_windowId});
        const bool ring = tabToAMarker();
        QVERIFY2(ring, "Tab reached no marker");
        pressKeys("space");
        const int x = m_window.width() - 198; // between the first two colour buttons
        QList<int> boxes;                     // the middle row of each white box down the right-hand panel
        QVERIFY2(poll([&] {
                     m_screen = screenOf();
                     boxes.clear();
                     int start = -1;
                     for (int y = m_top; y < m_window.height(); ++y) {
                         const bool white = isWhite(m_screen.pixel(m_window.x() + x, m_window.y() + y));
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
        const QPoint name = m_window.topLeft() + QPoint(x, boxes[2]);
        XDoTool({"mousemove", "--sync", QString::number(name.x()), QString::number(name.y()), "click", "1"});
        pressKeys("ctrl+a");
        XDoTool({"type", "--delay", "20", "Zidane"});
        // Tab to the substitutes, Tab to "Modifier", Space presses it.
        pressKeys("Tab");
        pressKeys("Tab");
        pressKeys("space");

        QStringList copies;
        QVERIFY2(poll(
                     [&] {
                         copies = recoveryCopies(home);
                         return copies.size() == 3 &&
                                fileBytes(copies.filter(".tac").value(0)).contains("Zidane");
                     },
                     5000),
                 "no recovery copy holds the edit");
        const QByteArray copied = fileBytes(copies.filter(".tac").first());
        QVERIFY(!copied.contains("FF0000\r\n"));

        // A second program meanwhile asks nothing: the copy is held.
        if (recover) {
            QProcess second;
            startProgram(second, home, {});
            QVERIFY(second.waitForStarted());
            QVERIFY2(waitForThePitch(second), "the second program asked something or showed nothing");
            QCOMPARE(windowsOf(second).size(), 1);
            second.terminate();
            QVERIFY(second.waitForFinished(5000));
        }
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QCOMPARE(recoveryCopies(home).size(), 3);

        QProcess program;
        startProgram(program, home, {});
        QVERIFY(program.waitForStarted());
        QString question;
        QVERIFY2(poll([&] {
                     const QStringList windows = windowsOf(program);
                     question = windows.size() == 1 ? windows.first() : QString();
                     return !question.isEmpty() && windowGeometry(question).width() >= 200;
                 }),
                 "no question at start-up");
        QCOMPARE(XDoTool({"getwindowname", question}).trimmed(), QStringLiteral("Kalvorin"));
        XDoTool({"windowfocus", "--sync", question});
        pressKeys(recover ? "Return" : "Tab");
        if (!recover)
            pressKeys("space");
        QVERIFY2(poll([&] { return !windowsOf(program).contains(question); }), "the question stayed");
        QVERIFY2(waitForThePitch(program), "the window did not show the pitch");
        if (recover) {
            QCOMPARE(XDoTool({"getwindowname", m_windowId}).trimmed(), QStringLiteral("Kalvorin*"));
            XDoTool({"windowfocus", "--sync", m_windowId});
            pressKeys("ctrl+s");
            QVERIFY2(poll([&] { return fileBytes(stored) == copied; }, 5000),
                     "Ctrl+S did not write the copy");
            QVERIFY(poll(
                [&] {
                    return XDoTool({"getwindowname", m_windowId}).trimmed() == u"Kalvorin";
                },
                5000));
        } else {
            QTest::qWait(500);
            m_screen = screenOf();
            QCOMPARE(countOf(pitchArea(), isCrimson, 2), 0);
            QCOMPARE(XDoTool({"getwindowname", m_windowId}).trimmed(), QStringLiteral("Kalvorin"));
            QCOMPARE(recoveryCopies(home), QStringList());
        }
        // A close request that comes while the window is still being mapped may be lost: it is sent again.
        for (int attempt = 0; attempt < 3 && program.state() != QProcess::NotRunning; ++attempt) {
            for (const QString& window : windowsOf(program))
                requestClose(window);
            program.waitForFinished(5000);
        }
        QVERIFY2(program.state() == QProcess::NotRunning, "the program did not end");
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(recoveryCopies(home), QStringList());
        QVERIFY(recover || fileBytes(stored) == fileBytes(KALVORIN_TEST_DATA "/FivePlayers.tac"));
    }
};

QTEST_MAIN(TestRealClosing)
#include "TestRealClosing.moc"
