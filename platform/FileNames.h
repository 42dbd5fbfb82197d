#pragma once

// File names as the system holds them and as texts. On Linux a file name is any bytes: a name written by an
// older system in Latin-1 ("caf\xE9.tac") is not UTF-8, and Qt's own conversion turns each such byte into
// U+FFFD, after which the file cannot be found again. Here the parts of a name that are UTF-8 read as such,
// and each byte outside UTF-8 becomes the lone surrogate U+DC80 + byte, which no UTF-8 text holds: the text
// gives back the very bytes it came from. Elsewhere the names are Qt's.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of a file name of the system (a command-line argument, a path in a dropped file's address).
QString fileNameFromNative(QByteArrayView name);

// The system's bytes of a file name, the bytes it was read from included.
QByteArray nativeFileName(const QString& name);

// A file name as it is shown: each byte kept from outside UTF-8 shows as U+FFFD, as in a file manager.
QString shownFileName(QString name);
