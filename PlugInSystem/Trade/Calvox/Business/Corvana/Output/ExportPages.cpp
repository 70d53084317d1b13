/*
 * Prints a list export page by page and works out which rows and columns each page shows.
 * PrintExportPages works on its own copy of the page description: FitColumns first splits the
 * columns into runs that fit the paper, PageCount then multiplies row pages by runs, and
 * DrawExportPage turns each page number back into one row page and one run. Measuring and drawing
 * build their text with the same padded line and the same body font, so what was measured is what
 * lands on the paper.
 */
#include "Business/Corvana/Output/ExportPages.h"

#include "Platform/GbkCodec.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kLeftInset = 5;
constexpr int kHeadingPoints = 12;
constexpr int kBodyPoints = 6;
constexpr int kHeadingBandLines = 4;

QFont SongFont(int points)
{
    QFont font(QStringLiteral("宋体"), points);
    font.setStyleHint(QFont::Serif);
    return font;
}

// Pads in GBK and converts back for Qt, so the width of 20 counts a Chinese character as two: "测试"
// gets 16 spaces after it. A longer cell is kept whole and pushes the cells after it to the right.
QString CellLine(const std::vector<std::string>& cells)
{
    return QString::fromStdString(plat::GbkToUtf8(PaddedCellLine(cells)));
}

}  // namespace

// Goes through each cell of each column, so the cell callback runs rowCount times columnCount
// before anything is drawn. With a room of 500 and three columns 200 wide, the third would reach
// 600, which gives the runs [0,2) and [2,3).
void SExportPages::FitColumns(const QPaintDevice& device, int width)
{
    columnRuns.clear();
    if (source == nullptr || source->columnCount <= 0)
        return;
    const SExportSource& from = *source;
    const QFontMetrics body(SongFont(kBodyPoints), &device);
    const auto cellWidth = [&](const std::string& cell) { return body.horizontalAdvance(CellLine({cell})); };
    const int room = std::max(1, width - kLeftInset);
    int first = 0;
    int used = 0;
    for (int col = 0; col < from.columnCount; ++col) {
        int widest = from.hasTitles && col < static_cast<int>(from.titles.size())
                         ? cellWidth(from.titles[static_cast<std::size_t>(col)])
                         : 0;
        for (int row = 0; row < from.rowCount && from.cell; ++row)
            widest = std::max(widest, cellWidth(from.cell(row, col)));
        // The test col > first keeps a run from closing empty: a column wider than the room still
        // gets a run of its own.
        if (col > first && used + widest > room) {
            columnRuns.emplace_back(first, col);
            first = col;
            used = 0;
        }
        used += widest;
    }
    // The loop closes a run only when the next column overflows it, so the last one is closed
    // here.
    columnRuns.emplace_back(first, from.columnCount);
}

// 130 rows at 60 a page make 3 row pages; with 2 runs that is 6 pages. Before FitColumns the runs
// are empty and count as one.
int SExportPages::PageCount() const
{
    const int rowPages = source != nullptr ? ExportPageCount(source->rowCount, linesPerPage) : 0;
    return rowPages * std::max<int>(1, static_cast<int>(columnRuns.size()));
}

void DrawExportPage(QPainter& painter, const QRect& printable, const SExportPages& pages, int page)
{
    if (pages.source == nullptr || page < 1 || page > pages.PageCount())
        return;
    const SExportSource& source = *pages.source;
    const int runs = std::max<int>(1, static_cast<int>(pages.columnRuns.size()));
    // Runs change fastest: with 3 runs, page 4 gives (4 - 1) / 3 + 1 = row page 2 and run 3 % 3 =
    // 0, the leftmost columns.
    const int rowPage = (page - 1) / runs + 1;
    const auto [firstColumn, endColumn] = pages.columnRuns.empty()
                                              ? std::pair{0, source.columnCount}
                                              : pages.columnRuns[static_cast<std::size_t>((page - 1) % runs)];
    const QRect area = printable.adjusted(kLeftInset, 0, 0, 0);
    painter.save();
    const QFont heading = SongFont(kHeadingPoints);
    // A heading-font line a row, but never so tall that a full page runs off the paper.
    const int fullPageLines = pages.linesPerPage + kHeadingBandLines + 1;
    const int lineHeight =
        std::max(1, std::min(QFontMetrics(heading, painter.device()).boundingRect(QStringLiteral("测")).height(),
                             area.height() / fullPageLines));
    if (page == 1) {
        painter.setFont(heading);
        painter.drawText(QRect(area.left(), area.top(), area.width(), kHeadingBandLines * lineHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(pages.name));
    }
    painter.setFont(SongFont(kBodyPoints));
    // The pages of the first rows keep the heading's band and the titles of their columns.
    int y = area.top() + kHeadingBandLines * lineHeight;
    // Only titled exports move up to the top on later row pages; without titles the rows start
    // below the band on each page.
    if (source.hasTitles && rowPage > 1) {
        y = area.top();
    } else if (source.hasTitles) {
        std::vector<std::string> titles;
        for (int col = firstColumn; col < endColumn; ++col)
            titles.push_back(col < static_cast<int>(source.titles.size()) ? source.titles[static_cast<std::size_t>(col)]
                                                                          : std::string());
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                         CellLine(titles));
        y += lineHeight;
    }
    const int first = (rowPage - 1) * pages.linesPerPage;
    const int last = std::min(rowPage * pages.linesPerPage, source.rowCount);
    // One slot for each column of the run, reused for each row; the max keeps a negative column
    // count from becoming a huge size.
    std::vector<std::string> cells(static_cast<std::size_t>(std::max(endColumn - firstColumn, 0)));
    for (int row = first; row < last; ++row, y += lineHeight) {
        for (int col = firstColumn; col < endColumn; ++col)
            cells[static_cast<std::size_t>(col - firstColumn)] = source.cell ? source.cell(row, col) : std::string();
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                         CellLine(cells));
    }
    painter.restore();
}

bool PrintExportPages(QPrinter& printer, const SExportPages& pages)
{
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    // The copy takes the fitted runs, so the caller's pages stay as they were; the source is still
    // shared through its pointer and must outlive the call.
    SExportPages fitted = pages;
    fitted.FitColumns(printer, printable.width());
    const int count = fitted.PageCount();
    if (count == 0)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is already the corner of the printable area, so the rectangle starts at
    // (0, 0) and the margins are not added twice.
    const QRect area(QPoint(0, 0), printable.size());
    for (int page = 1; page <= count; ++page) {
        // The printer starts on its first page, so a new one is asked for only between pages.
        if (page > 1)
            printer.newPage();
        DrawExportPage(painter, area, fitted, page);
    }
    return painter.end();
}
