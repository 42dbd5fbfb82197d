#pragma once

// The one family of failures. Every failure the program reports is an KalvorinError carrying the French
// message that the user sees; the subclasses tell which service failed.

#include <QByteArray>
#include <QString>
#include <exception>

class KalvorinError : public std::exception {
public:
    explicit KalvorinError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not integer text.
class ConversionError : public KalvorinError {
public:
    using KalvorinError::KalvorinError;
};

// A list of lines read past its end.
class LineIndexError : public KalvorinError {
public:
    using KalvorinError::KalvorinError;
};

// A file that cannot be opened, created or written.
class FileError : public KalvorinError {
public:
    using KalvorinError::KalvorinError;
};

// A picture that cannot be written.
class PictureError : public KalvorinError {
public:
    using KalvorinError::KalvorinError;
};

// A text as a message quotes it: at most 60 characters, the middle of a longer one given as "…". A file
// line or a path can be a megabyte long; the message stays short and the box shows at once. A byte of a file
// name kept from outside UTF-8 shows as U+FFFD (shownFileName).
QString quotedForMessage(const QString& text);

// The system's reason for a failed file operation, in French, from its error number.
QString systemReason(int error);

// A message given as the reason after a colon in another message: it starts in lower case and loses its
// full stop, which the whole message ends with ("Impossible de lire … : le nombre de joueurs doit être
// compris entre 5 et 11."). A word in capitals (PDF) keeps them.
QString reasonAfterColon(const QString& message);
