#include "board/MatchSheet.h"

#include "model/Tactic.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Sizes in points.
constexpr qreal kTitleSize = 18;
constexpr qreal kHeadingSize = 12;
constexpr qreal kBodySize = 10;
constexpr qreal kTableSize = 9;
constexpr qreal kGap = 10;
constexpr qreal kCellPadding = 3;
constexpr qreal kRule = 0.6;
// A cell shows at most this many lines of a name.
constexpr int kCellLines = 3;
// The comment lines the board leaves room for on the first page; a longer comment goes on over the next.
constexpr int kCommentLinesBeside = 8;
// The board never takes less of the page's height than this.
constexpr qreal kBoardMinimumShare = 0.35;
// The table's columns, as shares of its width: number, poste, starter, substitutes.
constexpr std::array<qreal, 4> kColumnShares = {0.08, 0.10, 0.36, 0.46};
const QColor kHeaderFill(0xE6, 0xE6, 0xE6);
const QColor kRuleColour(0x80, 0x80, 0x80);

// Without shaping where the script needs none: a ligature ("ffi" as one glyph) would be found in the PDF
// as a character of its own, and a name holding it would not be found as typed.
QFont FontOf(qreal points, bool bold = false) {
    QFont font;
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A text laid out in a width on a device: lines break between words, and anywhere in a word too long for a
// line. With a most of lines, a longer text ends in "…" on its last line.
class TParagraph {
public:
    TParagraph(const QString& text, const QFont& font, QPaintDevice* device, qreal width, int maxLines = 0)
        : FFont(font), FDevice(device), FWidth(width) {
        LayOut(text);
        if (maxLines > 0 && FLayout->lineCount() > maxLines) {
            const int start = FLayout->lineAt(maxLines - 1).textStart();
            const QString rest =
                QFontMetricsF(font, device).elidedText(text.mid(start), Qt::ElideRight, width);
            LayOut(text.left(start) + rest);
        }
    }

    int LineCount() const { return FLayout->lineCount(); }
    qreal LineHeight(int i) const { return FLayout->lineAt(i).height(); }
    qreal Height() const { return LineCount() == 0 ? 0 : FLayout->lineAt(LineCount() - 1).rect().bottom(); }
    // Draws line i with its top left corner at topLeft.
    void DrawLine(QPainter& painter, int i, QPointF topLeft) const {
        const QTextLine line = FLayout->lineAt(i);
        line.draw(&painter, topLeft - QPointF(0, line.y()));
    }
    void Draw(QPainter& painter, QPointF topLeft) const { FLayout->draw(&painter, topLeft); }

private:
    void LayOut(const QString& text) {
        FLayout = std::make_unique<QTextLayout>(text, FFont, FDevice);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        FLayout->setTextOption(option);
        FLayout->setCacheEnabled(true);
        FLayout->beginLayout();
        qreal y = 0;
        for (QTextLine line = FLayout->createLine(); line.isValid(); line = FLayout->createLine()) {
            line.setLineWidth(FWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        FLayout->endLayout();
    }

    QFont FFont;
    QPaintDevice* FDevice;
    qreal FWidth;
    std::unique_ptr<QTextLayout> FLayout;
};

// The cells of the table's rows: number, poste, starter, substitutes.
using TRowTexts = std::array<QString, 4>;

std::vector<TRowTexts> LineUp(const TTactic& tactic) {
    std::vector<TRowTexts> rows;
    for (int i = 0; i < tactic.nbPlayer(); ++i) {
        const TPlayer& player = tactic.TabPlayer()[static_cast<std::size_t>(i)];
        QStringList substitutes;
        for (const QString& name : {player.Remp1(), player.Remp2(), player.Remp3()})
            if (!name.isEmpty())
                substitutes << name;
        rows.push_back({player.Numero() != 0 ? QString::number(player.Numero()) : QString(), player.Poste(),
                        player.Titulaire(), substitutes.join(QStringLiteral(", "))});
    }
    return rows;
}

// Lays the sheet out top down, starting a new page when what comes next does not fit, then puts the pages
// asked for on the device: each page is kept as the drawing of its parts, so that it can be drawn once, or
// again for each copy, in any order.
class TSheetPainter {
public:
    TSheetPainter(QPainter& painter, QPagedPaintDevice& device)
        : FPainter(painter), FDevice(device), FPoint(device.logicalDpiY() / 72.0), FWidth(device.width()),
          FHeight(device.height()) {}

    qreal Points(qreal points) const { return points * FPoint; }

    int Paint(const TTactic& tactic, const TSheetBoard& board, const TSheetPages& pages) {
        FPages.assign(1, {});
        const TParagraph title(tactic.Name(), FontOf(kTitleSize, true), &FDevice, FWidth);
        const QStringList& comment = tactic.Commentaire();
        const bool hasComment = std::any_of(comment.begin(), comment.end(),
                                            [](const QString& line) { return !line.trimmed().isEmpty(); });
        std::vector<TParagraph> commentLines;
        if (hasComment)
            for (const QString& line : comment)
                commentLines.emplace_back(line, FontOf(kBodySize), &FDevice, FWidth);
        const std::vector<TRowTexts> rows = LineUp(tactic);
        std::vector<std::vector<TParagraph>> cells;
        for (const TRowTexts& row : rows)
            cells.push_back(Cells(row, FontOf(kTableSize)));
        const std::vector<TParagraph> header =
            Cells({QStringLiteral("N°"), QStringLiteral("Poste"), QStringLiteral("Titulaire"),
                   QStringLiteral("Remplaçants")},
                  FontOf(kTableSize, true));
        const TParagraph commentHeading(QStringLiteral("Commentaire"), FontOf(kHeadingSize, true), &FDevice,
                                        FWidth);
        const TParagraph tableHeading(QStringLiteral("Composition"), FontOf(kHeadingSize, true), &FDevice,
                                      FWidth);

        // The board takes what the rest of the first page leaves, as wide as the page allows at most.
        qreal rest = title.Height() + Points(kGap) + tableHeading.Height() + RowHeight(header);
        for (const auto& row : cells)
            rest += RowHeight(row);
        if (hasComment) {
            rest += Points(kGap) + commentHeading.Height();
            int counted = 0;
            for (const TParagraph& line : commentLines)
                for (int i = 0; i < line.LineCount() && counted < kCommentLinesBeside; ++i, ++counted)
                    rest += line.LineHeight(i);
        }
        rest += 2 * Points(kGap);
        const QSizeF shape = board.Size.isEmpty() ? QSizeF(2, 3) : board.Size;
        const qreal aspect = shape.height() / shape.width();
        const qreal boardHeight =
            std::max(std::min(FWidth * aspect, FHeight - rest), FHeight * kBoardMinimumShare);
        const qreal boardWidth = std::min(FWidth, boardHeight / aspect);

        Draw(title, QPointF(0, FTop));
        FTop += title.Height() + Points(kGap);
        const QRectF boardRect((FWidth - boardWidth) / 2, FTop, boardWidth, boardWidth * aspect);
        if (board.Paint && !board.Size.isEmpty()) {
            const qreal width = FWidth;
            Draw([&board, boardRect, width](QPainter& painter) {
                painter.save();
                // Tags reach beside the pitch as on screen, within the page's margins.
                painter.setClipRect(QRectF(0, boardRect.top(), width, boardRect.height()));
                board.Paint(painter, boardRect);
                painter.restore();
            });
        }
        FTop = boardRect.bottom() + Points(kGap);

        if (hasComment) {
            Room(commentHeading.Height() + commentLines.front().LineHeight(0));
            Draw(commentHeading, QPointF(0, FTop));
            FTop += commentHeading.Height();
            for (const TParagraph& line : commentLines)
                for (int i = 0; i < line.LineCount(); ++i) {
                    Room(line.LineHeight(i));
                    const QPointF at(0, FTop);
                    Draw([&line, i, at](QPainter& painter) { line.DrawLine(painter, i, at); });
                    FTop += line.LineHeight(i);
                }
            FTop += Points(kGap);
        }

        const qreal first = cells.empty() ? 0 : RowHeight(cells.front());
        Room(tableHeading.Height() + RowHeight(header) + first);
        Draw(tableHeading, QPointF(0, FTop));
        FTop += tableHeading.Height();
        DrawRow(header, true);
        for (const auto& row : cells) {
            if (FTop + RowHeight(row) > FHeight) {
                NewPage();
                DrawRow(header, true);
            }
            DrawRow(row, false);
        }
        return PutPages(pages);
    }

private:
    std::vector<TParagraph> Cells(const TRowTexts& texts, const QFont& font) const {
        std::vector<TParagraph> cells;
        for (std::size_t c = 0; c < texts.size(); ++c)
            cells.emplace_back(texts[c], font, &FDevice, ColumnWidth(c) - 2 * Points(kCellPadding),
                               kCellLines);
        return cells;
    }

    qreal ColumnWidth(std::size_t column) const { return FWidth * kColumnShares[column]; }

    qreal RowHeight(const std::vector<TParagraph>& row) const {
        qreal height = 0;
        for (const TParagraph& cell : row)
            height = std::max(height, cell.Height());
        return height + 2 * Points(kCellPadding);
    }

    void DrawRow(const std::vector<TParagraph>& row, bool header) {
        const qreal height = RowHeight(row);
        std::vector<QRectF> cells;
        std::vector<QPointF> texts;
        qreal x = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            cells.emplace_back(x, FTop, ColumnWidth(c), height);
            texts.emplace_back(x + Points(kCellPadding), FTop + Points(kCellPadding));
            x += ColumnWidth(c);
        }
        const QPen rule(kRuleColour, Points(kRule));
        Draw([&row, header, rule, cells = std::move(cells), texts = std::move(texts)](QPainter& painter) {
            painter.setPen(rule);
            painter.setBrush(header ? QBrush(kHeaderFill) : QBrush(Qt::NoBrush));
            for (const QRectF& cell : cells)
                painter.drawRect(cell);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            for (std::size_t c = 0; c < row.size(); ++c)
                row[c].Draw(painter, texts[c]);
        });
        FTop += height;
    }

    using TDrawing = std::function<void(QPainter&)>;

    // A part of the page being laid out, drawn when the page is put on the device.
    void Draw(TDrawing drawing) { FPages.back().push_back(std::move(drawing)); }
    void Draw(const TParagraph& paragraph, QPointF topLeft) {
        Draw([&paragraph, topLeft](QPainter& painter) { paragraph.Draw(painter, topLeft); });
    }

    // A new page is started when height does not fit under what is laid out.
    void Room(qreal height) {
        if (FTop + height > FHeight)
            NewPage();
    }

    void NewPage() {
        FPages.emplace_back();
        FTop = 0;
    }

    // The pages asked for, in the order they come out of the printer: a collated run is the pages in order,
    // run after run; otherwise each page comes as many times as there are copies before the next one.
    int PutPages(const TSheetPages& pages) {
        std::vector<std::size_t> wanted;
        for (std::size_t page = 0; page < FPages.size(); ++page)
            if (pages.Ranges.isEmpty() || pages.Ranges.contains(static_cast<int>(page) + 1))
                wanted.push_back(page);
        const int copies = std::max(1, pages.Copies);
        std::vector<std::size_t> order;
        for (int run = 0; run < (pages.Collate ? copies : 1); ++run)
            for (const std::size_t page : wanted)
                order.insert(order.end(), pages.Collate ? 1 : std::size_t(copies), page);
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && !FDevice.newPage())
                return -1;
            // Every page starts from the same pen and brush, whichever page came before it.
            FPainter.setPen(Qt::black);
            FPainter.setBrush(Qt::NoBrush);
            for (const TDrawing& drawing : FPages[order[i]])
                drawing(FPainter);
        }
        return static_cast<int>(order.size());
    }

    QPainter& FPainter;
    QPagedPaintDevice& FDevice;
    const qreal FPoint; // device pixels per point
    const qreal FWidth;
    const qreal FHeight;
    qreal FTop = 0;
    std::vector<std::vector<TDrawing>> FPages;
};

} // namespace

QPageLayout MatchSheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int PaintMatchSheet(QPainter& painter, QPagedPaintDevice& device, const TTactic& tactic,
                    const TSheetBoard& board, const TSheetPages& pages) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    return TSheetPainter(painter, device).Paint(tactic, board, pages);
}
