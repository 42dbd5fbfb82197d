#include "board/MatchSheet.h"

#include "board/DrawnItemPainting.h"
#include "model/Tactic.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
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
// The smaller boards of the later phases, side by side.
constexpr int kPhaseColumns = 3;
// The tables' columns, as shares of their width. Ours: number, poste, starter, substitutes; the opponents':
// number, poste, name.
using ColumnShares = std::vector<qreal>;
const ColumnShares kLineUpColumns = {0.08, 0.10, 0.36, 0.46};
const ColumnShares kOpponentColumns = {0.08, 0.10, 0.82};
const QColor kHeaderFill(0xE6, 0xE6, 0xE6);
const QColor kRuleColour(0x80, 0x80, 0x80);

// Without shaping where the script needs none: a ligature ("ffi" as one glyph) would be found in the PDF
// as a character of its own, and a name holding it would not be found as typed.
QFont fontOf(qreal points, bool bold = false) {
    QFont font;
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A text laid out in a width on a device: lines break between words, and anywhere in a word too long for a
// line. With a most of lines, a longer text ends in "…" on its last line.
class Paragraph {
public:
    Paragraph(const QString& text, const QFont& font, QPaintDevice* device, qreal width, int maxLines = 0)
        : m_font(font), m_device(device), m_width(width) {
        layOut(text);
        if (maxLines > 0 && m_layout->lineCount() > maxLines) {
            const int start = m_layout->lineAt(maxLines - 1).textStart();
            const QString rest =
                QFontMetricsF(font, device).elidedText(text.mid(start), Qt::ElideRight, width);
            layOut(text.left(start) + rest);
        }
    }

    int lineCount() const { return m_layout->lineCount(); }
    qreal lineHeight(int i) const { return m_layout->lineAt(i).height(); }
    qreal heightOf() const {
        return lineCount() == 0 ? 0 : m_layout->lineAt(lineCount() - 1).rect().bottom();
    }
    // Draws line i with its top left corner at topLeft.
    void drawLine(QPainter& painter, int i, QPointF topLeft) const {
        const QTextLine line = m_layout->lineAt(i);
        line.draw(&painter, topLeft - QPointF(0, line.y()));
    }
    void draw(QPainter& painter, QPointF topLeft) const { m_layout->draw(&painter, topLeft); }

private:
    void layOut(const QString& text) {
        m_layout = std::make_unique<QTextLayout>(text, m_font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
            line.setLineWidth(m_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout->endLayout();
    }

    QFont m_font;
    QPaintDevice* m_device;
    qreal m_width;
    std::unique_ptr<QTextLayout> m_layout;
};

// The cells of a table's row, one text a column.
using RowTexts = std::vector<QString>;

QString numberText(const Player& player) {
    return player.number() != 0 ? QString::number(player.number()) : QString();
}

std::vector<RowTexts> lineUp(const Tactic& tactic) {
    std::vector<RowTexts> rows;
    for (int i = 0; i < tactic.playerCount(); ++i) {
        const Player& player = tactic.players()[static_cast<std::size_t>(i)];
        QStringList substitutes;
        for (const QString& name : {player.substitute1(), player.substitute2(), player.substitute3()})
            if (!name.isEmpty())
                substitutes << name;
        rows.push_back(
            {numberText(player), player.position(), player.name(), substitutes.join(QStringLiteral(", "))});
    }
    return rows;
}

std::vector<RowTexts> opponentRows(const Opponents& opponents) {
    std::vector<RowTexts> rows;
    for (const Player& player : opponents.players)
        rows.push_back({numberText(player), player.position(), player.name()});
    return rows;
}

// Lays the sheet out top down, starting a new page when what comes next does not fit, then puts the pages
// asked for on the device: each page is kept as the drawing of its parts, so that it can be drawn once, or
// again for each copy, in any order.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, QPagedPaintDevice& device)
        : m_painter(painter), m_device(device), m_point(device.logicalDpiY() / 72.0), m_width(device.width()),
          m_height(device.height()) {}

    qreal points(qreal points) const { return points * m_point; }

    int paint(const Tactic& tactic, const SheetBoard& board, const SheetPages& pages) {
        m_pages.assign(1, {});
        const Paragraph title(tactic.name(), fontOf(kTitleSize, true), &m_device, m_width);
        const QStringList& comment = tactic.comment();
        const bool hasComment = std::any_of(comment.begin(), comment.end(),
                                            [](const QString& line) { return !line.trimmed().isEmpty(); });
        std::vector<Paragraph> commentLines;
        if (hasComment)
            for (const QString& line : comment)
                commentLines.emplace_back(line, fontOf(kBodySize), &m_device, m_width);
        const Table ours(*this, QStringLiteral("Composition"), kLineUpColumns,
                         {QStringLiteral("N°"), QStringLiteral("Poste"), QStringLiteral("Titulaire"),
                          QStringLiteral("Remplaçants")},
                         lineUp(tactic));
        const Opponents& opponents = tactic.additions().opponents;
        std::optional<Table> theirs;
        if (!opponents.isEmpty())
            theirs.emplace(*this, QStringLiteral("Adversaires"), kOpponentColumns,
                           RowTexts{QStringLiteral("N°"), QStringLiteral("Poste"), QStringLiteral("Nom")},
                           opponentRows(opponents));
        const Paragraph commentHeading(QStringLiteral("Commentaire"), fontOf(kHeadingSize, true), &m_device,
                                       m_width);

        // The board takes what the rest of the first page leaves, as wide as the page allows at most. The
        // opponents' table is not counted: it goes where our line-up leaves room, on a further page if need
        // be, and the board stays as large as without it.
        qreal rest = title.heightOf() + points(kGap) + ours.heading.heightOf() + rowHeight(ours.header);
        for (const Cells& row : ours.rows)
            rest += rowHeight(row);
        if (hasComment) {
            rest += points(kGap) + commentHeading.heightOf();
            int counted = 0;
            for (const Paragraph& line : commentLines)
                for (int i = 0; i < line.lineCount() && counted < kCommentLinesBeside; ++i, ++counted)
                    rest += line.lineHeight(i);
        }
        rest += 2 * points(kGap);
        const QSizeF shape = board.size.isEmpty() ? QSizeF(2, 3) : board.size;
        const qreal aspect = shape.height() / shape.width();
        const qreal boardHeight =
            std::max(std::min(m_width * aspect, m_height - rest), m_height * kBoardMinimumShare);
        const qreal boardWidth = std::min(m_width, boardHeight / aspect);

        draw(title, QPointF(0, m_top));
        m_top += title.heightOf() + points(kGap);
        const QRectF boardRect((m_width - boardWidth) / 2, m_top, boardWidth, boardWidth * aspect);
        if (board.paint && !board.size.isEmpty()) {
            const qreal width = m_width;
            draw([&board, boardRect, width](QPainter& painter) {
                painter.save();
                // Tags reach beside the pitch as on screen, within the page's margins.
                painter.setClipRect(QRectF(0, boardRect.top(), width, boardRect.height()));
                board.paint(painter, boardRect, 0);
                painter.restore();
            });
        }
        m_top = boardRect.bottom() + points(kGap);

        if (hasComment) {
            room(commentHeading.heightOf() + commentLines.front().lineHeight(0));
            draw(commentHeading, QPointF(0, m_top));
            m_top += commentHeading.heightOf();
            for (const Paragraph& line : commentLines)
                for (int i = 0; i < line.lineCount(); ++i) {
                    room(line.lineHeight(i));
                    const QPointF at(0, m_top);
                    draw([&line, i, at](QPainter& painter) { line.drawLine(painter, i, at); });
                    m_top += line.lineHeight(i);
                }
            m_top += points(kGap);
        }

        drawTable(ours);
        if (theirs) {
            m_top += points(kGap);
            drawTable(*theirs);
        }

        drawArrowLegend(tactic);

        // Laid out here, as the tables are, to be drawn when the pages are put on the device.
        std::vector<Paragraph> phaseNames;
        const qreal phaseWidth = (m_width - (kPhaseColumns - 1) * points(kGap)) / kPhaseColumns;
        if (board.paint && !board.size.isEmpty()) {
            phaseNames.reserve(static_cast<std::size_t>(tactic.phaseCount()));
            for (int k = 1; k < tactic.phaseCount(); ++k)
                phaseNames.emplace_back(tactic.phaseName(k), fontOf(kBodySize, true), &m_device, phaseWidth,
                                        1);
        }
        drawPhaseBoards(phaseNames, board, phaseWidth, aspect);
        return putPages(pages);
    }

private:
    using Cells = std::vector<Paragraph>;

    // The key to the kinds of arrows drawn on any phase, under its heading.
    void drawArrowLegend(const Tactic& tactic) {
        std::vector<ArrowKind> kinds;
        for (int k = 0; k < tactic.phaseCount(); ++k)
            for (const DrawnItem& item : tactic.phase(k).drawings)
                if (const auto* arrow = std::get_if<Arrow>(&item.shape))
                    kinds.push_back(arrow->kind);
        if (kinds.empty())
            return;
        m_legendHeading = std::make_unique<Paragraph>(QStringLiteral("Légende"), fontOf(kHeadingSize, true),
                                                      &m_device, m_width);
        const QFont font = fontOf(kBodySize);
        const QSizeF size = arrowLegendSize(kinds, font, &m_device);
        m_top += points(kGap);
        room(m_legendHeading->heightOf() + size.height());
        draw(*m_legendHeading, QPointF(0, m_top));
        m_top += m_legendHeading->heightOf();
        const QRectF area(QPointF(0, m_top), size);
        const DrawingStyles styles = tactic.additions().drawingStyles;
        draw([kinds, styles, area, font](QPainter& painter) {
            paintArrowLegend(painter, kinds, styles, area, font);
        });
        m_top += size.height();
    }

    // The phases after the first, each a smaller board under its name, kPhaseColumns to a row; a row that
    // does not fit goes on a new page.
    void drawPhaseBoards(const std::vector<Paragraph>& names, const SheetBoard& board, qreal width,
                         qreal aspect) {
        const qreal height = width * aspect;
        qreal rowHeight = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::size_t column = i % kPhaseColumns;
            if (column == 0) {
                m_top += i == 0 ? points(kGap) : rowHeight;
                rowHeight = names[i].heightOf() + height + points(kGap);
                room(rowHeight - points(kGap));
            }
            const qreal x = static_cast<qreal>(column) * (width + points(kGap));
            draw(names[i], QPointF(x, m_top));
            const QRectF boardRect(x, m_top + names[i].heightOf(), width, height);
            const int phase = static_cast<int>(i) + 1;
            draw([&board, boardRect, phase](QPainter& painter) {
                painter.save();
                painter.setClipRect(boardRect);
                board.paint(painter, boardRect, phase);
                painter.restore();
            });
        }
        if (!names.empty())
            m_top += rowHeight;
    }

    // A table under its heading: a header row, then a row for each player. Its cells are laid out once, for
    // the width of their columns.
    struct Table {
        Table(const SheetPainter& sheet, const QString& title, const ColumnShares& columns,
              const RowTexts& headerTexts, const std::vector<RowTexts>& rowTexts)
            : shares(columns), heading(title, fontOf(kHeadingSize, true), &sheet.m_device, sheet.m_width),
              header(sheet.cellParagraphs(headerTexts, columns, fontOf(kTableSize, true))) {
            for (const RowTexts& row : rowTexts)
                rows.push_back(sheet.cellParagraphs(row, columns, fontOf(kTableSize)));
        }

        const ColumnShares& shares;
        Paragraph heading;
        Cells header;
        std::vector<Cells> rows;
    };

    // The heading starts a new page unless the header and the first row fit under it; a row that does not
    // fit goes on a new page under the header again.
    void drawTable(const Table& table) {
        const qreal first = table.rows.empty() ? 0 : rowHeight(table.rows.front());
        room(table.heading.heightOf() + rowHeight(table.header) + first);
        draw(table.heading, QPointF(0, m_top));
        m_top += table.heading.heightOf();
        drawRow(table.header, table.shares, true);
        for (const Cells& row : table.rows) {
            if (m_top + rowHeight(row) > m_height) {
                newPage();
                drawRow(table.header, table.shares, true);
            }
            drawRow(row, table.shares, false);
        }
    }

    Cells cellParagraphs(const RowTexts& texts, const ColumnShares& shares, const QFont& font) const {
        Cells cells;
        for (std::size_t c = 0; c < texts.size(); ++c)
            cells.emplace_back(texts[c], font, &m_device, columnWidth(shares, c) - 2 * points(kCellPadding),
                               kCellLines);
        return cells;
    }

    qreal columnWidth(const ColumnShares& shares, std::size_t column) const {
        return m_width * shares[column];
    }

    qreal rowHeight(const Cells& row) const {
        qreal height = 0;
        for (const Paragraph& cell : row)
            height = std::max(height, cell.heightOf());
        return height + 2 * points(kCellPadding);
    }

    void drawRow(const Cells& row, const ColumnShares& shares, bool header) {
        const qreal height = rowHeight(row);
        std::vector<QRectF> cells;
        std::vector<QPointF> texts;
        qreal x = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            cells.emplace_back(x, m_top, columnWidth(shares, c), height);
            texts.emplace_back(x + points(kCellPadding), m_top + points(kCellPadding));
            x += columnWidth(shares, c);
        }
        const QPen rule(kRuleColour, points(kRule));
        draw([&row, header, rule, cells = std::move(cells), texts = std::move(texts)](QPainter& painter) {
            painter.setPen(rule);
            painter.setBrush(header ? QBrush(kHeaderFill) : QBrush(Qt::NoBrush));
            for (const QRectF& cell : cells)
                painter.drawRect(cell);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            for (std::size_t c = 0; c < row.size(); ++c)
                row[c].draw(painter, texts[c]);
        });
        m_top += height;
    }

    using Drawing = std::function<void(QPainter&)>;

    // A part of the page being laid out, drawn when the page is put on the device.
    void draw(Drawing drawing) { m_pages.back().push_back(std::move(drawing)); }
    void draw(const Paragraph& paragraph, QPointF topLeft) {
        draw([&paragraph, topLeft](QPainter& painter) { paragraph.draw(painter, topLeft); });
    }

    // A new page is started when height does not fit under what is laid out.
    void room(qreal height) {
        if (m_top + height > m_height)
            newPage();
    }

    void newPage() {
        m_pages.emplace_back();
        m_top = 0;
    }

    // The pages asked for, in the order they come out of the printer: a collated run is the pages in order,
    // run after run; otherwise each page comes as many times as there are copies before the next one.
    int putPages(const SheetPages& pages) {
        std::vector<std::size_t> wanted;
        for (std::size_t page = 0; page < m_pages.size(); ++page)
            if (pages.ranges.isEmpty() || pages.ranges.contains(static_cast<int>(page) + 1))
                wanted.push_back(page);
        const int copies = std::max(1, pages.copies);
        std::vector<std::size_t> order;
        for (int run = 0; run < (pages.collate ? copies : 1); ++run)
            for (const std::size_t page : wanted)
                order.insert(order.end(), pages.collate ? 1 : std::size_t(copies), page);
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && !m_device.newPage())
                return -1;
            // Every page starts from the same pen and brush, whichever page came before it.
            m_painter.setPen(Qt::black);
            m_painter.setBrush(Qt::NoBrush);
            for (const Drawing& drawing : m_pages[order[i]])
                drawing(m_painter);
        }
        return static_cast<int>(order.size());
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    const qreal m_point; // device pixels per point
    const qreal m_width;
    const qreal m_height;
    qreal m_top = 0;
    std::vector<std::vector<Drawing>> m_pages;
    std::unique_ptr<Paragraph> m_legendHeading;
};

} // namespace

QPageLayout matchSheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int paintMatchSheet(QPainter& painter, QPagedPaintDevice& device, const Tactic& tactic,
                    const SheetBoard& board, const SheetPages& pages) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    return SheetPainter(painter, device).paint(tactic, board, pages);
}
