/*
 * Holds the panel's geometry: a template of labels and value fields in dialog units, the panel's
 * size in pixels, and the arithmetic for the value columns and separator lines. The template gives
 * each control its first place; ValueColumns then computes new horizontal places from the client
 * width, and ColumnRows says which ids go into which column. Nothing here keeps state, and the
 * tables are static, so the spans stay valid.
 */
#include "Business/Corvana/PricePanel/PricePanelLayout.h"

#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DpiScale.h"

namespace price_panel {
namespace {

// Every static of the template is 8 units high.
constexpr int kRowUnits = 8;
// The columns of the template, in dialog units.
constexpr int kLabelX = 3;
constexpr int kLabelWidth = 17;
constexpr int kLeftValueX = 26;
constexpr int kLeftValueWidth = 28;
constexpr int kMiddleX = 58;
constexpr int kMiddleWidth = 17;
constexpr int kRightValueX = 79;
constexpr int kRightValueWidth = 31;

// Sizes at 96 dpi, in pixels.
constexpr int kPanelWidth = 200;
constexpr int kBaseHeight = 236;
constexpr int kLimitRowHeight = 18;
constexpr int kColumnMargin = 2;
constexpr int kWideCell = 60;
constexpr int kMiddleCell = 35;

constexpr QRect Units(int x, int y, int width)
{
    return QRect(x, y, width, kRowUnits);
}

constexpr SPanelControl Label(int id, const char* text, int y, int x = kLabelX, int width = kLabelWidth)
{
    return {id, text, Units(x, y, width)};
}

// The null text is what marks the control as a value field when the panel is built.
constexpr SPanelControl Left(int id, int y)
{
    return {id, nullptr, Units(kLeftValueX, y, kLeftValueWidth)};
}

constexpr SPanelControl Right(int id, int y, int x = kRightValueX)
{
    return {id, nullptr, Units(x, y, kRightValueWidth)};
}

// Rows are 11 or 12 units apart, but 17 between asks and bids and between bids and prices: a row
// at 53 ends at 61 and the next starts at 70, leaving room for a separator.
const SPanelControl kTemplate[] = {
    Label(0, "卖五", 6),
    Label(0, "卖四", 18),
    Label(0, "卖三", 29),
    Label(0, "卖二", 41),
    Label(0, "卖一", 53),
    Label(0, "买一", 70),
    Label(0, "买二", 82),
    Label(0, "买三", 93),
    Label(0, "买四", 105),
    Label(0, "买五", 117),
    Label(kPriceRowLabelId, "现价", 134),
    Label(kPriceRowMiddleId, "涨停", 134, kMiddleX, kMiddleWidth),
    Label(kCloseRowLabelId, "昨收", 146),
    Label(kCloseRowMiddleId, "跌停", 146, kMiddleX, kMiddleWidth),
    Label(kLimitRowLabelId, "涨停", 157, kLabelX, 25),
    Label(kLimitRowMiddleId, "跌停", 157, kMiddleX, 24),
    Left(7028, 6),
    Right(7029, 6),
    Left(7030, 18),
    Right(7031, 18),
    Left(7032, 29),
    Right(7033, 29),
    Left(7034, 41),
    Right(7035, 41),
    Left(7036, 53),
    Right(7037, 53),
    Left(7038, 70),
    Right(7039, 70),
    Left(7040, 82),
    Right(7041, 82),
    Left(7042, 93),
    Right(7043, 93),
    Left(7044, 105),
    Right(7045, 105),
    Left(7046, 117),
    Right(7047, 117, 80),
    Left(kLastPriceId, 134),
    Left(kPreviousCloseId, 146),
    Right(kPriceRowRightId, 134),
    Right(kCloseRowRightId, 146),
    Left(kLimitRowLeftId, 157),
    Right(kLimitRowRightId, 157),
};

// Each row reads right, middle, left, with 0 for no middle label. A value field without a row here
// keeps its template place when the panel's width changes.
constexpr SColumnRow kColumnRows[] = {
    {7029, 0, 7028},
    {7031, 0, 7030},
    {7033, 0, 7032},
    {7035, 0, 7034},
    {7037, 0, 7036},
    {7039, 0, 7038},
    {7041, 0, 7040},
    {7043, 0, 7042},
    {7045, 0, 7044},
    {7047, 0, 7046},
    {kPriceRowRightId, kPriceRowMiddleId, kLastPriceId},
    {kCloseRowRightId, kCloseRowMiddleId, kPreviousCloseId},
    {kLimitRowRightId, kLimitRowMiddleId, kLimitRowLeftId},
};

}  // namespace

std::span<const SPanelControl> PanelTemplate()
{
    return kTemplate;
}

QRect PanelUnitsToPixels(const QRect& units, int dpi)
{
    return MapDialogRect(units, SongDialogBaseUnits(dpi));
}

// The limit row's height is kept apart from the base height: at 96 dpi the panel is 236 high
// without the row and 254 with it.
SPanelSize PanelSize(int dpi)
{
    return {ScaleByDpi(kPanelWidth, dpi), ScaleByDpi(kBaseHeight, dpi), ScaleByDpi(kLimitRowHeight, dpi)};
}

SValueColumns ValueColumns(int clientWidth, int dpi)
{
    const int margin = ScaleByDpi(kColumnMargin, dpi);
    const int wide = ScaleByDpi(kWideCell, dpi);
    const int middle = ScaleByDpi(kMiddleCell, dpi);
    int cursor = clientWidth;
    // Each cell ends a margin left of the cursor and leaves the cursor at its left edge.
    const auto next = [&](int width) {
        cursor -= margin + width;
        return SCellSpan{cursor, width};
    };
    // The calls must run from right to left, as each moves the cursor on. At 96 dpi a width of 200
    // puts the right cell at 138, the middle one at 101 and the left one at 39.
    SValueColumns columns;
    columns.right = next(wide);
    columns.middle = next(middle);
    columns.left = next(wide);
    return columns;
}

std::span<const SColumnRow> ColumnRows()
{
    return kColumnRows;
}

std::optional<int> SeparatorY(const QRect& upper, const QRect& lower)
{
    // Bottoms are exclusive here, one past the last row of pixels.
    const int bottom = upper.y() + upper.height();
    // A row that ends, or a lower row that starts, at or above the panel's top edge gets no line.
    if (bottom <= 0 || lower.top() <= 0)
        return std::nullopt;
    // Halfway through the gap, rounded down: a bottom of 115 and a top of 124 give 119.
    return (bottom + lower.top()) / 2;
}

}  // namespace price_panel
