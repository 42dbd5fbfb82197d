// Kalvorin: a tactics board for football coaches.

#include "board/Main.h"
#include "platform/Application.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    TForm1 mainWindow;
    mainWindow.showMaximized();
    return application.exec();
}
