// MakeScreenshot: the main window with a 4-4-2 on display, as a coach sees it, written to a PNG for the
// README. Run it through tools/screenshot, which starts it in an X server.

#include "board/BoardWindow.h"
#include "widgets/Application.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

// Builds a board window, fills a tactic with players, substitutes, colours and a comment, and
// saves a grab of the window as a picture. The work runs in two nested timers, which fire only
// once exec has started the event loop. The exit code is 0 if the picture was saved and 1 if not.
int main(int argc, char* argv[]) {
    QTemporaryDir home;
    // Set before the application is built, so that data paths Qt derives from it point into the
    // temporary folder.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    KalvorinApplication application(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/board.png");

    BoardWindow window;
    window.setGeometry(0, 0, 1400, 860);
    window.show();

    auto tactic = std::make_unique<Tactic>(QStringLiteral("4-4-2 à plat"));
    const char* names[11] = {"Lloris",     "Hernandez", "Varane",    "Koundé", "Pavard", "Rabiot",
                             "Tchouaméni", "Kanté",     "Griezmann", "Mbappé", "Giroud"};
    for (int i = 0; i < 11; ++i) {
        Player& player = tactic->players()[i];
        player.setNumber(i == 0 ? 1 : i + 1);
        player.setName(QString::fromUtf8(names[i]));
    }
    tactic->players()[10].setSubstitute1(QStringLiteral("Thuram"));
    tactic->players()[9].setSubstitute1(QStringLiteral("Coman"));
    tactic->players()[9].setSubstitute2(QStringLiteral("Dembélé"));
    tactic->setColour({"1E3A8A", "FFFFFF", "FFFFFF"});
    tactic->setComment({QStringLiteral("Bloc médian, pressing déclenché sur la passe latérale."),
                        QStringLiteral("Mbappé reste haut à la perte du ballon.")});

    QTimer::singleShot(300, [&] {
        window.showTactic(std::move(tactic));
        window.markerClicked(10);
        // Returns to the event loop, so that pending layout and painting can happen before the
        // grab.
        QTimer::singleShot(300, [&] {
            const bool saved = window.grab().save(output);
            QApplication::exit(saved ? 0 : 1);
        });
    });
    return application.exec();
}
