#include "widgets/Startup.h"

#include "platform/FileNames.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

void setNameAndVersion() {
    QCoreApplication::setApplicationName(QStringLiteral("Kalvorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVORIN_VERSION));
}

} // namespace

void setApplicationIdentity() {
    setNameAndVersion();
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
}

bool installQtFrench(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

enum class Reading { Whole, BeforeDisplay };

// The answers are printed here rather than by the parser, which would end the process from inside: the
// program returns from main and ends as usual. Before the display, only a command line the parser reads
// whole, asking for help or the version, is answered.
CommandLine readArguments(const QStringList& arguments, Reading reading) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tableau tactique pour entraîneurs de football."));
    // Qt's own help and version options describe themselves in English: the translation lags behind them.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Afficher cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Afficher les informations de version."));
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("fichier"),
                                 QStringLiteral("Tactique à ouvrir au démarrage (fichier .tac)."),
                                 QStringLiteral("[fichier]"));
    const auto answer = [](const QString& text, FILE* stream, int status) {
        std::fputs(qPrintable(text), stream);
        return CommandLine{QString(), status};
    };
    const bool read = parser.parse(arguments);
    if (reading == Reading::BeforeDisplay && !(read && (parser.isSet(version) || parser.isSet(help))))
        return CommandLine();
    if (!read)
        return answer(parser.errorText() + u'\n', stderr, EXIT_FAILURE);
    if (parser.isSet(version))
        return answer(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() +
                          u'\n',
                      stdout, EXIT_SUCCESS);
    if (parser.isSet(help))
        return answer(parser.helpText(), stdout, EXIT_SUCCESS);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return answer(QStringLiteral("Un seul fichier de tactique s'ouvre à la fois.\n\n") +
                          parser.helpText(),
                      stderr, EXIT_FAILURE);
    return CommandLine{files.value(0), std::nullopt};
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    return readArguments(arguments, Reading::Whole);
}

QStringList argumentsOf(int argc, char** argv) {
#ifdef Q_OS_WIN
    // Windows gives the arguments as UTF-16 to the application object; argv holds them in the code page.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(fileNameFromNative(argv[i]));
    return arguments;
#endif
}

// A program started with nothing but a file, or nothing at all, makes no object of its own here: a
// command line holding an option is read by a core application object, with Qt's French texts.
std::optional<int> answerBeforeDisplay(int argc, char** argv) {
    bool option = false;
    for (int i = 1; i < argc; ++i)
        option = option || (argv[i][0] == '-' && argv[i][1] != '\0');
    if (!option)
        return std::nullopt;
    int count = argc;
    QCoreApplication terminal(count, argv);
    setNameAndVersion();
    installQtFrench(terminal);
    return readArguments(argumentsOf(argc, argv), Reading::BeforeDisplay).exitStatus;
}
