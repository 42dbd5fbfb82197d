#include "widgets/Startup.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Kalvorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVORIN_VERSION));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
}

bool InstallQtFrench(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// The answers are printed here rather than by the parser, which would end the process from inside: the
// program returns from main and ends as usual.
TCommandLine ReadCommandLine(const QCoreApplication& application) {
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
        return TCommandLine{QString(), status};
    };
    if (!parser.parse(application.arguments()))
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
    return TCommandLine{files.value(0), std::nullopt};
}
