// The match sheet of the tactic on display: printed through the print dialog, shown in the print preview,
// exported as PDF. The sheet's board is the board on screen, drawn again as shapes at the page's size.

#include "board/Main.h"

#include "board/BoardView.h"
#include "board/MatchSheet.h"

#include "platform/Errors.h"
#include "widgets/Application.h"
#include "widgets/VectorWriter.h"

#include <QAction>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

TForm1::TPrintChooser TForm1::PrintDialog1 = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // The pages chosen are given to the program, which prints only those, whatever the printer.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
};

namespace {

// The message of a print that failed: it names the printer, or the file a printer writes to.
[[noreturn]] void PrintFailure(const QPrinter& printer, const QString& reason) {
    const QString target = printer.outputFileName().isEmpty()
                               ? QStringLiteral("l'imprimante « %1 »").arg(Quoted(printer.printerName()))
                               : QStringLiteral("le fichier « %1 »").arg(Quoted(printer.outputFileName()));
    throw EKalvorin(QStringLiteral("L'impression sur %1 a échoué : %2.").arg(target, reason));
}

// The pages the print dialog chose; the copies too, where the print system leaves them to the program (a
// PDF file, for one).
TSheetPages ChosenPages(const QPrinter& printer) {
    TSheetPages pages;
    if (printer.printRange() == QPrinter::PageRange)
        pages.Ranges = printer.pageRanges();
    if (!printer.supportsMultipleCopies()) {
        pages.Copies = printer.copyCount();
        pages.Collate = printer.collateCopies();
    }
    return pages;
}

const QString kNoPageChosen = QStringLiteral("aucune des pages choisies n'est dans la feuille de match");

// A printer for the sheet: portrait, at the printer's own resolution, the job named after the tactic.
void PrepareSheetPrinter(QPrinter& printer, const QString& name) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(name);
    printer.setCreator(QStringLiteral("Kalvorin"));
}

} // namespace

void TForm1::UpdateSheetCommands() {
    const bool shown = ActiveTactic != nullptr;
    MenuImprimer->setEnabled(shown);
    MenuApercu->setEnabled(shown);
}

TSheetBoard TForm1::SheetBoard() const {
    const QRectF source = pitchFrame();
    BoardScene* scene = boardView->boardScene();
    return {source.size(), [scene, source](QPainter& painter, const QRectF& target) {
                scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
            }};
}

void TForm1::ExportMatchSheet(const QString& path) {
    const TTactic& tactic = RequireActiveTactic();
    const TSheetBoard board = SheetBoard();
    WritePdf(path, MatchSheetPageLayout(), tactic.Name(), [&](QPainter& painter, QPagedPaintDevice& device) {
        if (PaintMatchSheet(painter, device, tactic, board) < 0)
            throw EBitmapError(QStringLiteral("L'enregistrement du PDF a échoué."));
    });
}

void TForm1::PrintMatchSheet(QPrinter& printer) {
    const TTactic& tactic = RequireActiveTactic();
    const TSheetBoard board = SheetBoard();
    const TSheetPages pages = ChosenPages(printer);
    // Printed to a PDF file (not into the preview, which draws through an engine of its own): the file is
    // made in memory and written whole, or not at all.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        printer.paintEngine()->type() == QPaintEngine::Pdf) {
        WritePdf(printer.outputFileName(), printer.pageLayout(), tactic.Name(),
                 [&](QPainter& painter, QPagedPaintDevice& device) {
                     const int printed = PaintMatchSheet(painter, device, tactic, board, pages);
                     if (printed == 0)
                         PrintFailure(printer, kNoPageChosen);
                     if (printed < 0)
                         PrintFailure(printer, QStringLiteral("une page n'a pas pu commencer"));
                 });
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        PrintFailure(printer, QStringLiteral("l'imprimante refuse le travail"));
    const int printed = PaintMatchSheet(painter, printer, tactic, board, pages);
    if (printed == 0) {
        // Nothing goes to the printer, not even an empty page.
        printer.abort();
        painter.end();
        PrintFailure(printer, kNoPageChosen);
    }
    painter.end();
    if (printed < 0 || printer.printerState() == QPrinter::Error)
        PrintFailure(printer, QStringLiteral("l'imprimante a refusé une page"));
    if (printer.printerState() == QPrinter::Aborted)
        PrintFailure(printer, QStringLiteral("le travail a été annulé"));
}

void TForm1::MenuImprimerClick() {
    QPrinter printer(QPrinter::HighResolution);
    PrepareSheetPrinter(printer, RequireActiveTactic().Name());
    if (PrintDialog1(this, printer))
        PrintMatchSheet(printer);
}

void TForm1::MenuApercuClick() {
    QPrinter printer(QPrinter::HighResolution);
    PrepareSheetPrinter(printer, RequireActiveTactic().Name());
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("ApercuAvantImpression"));
    preview.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    preview.resize(std::max(640, width() * 3 / 4), std::max(480, height() * 9 / 10));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            Guarded([this, &printer] { PrintMatchSheet(printer); }));
    preview.exec();
}
