#include "Business/Corvana/Output/ExportPages.h"

#include "Platform/GbkCodec.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <algorithm>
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

QString CellLine(const std::vector<std::string>& cells)
{
    return QString::fromStdString(plat::GbkToUtf8(PaddedCellLine(cells)));
}

}  // namespace

int SExportPages::PageCount() const
{
    return source != nullptr ? ExportPageCount(source->rowCount, linesPerPage) : 0;
}

void DrawExportPage(QPainter& painter, const QRect& printable, const SExportPages& pages, int page)
{
    if (pages.source == nullptr || page < 1 || page > pages.PageCount())
        return;
    const SExportSource& source = *pages.source;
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
    int y = area.top() + kHeadingBandLines * lineHeight;
    if (source.hasTitles && page > 1) {
        y = area.top();
    } else if (source.hasTitles) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                         CellLine(source.titles));
        y += lineHeight;
    }
    const int first = (page - 1) * pages.linesPerPage;
    const int last = std::min(page * pages.linesPerPage, source.rowCount);
    std::vector<std::string> cells(static_cast<std::size_t>(std::max(source.columnCount, 0)));
    for (int row = first; row < last; ++row, y += lineHeight) {
        for (int col = 0; col < source.columnCount; ++col)
            cells[static_cast<std::size_t>(col)] = source.cell ? source.cell(row, col) : std::string();
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                         CellLine(cells));
    }
    painter.restore();
}

bool PrintExportPages(QPrinter& printer, const SExportPages& pages)
{
    const int count = pages.PageCount();
    if (count == 0)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(QPoint(0, 0), printable.size());
    for (int page = 1; page <= count; ++page) {
        if (page > 1)
            printer.newPage();
        DrawExportPage(painter, area, pages, page);
    }
    return painter.end();
}
