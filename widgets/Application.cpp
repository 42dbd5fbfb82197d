#include "widgets/Application.h"

#include "platform/Errors.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

TErrorReporter& CurrentReporter() {
    static TErrorReporter reporter;
    return reporter;
}

TQuestionAnswerer& CurrentAnswerer() {
    static TQuestionAnswerer answerer;
    return answerer;
}

void ShowErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvorin"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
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

TErrorReporter SetErrorReporter(TErrorReporter reporter) {
    return std::exchange(CurrentReporter(), std::move(reporter));
}

int AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton,
                int escapeButton) {
    if (const TQuestionAnswerer& answerer = CurrentAnswerer())
        return answerer(text, buttons);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kalvorin"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        const QMessageBox::ButtonRole role = i == escapeButton ? QMessageBox::RejectRole
                                             : i == 0          ? QMessageBox::AcceptRole
                                                               : QMessageBox::DestructiveRole;
        added.append(box.addButton(buttons[i], role));
    }
    box.setDefaultButton(added.value(defaultButton));
    box.setEscapeButton(added.value(escapeButton));
    box.exec();
    const qsizetype chosen = added.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? escapeButton : static_cast<int>(chosen);
}

TQuestionAnswerer SetQuestionAnswerer(TQuestionAnswerer answerer) {
    return std::exchange(CurrentAnswerer(), std::move(answerer));
}

QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(Quoted(path));
}

bool ConfirmReplaceFile(QWidget* parent, const QString& path, const QString& question) {
    if (!QFileInfo::exists(path))
        return true;
    const QStringList buttons{QStringLiteral("Remplacer"), QStringLiteral("Annuler")};
    return AskQuestion(parent, question, buttons, 1, 1) == 0;
}
