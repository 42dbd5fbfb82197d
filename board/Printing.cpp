// The match sheet of the tactic on display: printed through the print dialog, shown in the print preview,
// exported as PDF. The sheet's board is the board on screen, drawn again as shapes at the page's size.

#include "board/BoardWindow.h"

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
#include <QScopeGuard>
#include <algorithm>

BoardWindow::PrintChooser BoardWindow::printDialog = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // The pages chosen are given to the program, which prints only those, whatever the printer.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
};

namespace {

// The message of a print that failed: it names the printer, or the file a printer writes to.
[[noreturn]] void printFailure(const QPrinter& printer, const QString& reason) {
    const QString target =
        printer.outputFileName().isEmpty()
            ? QStringLiteral("l'imprimante « %1 »").arg(quotedForMessage(printer.printerName()))
            : QStringLiteral("le fichier « %1 »").arg(quotedForMessage(printer.outputFileName()));
    throw KalvorinError(QStringLiteral("L'impression sur %1 a échoué : %2.").arg(target, reason));
}

// The pages the print dialog chose; the copies too, where the print system leaves them to the program (a
// PDF file, for one).
SheetPages chosenPages(const QPrinter& printer) {
    SheetPages pages;
    if (printer.printRange() == QPrinter::PageRange)
        pages.ranges = printer.pageRanges();
    if (!printer.supportsMultipleCopies()) {
        pages.copies = printer.copyCount();
        pages.collate = printer.collateCopies();
    }
    return pages;
}

const QString kNoPageChosen = QStringLiteral("aucune des pages choisies n'est dans la feuille de match");

// A printer for the sheet: portrait, at the printer's own resolution, the job named after the tactic.
void prepareSheetPrinter(QPrinter& printer, const QString& name) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(name);
    printer.setCreator(QStringLiteral("Kalvorin"));
}

} // namespace

void BoardWindow::updateTacticActions() {
    const bool shown = activeTactic != nullptr;
    printAction->setEnabled(shown);
    previewAction->setEnabled(shown);
    exportAnimationAction->setEnabled(shown);
    ballAction->setEnabled(shown);
    opponentsAction->setEnabled(shown);
    updatePhaseControls();
}

// Another phase is laid out on the board for the time of its drawing only: the screen never shows it.
SheetBoard BoardWindow::sheetBoard() {
    const QRectF source = pitchFrame();
    BoardScene* scene = boardView->boardScene();
    return {source.size(), [this, scene, source](QPainter& painter, const QRectF& target, int phase) {
                const auto layOut = [this](int k) {
                    currentPhase = k;
                    if (const QRect frame = pitchFrame(); activeTactic && !frame.isEmpty())
                        displayTactic(frame);
                };
                const int shown = currentPhase;
                if (phase != shown)
                    layOut(phase);
                const auto back = qScopeGuard([&] {
                    if (phase != shown)
                        layOut(shown);
                });
                const UncachedPainting shapes(scene);
                scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
            }};
}

void BoardWindow::exportMatchSheet(const QString& path) {
    const Tactic& tactic = requireTactic();
    const SheetBoard board = sheetBoard();
    writePdf(path, matchSheetPageLayout(), tactic.name(), [&](QPainter& painter, QPagedPaintDevice& device) {
        if (paintMatchSheet(painter, device, tactic, board) < 0)
            throw PictureError(QStringLiteral("L'enregistrement du PDF a échoué."));
    });
}

void BoardWindow::printMatchSheet(QPrinter& printer) {
    const Tactic& tactic = requireTactic();
    const SheetBoard board = sheetBoard();
    const SheetPages pages = chosenPages(printer);
    // Printed to a PDF file (not into the preview, which draws through an engine of its own): the file is
    // made in memory and written whole, or not at all.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        printer.paintEngine()->type() == QPaintEngine::Pdf) {
        writePdf(printer.outputFileName(), printer.pageLayout(), tactic.name(),
                 [&](QPainter& painter, QPagedPaintDevice& device) {
                     const int printed = paintMatchSheet(painter, device, tactic, board, pages);
                     if (printed == 0)
                         printFailure(printer, kNoPageChosen);
                     if (printed < 0)
                         printFailure(printer, QStringLiteral("une page n'a pas pu commencer"));
                 });
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        printFailure(printer, QStringLiteral("l'imprimante refuse le travail"));
    const int printed = paintMatchSheet(painter, printer, tactic, board, pages);
    if (printed == 0) {
        // Nothing goes to the printer, not even an empty page.
        printer.abort();
        painter.end();
        printFailure(printer, kNoPageChosen);
    }
    painter.end();
    if (printed < 0 || printer.printerState() == QPrinter::Error)
        printFailure(printer, QStringLiteral("l'imprimante a refusé une page"));
    if (printer.printerState() == QPrinter::Aborted)
        printFailure(printer, QStringLiteral("le travail a été annulé"));
}

void BoardWindow::printSheet() {
    QPrinter printer(QPrinter::HighResolution);
    prepareSheetPrinter(printer, requireTactic().name());
    if (printDialog(this, printer))
        printMatchSheet(printer);
}

void BoardWindow::previewSheet() {
    QPrinter printer(QPrinter::HighResolution);
    prepareSheetPrinter(printer, requireTactic().name());
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("ApercuAvantImpression"));
    preview.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    preview.resize(std::max(640, width() * 3 / 4), std::max(480, height() * 9 / 10));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            guarded([this, &printer] { printMatchSheet(printer); }));
    preview.exec();
}
