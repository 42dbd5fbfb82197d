// The match sheet and the board as drawings: the PDF that "Exporter comme image" writes for ".pdf" (its
// page, its text, no raster picture, the discs where the tactic puts them), a comment long enough for a
// second page, the SVG picture of the board area against the raster export, printing and its preview, the
// menu items and the failures.

#include "DialogFixture.h"
#include "board/Main.h"
#include "board/MatchSheet.h"
#include "dialogs/ExportToPicture.h"
#include "platform/Errors.h"
#include "widgets/Pitch.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTimer>

namespace {

// The standard output of a poppler tool, which must succeed.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& path) {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
}

// The text of one page of a PDF.
QString PdfPageText(const QString& path, int page) {
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), "-f", number, "-l", number, path, "-"});
}

// A field of pdfinfo's report, as "Pages:          1" gives "1".
QString PdfInfo(const QString& path, const QString& field) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {path}).split(u'\n'))
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

bool Dark(QRgb pixel) {
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// The first and last columns and rows of image where dark pixels run through more than share of its
// height or width: the outer lines of a pitch.
QRectF LongLines(const QImage& image, double share) {
    std::vector<int> columns(size_t(image.width())), rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Dark(image.pixel(x, y))) {
                ++columns[size_t(x)];
                ++rows[size_t(y)];
            }
    const auto first = [](const std::vector<int>& counts, double least) {
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > least)
                return double(i);
        return -1.0;
    };
    const auto last = [](const std::vector<int>& counts, double least) {
        for (size_t i = counts.size(); i-- > 0;)
            if (counts[i] > least)
                return double(i);
        return -1.0;
    };
    const double left = first(columns, share * image.height());
    const double top = first(rows, share * image.width());
    return QRectF(QPointF(left, top),
                  QPointF(last(columns, share * image.height()), last(rows, share * image.width())));
}

bool Near(QRgb actual, QColor expected, int tolerance) {
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

const QColor kFill(0x2E, 0x8B, 0x57);

} // namespace

class TestMatchSheet : public TDialogTest<TForm4> {
    Q_OBJECT

    QString FOut;

    void Export(const QString& name) {
        FMain->MenuExporterCommeImage->trigger();
        FDialog->EditNomDossier->setText(FOut);
        FDialog->EditNomFichier->setText(name);
        QTest::mouseClick(FDialog->ButtonExporter, Qt::LeftButton);
    }

    // Eleven players with names in and outside Windows-1252, numbers on some and postes on the others, the
    // team colours of the club and a comment of three lines.
    void ShowElevenPlayers(const QStringList& comment) {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Derby d'automne"));
        const QStringList names = {"Łukasz Nowak", "Дмитрий Соболев", "Élodie Garçon", "Ğökhan Töre",
                                   "Miloš Ćirić",  "Ørjan Håland",    "Σωκράτης Π.",   "Zoë Brûlé",
                                   "Ngozi Okonjo", "Ștefan Rădoi",    "Jürgen Maß"};
        for (int i = 0; i < 11; ++i) {
            TPlayer& player = tactic->TabPlayer()[size_t(i)];
            player.SetTitulaire(names[i]);
            if (i % 2 == 0)
                player.SetNumero(i + 1);
        }
        tactic->TabPlayer()[3].SetRemp1(QStringLiteral("Ĳsbrand Kuiper"));
        tactic->TabPlayer()[3].SetRemp2(QStringLiteral("Tomás Griffin"));
        tactic->SetColor({kFill.name().mid(1).toUpper(), QStringLiteral("000080"), QStringLiteral("FFFF00")});
        tactic->SetCommentaire(comment);
        FMain->ShowTactic(std::move(tactic));
        QApplication::processEvents();
    }

    static QStringList ThreeLines() {
        return {QStringLiteral("Pressing haut dès la perte du ballon"),
                QStringLiteral("Bloc médian à 35 m, Ψ côté gauche"),
                QStringLiteral("Coup franc : Łukasz au second poteau")};
    }

    // Every name, poste, substitute and comment line of the tactic on display is in text.
    void HasEveryText(const QString& text) {
        const TTactic& tactic = *FMain->ActiveTactic;
        QVERIFY2(text.contains(tactic.Name()), qPrintable(text));
        for (const TPlayer& player : tactic.TabPlayer().first(size_t(tactic.nbPlayer())))
            for (const QString& part : {player.Titulaire(), player.Poste(), player.Remp1(), player.Remp2()})
                QVERIFY2(text.contains(part), qPrintable(part + u'\n' + text));
        for (const QString& line : tactic.Commentaire())
            QVERIFY2(text.contains(line), qPrintable(line + u'\n' + text));
    }

private slots:
    void initTestCase() {
        SetUpHome();
        FOut = FHome.filePath(QStringLiteral("out"));
    }

    void init() {
        FErrors.clear();
        AnswerGoOnWithoutSaving();
        QDir(FOut).removeRecursively();
        QVERIFY(QDir().mkpath(FOut));
        OpenWindows(&TForm1::Form4);
    }

    void cleanup() { DropWindows(); }

    void pdfOfElevenPlayers() {
        ShowElevenPlayers(ThreeLines());
        QElapsedTimer timer;
        timer.start();
        Export(QStringLiteral("Derby.pdf"));
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(FErrors, QStringList());
        QVERIFY(FDialog->isHidden());
        const QString pdf = FOut + QStringLiteral("/Derby.pdf");
        qInfo("PDF of eleven players: %lld ms, %lld bytes", elapsed, QFileInfo(pdf).size());

        QCOMPARE(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY2(PdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
                 qPrintable(PdfInfo(pdf, QStringLiteral("Page size"))));
        HasEveryText(PdfText(pdf));
        QVERIFY(PdfText(pdf).contains(QStringLiteral("Composition")));
        // The fonts are embedded; the pitch is shapes: the list of pictures has its two header lines only.
        const QStringList fonts = Run(QStringLiteral("pdffonts"), {pdf}).trimmed().split(u'\n').mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts)
            QVERIFY2(
                font.split(u' ', Qt::SkipEmptyParts).value(font.split(u' ', Qt::SkipEmptyParts).size() - 5) ==
                    "yes",
                qPrintable(font));
        QCOMPARE(
            Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).trimmed().split(u'\n').size(),
            2);

        // At 150 dpi, each disc's fill lies where the tactic puts it in the frame of the pitch's outer lines,
        // found in the page as they are in the pitch's own drawing.
        QVERIFY(Run(QStringLiteral("pdftoppm"), {"-r", "150", "-png", "-singlefile", pdf, FOut + "/page"})
                    .isEmpty());
        const QImage page = QImage(FOut + "/page.png").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QImage drawing(PitchPictureSize() / 5, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        {
            QPainter painter(&drawing);
            painter.scale(0.2, 0.2);
            DrawPitchLines(painter);
        }
        const QRectF lines = LongLines(drawing, 0.3);
        const QRectF pageLines = LongLines(page, 0.3);
        const double scaleX = pageLines.width() / lines.width();
        const double scaleY = pageLines.height() / lines.height();
        QVERIFY2(qAbs(scaleX / scaleY - 1) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(scaleX).arg(scaleY)));
        const QRectF frame(pageLines.left() - lines.left() * scaleX, pageLines.top() - lines.top() * scaleY,
                           drawing.width() * scaleX, drawing.height() * scaleY);
        // The board fills most of the page's width.
        QVERIFY2(frame.width() > page.width() * 0.45, qPrintable(QString::number(frame.width())));
        const double radius = frame.width() * 0.05;
        for (const TPlayer& player : FMain->ActiveTactic->TabPlayer()) {
            const QPointF expected(frame.left() + frame.width() * player.PosLat() / 100.0,
                                   frame.top() + frame.height() * player.PosLon() / 100.0);
            // The extent of the fill's pixels around that place is the disc, centred on it.
            QRectF fill;
            for (int y = int(expected.y() - 1.3 * radius); y <= int(expected.y() + 1.3 * radius); ++y)
                for (int x = int(expected.x() - 1.3 * radius); x <= int(expected.x() + 1.3 * radius); ++x)
                    if (Near(page.pixel(x, y), kFill, 12))
                        fill |= QRectF(x, y, 1, 1);
            const QString where = QStringLiteral("%1 at %2,%3: fill %4,%5 %6x%7")
                                      .arg(player.Titulaire())
                                      .arg(expected.x())
                                      .arg(expected.y())
                                      .arg(fill.center().x())
                                      .arg(fill.center().y())
                                      .arg(fill.width())
                                      .arg(fill.height());
            QVERIFY2(QLineF(fill.center(), expected).length() < 3, qPrintable(where));
            // The fill reaches the outline, a few pixels inside the disc's edge (the outline's width is that
            // of the screen's pixels, so a board that is small on screen has a thicker one on the page).
            QVERIFY2(fill.width() > 1.4 * radius && fill.width() <= 2 * radius, qPrintable(where));
        }
    }

    // A comment longer than a page goes on over the next one, the table after it; nothing is lost.
    void longCommentOnASecondPage() {
        QStringList comment;
        for (int i = 1; i <= 60; ++i)
            comment << QStringLiteral("Consigne %1 : rester compact entre les lignes").arg(i);
        ShowElevenPlayers(comment);
        Export(QStringLiteral("Long.pdf"));
        QCOMPARE(FErrors, QStringList());
        const QString pdf = FOut + QStringLiteral("/Long.pdf");
        QCOMPARE(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        HasEveryText(PdfText(pdf));
    }

    // The SVG picture holds the board area as shapes and text; drawn back at its size it looks like the
    // raster picture of the same board.
    void svgMatchesTheRasterExport() {
        ShowElevenPlayers(ThreeLines());
        Export(QStringLiteral("plan.svg"));
        Export(QStringLiteral("plan.png"));
        QCOMPARE(FErrors, QStringList());
        const QByteArray svg = FileBytes(FOut + "/plan.svg");
        QVERIFY(svg.contains("<svg"));
        QVERIFY(!svg.contains("<image"));
        const QImage raster = QImage(FOut + "/plan.png").convertToFormat(QImage::Format_RGB32);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), raster.size());
        QImage drawn(raster.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        double difference = 0;
        for (int y = 0; y < raster.height(); ++y)
            for (int x = 0; x < raster.width(); ++x) {
                const QRgb a = raster.pixel(x, y), b = drawn.pixel(x, y);
                difference +=
                    qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        difference /= 3.0 * raster.width() * raster.height();
        qInfo("mean difference per pixel and channel: %.2f", difference);
        QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
    }

    // "Imprimer…" to a printer writing PDF gives the text of the exported sheet.
    void printingGivesTheExportedSheet() {
        ShowElevenPlayers(ThreeLines());
        Export(QStringLiteral("Export.pdf"));
        const QString printed = FOut + QStringLiteral("/Imprime.pdf");
        const TForm1::TPrintChooser previous =
            std::exchange(TForm1::PrintDialog1, [&](QWidget*, QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                printer.setPageLayout(MatchSheetPageLayout());
                return true;
            });
        QTest::keyClick(FMain.get(), Qt::Key_P, Qt::ControlModifier);
        TForm1::PrintDialog1 = previous;
        QCOMPARE(FErrors, QStringList());
        QVERIFY(QFileInfo::exists(printed));
        QCOMPARE(PdfText(printed), PdfText(FOut + QStringLiteral("/Export.pdf")));
    }

    // "Imprimer…" to a PDF file prints the pages the print dialog chose, as many times as the copies it
    // asked for (the PDF writer leaves the copies to the program), collated or not.
    void printingHonoursPagesAndCopies_data() {
        QTest::addColumn<int>("from"); // 0: every page
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("printed"); // the sheet's pages, in the order printed; none: refused
        QTest::newRow("pages 3 to 3") << 3 << 3 << 1 << true << QList<int>{3};
        QTest::newRow("pages 2 to 3") << 2 << 3 << 1 << true << QList<int>{2, 3};
        QTest::newRow("pages 1 to 1") << 1 << 1 << 1 << true << QList<int>{1};
        QTest::newRow("pages 2 to 9") << 2 << 9 << 1 << true << QList<int>{2, 3};
        QTest::newRow("pages 1 to 2, 2 copies collated") << 1 << 2 << 2 << true << QList<int>{1, 2, 1, 2};
        QTest::newRow("pages 1 to 2, 2 copies not collated")
            << 1 << 2 << 2 << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("every page, 2 copies") << 0 << 0 << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("every page, 3 copies not collated")
            << 0 << 0 << 3 << false << QList<int>{1, 1, 1, 2, 2, 2, 3, 3, 3};
        QTest::newRow("pages 4 to 5, past the sheet") << 4 << 5 << 1 << true << QList<int>{};
    }

    void printingHonoursPagesAndCopies() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, printed);
        QStringList comment;
        for (int i = 1; i <= 100; ++i)
            comment << QStringLiteral("Consigne %1 : rester compact entre les lignes").arg(i);
        ShowElevenPlayers(comment);
        Export(QStringLiteral("Export.pdf"));
        const QString exported = FOut + QStringLiteral("/Export.pdf");
        QCOMPARE(PdfInfo(exported, QStringLiteral("Pages")), QStringLiteral("3"));
        const QString path = FOut + QStringLiteral("/Imprime.pdf");
        const TForm1::TPrintChooser previous =
            std::exchange(TForm1::PrintDialog1, [&](QWidget*, QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printer.setPageLayout(MatchSheetPageLayout());
                if (from > 0) {
                    printer.setPrintRange(QPrinter::PageRange);
                    printer.setFromTo(from, to);
                }
                printer.setCopyCount(copies);
                printer.setCollateCopies(collate);
                return true;
            });
        QTest::keyClick(FMain.get(), Qt::Key_P, Qt::ControlModifier);
        TForm1::PrintDialog1 = previous;
        if (printed.isEmpty()) {
            QCOMPARE(
                FErrors,
                QStringList{QStringLiteral("L'impression sur le fichier « %1 » a échoué : aucune des pages "
                                           "choisies n'est dans la feuille de match.")
                                .arg(Quoted(path))});
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(PdfInfo(path, QStringLiteral("Pages")), QString::number(printed.size()));
        for (int i = 0; i < printed.size(); ++i)
            QCOMPARE(PdfPageText(path, i + 1), PdfPageText(exported, printed[i]));
    }

    // The print dialog hands the pages typed into « Pages de … à … » to the program, which prints them.
    void thePrintDialogGivesThePagesChosen() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FOut + QStringLiteral("/Choisi.pdf"));
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            if (range && from && to && range->isEnabled()) {
                range->setChecked(true);
                to->setValue(3);
                from->setValue(3);
                chosen = true;
            }
            dialog->accept();
        });
        QVERIFY(TForm1::PrintDialog1(FMain.get(), printer));
        QVERIFY(chosen);
        QCOMPARE(printer.printRange(), QPrinter::PageRange);
        QCOMPARE(printer.fromPage(), 3);
        QCOMPARE(printer.toPage(), 3);
    }

    // The preview draws the sheet's pages on its printer.
    void previewShowsTheSheet_data() {
        QTest::addColumn<int>("commentLines");
        QTest::addColumn<int>("pages");
        QTest::newRow("three lines") << 3 << 1;
        QTest::newRow("sixty lines") << 60 << 2;
    }

    void previewShowsTheSheet() {
        QFETCH(int, commentLines);
        QFETCH(int, pages);
        ShowElevenPlayers(QStringList(commentLines, QStringLiteral("Rester compact")));
        int shown = -1;
        QTimer::singleShot(0, [&] {
            auto* preview = FMain->findChild<QPrintPreviewDialog*>(QStringLiteral("ApercuAvantImpression"));
            if (!preview) {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
                widget->updatePreview();
                shown = widget->pageCount();
            }
            preview->reject();
        });
        FMain->MenuApercu->trigger();
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(shown, pages);
    }

    // The two items are greyed out while no tactic is on display; Ctrl+P is then nothing.
    void itemsNeedATactic() {
        QVERIFY(!FMain->MenuImprimer->isEnabled());
        QVERIFY(!FMain->MenuApercu->isEnabled());
        int asked = 0;
        const TForm1::TPrintChooser previous = std::exchange(TForm1::PrintDialog1, [&](QWidget*, QPrinter&) {
            ++asked;
            return false;
        });
        QTest::keyClick(FMain.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 0);
        FMain->ShowTactic(std::make_unique<TTactic>(QStringLiteral("Équipe")));
        QVERIFY(FMain->MenuImprimer->isEnabled());
        QVERIFY(FMain->MenuApercu->isEnabled());
        QTest::keyClick(FMain.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        FMain->MenuFermer->trigger();
        QVERIFY(!FMain->MenuImprimer->isEnabled());
        QVERIFY(!FMain->MenuApercu->isEnabled());
        TForm1::PrintDialog1 = previous;
        QCOMPARE(FErrors, QStringList());
    }

    // A sheet has a tactic: with none on display, ".pdf" is refused before anything is asked or written.
    void pdfWithoutATacticIsRefused() {
        WriteFileBytes(FOut + "/vide.pdf", "older bytes");
        QStringList asked;
        AnswerGoOnWithoutSaving(&asked);
        Export(QStringLiteral("vide.pdf"));
        QCOMPARE(FErrors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QCOMPARE(asked, QStringList());
        QCOMPARE(FileBytes(FOut + "/vide.pdf"), QByteArray("older bytes"));
    }

    // A file that cannot be written: a French message naming it and the reason, and nothing left behind.
    void failuresNameTheFile_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("n'existe pas");
        QTest::newRow("PDF into a missing folder") << "absent"
                                                   << "plan.pdf" << false << missing;
        QTest::newRow("SVG into a missing folder") << "absent"
                                                   << "plan.svg" << false << missing;
        QTest::newRow("PDF over a folder") << ""
                                           << "dossier.pdf" << false << "c'est un dossier";
        QTest::newRow("printed to a file in a missing folder") << "absent"
                                                               << "plan.pdf" << true << missing;
    }

    void failuresNameTheFile() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, print);
        QFETCH(QString, reason);
        ShowElevenPlayers(ThreeLines());
        QVERIFY(QDir(FOut).mkdir(QStringLiteral("dossier.pdf")));
        const QString dir = folder.isEmpty() ? FOut : FOut + u'/' + folder;
        const QString path = dir + u'/' + name;
        if (print) {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            Guarded([&] { FMain->PrintMatchSheet(printer); })();
        } else {
            FMain->MenuExporterCommeImage->trigger();
            FDialog->EditNomDossier->setText(dir);
            FDialog->EditNomFichier->setText(name);
            QTest::mouseClick(FDialog->ButtonExporter, Qt::LeftButton);
            QVERIFY(FDialog->isVisible());
        }
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors[0].contains(path), qPrintable(FErrors[0]));
        QVERIFY2(FErrors[0].contains(reason), qPrintable(FErrors[0]));
        QCOMPARE(QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"dossier.pdf"});
    }
};

QTEST_MAIN(TestMatchSheet)
#include "TestMatchSheet.moc"
