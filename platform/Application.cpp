/*
 * Catches standard exceptions that escape an event handler and shows them to the user as a
 * message. Control runs from notify through ReportException to ReportError, which completes the
 * text and hands it to the reporter held in CurrentReporter or, when that is empty, to a modal
 * box.
 */
#include "platform/Application.h"

#include "platform/Errors.h"

#include <QMessageBox>

namespace {

TErrorReporter& CurrentReporter() {
    static TErrorReporter reporter;
    return reporter;
}

void ShowErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvorin"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ReportException(failure);
    }
    // Reached only after a caught exception: the receiver's answer is lost, so the event counts as
    // not handled.
    return false;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ReportError(const QString& message) {
    const QString text = ErrorBoxText(message);
    if (const TErrorReporter& reporter = CurrentReporter())
        reporter(text);
    else
        ShowErrorBox(text);
}

// A failure from outside the family (the C++ library's, say) carries an English text meant for developers:
// the user is told in French that the action was cancelled.
void ReportException(const std::exception& failure) {
    if (const auto* known = dynamic_cast<const EKalvorin*>(&failure))
        ReportError(known->Message());
    else
        ReportError(QStringLiteral("Erreur interne : l'opération a été annulée."));
}

// The previous reporter comes back to the caller, who can set it again later; setting an empty one
// brings back the message box.
TErrorReporter SetErrorReporter(TErrorReporter reporter) {
    return std::exchange(CurrentReporter(), std::move(reporter));
}
