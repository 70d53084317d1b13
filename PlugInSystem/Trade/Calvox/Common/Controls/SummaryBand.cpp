/*
 * Measures the texts of all lines to get one width per slot, then paints the lines with those
 * widths so that their columns align. PaintSummaryBand measures anew on each call, through
 * SummaryBandSlotWidths, which passes each width to SummaryBandSlotWidth.
 */
#include "Common/Controls/SummaryBand.h"

#include "Common/Controls/DpiScale.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMinSlot = 5;    // at 96 dpi
constexpr int kMaxSlot = 200;  // at 96 dpi
constexpr int kElseSlot = 50;  // at 96 dpi

}  // namespace

int SummaryBandSlotWidth(std::optional<int> widest, int dpi)
{
    // Both bounds are allowed: at 96 dpi a width of 200 stays, while 201 becomes 50. A slot with
    // nothing but empty texts measures 0 and becomes 50 too.
    if (!widest || *widest < ScaleByDpi(kMinSlot, dpi) || *widest > ScaleByDpi(kMaxSlot, dpi))
        return ScaleByDpi(kElseSlot, dpi);
    return *widest;
}

std::vector<int> SummaryBandSlotWidths(const QFont& font, const SummaryBandLines& lines, int dpi)
{
    const QFontMetrics metrics(font);
    std::vector<std::optional<int>> widest;
    for (const std::vector<QString>& line : lines) {
        // Lines may differ in length; growing to the longest gives every text of every line a
        // width to index.
        widest.resize(std::max(widest.size(), line.size()));
        for (std::size_t k = 0; k < line.size(); ++k)
            widest[k] = std::max(widest[k].value_or(0), metrics.horizontalAdvance(line[k]));
    }
    std::vector<int> widths;
    for (const std::optional<int>& width : widest)
        widths.push_back(SummaryBandSlotWidth(width, dpi));
    return widths;
}

void PaintSummaryBand(QPainter& painter, const QFont& font, const SummaryBandLines& lines, int top, int lineHeight,
                      int dpi)
{
    if (lines.empty())
        return;
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int gap = metrics.horizontalAdvance(QStringLiteral("测"));
    const std::vector<int> widths = SummaryBandSlotWidths(font, lines, dpi);
    // A painter without a device leaves no width, and the max below then keeps the rectangles from
    // going negative.
    const int right = painter.device() != nullptr ? painter.device()->width() : 0;
    for (const std::vector<QString>& line : lines) {
        int left = gap;
        for (std::size_t k = 0; k < line.size(); ++k) {
            // The text may run past its slot to the right edge, as a single line.
            painter.drawText(QRect(left, top, std::max(0, right - left), lineHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line[k]);
            left += widths[k] + gap;
        }
        top += lineHeight;
    }
}
