#pragma once

// What the program sets up before its main window: the names the desktop knows it by, Qt's own texts in
// French, and its command line.

#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

// The program's id on the desktop: the launcher, the metainfo and the icons are named after it.
inline constexpr char kDesktopId[] = "org.kalvorin.Kalvorin";

// Names the application "Kalvorin" with the project's version, and tells the window system which launcher
// its windows belong to: the window class "Kalvorin" is the launcher's StartupWMClass.
void setApplicationIdentity();

// Loads Qt's French translation, qtbase_fr from Qt's translations folder, so that the file and folder
// dialogs, the context menus of the text boxes and Qt's other texts read in French whatever the system's
// language. False when the translation is not installed: Qt's texts then stay English.
bool installQtFrench(QCoreApplication& application);

// What the command line, "kalvorin [fichier]", asks for: the tactic file to open at start-up (empty for
// none), or, when the program answers on the terminal and ends there, its exit status: 0 after printing the
// French help (-h, --help) or the version (-v, --version), 1 after reporting an unknown option or more than
// one file on the error output.
struct CommandLine {
    QString tacticFile;
    std::optional<int> exitStatus;
};
// arguments: the program's name, then its arguments (argumentsOf).
CommandLine readCommandLine(const QStringList& arguments);

// The program's arguments as texts, argv[0] first: a file name that is not UTF-8 is kept byte for byte
// (platform/FileNames.h), so that the file it names opens. Read after the application object took Qt's own
// options out of argv.
QStringList argumentsOf(int argc, char** argv);

// Help and version asked for on a command line that holds nothing else (no file, no option that only the
// application object knows, such as -geometry): answered on the terminal before the program asks for a
// display, so that they work without one. The exit status then, or nothing when the program goes on.
std::optional<int> answerBeforeDisplay(int argc, char** argv);
