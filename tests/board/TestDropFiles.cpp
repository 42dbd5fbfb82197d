// Files dropped on the main window from the file manager: a tactic file opens as Ouvrir opens it, wherever
// it is dropped; any other file is refused and changes nothing; text still drops into the text boxes.

#include "BoardFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);

// What a file manager offers: the files' addresses, and their paths as text.
std::unique_ptr<QMimeData> filesDrag(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    data->setText(paths.join(u'\n'));
    return data;
}

} // namespace

class TestDropFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_folder; // where the file manager shows the files
    QStringList m_errors;

    QWidget* targetOf(BoardWindow& form, const QString& name) {
        return name == u"memo" ? form.commentBox->viewport() : static_cast<QWidget*>(&form);
    }

    // Drags data over the target and drops it there, as the window system delivers it. Whether the target
    // took the drag; the drop action it chose is in action.
    bool dragAndDrop(QWidget* target, const QMimeData& data, Qt::DropAction* action = nullptr) {
        const QPoint at = target->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        if (action)
            *action = drop.dropAction();
        return move.isAccepted() && drop.isAccepted();
    }

    QUrl fileOf(const QString& name) {
        const QString path = m_folder.filePath(name);
        if (!QFile::exists(path))
            QFile::copy(kFixtures + "/FivePlayers.tac", path);
        return QUrl::fromLocalFile(path);
    }

private slots:
    void initTestCase() {
        useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
    }

    void init() {
        m_errors.clear();
        answerGoOnWithoutSaving();
    }

    void drops_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("files"); // names in the folder, or addresses
        QTest::addColumn<QString>("opened");    // the tactic on display after the drop, none when empty
        QTest::newRow("tactic on the pitch") << "window" << QStringList{"Pressing.tac"} << "Pressing";
        QTest::newRow("upper-case extension")
            << "window" << QStringList{"Attaque.4-4-2.TAC"} << "Attaque.4-4-2";
        QTest::newRow("tactic on the comment box") << "memo" << QStringList{"Pressing.tac"} << "Pressing";
        QTest::newRow("picture on the pitch") << "window" << QStringList{"plan.png"} << "";
        QTest::newRow("picture on the comment box") << "memo" << QStringList{"plan.png"} << "";
        QTest::newRow("tactic without extension") << "window" << QStringList{"Pressing"} << "";
        QTest::newRow("two tactics") << "window" << QStringList{"Pressing.tac", "Bloc.tac"} << "";
        QTest::newRow("tactic on the web")
            << "window" << QStringList{"https://example.org/Pressing.tac"} << "";
    }

    // Every file holds a tactic: only its name decides.
    void drops() {
        QFETCH(QString, target);
        QFETCH(QStringList, files);
        QFETCH(QString, opened);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(file.contains(u':') ? QUrl(file) : fileOf(file));
        const auto data = filesDrag(urls);

        Qt::DropAction action = Qt::IgnoreAction;
        QCOMPARE(dragAndDrop(targetOf(form, target), *data, &action), !opened.isEmpty());
        if (opened.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(!form.activeTactic);
            QVERIFY(!form.tacticNameLabel->isVisible());
            QCOMPARE(form.commentBox->toPlainText(), QString());
        } else {
            // The file manager is told the file was copied, so it never removes a file it moved.
            QCOMPARE(action, Qt::CopyAction);
            QTRY_VERIFY(form.activeTactic);
            QCOMPARE(form.activeTactic->name(), opened);
            QCOMPARE(form.tacticNameLabel->text(), opened);
            QVERIFY(form.tacticNameLabel->isVisible());
            QCOMPARE(form.activeTactic->playerCount(), 5);
            QVERIFY(!form.isModified());
        }
        QCOMPARE(m_errors, QStringList());
        QVERIFY(QFile::exists(urls.front().toLocalFile()) || !urls.front().isLocalFile());
    }

    // Text dragged from another program still goes into the comment box, and only there; with no tactic on
    // display the comment box takes none.
    void textStillDropsIntoTheCommentBox() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        QMimeData text;
        text.setText(QStringLiteral("Pressing haut"));
        QVERIFY(!dragAndDrop(form.commentBox->viewport(), text));
        QCOMPARE(form.commentBox->toPlainText(), QString());
        form.openTacticFile(fileOf("Bloc.tac").toLocalFile());
        QVERIFY(form.activeTactic);
        QVERIFY(!dragAndDrop(&form, text));
        QVERIFY(dragAndDrop(form.commentBox->viewport(), text));
        QVERIFY(form.commentBox->toPlainText().contains(QStringLiteral("Pressing haut")));
        QVERIFY(form.activeTactic->comment().join(u'\n').contains(QStringLiteral("Pressing haut")));
    }

    // A drop replaces a modified tactic as Ouvrir does: after the question.
    void asksAboutUnsavedChangesFirst() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        form.openTacticFile(fileOf("Bloc.tac").toLocalFile());
        form.commentBox->setPlainText(QStringLiteral("Changé"));
        QVERIFY(form.isModified());
        QStringList asked;
        setQuestionAnswerer([&asked](const QString& text, const QStringList&) {
            asked.append(text);
            return 2; // Annuler
        });
        const auto data = filesDrag({fileOf("Pressing.tac")});
        QVERIFY(dragAndDrop(&form, *data));
        QTRY_COMPARE(asked.size(), 1);
        QVERIFY(asked.front().startsWith(QStringLiteral("La tactique « Bloc » a été modifiée.")));
        QCOMPARE(form.activeTactic->name(), QStringLiteral("Bloc"));

        answerGoOnWithoutSaving();
        QVERIFY(dragAndDrop(&form, *data));
        QTRY_COMPARE(form.activeTactic->name(), QStringLiteral("Pressing"));
    }

    // A file whose name an older system wrote in Latin-1 ("caf\xE9.tac") comes percent-encoded byte by byte
    // in the address: it opens, named as the file manager shows it, and Enregistrer stores it under that
    // name.
    void aNameOutsideUtf8Opens() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        const QByteArray path = QFile::encodeName(m_folder.path()) + "/caf\xE9.tac";
        const QByteArray bytes = fileBytes(kFixtures + "/FivePlayers.tac");
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        const QUrl url = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
        QVERIFY(url.isLocalFile());
        const auto data = filesDrag({url});
        QVERIFY(dragAndDrop(&form, *data));
        QTRY_VERIFY(form.activeTactic || !m_errors.isEmpty());
        QCOMPARE(m_errors, QStringList());
        const QString shown = QStringLiteral("caf\uFFFD");
        QCOMPARE(form.activeTactic->name(), shown);
        QCOMPARE(form.tacticNameLabel->text(), shown);
        QCOMPARE(form.activeTactic->playerCount(), 5);
        QVERIFY(!form.isModified());
    }

    // A dropped tactic file that cannot be read shows its message; the board stays as it was.
    void unreadableTacticShowsItsMessage() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 800, 600));
        const QString broken = m_folder.filePath(QStringLiteral("Cassé.tac"));
        writeFileBytes(broken, "GB\r\nabc\r\n");
        const auto data = filesDrag({QUrl::fromLocalFile(broken)});
        QVERIFY(dragAndDrop(&form, *data));
        QTRY_COMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.front().endsWith(u'.'), qPrintable(m_errors.front()));
        QVERIFY(!form.activeTactic);
        QVERIFY(!form.tacticNameLabel->isVisible());
    }
};

QTEST_MAIN(TestDropFiles)
#include "TestDropFiles.moc"
