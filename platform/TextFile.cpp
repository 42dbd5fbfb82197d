#include "platform/TextFile.h"

#include "platform/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the other bytes are the Latin-1 characters of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int Windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

QString Decode(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8)(view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(view.sliced(2));
    return FromWindows1252(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            i += (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

QString FromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

bool FitsWindows1252(const QString& text) {
    for (const QChar c : text)
        if (Windows1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray ToWindows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Windows1252Byte(text[i].unicode());
        bytes[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

QStringList DecodeLines(const QByteArray& bytes) {
    QString text = Decode(bytes);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return SplitLines(text);
}

QByteArray EncodeLines(const QStringList& lines) {
    bool fits = true;
    for (const QString& line : lines)
        fits = fits && FitsWindows1252(line);
    QByteArray bytes;
    if (!fits)
        bytes.append("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes.append(fits ? ToWindows1252(line) : line.toUtf8());
        bytes.append("\r\n");
    }
    return bytes;
}

QString FileCreateMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Impossible de créer le fichier « %1 » : %2").arg(path, reason);
}

QStringList ReadLines(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, file.errorString()));
    // Read one byte more than allowed: a file that grows or reports no size is caught all the same.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw EFileError(QStringLiteral("Le fichier « %1 » est trop volumineux (plus de %2 octets)")
                             .arg(path)
                             .arg(maxBytes));
    if (file.error() != QFileDevice::NoError)
        throw EFileError(
            QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, file.errorString()));
    return DecodeLines(bytes);
}

void SaveBytes(const QString& path, const QByteArray& bytes) {
    // Unbuffered: every write reaches the system, so that a failed one carries the system's reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(FileCreateMessage(path, file.errorString()));
    // A write that the system cuts short (disk full, file-size limit) comes back without a reason; the
    // next write of the rest fails with it.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw EFileError(FileCreateMessage(path, file.errorString()));
        done += written;
    }
    if (!file.commit())
        throw EFileError(FileCreateMessage(path, file.errorString()));
}

void WriteLines(const QString& path, const QStringList& lines) {
    SaveBytes(path, EncodeLines(lines));
}

const QString& LineAt(const QStringList& lines, qsizetype index) {
    if (index < 0 || index >= lines.size())
        throw EListError(QStringLiteral("Indice de liste hors limites (%1)").arg(index));
    return lines[index];
}
