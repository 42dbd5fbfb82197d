/*
 * Holds the constructor of the error base class and builds the French wording that messages are
 * put together from. systemReason turns an error number into a sentence fragment, reasonAfterColon
 * cuts a full sentence down to such a fragment, and quotedForMessage shortens a text to be quoted
 * inside a message. These three functions keep no state and can be called in any order.
 */
#include "platform/Errors.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <utility>

// m_utf8 is made from m_message, not from the parameter, which has been moved from by then; this
// relies on m_message being declared first in the class. Storing the bytes lets what() return a
// pointer that stays valid as long as the exception does.
KalvorinError::KalvorinError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString quotedForMessage(const QString& quoted) {
    constexpr qsizetype kMost = 60;
    constexpr qsizetype kHead = 30;
    // A byte of a file name kept from outside UTF-8 shows as a file manager shows it.
    const QString text = shownFileName(quoted);
    if (text.size() <= kMost)
        return text;
    // A character outside the basic plane is two UTF-16 units: the cut leaves it out rather than halve it.
    qsizetype head = kHead;
    // The ellipsis takes one unit of the 60: 30 + 1 + 29. Of a text of 100 units, units 0 to 29
    // and 71 to 99 are kept; a pair cut at either edge makes that side one unit shorter.
    qsizetype tail = kMost - kHead - 1;
    if (text[head - 1].isHighSurrogate())
        --head;
    if (text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + u'…' + text.right(tail);
}

// The reasons start in lower case and have no full stop, so they fit after a colon as they are; a
// new case should keep to this form.
QString systemReason(int error) {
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
    case EEXIST:
        return QStringLiteral("le fichier existe déjà");
    case EXDEV:
        return QStringLiteral("le fichier est sur un autre support");
    case ESTALE:
        return QStringLiteral("le fichier n'est plus accessible sur le partage réseau");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    case EINVAL:
        return QStringLiteral("opération non valide");
    case EAGAIN:
        return QStringLiteral("ressource temporairement indisponible");
    case EINTR:
        return QStringLiteral("opération interrompue");
    case ETIMEDOUT:
        return QStringLiteral("délai dépassé");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("périphérique introuvable");
    case ENOTEMPTY:
        return QStringLiteral("le dossier n'est pas vide");
    case EMLINK:
        return QStringLiteral("trop de liens");
    case ENOLCK:
        return QStringLiteral("aucun verrou disponible");
    case ENOTSUP:
        return QStringLiteral("opération non prise en charge par le système de fichiers");
    case ENOTCONN:
    case ECONNRESET:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("la connexion au partage réseau est perdue");
    default:
        // The system's own text is in the system's language; the number is enough to look it up.
        return QStringLiteral("erreur système %1").arg(error);
    }
}

QString reasonAfterColon(const QString& message) {
    QString reason = message.trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    // Two capitals at the start mark a word such as PDF, which is left alone. "Accès refusé."
    // becomes "accès refusé", while "PDF illisible." only loses its full stop.
    if (!reason.isEmpty() && reason[0].isUpper() && !(reason.size() > 1 && reason[1].isUpper()))
        reason[0] = reason[0].toLower();
    return reason;
}
