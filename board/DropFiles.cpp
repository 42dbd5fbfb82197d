// Tactic files dropped on the main window from the file manager.
//
// One filter on the application sees the drags over every control of the window, the text boxes included,
// which would otherwise take a dropped file's address as text. A drag carrying exactly one local tactic file
// is taken by the window wherever it is over it, and its drop opens the file as Ouvrir does; a drag carrying
// any other file is refused everywhere, so the pointer shows that nothing will happen; a drag of text alone
// goes on to the text box under the pointer.

#include "board/Main.h"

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
QString LocalFile(const QUrl& url) {
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty() && !QUtf8StringView(path).isValidUtf8())
        return FileNameFromNative(path);
    return url.toLocalFile();
}

// The one tactic file a drag carries, or empty: a local file named *.tac, or of the tactic MIME type.
QString DraggedTacticFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString path = LocalFile(urls.front());
    if (QFileInfo(path).suffix().compare(QLatin1String("tac"), Qt::CaseInsensitive) == 0 ||
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).inherits(kTacticMimeType))
        return path;
    return QString();
}

// A tactic file is only read: the source keeps it, whatever the file manager proposes.
bool TakeAsCopy(QDropEvent* event) {
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    event->ignore();
    return false;
}

class TTacticDrops : public QObject {
public:
    explicit TTacticDrops(TForm1* form) : QObject(form), FForm(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != FForm)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        const QString file = DraggedTacticFile(data);
        if (file.isEmpty()) {
            if (widget != FForm && data && !data->hasUrls())
                return false;
            drop->ignore();
            return true;
        }
        if (TakeAsCopy(drop) && type == QEvent::Drop) {
            // Opened once the drop is over, so that the file manager is not kept waiting by a question.
            TForm1* form = FForm;
            QMetaObject::invokeMethod(form, Guarded([form, file] { form->OpenTacticFile(file); }),
                                      Qt::QueuedConnection);
        }
        return true;
    }

private:
    TForm1* FForm;
};

} // namespace

void TForm1::AcceptTacticDrops() {
    setAcceptDrops(true);
    qApp->installEventFilter(new TTacticDrops(this));
}
