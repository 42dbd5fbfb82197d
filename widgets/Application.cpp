/*
 * Turns exceptions and questions into modal message boxes, each of which a replaceable function
 * can stand in for. An exception caught by notify passes through reportException, which chooses
 * the text, then reportError, which hands it to the installed reporter or to the box. Questions
 * take the same fork in askQuestion, and confirmReplaceFile builds on it. The two replacements are
 * state shared by the whole process, held as function-local statics and swapped by the setters.
 */
#include "widgets/Application.h"

#include "platform/Errors.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Returned by reference so that setErrorReporter can replace the one instance in place; it starts
// empty, which selects the message box.
ErrorReporter& currentReporter() {
    static ErrorReporter reporter;
    return reporter;
}

QuestionAnswerer& currentAnswerer() {
    static QuestionAnswerer answerer;
    return answerer;
}

void showErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvorin"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

KalvorinApplication::KalvorinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KalvorinApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportException(failure);
    }
    // Reached after a caught exception: false tells Qt that the receiver did not handle the event.
    return false;
}

QString errorBoxTextFor(const QString& message) {
    // The emptiness test comes first because back() needs a character. A message ending in "é"
    // (U+00E9) gains a full stop; one ending in "." or "!" (U+0021) stays as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void reportError(const QString& message) {
    const QString text = errorBoxTextFor(message);
    if (const ErrorReporter& reporter = currentReporter())
        reporter(text);
    else
        showErrorBox(text);
}

// A failure from outside the family (the C++ library's, say) carries an English text meant for developers:
// the user is told in French that the action was cancelled.
void reportException(const std::exception& failure) {
    if (const auto* known = dynamic_cast<const KalvorinError*>(&failure))
        reportError(known->message());
    else
        reportError(QStringLiteral("Erreur interne : l'opération a été annulée."));
}

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    // The old reporter is moved out to the caller, who can pass it back later to restore it.
    return std::exchange(currentReporter(), std::move(reporter));
}

int askQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton,
                int escapeButton) {
    if (const QuestionAnswerer& answerer = currentAnswerer())
        return answerer(text, buttons);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kalvorin"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        // The escape button is tested first, so it gets RejectRole even at index 0. With two
        // buttons and escapeButton 1, the roles are accept, then reject.
        const QMessageBox::ButtonRole role = i == escapeButton ? QMessageBox::RejectRole
                                             : i == 0          ? QMessageBox::AcceptRole
                                                               : QMessageBox::DestructiveRole;
        added.append(box.addButton(buttons[i], role));
    }
    box.setDefaultButton(added.value(defaultButton));
    box.setEscapeButton(added.value(escapeButton));
    box.exec();
    // The index is looked up in the order of buttons, since the box may lay them out differently
    // by role. With no clicked button the search gives -1 and the escape index is returned.
    const qsizetype chosen = added.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? escapeButton : static_cast<int>(chosen);
}

QuestionAnswerer setQuestionAnswerer(QuestionAnswerer answerer) {
    return std::exchange(currentAnswerer(), std::move(answerer));
}

QString replaceQuestion(const QString& path) {
    return QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?")
        .arg(quotedForMessage(path));
}

bool confirmReplaceFile(QWidget* parent, const QString& path, const QString& question) {
    if (!QFileInfo::exists(path))
        return true;
    const QStringList buttons{QStringLiteral("Remplacer"), QStringLiteral("Annuler")};
    // Annuler, index 1, is both the default and the escape button, so Enter, Escape or closing the
    // box leaves the file alone.
    return askQuestion(parent, question, buttons, 1, 1) == 0;
}
