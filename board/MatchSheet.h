#pragma once

// The match sheet of a tactic, for the printer and for PDF: one portrait page laid out for the page in use,
// holding the tactic's name as its title, the board (the pitch and the markers as the screen shows them,
// drawn as shapes and text), the comment under "Commentaire" and the line-up table "Composition" (number,
// poste, starter and substitutes of each slot). Long names wrap, and elide past three lines in their
// column; a comment too long for the page goes on over further pages, as does the table after it.

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class TTactic;

// The board as the sheet draws it: its proportions, and what draws it into a rectangle of the page.
struct TSheetBoard {
    QSizeF Size;
    std::function<void(QPainter& painter, const QRectF& target)> Paint;
};

// The page of an exported sheet: A4, portrait, margins of 15 mm.
QPageLayout MatchSheetPageLayout();

// Paints the sheet of tactic with painter, active on device, from the device's first page; further pages
// are started with device.newPage(). False when the device refused a new page.
bool PaintMatchSheet(QPainter& painter, QPagedPaintDevice& device, const TTactic& tactic,
                     const TSheetBoard& board);
