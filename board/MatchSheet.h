#pragma once

// The match sheet of a tactic, for the printer and for PDF: one portrait page laid out for the page in use,
// holding the tactic's name as its title, the board (the pitch and the markers as the screen shows them,
// drawn as shapes and text), the comment under "Commentaire" and the line-up table "Composition" (number,
// poste, starter and substitutes of each slot), then, when the tactic has opponents, their table
// "Adversaires" (number, poste and name of each); the key to the kinds of arrows drawn ("Légende"); then,
// when the tactic has more than one phase, every phase after the first as a smaller board under its name,
// several to a page (the first board shows the first). Long names wrap, and elide past three lines in their
// column; a comment too long for the page goes on over further pages, as do the tables after it.

#include <QPageLayout>
#include <QPageRanges>
#include <QRectF>
#include <QSizeF>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class Tactic;

// The board as the sheet draws it: its proportions, and what draws it, as it stands in a phase, into a
// rectangle of the page.
struct SheetBoard {
    QSizeF size;
    std::function<void(QPainter& painter, const QRectF& target, int phase)> paint;
};

// The page of an exported sheet: A4, portrait, margins of 15 mm.
QPageLayout matchSheetPageLayout();

// Which of the sheet's pages go to the device, and how many times: the pages in ranges (numbered from 1;
// every page when empty), each copies times. Collated copies come as whole runs of those pages; otherwise
// each page comes copies times before the next.
struct SheetPages {
    QPageRanges ranges;
    int copies = 1;
    bool collate = true;
};

// Paints the pages of the sheet of tactic that pages selects with painter, active on device, from the
// device's first page; further pages are started with device.newPage(). Returns how many pages it put on
// the device: 0 when pages selects none of the sheet's pages (nothing is drawn), -1 when the device refused
// a new page.
int paintMatchSheet(QPainter& painter, QPagedPaintDevice& device, const Tactic& tactic,
                    const SheetBoard& board, const SheetPages& pages = {});
