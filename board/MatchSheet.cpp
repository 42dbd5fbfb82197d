#include "board/MatchSheet.h"

#include "model/Tactic.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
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

// Paints the sheet top down, starting a new page when what comes next does not fit.
class TSheetPainter {
public:
    TSheetPainter(QPainter& painter, QPagedPaintDevice& device)
        : FPainter(painter), FDevice(device), FPoint(device.logicalDpiY() / 72.0), FWidth(device.width()),
          FHeight(device.height()) {}

    qreal Points(qreal points) const { return points * FPoint; }

    bool Paint(const TTactic& tactic, const TSheetBoard& board) {
        FPainter.setPen(Qt::black);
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

        title.Draw(FPainter, QPointF(0, FTop));
        FTop += title.Height() + Points(kGap);
        const QRectF boardRect((FWidth - boardWidth) / 2, FTop, boardWidth, boardWidth * aspect);
        if (board.Paint && !board.Size.isEmpty()) {
            FPainter.save();
            // Tags reach beside the pitch as on screen, within the page's margins.
            FPainter.setClipRect(QRectF(0, boardRect.top(), FWidth, boardRect.height()));
            board.Paint(FPainter, boardRect);
            FPainter.restore();
        }
        FTop = boardRect.bottom() + Points(kGap);

        if (hasComment) {
            if (!Room(commentHeading.Height() + commentLines.front().LineHeight(0)))
                return false;
            commentHeading.Draw(FPainter, QPointF(0, FTop));
            FTop += commentHeading.Height();
            for (const TParagraph& line : commentLines)
                for (int i = 0; i < line.LineCount(); ++i) {
                    if (!Room(line.LineHeight(i)))
                        return false;
                    line.DrawLine(FPainter, i, QPointF(0, FTop));
                    FTop += line.LineHeight(i);
                }
            FTop += Points(kGap);
        }

        const qreal first = cells.empty() ? 0 : RowHeight(cells.front());
        if (!Room(tableHeading.Height() + RowHeight(header) + first))
            return false;
        tableHeading.Draw(FPainter, QPointF(0, FTop));
        FTop += tableHeading.Height();
        DrawRow(header, true);
        for (const auto& row : cells) {
            if (FTop + RowHeight(row) > FHeight) {
                if (!NewPage())
                    return false;
                DrawRow(header, true);
            }
            DrawRow(row, false);
        }
        return true;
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
        qreal x = 0;
        FPainter.setPen(QPen(kRuleColour, Points(kRule)));
        for (std::size_t c = 0; c < row.size(); ++c) {
            const QRectF cell(x, FTop, ColumnWidth(c), height);
            FPainter.setBrush(header ? QBrush(kHeaderFill) : QBrush(Qt::NoBrush));
            FPainter.drawRect(cell);
            x += cell.width();
        }
        FPainter.setPen(Qt::black);
        x = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            row[c].Draw(FPainter, QPointF(x + Points(kCellPadding), FTop + Points(kCellPadding)));
            x += ColumnWidth(c);
        }
        FTop += height;
    }

    // Whether height fits under what is drawn; a new page is started when it does not.
    bool Room(qreal height) { return FTop + height <= FHeight || NewPage(); }

    bool NewPage() {
        if (!FDevice.newPage())
            return false;
        FTop = 0;
        return true;
    }

    QPainter& FPainter;
    QPagedPaintDevice& FDevice;
    const qreal FPoint; // device pixels per point
    const qreal FWidth;
    const qreal FHeight;
    qreal FTop = 0;
};

} // namespace

QPageLayout MatchSheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

bool PaintMatchSheet(QPainter& painter, QPagedPaintDevice& device, const TTactic& tactic,
                     const TSheetBoard& board) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    return TSheetPainter(painter, device).Paint(tactic, board);
}
