// The exported picture on a display that shows two device pixels per layout unit: the picture has the
// board area's size times two, markers included.

#include "DialogFixture.h"
#include "PictureFiles.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "dialogs/ExportDialog.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestExportScale2 : public DialogTestBase {
    Q_OBJECT

    QString m_out;

    QImage exportPng(BoardWindow& main, ExportDialog& dialog, const QString& name) {
        main.exportAction->trigger();
        dialog.folderBox->setText(m_out);
        dialog.fileNameBox->setText(name);
        QTest::mouseClick(dialog.exportButton, Qt::LeftButton);
        QImageReader reader(m_out + u'/' + name);
        reader.setDecideFormatFromContent(true);
        return reader.read();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("data/Kalvorin"))));
        QCOMPARE(storageFolder(), m_home.filePath(QStringLiteral("data/Kalvorin")));
        m_out = m_home.path();
        catchErrors();
    }

    void pictureAtTwiceTheBoardAreaSize() {
        BoardWindow main;
        ExportDialog dialog;
        main.exportDialog = &dialog;
        main.resize(1000, 650);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.showTactic(std::make_unique<Tactic>(QStringLiteral("Équipe")));
        QCOMPARE(main.boardArea->devicePixelRatioF(), 2.0);

        const QImage picture = exportPng(main, dialog, QStringLiteral("double.png"));
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(picture.size(), main.boardArea->size() * 2);

        // The goalkeeper's disc lies at twice its place in layout units, in its red fill.
        const auto* canvas = main.boardView->viewport();
        const QRectF disc = main.markers[0]->sceneDiscRect();
        const QPointF inside = canvas->mapTo(main.boardArea, disc.center() + QPointF(0, disc.height() * 0.3));
        QCOMPARE(picture.pixelColor((inside * 2).toPoint()), QColor(255, 0, 0));

        // A smaller window gives a smaller picture, still twice the area.
        main.resize(900, 500);
        QTRY_COMPARE(main.size(), QSize(900, 500));
        QApplication::processEvents();
        const QImage smaller = exportPng(main, dialog, QStringLiteral("petit.png"));
        QCOMPARE(smaller.size(), main.boardArea->size() * 2);
        QVERIFY(smaller.width() < picture.width());

        // Drawn a band of rows at a time at this scale too, the GIF holds the board drawn whole.
        QImage whole(main.boardArea->size() * 2, QImage::Format_RGB32);
        whole.setDevicePixelRatio(2);
        main.boardArea->render(&whole);
        main.exportAction->trigger();
        dialog.folderBox->setText(m_out);
        dialog.fileNameBox->setText(QStringLiteral("bandes.gif"));
        QTest::mouseClick(dialog.exportButton, Qt::LeftButton);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(fileBytes(m_out + QStringLiteral("/bandes.gif")) == gifBytes(whole));
    }
};

// The scale factor is read when the application starts, so it is set before.
int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    KalvorinApplication application(argc, argv);
    TestExportScale2 test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestExportScale2.moc"
