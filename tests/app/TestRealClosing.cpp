// The end of a session in the real window: the question about unsaved changes on closing, and the work of a
// killed program offered at the next start.

#include "RealWindow.h"

#include <QDirIterator>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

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

// The tactic files of the recovery copies under home.
QStringList RecoveryCopies(const QTemporaryDir& home) {
    QStringList copies;
    QDirIterator files(home.path() + "/state/Kalvorin/recovery", {"copie-*"}, QDir::Files);
    while (files.hasNext())
        copies.append(files.next());
    return copies;
}

} // namespace

class TestRealClosing : public QObject, public TRealWindow {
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
        Start(program, home, {stored});
        QVERIFY(program.waitForStarted());
        QVERIFY2(WaitForThePitch(program), "the window did not show the pitch");
        QVERIFY2(ShowsTheTactic(), "the tactic did not open");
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
        Start(killed, home, {stored});
        QVERIFY(killed.waitForStarted());
        QVERIFY2(WaitForThePitch(killed), "the window did not show the pitch");
        QVERIFY2(ShowsTheTactic(), "the tactic did not open");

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
        const bool ring = TabToAMarker();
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

QTEST_MAIN(TestRealClosing)
#include "TestRealClosing.moc"
