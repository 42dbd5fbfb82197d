// Tactic files dropped on the main window from the file manager.
//
// One filter on the application sees the drags over every control of the window, the text boxes included,
// which would otherwise take a dropped file's address as text. A drag carrying exactly one local tactic file
// is taken by the window wherever it is over it, and its drop opens the file as Ouvrir does; a drag carrying
// any other file is refused everywhere, so the pointer shows that nothing will happen; a drag of text alone
// goes on to the text box under the pointer.

#include "board/BoardWindow.h"

#include "platform/FileNames.h"
#include "widgets/Application.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <QUtf8StringView>

namespace {

const QString kTacticMimeType = QStringLiteral("application/x-kalvorin-tactic");

// The local file an address names. A name that is not UTF-8 comes percent-encoded byte by byte, which
// toLocalFile would turn into U+FFFD: its bytes are taken as they are.
QString localFile(const QUrl& url) {
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty() && !QUtf8StringView(path).isValidUtf8())
        return fileNameFromNative(path);
    return url.toLocalFile();
}

// The one tactic file a drag carries, or empty: a local file named *.tac, or of the tactic MIME type.
QString draggedTacticFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString path = localFile(urls.front());
    if (QFileInfo(path).suffix().compare(QLatin1String("tac"), Qt::CaseInsensitive) == 0 ||
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).inherits(kTacticMimeType))
        return path;
    return QString();
}

// A tactic file is only read: the source keeps it, whatever the file manager proposes.
bool takeAsCopy(QDropEvent* event) {
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    event->ignore();
    return false;
}

class TacticDrops : public QObject {
public:
    explicit TacticDrops(BoardWindow* form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_form)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        const QString file = draggedTacticFile(data);
        if (file.isEmpty()) {
            if (widget != m_form && data && !data->hasUrls())
                return false;
            drop->ignore();
            return true;
        }
        if (takeAsCopy(drop) && type == QEvent::Drop) {
            // Opened once the drop is over, so that the file manager is not kept waiting by a question.
            BoardWindow* form = m_form;
            QMetaObject::invokeMethod(form, guarded([form, file] { form->openTacticFile(file); }),
                                      Qt::QueuedConnection);
        }
        return true;
    }

private:
    BoardWindow* m_form;
};

} // namespace

void BoardWindow::acceptTacticDrops() {
    setAcceptDrops(true);
    qApp->installEventFilter(new TacticDrops(this));
}
