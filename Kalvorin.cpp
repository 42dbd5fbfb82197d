// Kalvorin: a tactics board for football coaches.

#include "board/Main.h"
#include "board/RecoveryCopies.h"
#include "dialogs/AddTactic.h"
#include "dialogs/EditTactic.h"
#include "dialogs/ExportToPicture.h"
#include "dialogs/SaveTactic.h"
#include "widgets/Application.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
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
    return application.exec();
}
