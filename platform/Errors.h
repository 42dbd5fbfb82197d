#pragma once

// The one family of failures. Every failure the program reports is an EKalvorin carrying the French
// message that the user sees; the subclasses tell which service failed.

#include <QByteArray>
#include <QString>
#include <exception>

class EKalvorin : public std::exception {
public:
    explicit EKalvorin(QString message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that is not integer text.
class EConvertError : public EKalvorin {
public:
    using EKalvorin::EKalvorin;
};

// A list of lines read past its end.
class EListError : public EKalvorin {
public:
    using EKalvorin::EKalvorin;
};

// A file that cannot be opened, created or written.
class EFileError : public EKalvorin {
public:
    using EKalvorin::EKalvorin;
};

// A picture that cannot be written.
class EBitmapError : public EKalvorin {
public:
    using EKalvorin::EKalvorin;
};

// A text as a message quotes it: at most 60 characters, the middle of a longer one given as "…". A file
// line or a path can be a megabyte long; the message stays short and the box shows at once. A byte of a file
// name kept from outside UTF-8 shows as U+FFFD (ShownFileName).
QString Quoted(const QString& text);

// The system's reason for a failed file operation, in French, from its error number.
QString SystemReason(int error);

// A message given as the reason after a colon in another message: it starts in lower case and loses its
// full stop, which the whole message ends with ("Impossible de lire … : le nombre de joueurs doit être
// compris entre 5 et 11."). A word in capitals (PDF) keeps them.
QString AsReason(const QString& message);
