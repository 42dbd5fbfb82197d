// The match sheet and the board as drawings: the PDF that "Exporter comme image" writes for ".pdf" (its
// page, its text, no raster picture, the discs where the tactic puts them), a comment long enough for a
// second page, the SVG picture of the board area against the raster export, printing and its preview, the
// menu items and the failures.

#include "DialogFixture.h"
#include "board/BoardWindow.h"
#include "board/MatchSheet.h"
#include "dialogs/ExportDialog.h"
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
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
}

// The text of one page of a PDF.
QString pdfPageText(const QString& path, int page) {
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), "-f", number, "-l", number, path, "-"});
}

// A field of pdfinfo's report, as "Pages:          1" gives "1".
QString pdfInfo(const QString& path, const QString& field) {
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(u'\n'))
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

bool isDarkAt(QRgb pixel) {
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// The first and last columns and rows of image where dark pixels run through more than share of its
// height or width: the outer lines of a pitch.
QRectF longLines(const QImage& image, double share) {
    std::vector<int> columns(size_t(image.width())), rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isDarkAt(image.pixel(x, y))) {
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

bool isNear(QRgb actual, QColor expected, int tolerance) {
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

const QColor kFill(0x2E, 0x8B, 0x57);

} // namespace

class TestMatchSheet : public DialogTest<ExportDialog> {
    Q_OBJECT

    QString m_out;

    void saveTo(const QString& name) {
        m_main->exportAction->trigger();
        m_dialog->folderBox->setText(m_out);
        m_dialog->fileNameBox->setText(name);
        QTest::mouseClick(m_dialog->exportButton, Qt::LeftButton);
    }

    // Eleven players with names in and outside Windows-1252, numbers on some and postes on the others, the
    // team colours of the club and a comment of three lines.
    void showElevenPlayers(const QStringList& comment) {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Derby d'automne"));
        const QStringList names = {"Łukasz Nowak", "Дмитрий Соболев", "Élodie Garçon", "Ğökhan Töre",
                                   "Miloš Ćirić",  "Ørjan Håland",    "Σωκράτης Π.",   "Zoë Brûlé",
                                   "Ngozi Okonjo", "Ștefan Rădoi",    "Jürgen Maß"};
        for (int i = 0; i < 11; ++i) {
            Player& player = tactic->players()[size_t(i)];
            player.setName(names[i]);
            if (i % 2 == 0)
                player.setNumber(i + 1);
        }
        tactic->players()[3].setSubstitute1(QStringLiteral("Ĳsbrand Kuiper"));
        tactic->players()[3].setSubstitute2(QStringLiteral("Tomás Griffin"));
        tactic->setColour(
            {kFill.name().mid(1).toUpper(), QStringLiteral("000080"), QStringLiteral("FFFF00")});
        tactic->setComment(comment);
        m_main->showTactic(std::move(tactic));
        QApplication::processEvents();
    }

    static QStringList threeLines() {
        return {QStringLiteral("Pressing haut dès la perte du ballon"),
                QStringLiteral("Bloc médian à 35 m, Ψ côté gauche"),
                QStringLiteral("Coup franc : Łukasz au second poteau")};
    }

    // Every name, poste, substitute and comment line of the tactic on display is in text.
    void hasEveryText(const QString& text) {
        const Tactic& tactic = *m_main->activeTactic;
        QVERIFY2(text.contains(tactic.name()), qPrintable(text));
        for (const Player& player : tactic.players().first(size_t(tactic.playerCount())))
            for (const QString& part :
                 {player.name(), player.position(), player.substitute1(), player.substitute2()})
                QVERIFY2(text.contains(part), qPrintable(part + u'\n' + text));
        for (const QString& line : tactic.comment())
            QVERIFY2(text.contains(line), qPrintable(line + u'\n' + text));
    }

private slots:
    void initTestCase() {
        setUpHome();
        m_out = m_home.filePath(QStringLiteral("out"));
    }

    void init() {
        m_errors.clear();
        answerGoOnWithoutSaving();
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        openWindows(&BoardWindow::exportDialog);
    }

    void cleanup() { dropWindows(); }

    void pdfOfElevenPlayers() {
        showElevenPlayers(threeLines());
        QElapsedTimer timer;
        timer.start();
        saveTo(QStringLiteral("Derby.pdf"));
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_dialog->isHidden());
        const QString pdf = m_out + QStringLiteral("/Derby.pdf");
        qInfo("PDF of eleven players: %lld ms, %lld bytes", elapsed, QFileInfo(pdf).size());

        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY2(pdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
                 qPrintable(pdfInfo(pdf, QStringLiteral("Page size"))));
        hasEveryText(pdfText(pdf));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Composition")));
        // The fonts are embedded; the pitch is shapes: the list of pictures has its two header lines only.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).trimmed().split(u'\n').mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts)
            QVERIFY2(
                font.split(u' ', Qt::SkipEmptyParts).value(font.split(u' ', Qt::SkipEmptyParts).size() - 5) ==
                    "yes",
                qPrintable(font));
        QCOMPARE(
            run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).trimmed().split(u'\n').size(),
            2);

        // At 150 dpi, each disc's fill lies where the tactic puts it in the frame of the pitch's outer lines,
        // found in the page as they are in the pitch's own drawing.
        QVERIFY(run(QStringLiteral("pdftoppm"), {"-r", "150", "-png", "-singlefile", pdf, m_out + "/page"})
                    .isEmpty());
        const QImage page = QImage(m_out + "/page.png").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QImage drawing(pitchPictureSize() / 5, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        {
            QPainter painter(&drawing);
            painter.scale(0.2, 0.2);
            drawPitchLines(painter);
        }
        const QRectF lines = longLines(drawing, 0.3);
        const QRectF pageLines = longLines(page, 0.3);
        const double scaleX = pageLines.width() / lines.width();
        const double scaleY = pageLines.height() / lines.height();
        QVERIFY2(qAbs(scaleX / scaleY - 1) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(scaleX).arg(scaleY)));
        const QRectF frame(pageLines.left() - lines.left() * scaleX, pageLines.top() - lines.top() * scaleY,
                           drawing.width() * scaleX, drawing.height() * scaleY);
        // The board fills most of the page's width.
        QVERIFY2(frame.width() > page.width() * 0.45, qPrintable(QString::number(frame.width())));
        const double radius = frame.width() * 0.05;
        for (const Player& player : m_main->activeTactic->players()) {
            const QPointF expected(frame.left() + frame.width() * player.xPercent() / 100.0,
                                   frame.top() + frame.height() * player.yPercent() / 100.0);
            // The extent of the fill's pixels around that place is the disc, centred on it.
            QRectF fill;
            for (int y = int(expected.y() - 1.3 * radius); y <= int(expected.y() + 1.3 * radius); ++y)
                for (int x = int(expected.x() - 1.3 * radius); x <= int(expected.x() + 1.3 * radius); ++x)
                    if (isNear(page.pixel(x, y), kFill, 12))
                        fill |= QRectF(x, y, 1, 1);
            const QString where = QStringLiteral("%1 at %2,%3: fill %4,%5 %6x%7")
                                      .arg(player.name())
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
        showElevenPlayers(comment);
        saveTo(QStringLiteral("Long.pdf"));
        QCOMPARE(m_errors, QStringList());
        const QString pdf = m_out + QStringLiteral("/Long.pdf");
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        hasEveryText(pdfText(pdf));
    }

    // The opponents' table "Adversaires" follows ours with each one's poste and name; a tactic without
    // opponents has none.
    void opponentsUnderOurLineUp_data() {
        QTest::addColumn<bool>("withOpponents");
        QTest::newRow("seven opponents") << true;
        QTest::newRow("no opponents") << false;
    }

    void opponentsUnderOurLineUp() {
        QFETCH(bool, withOpponents);
        showElevenPlayers(threeLines());
        Opponents opponents = placedOpponents(7, {2, 0, 2, 0, 2}, 11, {4, 0, 4, 0, 2}, Opponents{}.colours);
        const QStringList names = {"Ondřej Vávra", "Kaï Oberholzer", "", "Søren Ølgaard"};
        for (qsizetype i = 0; i < names.size(); ++i)
            opponents.players[size_t(i)].setName(names[i]);
        if (withOpponents)
            m_main->changeOpponents(opponents);
        saveTo(QStringLiteral("Adversaires.pdf"));
        QCOMPARE(m_errors, QStringList());
        const QString text = pdfText(m_out + QStringLiteral("/Adversaires.pdf"));
        hasEveryText(text);
        QCOMPARE(text.contains(QStringLiteral("Adversaires")), withOpponents);
        for (const QString& name : names)
            if (!name.isEmpty())
                QVERIFY2(text.contains(name) == withOpponents, qPrintable(name + u'\n' + text));
        if (withOpponents) {
            QVERIFY(text.indexOf(QStringLiteral("Adversaires")) >
                    text.indexOf(QStringLiteral("Composition")));
            // The board may show the name too; the table's row comes after the heading.
            QVERIFY(text.lastIndexOf(names[0]) > text.indexOf(QStringLiteral("Adversaires")));
        }
    }

    // The SVG picture holds the board area as shapes and text; drawn back at its size it looks like the
    // raster picture of the same board.
    void svgMatchesTheRasterExport() {
        showElevenPlayers(threeLines());
        saveTo(QStringLiteral("plan.svg"));
        saveTo(QStringLiteral("plan.png"));
        QCOMPARE(m_errors, QStringList());
        const QByteArray svg = fileBytes(m_out + "/plan.svg");
        QVERIFY(svg.contains("<svg"));
        QVERIFY(!svg.contains("<image"));
        const QImage raster = QImage(m_out + "/plan.png").convertToFormat(QImage::Format_RGB32);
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
        showElevenPlayers(threeLines());
        saveTo(QStringLiteral("Export.pdf"));
        const QString printed = m_out + QStringLiteral("/Imprime.pdf");
        const BoardWindow::PrintChooser previous =
            std::exchange(BoardWindow::printDialog, [&](QWidget*, QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                printer.setPageLayout(matchSheetPageLayout());
                return true;
            });
        QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
        BoardWindow::printDialog = previous;
        QCOMPARE(m_errors, QStringList());
        QVERIFY(QFileInfo::exists(printed));
        QCOMPARE(pdfText(printed), pdfText(m_out + QStringLiteral("/Export.pdf")));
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
        showElevenPlayers(comment);
        saveTo(QStringLiteral("Export.pdf"));
        const QString exported = m_out + QStringLiteral("/Export.pdf");
        QCOMPARE(pdfInfo(exported, QStringLiteral("Pages")), QStringLiteral("3"));
        const QString path = m_out + QStringLiteral("/Imprime.pdf");
        const BoardWindow::PrintChooser previous =
            std::exchange(BoardWindow::printDialog, [&](QWidget*, QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printer.setPageLayout(matchSheetPageLayout());
                if (from > 0) {
                    printer.setPrintRange(QPrinter::PageRange);
                    printer.setFromTo(from, to);
                }
                printer.setCopyCount(copies);
                printer.setCollateCopies(collate);
                return true;
            });
        QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
        BoardWindow::printDialog = previous;
        if (printed.isEmpty()) {
            QCOMPARE(
                m_errors,
                QStringList{QStringLiteral("L'impression sur le fichier « %1 » a échoué : aucune des pages "
                                           "choisies n'est dans la feuille de match.")
                                .arg(quotedForMessage(path))});
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QString::number(printed.size()));
        for (int i = 0; i < printed.size(); ++i)
            QCOMPARE(pdfPageText(path, i + 1), pdfPageText(exported, printed[i]));
    }

    // The print dialog hands the pages typed into « Pages de … à … » to the program, which prints them.
    void thePrintDialogGivesThePagesChosen() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_out + QStringLiteral("/Choisi.pdf"));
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
        QVERIFY(BoardWindow::printDialog(m_main.get(), printer));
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
        showElevenPlayers(QStringList(commentLines, QStringLiteral("Rester compact")));
        int shown = -1;
        QTimer::singleShot(0, [&] {
            auto* preview = m_main->findChild<QPrintPreviewDialog*>(QStringLiteral("ApercuAvantImpression"));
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
        m_main->previewAction->trigger();
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(shown, pages);
    }

    // The two items are greyed out while no tactic is on display; Ctrl+P is then nothing.
    void itemsNeedATactic() {
        QVERIFY(!m_main->printAction->isEnabled());
        QVERIFY(!m_main->previewAction->isEnabled());
        int asked = 0;
        const BoardWindow::PrintChooser previous =
            std::exchange(BoardWindow::printDialog, [&](QWidget*, QPrinter&) {
                ++asked;
                return false;
            });
        QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 0);
        m_main->showTactic(std::make_unique<Tactic>(QStringLiteral("Équipe")));
        QVERIFY(m_main->printAction->isEnabled());
        QVERIFY(m_main->previewAction->isEnabled());
        QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        m_main->closeAction->trigger();
        QVERIFY(!m_main->printAction->isEnabled());
        QVERIFY(!m_main->previewAction->isEnabled());
        BoardWindow::printDialog = previous;
        QCOMPARE(m_errors, QStringList());
    }

    // A sheet has a tactic: with none on display, ".pdf" is refused before anything is asked or written.
    void pdfWithoutATacticIsRefused() {
        writeFileBytes(m_out + "/vide.pdf", "older bytes");
        QStringList asked;
        answerGoOnWithoutSaving(&asked);
        saveTo(QStringLiteral("vide.pdf"));
        QCOMPARE(m_errors, QStringList{QStringLiteral("Aucune tactique n'est ouverte.")});
        QCOMPARE(asked, QStringList());
        QCOMPARE(fileBytes(m_out + "/vide.pdf"), QByteArray("older bytes"));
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
        showElevenPlayers(threeLines());
        QVERIFY(QDir(m_out).mkdir(QStringLiteral("dossier.pdf")));
        const QString dir = folder.isEmpty() ? m_out : m_out + u'/' + folder;
        const QString path = dir + u'/' + name;
        if (print) {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            guarded([&] { m_main->printMatchSheet(printer); })();
        } else {
            m_main->exportAction->trigger();
            m_dialog->folderBox->setText(dir);
            m_dialog->fileNameBox->setText(name);
            QTest::mouseClick(m_dialog->exportButton, Qt::LeftButton);
            QVERIFY(m_dialog->isVisible());
        }
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(path), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].contains(reason), qPrintable(m_errors[0]));
        QCOMPARE(QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"dossier.pdf"});
    }
};

QTEST_MAIN(TestMatchSheet)
#include "TestMatchSheet.moc"
