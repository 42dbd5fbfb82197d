// Kalvorin: a tactics board for football coaches.

#include "board/Main.h"
#include "board/RecoveryCopies.h"
#include "dialogs/AddTactic.h"
#include "dialogs/EditTactic.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
#include "widgets/Application.h"
#include "widgets/Startup.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    // Help and version need no display: they are answered before the application object asks for one.
    if (const std::optional<int> status = AnswerBeforeDisplay(argc, argv))
        return *status;
    TApplication application(argc, argv);
    SetApplicationIdentity();
    InstallQtFrench(application);
    const TCommandLine commandLine = ReadCommandLine(ArgumentsOf(argc, argv));
    if (commandLine.ExitStatus)
        return *commandLine.ExitStatus;

    TForm1 mainWindow;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kalvorin.png")));
    // The dialog windows live, hidden until their menu item shows them, as long as the main window.
    TForm2 addTactic;
    TForm3 saveTactic;
    TForm4 exportToPicture;
    TForm5 editTactic;
    mainWindow.Form2 = &addTactic;
    mainWindow.Form3 = &saveTactic;
    mainWindow.Form4 = &exportToPicture;
    mainWindow.Form5 = &editTactic;
    // What an earlier run left unsaved is offered before anything else goes on display.
    OfferRecoveryCopies(mainWindow);
    mainWindow.showMaximized();

    // The tactic named on the command line opens as Ouvrir opens it; a file that cannot be read shows its
    // message over the empty board.
    if (!commandLine.TacticFile.isEmpty())
        Guarded([&] { mainWindow.OpenTacticFile(commandLine.TacticFile); })();
    return application.exec();
}
