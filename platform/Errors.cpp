#include "platform/Errors.h"

#include <cerrno>
#include <utility>

EKalvorin::EKalvorin(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

QString Quoted(const QString& text) {
    constexpr qsizetype kMost = 60;
    constexpr qsizetype kHead = 30;
    if (text.size() <= kMost)
        return text;
    // A character outside the basic plane is two UTF-16 units: the cut leaves it out rather than halve it.
    qsizetype head = kHead;
    qsizetype tail = kMost - kHead - 1;
    if (text[head - 1].isHighSurrogate())
        --head;
    if (text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + u'…' + text.right(tail);
}

QString SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("le fichier ou son dossier n'existe pas");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENAMETOOLONG:
        return QStringLiteral("nom de fichier trop long");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est dépassé");
    case EFBIG:
        return QStringLiteral("fichier trop volumineux");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est occupé");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture sur le support");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    default:
        // The C library's text follows the system's language: the number alone keeps the message French.
        return QStringLiteral("erreur système %1").arg(error);
    }
}
