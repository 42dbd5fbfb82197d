// The exported picture on a display that shows two device pixels per layout unit: the picture has the
// board area's size times two, markers included.

#include "DialogFixture.h"
#include "PictureFiles.h"
#include "board/Main.h"
#include "dialogs/ExportToPicture.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestExportScale2 : public TDialogTestBase {
    Q_OBJECT

    QString FOut;

    QImage ExportPng(TForm1& main, TForm4& dialog, const QString& name) {
        main.MenuExporterCommeImage->trigger();
        dialog.EditNomDossier->setText(FOut);
        dialog.EditNomFichier->setText(name);
        QTest::mouseClick(dialog.ButtonExporter, Qt::LeftButton);
        QImageReader reader(FOut + u'/' + name);
        reader.setDecideFormatFromContent(true);
        return reader.read();
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        qputenv("XDG_DATA_HOME", FHome.filePath(QStringLiteral("data")).toUtf8());
        QVERIFY(QDir().mkpath(FHome.filePath(QStringLiteral("data/Kalvorin"))));
        QCOMPARE(StorageFolder(), FHome.filePath(QStringLiteral("data/Kalvorin")));
        FOut = FHome.path();
        CatchErrors();
    }

    void pictureAtTwiceTheBoardAreaSize() {
        TForm1 main;
        TForm4 dialog;
        main.Form4 = &dialog;
        main.resize(1000, 650);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Équipe")));
        QCOMPARE(main.Layout1->devicePixelRatioF(), 2.0);

        const QImage picture = ExportPng(main, dialog, QStringLiteral("double.png"));
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(picture.size(), main.Layout1->size() * 2);

        // The goalkeeper's disc lies at twice its place in layout units, in its red fill.
        const auto* canvas = main.boardView->viewport();
        const QRectF disc = main.markers[0]->sceneDiscRect();
        const QPointF inside = canvas->mapTo(main.Layout1, disc.center() + QPointF(0, disc.height() * 0.3));
        QCOMPARE(picture.pixelColor((inside * 2).toPoint()), QColor(255, 0, 0));

        // A smaller window gives a smaller picture, still twice the area.
        main.resize(900, 500);
        QTRY_COMPARE(main.size(), QSize(900, 500));
        QApplication::processEvents();
        const QImage smaller = ExportPng(main, dialog, QStringLiteral("petit.png"));
        QCOMPARE(smaller.size(), main.Layout1->size() * 2);
        QVERIFY(smaller.width() < picture.width());

        // Drawn a band of rows at a time at this scale too, the GIF holds the board drawn whole.
        QImage whole(main.Layout1->size() * 2, QImage::Format_RGB32);
        whole.setDevicePixelRatio(2);
        main.Layout1->render(&whole);
        main.MenuExporterCommeImage->trigger();
        dialog.EditNomDossier->setText(FOut);
        dialog.EditNomFichier->setText(QStringLiteral("bandes.gif"));
        QTest::mouseClick(dialog.ButtonExporter, Qt::LeftButton);
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FileBytes(FOut + QStringLiteral("/bandes.gif")) == GifBytes(whole));
    }
};

// The scale factor is read when the application starts, so it is set before.
int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    TApplication application(argc, argv);
    TestExportScale2 test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestExportScale2.moc"
