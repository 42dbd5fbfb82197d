// The export-image dialog: the picture of the board area in each format of the extension table, the name
// without a dot, refused extensions, the picture's size, and the empty board.

#include "DialogFixture.h"
#include "PictureFiles.h"
#include "Unprivileged.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "dialogs/ExportDialog.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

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
QImage readPicture(const QString& path, QByteArray* format = nullptr) {
    // Going by the content matters for names such as plan.ico, which hold PNG data. If the file
    // cannot be read, the result is a null image, and the callers' size checks then fail.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The format is asked for before read() consumes the file.
    if (format)
        *format = reader.format();
    return reader.read();
}

// Each channel is compared by itself and alpha is ignored. With a tolerance of 40 around pure red,
// (215, 40, 40) passes and (214, 0, 0) does not.
bool isNear(QColor actual, QColor expected, int tolerance) {
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Shades of grey cannot pass, since their three channels are equal and red would have to be above
// 150 while green is below 90.
bool reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

} // namespace

// Each test exports the board area of a real main window into a scratch folder and reads the file
// back, comparing its format, size and chosen pixels with what the window shows. saveTo() is the
// usual route: open the dialog, fill both boxes, click the button. Success shows as an empty error
// list and a hidden dialog, refusal as a message and a dialog still open. The window size and the
// output folder are reset in init(), so a test does not depend on the one before.
class TestExportDialog : public DialogTest<ExportDialog> {
    Q_OBJECT

    QString m_out;

    void showDialog() { showThrough(m_main->exportAction); }

    void saveTo(const QString& name) {
        // Both boxes are filled on each call because the dialog comes up empty whenever it is
        // shown again.
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(name);
        QTest::mouseClick(m_dialog->exportButton, Qt::LeftButton);
    }

    QStringList outFiles() const {
        // Hidden entries and folders are listed as well, so a leftover temporary file shows up
        // even when its name starts with a dot.
        return QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The board area's size on screen in device pixels.
    QSize deviceSize() const {
        // Widget sizes are in logical pixels and the picture is in device pixels: at a ratio of
        // 1.25, a width of 801 gives 1001.25, rounded to 1001.
        const qreal ratio = m_main->boardArea->devicePixelRatioF();
        return QSize(qRound(m_main->boardArea->width() * ratio), qRound(m_main->boardArea->height() * ratio));
    }

    // A point inside the goalkeeper's disc, below its text and inside its outline, in device pixels of
    // the board area.
    QPoint goalkeeperDiscPoint() const {
        const auto* canvas = m_main->boardView->viewport();
        const QRectF disc = m_main->markers[0]->sceneDiscRect();
        // The radius is half the disc's height, so 0.3 of the height below the centre is still
        // inside: for a disc 40 high, 12 pixels down with 8 left to the edge.
        const QPointF inside = disc.center() + QPointF(0, disc.height() * 0.3);
        // The scene point is passed on as a viewport point, which holds as long as the view shows
        // its scene unscaled and unscrolled. It is then moved into the board area's coordinates
        // and scaled to device pixels, ready for use in the exported picture.
        return (canvas->mapTo(m_main->boardArea, inside) * m_main->boardArea->devicePixelRatioF()).toPoint();
    }

    bool resize(int width, int height) {
        m_main->resize(width, height);
        // The window system may apply a new size late, so this waits up to ten times 10 ms. The
        // events processed afterwards let the layouts catch up, and the result is false if the
        // window ended at another size.
        for (int attempt = 0; attempt < 10 && m_main->size() != QSize(width, height); ++attempt)
            QTest::qWait(10);
        QApplication::processEvents();
        return m_main->size() == QSize(width, height);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        const QString storage = useDataAndConfigHome();
        QVERIFY(QDir().mkpath(storage));
        // Makes sure the program's own storage folder is the one inside the temporary home before
        // a test writes anything.
        QCOMPARE(storageFolder(), storage);
        m_out = m_home.filePath(QStringLiteral("out"));
        catchErrors();
    }

    void init() {
        m_errors.clear();
        answerGoOnWithoutSaving();
        // Removal is recursive because one test leaves a folder, not a file, under the picture's
        // name. The folder is then made again, empty.
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        makeWindows(&BoardWindow::exportDialog);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        // A fixed starting size keeps the pictures comparable and leaves room to shrink the window
        // in the size test.
        QVERIFY(resize(1000, 700));
        m_main->showTactic(std::make_unique<Tactic>(QStringLiteral("Équipe")));
    }

    void cleanup() { dropWindows(); }

    void createdHiddenWithItsGlobal() {
        QCOMPARE(exportDialog, m_dialog.get());
        QVERIFY(m_dialog->isHidden());
        QVERIFY(m_dialog->isWindow());
    }

    void windowLayout() {
        showDialog();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QWidget* w = m_dialog.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Exporter comme image"));
        QCOMPARE(w->size(), QSize(556, 139));
        QCOMPARE(m_dialog->folderLabel->text(), QStringLiteral("Nom du dossier"));
        QCOMPARE(m_dialog->fileNameLabel->text(), QStringLiteral("Nom du fichier"));
        QCOMPARE(m_dialog->folderLabel->buddy(), m_dialog->folderBox);
        QCOMPARE(m_dialog->fileNameLabel->buddy(), m_dialog->fileNameBox);
        // With margins of 5 the content is 546 wide. Going down, the label ends at 22, the box
        // runs from 27 to 49, the second label from 54 to 71, its box from 76 to 98 and the button
        // from 103 to 134, with 5 pixels between neighbours.
        QCOMPARE(rectIn(w, m_dialog->folderLabel), QRect(5, 5, 556 - 10, 17));
        QCOMPARE(rectIn(w, m_dialog->firstColumn), QRect(5, 27, 556 - 10, 22));
        QCOMPARE(rectIn(w, m_dialog->folderBox), QRect(5, 27, 481, 22));
        // The button starts at 500 and the box ends at 486, so 14 pixels separate them.
        QCOMPARE(rectIn(w, m_dialog->browseButton), QRect(556 - 5 - 51, 27, 51, 22));
        QCOMPARE(rectIn(w, m_dialog->fileNameLabel), QRect(5, 54, 556 - 10, 17));
        QCOMPARE(rectIn(w, m_dialog->fileNameBox), QRect(5, 76, 556 - 10, 22));
        QCOMPARE(rectIn(w, m_dialog->exportButton), QRect(556 - 5 - 80, 139 - 5 - 31, 80, 31));
        QCOMPARE(m_dialog->exportButton->text(), QStringLiteral("Exporter"));
        QVERIFY(!m_dialog->exportButton->autoDefault());
        QCOMPARE(m_dialog->browseButton->text(), QStringLiteral("..."));
        // Without a focus policy the browse button is skipped by Tab, which is why it is missing
        // from the chain checked below.
        QCOMPARE(m_dialog->browseButton->focusPolicy(), Qt::NoFocus);
        QVERIFY(m_dialog->browseButton->autoRaise());
        QCOMPARE(focusChain(w),
                 (QList<QWidget*>{m_dialog->exportButton, m_dialog->folderBox, m_dialog->fileNameBox}));
        // The window opens with the focus on its button.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), m_dialog->exportButton);
    }

    void eachExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        // JPEG is lossy and GIF is limited to a palette, so their rows allow 40 per channel. The
        // other formats must give the exact colour.
        QTest::newRow(".jpg") << QStringLiteral("plan.jpg") << QByteArray("jpeg") << 40;
        QTest::newRow(".jpeg") << QStringLiteral("plan.jpeg") << QByteArray("jpeg") << 40;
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
        // The name and the content differ on purpose here: the file keeps the extension that was
        // typed, while the bytes inside are PNG.
        QTest::newRow(".ico holds PNG data") << QStringLiteral("plan.ico") << QByteArray("png") << 0;
        QTest::newRow(".hdp holds PNG data") << QStringLiteral("plan.HDP") << QByteArray("png") << 0;
        // The part after the last dot counts, so "v2" is ignored here and "gif" in the next row.
        QTest::newRow("last extension decides") << QStringLiteral("plan.v2.png") << QByteArray("png") << 0;
        QTest::newRow("last of two known") << QStringLiteral("plan.gif.bmp") << QByteArray("bmp") << 0;
    }

    void eachExtension() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        // Size and disc position are taken before the export, so the picture is compared with the
        // board as it stood before the dialog opened.
        const QSize size = deviceSize();
        const QPoint disc = goalkeeperDiscPoint();
        saveTo(name);
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());
        QCOMPARE(m_dialog->fileNameBox->text(), name);
        // The listing must hold this one name, spelled as typed: "plan.JPG" is not turned into
        // lower case, and no temporary file stays beside it.
        QCOMPARE(outFiles(), QStringList{name});

        QByteArray readFormat;
        const QImage picture = readPicture(m_out + u'/' + name, &readFormat);
        QCOMPARE(readFormat, format);
        QCOMPARE(picture.size(), size);
        // The goalkeeper's disc in the tactic's default fill, red.
        const QColor pixel = picture.pixelColor(disc);
        QVERIFY2(isNear(pixel, QColor(255, 0, 0), tolerance), qPrintable(pixel.name()));
    }

    void gifIsARealGif() {
        const QSize size = deviceSize();
        const QPoint disc = goalkeeperDiscPoint();
        saveTo(QStringLiteral("plan.gif"));
        const QByteArray bytes = fileBytes(m_out + "/plan.gif");
        QVERIFY(bytes.startsWith("GIF89a") || bytes.startsWith("GIF87a"));
        // The semicolon is the GIF trailer byte, so its presence at the end shows that the file
        // was written to completion.
        QVERIFY(bytes.endsWith(";"));
        // The logical screen: width and height, little-endian, right after the signature.
        const auto word = [&](int at) { return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8); };
        QCOMPARE(QSize(word(6), word(8)), size);
        // A global colour table of 256 entries.
        QCOMPARE(quint8(bytes[10]) & 0x87, 0x87);

        const QImage picture = readPicture(m_out + "/plan.gif");
        QCOMPARE(picture.size(), size);
        QVERIFY2(isNear(picture.pixelColor(disc), QColor(255, 0, 0), 40),
                 qPrintable(picture.pixelColor(disc).name()));
        // The pitch is shades of grey; the white comment panel stays white enough.
        const QPoint comment = m_main->commentBackground->mapTo(
            m_main->boardArea, QPoint(m_main->commentBackground->width() - 3, 3));
        QVERIFY(isNear(picture.pixelColor(comment), QColor(255, 255, 255), 40));
    }

    // The GIF is drawn a band of rows at a time: it holds the same pixels as the board drawn whole.
    void gifDrawnInBandsIsTheWholeBoard() {
        const qreal ratio = m_main->boardArea->devicePixelRatioF();
        QImage whole(deviceSize(), QImage::Format_RGB32);
        // With the ratio set, render() draws at the same scale as the screen. Without it, on a
        // display with a ratio of 2, the board would fill just a quarter of the image.
        whole.setDevicePixelRatio(ratio);
        m_main->boardArea->render(&whole);
        saveTo(QStringLiteral("bandes.gif"));
        QCOMPARE(m_errors, QStringList());
        // Whole files are compared, not just pixels, so the colour table and the compressed data
        // must agree too. A seam between two bands, or a palette chosen band by band, would show
        // up here.
        QVERIFY(fileBytes(m_out + "/bandes.gif") == gifBytes(whole));
    }

    void nameWithoutDotGetsJpg() {
        saveTo(QStringLiteral("plan"));
        QCOMPARE(m_errors, QStringList());
        // The completed name is put back into the box, so the user sees which file was written.
        QCOMPARE(m_dialog->fileNameBox->text(), QStringLiteral("plan.jpg"));
        QCOMPARE(outFiles(), QStringList{"plan.jpg"});
        QByteArray format;
        QCOMPARE(readPicture(m_out + "/plan.jpg", &format).size(), deviceSize());
        QCOMPARE(format, QByteArray("jpeg"));
        // These three bytes open a JPEG file, which proves the content without relying on the
        // image reader.
        QVERIFY(fileBytes(m_out + "/plan.jpg").startsWith("\xFF\xD8\xFF"));
    }

    void unknownExtensionWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        // The name already contains a dot, so .jpg is not added, and "v2" is then looked up as an
        // extension and refused. A dot with nothing after it is treated the same way in the rows
        // below.
        QTest::newRow("version number") << QStringLiteral("plan.v2") << false;
        QTest::newRow("version number over an existing file") << QStringLiteral("plan.v2") << true;
        QTest::newRow("dot at the end") << QStringLiteral("plan.") << false;
        QTest::newRow("known extension not last") << QStringLiteral("plan.png.txt") << false;
        QTest::newRow("format outside the table") << QStringLiteral("plan.webp") << false;
        // The space belongs to the extension, and "png " is not in the table: the name is not
        // trimmed.
        QTest::newRow("extension with a trailing space") << QStringLiteral("plan.png ") << false;
        QTest::newRow("dot only") << QStringLiteral(".") << false;
    }

    void unknownExtensionWritesNothing() {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        const QString path = m_out + u'/' + name;
        // An older file under the refused name shows that the refusal comes before the target is
        // opened or emptied.
        if (existing)
            writeFileBytes(path, "older bytes");
        const QStringList before = outFiles();
        // Refused before the question whether to replace the file.
        QStringList asked;
        // Set again with a list, so that questions put to the user are recorded; the list must
        // still be empty after the click.
        answerGoOnWithoutSaving(&asked);
        saveTo(name);
        QCOMPARE(asked, QStringList());
        QCOMPARE(m_errors, QStringList{QStringLiteral("L'enregistrement du bitmap a échoué.")});
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->fileNameBox->text(), name);
        // The listing was taken after the older file was created, so it covers both kinds of row:
        // the folder stays empty, or it holds just that file.
        QCOMPARE(outFiles(), before);
        if (existing)
            QCOMPARE(fileBytes(path), QByteArray("older bytes"));
    }

    void emptyNameRefused() {
        saveTo(QString());
        QCOMPARE(m_errors, QStringList{QStringLiteral("Entrez un nom de fichier.")});
        QVERIFY(m_dialog->isVisible());
        // An empty name has no dot either. If .jpg were added before the check for emptiness, a
        // hidden file ".jpg" would appear, and outFiles() would list it.
        QCOMPARE(outFiles(), QStringList());
    }

    void replacesAnExistingFileWithoutAsking() {
        writeFileBytes(m_out + "/plan.png", "older bytes");
        saveTo(QStringLiteral("plan.png"));
        QCOMPARE(m_errors, QStringList());
        // Reading back a picture of the full size proves that the older bytes are gone and not
        // merely added to.
        QCOMPARE(readPicture(m_out + "/plan.png").size(), deviceSize());
    }

    void missingFolderFails() {
        const QString missing = m_out + QStringLiteral("/absent");
        // The steps of saveTo() are repeated by hand because that helper fills in the existing
        // output folder.
        showDialog();
        m_dialog->folderBox->setText(missing);
        m_dialog->fileNameBox->setText(QStringLiteral("plan"));
        QTest::mouseClick(m_dialog->exportButton, Qt::LeftButton);
        QCOMPARE(m_errors.size(), 1);
        // The message must give the full path with .jpg, so the name is completed before the write
        // is tried. The rest of the wording is not checked.
        QVERIFY2(m_errors[0].contains(missing + QStringLiteral("/plan.jpg")), qPrintable(m_errors[0]));
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->fileNameBox->text(), QStringLiteral("plan.jpg"));
        // A missing folder is reported and not created on the user's behalf.
        QVERIFY(!QDir(missing).exists());
    }

    void nameOfAFolderFails() {
        // A folder takes the place where the picture should go, so the extension is accepted and
        // the failure comes from the write.
        QVERIFY(QDir(m_out).mkdir(QStringLiteral("plan.png")));
        saveTo(QStringLiteral("plan.png"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(m_out + QStringLiteral("/plan.png")), qPrintable(m_errors[0]));
        QVERIFY(QFileInfo(m_out + "/plan.png").isDir());
        QCOMPARE(outFiles(), QStringList{"plan.png"});
    }

    // A folder where nothing may be written: the existing picture stays whole and no partial file is left.
    void failedWriteKeepsTheExistingFile() {
        writeFileBytes(m_out + "/plan.png", "older bytes");
        // Readable and searchable by anyone, writable by no one.
        QVERIFY(::chmod(QFile::encodeName(m_home.path()).constData(), 0711) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_out).constData(), 0555) == 0);
        {
            // Root is not held back by permission bits, so the export runs within the lifetime of
            // this object, and bound() confirms that the folder's mode applies. The block ends
            // before the permissions are changed back.
            const Unprivileged coach;
            QVERIFY(coach.bound());
            saveTo(QStringLiteral("plan.png"));
        }
        // Write access is restored before the checks, because a failing QCOMPARE leaves the
        // function at once and init() would then be unable to empty the folder for the next test.
        QFile::setPermissions(m_out,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(fileBytes(m_out + "/plan.png"), QByteArray("older bytes"));
        QCOMPARE(outFiles(), QStringList{"plan.png"});
    }

    void sizeFollowsTheWindow() {
        saveTo(QStringLiteral("large.png"));
        const QSize large = readPicture(m_out + "/large.png").size();
        QCOMPARE(large, deviceSize());

        QVERIFY(resize(920, 560));
        saveTo(QStringLiteral("small.png"));
        const QSize small = readPicture(m_out + "/small.png").size();
        QCOMPARE(small, deviceSize());
        // Both sizes already match the window; these two checks make sure that the window itself
        // really became smaller, without which the test would prove nothing.
        QVERIFY(small.width() < large.width());
        QVERIFY(small.height() < large.height());
        QCOMPARE(m_errors, QStringList());
    }

    // The picture holds the board area only: the right-hand panel lies outside it.
    void pictureIsTheBoardArea() {
        QCOMPARE(m_main->boardArea->mapTo(m_main.get(), QPoint(0, 0)).x(), 0);
        // For whole numbers, "less than x + 1" means "at most x": with a window of 1000 and a
        // panel of 200, the board area may be up to 800 wide.
        QVERIFY(m_main->boardArea->width() < m_main->width() - m_main->tacticPanel->width() + 1);
        saveTo(QStringLiteral("plan.png"));
        const QImage picture = readPicture(m_out + "/plan.png");
        QCOMPARE(picture.size(), deviceSize());
        QVERIFY(picture.width() < m_main->width());
    }

    void emptyBoardWithNoTactic() {
        // Closes the tactic that init() put on display, leaving the board without players.
        m_main->closeAction->trigger();
        QVERIFY(!m_main->activeTactic);
        saveTo(QStringLiteral("vide.png"));
        QCOMPARE(m_errors, QStringList());
        const QImage picture = readPicture(m_out + "/vide.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), deviceSize());
        int red = 0;
        // Adds 1 for each red pixel. The players' discs are red by default, so a count of zero
        // means that no marker was left in the picture, and a failure reports how many pixels were
        // found.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += reddish(picture.pixel(x, y));
        QCOMPARE(red, 0);
    }

    void typedCommentIsInThePicture() {
        // The picture without a comment is taken first, as the reference for the comparison.
        saveTo(QStringLiteral("avant.png"));
        m_main->commentBox->setPlainText(QStringLiteral("Pressing haut\nBloc compact"));
        saveTo(QStringLiteral("apres.png"));
        const QImage before = readPicture(m_out + "/avant.png");
        const QImage after = readPicture(m_out + "/apres.png");
        QCOMPARE(after.size(), before.size());
        const qreal ratio = m_main->boardArea->devicePixelRatioF();
        // Positions and sizes of widgets are logical, so both are multiplied by the ratio to cut
        // the right area out of the picture.
        const QRect memo(m_main->commentBox->mapTo(m_main->boardArea, QPoint(0, 0)) * ratio,
                         m_main->commentBox->size() * ratio);
        QVERIFY(before.copy(memo) != after.copy(memo));
        // The pitch beside it is the same.
        const QRect pitch(QPoint(0, 0), m_main->pitchPanel->size() * ratio);
        QCOMPARE(before.copy(pitch), after.copy(pitch));
    }

    void showingAgainAfterCloseGivesEmptyBoxes() {
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("plan"));
        // Closing is not exporting: nothing is written, and the typed folder and name are not
        // remembered for the next showing.
        QVERIFY(m_dialog->close());
        QCOMPARE(outFiles(), QStringList());
        showDialog();
        QCOMPARE(m_dialog->folderBox->text(), QString());
        QCOMPARE(m_dialog->fileNameBox->text(), QString());
    }

    void menuWhileVisibleKeepsTheBoxes() {
        showDialog();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(QStringLiteral("plan"));
        // The action clears the boxes when it opens a hidden dialog, but must leave them alone
        // when the dialog is already on screen, or the user would lose what was typed.
        m_main->exportAction->trigger();
        QCOMPARE(m_dialog->folderBox->text(), m_out);
        QCOMPARE(m_dialog->fileNameBox->text(), QStringLiteral("plan"));
    }
};

QTEST_MAIN(TestExportDialog)
#include "TestExportDialog.moc"
