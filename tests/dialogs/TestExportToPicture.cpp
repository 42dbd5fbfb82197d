// The export-image dialog: the picture of the board area in each format of the extension table, the name
// without a dot, refused extensions, the picture's size, and the empty board.

#include "DialogFixture.h"
#include "PictureFiles.h"
#include "Unprivileged.h"
#include "board/Main.h"
#include "dialogs/ExportToPicture.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "board/BoardView.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a picture by its content, whatever its name says.
QImage ReadPicture(const QString& path, QByteArray* format = nullptr) {
    QImageReader reader(path);
    // Goes by the file's first bytes and ignores the suffix. The rows where plan.ico and plan.HDP
    // hold PNG data depend on it, and so does the check that a .jpg name really gives JPEG.
    reader.setDecideFormatFromContent(true);
    // Asked before read(), while the reader still stands at the start of the file.
    if (format)
        *format = reader.format();
    return reader.read();
}

// Compares each channel by itself and ignores alpha. A tolerance of 0 demands the exact colour; 40
// around pure red accepts (215, 40, 40) but not (214, 0, 0).
bool Near(QColor actual, QColor expected, int tolerance) {
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// White and greys fail on green and blue however high their red is, so a light pitch or panel is
// not counted; the default fill (255, 0, 0) is.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

} // namespace

// Each test starts from init() with fresh windows, a tactic on display and an empty FOut. It
// exports through the menu, the boxes and the button, then judges the result by what lies on disk,
// by the dialog's state and by FErrors, where an empty list stands for success. DeviceSize() and
// GoalkeeperDiscPoint() give the expected size and place, both read from the live main window, so
// they must be called at the window size the export will use.
class TestExportToPicture : public TDialogTest<TForm4> {
    Q_OBJECT

    QString FOut;

    void ShowDialog() { ShowThrough(FMain->MenuExporterCommeImage); }

    // The boxes are filled after the dialog is shown, because showing it again after a close
    // empties them; text set earlier would be lost. The folder is FOut here, so missingFolderFails
    // types its own and goes through the same steps by hand.
    void Export(const QString& name) {
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(name);
        QTest::mouseClick(FDialog->ButtonExporter, Qt::LeftButton);
    }

    // Lists hidden entries and subfolders too, so a temporary or partial file left beside the
    // picture makes the comparison fail.
    QStringList OutFiles() const {
        return QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The board area's size on screen in device pixels.
    QSize DeviceSize() const {
        // Widget sizes are in layout units and the picture is in device pixels. At a ratio of 1.5
        // an area of 701 by 500 gives 1052 by 750, the half pixel of 1051.5 being rounded up.
        const qreal ratio = FMain->Layout1->devicePixelRatioF();
        return QSize(qRound(FMain->Layout1->width() * ratio), qRound(FMain->Layout1->height() * ratio));
    }

    // A point inside the goalkeeper's disc, below its text and inside its outline, in device pixels of
    // the board area.
    QPoint GoalkeeperDiscPoint() const {
        // The disc's scene rectangle is used as viewport coordinates without conversion, so the
        // result holds as long as the view shows the scene unscrolled and unscaled.
        const auto* canvas = FMain->boardView->viewport();
        const QRectF disc = FMain->markers[0]->sceneDiscRect();
        // For a disc 40 high this is 12 below the centre and 8 above the lower edge.
        const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.3);
        return (canvas->mapTo(FMain->Layout1, inside) * FMain->Layout1->devicePixelRatioF()).toPoint();
    }

    // Asks for a size and reports whether the window got it. Callers wrap it in QVERIFY, so a test
    // stops here and does not go on to measure a window of another size.
    bool Resize(int width, int height) {
        FMain->resize(width, height);
        // The window system may apply the size later, so it is polled up to ten times, 10 ms
        // apart, and the loop ends as soon as the size matches.
        for (int attempt = 0; attempt < 10 && FMain->size() != QSize(width, height); ++attempt)
            QTest::qWait(10);
        // Lets pending layout events run, so that Layout1 has its final size before DeviceSize()
        // reads it.
        QApplication::processEvents();
        return FMain->size() == QSize(width, height);
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid());
        const QString storage = UseDataAndConfigHome();
        // The folder is made before StorageFolder() is compared with it, and before any window
        // exists.
        QVERIFY(QDir().mkpath(storage));
        QCOMPARE(StorageFolder(), storage);
        // Only the path is set here; init() creates the folder anew for each test.
        FOut = FHome.filePath(QStringLiteral("out"));
        CatchErrors();
    }

    // The order matters: errors and files of the test before are cleared first, then the windows
    // are made, shown and sized, and the tactic comes last, onto a board that already has its
    // size.
    void init() {
        FErrors.clear();
        // Installed again for each test, because unknownExtensionWritesNothing hands over the
        // address of a local list that is gone once that test returns.
        AnswerGoOnWithoutSaving();
        QDir(FOut).removeRecursively();
        QVERIFY(QDir().mkpath(FOut));
        MakeWindows(&TForm1::Form4);
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        // Large enough for sizeFollowsTheWindow to shrink the window to 920 by 560 in both
        // directions.
        QVERIFY(Resize(1000, 700));
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("Équipe")));
    }

    // Qt Test runs this after a failed test as well, so the next init() does not meet old windows.
    void cleanup() { DropWindows(); }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(Form4, FDialog.get());
        // Making the windows must not show the dialog; that is left to the menu action.
        QVERIFY(FDialog->isHidden());
        QVERIFY(FDialog->isWindow());
    }

    void windowLayout() {
        ShowDialog();
        QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
        QWidget* w = FDialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Exporter comme image"));
        QCOMPARE(w->size(), QSize(556, 139));
        QCOMPARE(FDialog->Label3->text(), QStringLiteral("Nom du dossier"));
        QCOMPARE(FDialog->Label4->text(), QStringLiteral("Nom du fichier"));
        QCOMPARE(FDialog->Label3->buddy(), FDialog->EditNomDossier);
        QCOMPARE(FDialog->Label4->buddy(), FDialog->EditNomFichier);
        // The expected places follow from a window of 556 by 139 with a margin of 5: full-width
        // rows are 556 - 10 = 546 wide.
        QCOMPARE(RectIn(w, FDialog->Label3), QRect(5, 5, 556 - 10, 17));
        QCOMPARE(RectIn(w, FDialog->Panel1), QRect(5, 27, 556 - 10, 22));
        QCOMPARE(RectIn(w, FDialog->EditNomDossier), QRect(5, 27, 481, 22));
        // Starts at 500 and is 51 wide, so it ends 5 short of the right edge. The folder box ends
        // at 5 + 481 = 486, which leaves 14 between the two.
        QCOMPARE(RectIn(w, FDialog->SpeedButton1), QRect(556 - 5 - 51, 27, 51, 22));
        QCOMPARE(RectIn(w, FDialog->Label4), QRect(5, 54, 556 - 10, 17));
        QCOMPARE(RectIn(w, FDialog->EditNomFichier), QRect(5, 76, 556 - 10, 22));
        // Measured from the bottom right corner, which puts the button at (471, 103), 5 below the
        // file name row that ends at 76 + 22 = 98.
        QCOMPARE(RectIn(w, FDialog->ButtonExporter), QRect(556 - 5 - 80, 139 - 5 - 31, 80, 31));
        QCOMPARE(FDialog->ButtonExporter->text(), QStringLiteral("Exporter"));
        QVERIFY(!FDialog->ButtonExporter->autoDefault());
        QCOMPARE(FDialog->SpeedButton1->text(), QStringLiteral("..."));
        QCOMPARE(FDialog->SpeedButton1->focusPolicy(), Qt::NoFocus);
        QVERIFY(FDialog->SpeedButton1->autoRaise());
        // SpeedButton1 is absent because it takes no focus, as checked above. The chain starts at
        // the button and then goes to the boxes.
        QCOMPARE(FocusChain(w), (QList<QWidget*>{FDialog->ButtonExporter, FDialog->EditNomDossier,
                                                 FDialog->EditNomFichier}));
        // The window opens with the focus on its button.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // focusWidget() is null while no window of the application is active, hence the wait for
        // activation just before.
        QCOMPARE(QApplication::focusWidget(), FDialog->ButtonExporter);
    }

    // Each row gives a typed name, the format expected from the file's content, and how far the
    // disc's colour may stray. JPEG loses detail and GIF is limited to a palette, so they get 40;
    // the other formats must give the exact red.
    void eachExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        QTest::newRow(".jpg") << QStringLiteral("plan.jpg") << QByteArray("jpeg") << 40;
        QTest::newRow(".jpeg") << QStringLiteral("plan.jpeg") << QByteArray("jpeg") << 40;
        // The upper and mixed case rows check that case plays no part in choosing the format and
        // that the typed spelling is kept in the file name.
        QTest::newRow(".JPG") << QStringLiteral("plan.JPG") << QByteArray("jpeg") << 40;
        QTest::newRow(".png") << QStringLiteral("plan.png") << QByteArray("png") << 0;
        QTest::newRow(".PNG") << QStringLiteral("plan.PNG") << QByteArray("png") << 0;
        QTest::newRow(".bmp") << QStringLiteral("plan.bmp") << QByteArray("bmp") << 0;
        QTest::newRow(".Bmp") << QStringLiteral("plan.Bmp") << QByteArray("bmp") << 0;
        QTest::newRow(".gif") << QStringLiteral("plan.gif") << QByteArray("gif") << 40;
        QTest::newRow(".GIF") << QStringLiteral("plan.GIF") << QByteArray("gif") << 40;
        QTest::newRow(".tif") << QStringLiteral("plan.tif") << QByteArray("tiff") << 0;
        QTest::newRow(".tiff") << QStringLiteral("plan.tiff") << QByteArray("tiff") << 0;
        QTest::newRow(".TIF") << QStringLiteral("plan.TIF") << QByteArray("tiff") << 0;
        QTest::newRow(".ico holds PNG data") << QStringLiteral("plan.ico") << QByteArray("png") << 0;
        QTest::newRow(".hdp holds PNG data") << QStringLiteral("plan.HDP") << QByteArray("png") << 0;
        QTest::newRow("last extension decides") << QStringLiteral("plan.v2.png") << QByteArray("png") << 0;
        // Both extensions are known here, so a search for the first match would give a GIF; the
        // last one must win.
        QTest::newRow("last of two known") << QStringLiteral("plan.gif.bmp") << QByteArray("bmp") << 0;
    }

    void eachExtension() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        // Size and disc are taken before the export, at the window size init() has set.
        const QSize size = DeviceSize();
        const QPoint disc = GoalkeeperDiscPoint();
        Export(name);
        QCOMPARE(FErrors, QStringList());
        // The dialog closes itself on success; the refusal tests below check that it stays open.
        QVERIFY(FDialog->isHidden());
        QCOMPARE(FDialog->EditNomFichier->text(), name);
        // One entry with exactly the typed name: no second extension was added and nothing else
        // was left in the folder.
        QCOMPARE(OutFiles(), QStringList{name});

        QByteArray readFormat;
        const QImage picture = ReadPicture(FOut + u'/' + name, &readFormat);
        QCOMPARE(readFormat, format);
        QCOMPARE(picture.size(), size);
        // The goalkeeper's disc in the tactic's default fill, red.
        const QColor pixel = picture.pixelColor(disc);
        QVERIFY2(Near(pixel, QColor(255, 0, 0), tolerance), qPrintable(pixel.name()));
    }

    void gifIsARealGif() {
        const QSize size = DeviceSize();
        const QPoint disc = GoalkeeperDiscPoint();
        Export(QStringLiteral("plan.gif"));
        const QByteArray bytes = FileBytes(FOut + "/plan.gif");
        QVERIFY(bytes.startsWith("GIF89a") || bytes.startsWith("GIF87a"));
        // A semicolon is the GIF trailer byte, so a file cut short would fail here.
        QVERIFY(bytes.endsWith(";"));
        // The logical screen: width and height, little-endian, right after the signature.
        const auto word = [&](int at) { return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8); };
        // The signature fills bytes 0 to 5, so the width is at 6 and the height at 8. A width of
        // 1000 is stored as E8 03 and read back as 0xE8 + 0x03 * 256.
        QCOMPARE(QSize(word(6), word(8)), size);
        // A global colour table of 256 entries.
        QCOMPARE(quint8(bytes[10]) & 0x87, 0x87);

        const QImage picture = ReadPicture(FOut + "/plan.gif");
        QCOMPARE(picture.size(), size);
        QVERIFY2(Near(picture.pixelColor(disc), QColor(255, 0, 0), 40),
                 qPrintable(picture.pixelColor(disc).name()));
        // The pitch is shades of grey; the white comment panel stays white enough.
        const QPoint comment =
            FMain->Rectangle12->mapTo(FMain->Layout1, QPoint(FMain->Rectangle12->width() - 3, 3));
        // With a tolerance of 40 each channel must be at least 215.
        QVERIFY(Near(picture.pixelColor(comment), QColor(255, 255, 255), 40));
    }

    // The GIF is drawn a band of rows at a time: it holds the same pixels as the board drawn whole.
    void gifDrawnInBandsIsTheWholeBoard() {
        const qreal ratio = FMain->Layout1->devicePixelRatioF();
        QImage whole(DeviceSize(), QImage::Format_RGB32);
        // With the ratio set, render() paints in layout units and fills the whole image; without
        // it, on a scaled display, the board would cover only part of the pixels.
        whole.setDevicePixelRatio(ratio);
        FMain->Layout1->render(&whole);
        Export(QStringLiteral("bandes.gif"));
        QCOMPARE(FErrors, QStringList());
        // The files are compared byte for byte, so one wrong pixel at the edge of a band, or a
        // different palette, is enough to fail.
        QVERIFY(FileBytes(FOut + "/bandes.gif") == GifBytes(whole));
    }

    void nameWithoutDotGetsJpg() {
        Export(QStringLiteral("plan"));
        QCOMPARE(FErrors, QStringList());
        // The completed name is written back into the box, so the user sees what the file is
        // called.
        QCOMPARE(FDialog->EditNomFichier->text(), QStringLiteral("plan.jpg"));
        QCOMPARE(OutFiles(), QStringList{"plan.jpg"});
        QByteArray format;
        QCOMPARE(ReadPicture(FOut + "/plan.jpg", &format).size(), DeviceSize());
        QCOMPARE(format, QByteArray("jpeg"));
        // The start-of-image marker of a JPEG file and the first byte of the marker after it.
        QVERIFY(FileBytes(FOut + "/plan.jpg").startsWith("\xFF\xD8\xFF"));
    }

    void unknownExtensionWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        // The name has a dot, so .jpg is not added; what follows the last dot is looked up and
        // refused.
        QTest::newRow("version number") << QStringLiteral("plan.v2") << false;
        QTest::newRow("version number over an existing file") << QStringLiteral("plan.v2") << true;
        QTest::newRow("dot at the end") << QStringLiteral("plan.") << false;
        QTest::newRow("known extension not last") << QStringLiteral("plan.png.txt") << false;
        QTest::newRow("format outside the table") << QStringLiteral("plan.webp") << false;
        // The name is not trimmed, so the extension is "png" with a space after it and does not
        // match.
        QTest::newRow("extension with a trailing space") << QStringLiteral("plan.png ") << false;
        QTest::newRow("dot only") << QStringLiteral(".") << false;
    }

    void unknownExtensionWritesNothing() {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        const QString path = FOut + u'/' + name;
        if (existing)
            WriteFileBytes(path, "older bytes");
        const QStringList before = OutFiles();
        // Refused before the question whether to replace the file.
        QStringList asked;
        // This form also records the questions asked in the list, so the test can prove that there
        // were none.
        AnswerGoOnWithoutSaving(&asked);
        Export(name);
        QCOMPARE(asked, QStringList());
        QCOMPARE(FErrors, QStringList{QStringLiteral("L'enregistrement du bitmap a échoué.")});
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FDialog->EditNomFichier->text(), name);
        // Either still empty or still just the older file, depending on the row.
        QCOMPARE(OutFiles(), before);
        if (existing)
            QCOMPARE(FileBytes(path), QByteArray("older bytes"));
    }

    void emptyNameRefused() {
        Export(QString());
        // An empty name has no dot either, but it gets its own message and is not completed to
        // ".jpg".
        QCOMPARE(FErrors, QStringList{QStringLiteral("Entrez un nom de fichier.")});
        QVERIFY(FDialog->isVisible());
        QCOMPARE(OutFiles(), QStringList());
    }

    void replacesAnExistingFileWithoutAsking() {
        WriteFileBytes(FOut + "/plan.png", "older bytes");
        Export(QStringLiteral("plan.png"));
        QCOMPARE(FErrors, QStringList());
        // The older bytes are not a picture and would read back as a null image, so the right size
        // can only come from the new file.
        QCOMPARE(ReadPicture(FOut + "/plan.png").size(), DeviceSize());
    }

    void missingFolderFails() {
        const QString missing = FOut + QStringLiteral("/absent");
        ShowDialog();
        FDialog->EditNomDossier->setText(missing);
        FDialog->EditNomFichier->setText(QStringLiteral("plan"));
        QTest::mouseClick(FDialog->ButtonExporter, Qt::LeftButton);
        QCOMPARE(FErrors.size(), 1);
        // The message holds the full path with .jpg already added, so the name is completed before
        // the write is tried.
        QVERIFY2(FErrors[0].contains(missing + QStringLiteral("/plan.jpg")), qPrintable(FErrors[0]));
        QVERIFY(FDialog->isVisible());
        QCOMPARE(FDialog->EditNomFichier->text(), QStringLiteral("plan.jpg"));
        // The export does not create the folder it is told to write to.
        QVERIFY(!QDir(missing).exists());
    }

    void nameOfAFolderFails() {
        QVERIFY(QDir(FOut).mkdir(QStringLiteral("plan.png")));
        Export(QStringLiteral("plan.png"));
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(FOut + QStringLiteral("/plan.png")), qPrintable(FErrors[0]));
        // The folder in the way must survive; it is neither removed nor replaced by the picture.
        QVERIFY(QFileInfo(FOut + "/plan.png").isDir());
        QCOMPARE(OutFiles(), QStringList{"plan.png"});
    }

    // A folder where nothing may be written: the existing picture stays whole and no partial file is left.
    void failedWriteKeepsTheExistingFile() {
        WriteFileBytes(FOut + "/plan.png", "older bytes");
        // Readable and searchable by anyone, writable by no one.
        QVERIFY(::chmod(QFile::encodeName(FHome.path()).constData(), 0711) == 0);
        // Without write permission on the folder no entry can be created, renamed or removed in
        // it, whatever the file's own mode allows.
        QVERIFY(::chmod(QFile::encodeName(FOut).constData(), 0555) == 0);
        {
            // Mode bits do not hold back a process running as root, so the export runs while this
            // object lives, and Bound() must confirm it took effect. The block ends it before the
            // permissions are put back.
            const TUnprivileged coach;
            QVERIFY(coach.Bound());
            Export(QStringLiteral("plan.png"));
        }
        // Done before the comparisons, because a failed one returns at once and the next init()
        // must be able to remove the folder.
        QFile::setPermissions(FOut, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(FErrors.size(), 1);
        QCOMPARE(FileBytes(FOut + "/plan.png"), QByteArray("older bytes"));
        QCOMPARE(OutFiles(), QStringList{"plan.png"});
    }

    void sizeFollowsTheWindow() {
        Export(QStringLiteral("large.png"));
        const QSize large = ReadPicture(FOut + "/large.png").size();
        QCOMPARE(large, DeviceSize());

        QVERIFY(Resize(920, 560));
        Export(QStringLiteral("small.png"));
        const QSize small = ReadPicture(FOut + "/small.png").size();
        QCOMPARE(small, DeviceSize());
        // Both directions are checked, so a picture that followed only one of them would fail.
        QVERIFY(small.width() < large.width());
        QVERIFY(small.height() < large.height());
        QCOMPARE(FErrors, QStringList());
    }

    // The picture holds the board area only: the right-hand panel lies outside it.
    void pictureIsTheBoardArea() {
        QCOMPARE(FMain->Layout1->mapTo(FMain.get(), QPoint(0, 0)).x(), 0);
        // For whole numbers this means at most the window's width less the panel's: a window of
        // 1000 with a panel of 250 leaves the board area no more than 750.
        QVERIFY(FMain->Layout1->width() < FMain->width() - FMain->PanelTactique->width() + 1);
        Export(QStringLiteral("plan.png"));
        const QImage picture = ReadPicture(FOut + "/plan.png");
        QCOMPARE(picture.size(), DeviceSize());
        QVERIFY(picture.width() < FMain->width());
    }

    void emptyBoardWithNoTactic() {
        FMain->MenuFermer->trigger();
        QVERIFY(!FMain->ActiveTactic);
        // Exporting needs no open tactic: the board is drawn as it stands.
        Export(QStringLiteral("vide.png"));
        QCOMPARE(FErrors, QStringList());
        const QImage picture = ReadPicture(FOut + "/vide.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), DeviceSize());
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += Reddish(picture.pixel(x, y));
        QCOMPARE(red, 0);
    }

    void typedCommentIsInThePicture() {
        Export(QStringLiteral("avant.png"));
        FMain->Memo2->setPlainText(QStringLiteral("Pressing haut\nBloc compact"));
        Export(QStringLiteral("apres.png"));
        const QImage before = ReadPicture(FOut + "/avant.png");
        const QImage after = ReadPicture(FOut + "/apres.png");
        QCOMPARE(after.size(), before.size());
        const qreal ratio = FMain->Layout1->devicePixelRatioF();
        // Position and size are both scaled to device pixels, since copy() works on the picture's
        // own pixels.
        const QRect memo(FMain->Memo2->mapTo(FMain->Layout1, QPoint(0, 0)) * ratio,
                         FMain->Memo2->size() * ratio);
        // Shows that the typed text reached the picture; the comparison of the pitch below shows
        // that it changed nothing there.
        QVERIFY(before.copy(memo) != after.copy(memo));
        // The pitch beside it is the same.
        const QRect pitch(QPoint(0, 0), FMain->PanelRectangles->size() * ratio);
        QCOMPARE(before.copy(pitch), after.copy(pitch));
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("plan"));
        QVERIFY(FDialog->close());
        QCOMPARE(OutFiles(), QStringList());
        // The dialog object is the same one as before, so the boxes must be emptied on showing.
        ShowDialog();
        QCOMPARE(FDialog->EditNomDossier->text(), QString());
        QCOMPARE(FDialog->EditNomFichier->text(), QString());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        ShowDialog();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(QStringLiteral("plan"));
        // Triggered directly, with the dialog still open: this must not count as a new showing, or
        // typed text would be lost.
        FMain->MenuExporterCommeImage->trigger();
        QCOMPARE(FDialog->EditNomDossier->text(), FOut);
        QCOMPARE(FDialog->EditNomFichier->text(), QStringLiteral("plan"));
    }
};

// Makes the application object and runs the private slots in the order they are declared, with
// init() and cleanup() around each test and once per data row.
QTEST_MAIN(TestExportToPicture)
#include "TestExportToPicture.moc"
