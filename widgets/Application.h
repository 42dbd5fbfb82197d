#pragma once

// The application object, the error report and the questions asked of the user.
//
// Handlers throw and do not catch. Every event handler is connected through Guarded, which catches a
// failure at the handler's edge, so that no exception unwinds through Qt, and hands it to reportError:
// an error box with one OK button. The application's notify catches whatever still escapes.

#include <QApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class KalvorinApplication : public QApplication {
    Q_OBJECT

public:
    KalvorinApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The text the error box shows: the message, with a full stop appended when its last character has a
// code above that of ".".
QString errorBoxTextFor(const QString& message);

// Shows a failure's message in the error box, as plain text (a name it quotes is never read as markup).
// Tests replace the box through setErrorReporter.
void reportError(const QString& message);
void reportException(const std::exception& failure);
using ErrorReporter = std::function<void(const QString& text)>;
// Sets what shows an error box's text; an empty reporter restores the message box. Returns the previous one.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// Asks the user a question, as plain text, in a box with the given buttons, the default one taking Enter and
// the escape one taking Escape and the box's close button. Returns the index of the button chosen. Tests
// answer through setQuestionAnswerer.
int askQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton,
                int escapeButton);
using QuestionAnswerer = std::function<int(const QString& text, const QStringList& buttons)>;
// Sets what answers the questions; an empty answerer restores the box. Returns the previous one.
QuestionAnswerer setQuestionAnswerer(QuestionAnswerer answerer);

// « Le fichier « path » existe déjà. Voulez-vous le remplacer ? »: asked before Enregistrer, Enregistrer Sous
// and Exporter comme image replace a file that is not the tactic's own.
QString replaceQuestion(const QString& path);

// The question before a file of that path is replaced: true when the user chose "Remplacer". Nothing is
// asked when no file has that path.
bool confirmReplaceFile(QWidget* parent, const QString& path, const QString& question);

// Wraps a handler so that a failure it raises is reported instead of leaving it. The handler takes the
// signal's arguments, or none.
template <class Handler> auto guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... arguments) {
        try {
            if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                handler(arguments...);
            else
                handler();
        } catch (const std::exception& failure) {
            reportException(failure);
        }
    };
}
