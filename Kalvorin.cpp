// Kalvorin: a tactics board for football coaches.

#include "board/BoardWindow.h"
#include "board/RecoveryCopies.h"
#include "dialogs/AnimationDialog.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/FormationDialog.h"
#include "dialogs/NewTacticDialog.h"
#include "dialogs/OpponentsDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "widgets/Application.h"
#include "widgets/Startup.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    // Help and version need no display: they are answered before the application object asks for one.
    if (const std::optional<int> status = answerBeforeDisplay(argc, argv))
        return *status;
    KalvorinApplication application(argc, argv);
    setApplicationIdentity();
    installQtFrench(application);
    const CommandLine commandLine = readCommandLine(argumentsOf(argc, argv));
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    BoardWindow mainWindow;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kalvorin.png")));
    // The dialog windows live, hidden until their menu item shows them, as long as the main window.
    NewTacticDialog addTactic;
    SaveAsDialog saveTactic;
    ExportDialog exportToPicture;
    FormationDialog editTactic;
    OpponentsDialog editOpponents;
    AnimationDialog exportAnimation;
    mainWindow.newTacticDialog = &addTactic;
    mainWindow.saveAsDialog = &saveTactic;
    mainWindow.exportDialog = &exportToPicture;
    mainWindow.formationDialog = &editTactic;
    mainWindow.opponentsDialog = &editOpponents;
    mainWindow.animationDialog = &exportAnimation;
    // What an earlier run left unsaved is offered before anything else goes on display.
    offerRecoveryCopies(mainWindow);
    mainWindow.showMaximized();

    // The tactic named on the command line opens as Ouvrir opens it; a file that cannot be read shows its
    // message over the empty board.
    if (!commandLine.tacticFile.isEmpty())
        guarded([&] { mainWindow.openTacticFile(commandLine.tacticFile); })();
    return application.exec();
}
