#pragma once

// The price panel's controls and geometry as plain functions of the screen's dpi and the
// panel's width: where the template puts each control, the panel's sizes, the value columns
// right-aligned to the panel's width, and the separators between the order-book blocks.
#include <QRect>

#include <array>
#include <optional>
#include <span>

namespace price_panel {

// The value fields: 26 consecutive ids, the order-book fields first.
inline constexpr int kFirstValueId = 7028;
inline constexpr int kValueCount = 26;
// Level 1 (the best) first.
inline constexpr std::array<int, 5> kAskPriceIds{7036, 7034, 7032, 7030, 7028};
inline constexpr std::array<int, 5> kAskVolumeIds{7037, 7035, 7033, 7031, 7029};
inline constexpr std::array<int, 5> kBidPriceIds{7038, 7040, 7042, 7044, 7046};
inline constexpr std::array<int, 5> kBidVolumeIds{7039, 7041, 7043, 7045, 7047};
// The three rows under the order book: left value, right value.
inline constexpr int kLastPriceId = 7048;  // net price of a bond
inline constexpr int kPreviousCloseId = 7049;
inline constexpr int kPriceRowRightId = 7050;  // limit-up price, full price of a bond
inline constexpr int kCloseRowRightId = 7051;  // limit-down price, accrued interest of a bond
inline constexpr int kLimitRowLeftId = 7052;   // buy limit, limit-up price of a bond
inline constexpr int kLimitRowRightId = 7053;  // sell limit, limit-down price of a bond
// The labels of those rows: at the left, then in the middle.
inline constexpr int kPriceRowLabelId = 7056;
inline constexpr int kPriceRowMiddleId = 7057;
inline constexpr int kCloseRowLabelId = 7058;
inline constexpr int kCloseRowMiddleId = 7059;
inline constexpr int kLimitRowLabelId = 7060;
inline constexpr int kLimitRowMiddleId = 7061;

// One control of the template, in dialog units. Labels carry their text; the order-book row
// labels have no id (0).
struct SPanelControl {
    int id;
    const char* label;  // null for a value field
    QRect units;
};

// Every control in creation order: the labels, then the value fields by id.
[[nodiscard]] std::span<const SPanelControl> PanelTemplate();

// Dialog units in pixels. The template was laid out for a 12-pixel Song face, whose base
// units are 6 × 12 pixels at 96 dpi; the panel's outer size is fixed in pixels, so the units
// keep that ratio at every dpi instead of following the installed face: 1.5 × dpi / 96 pixels
// a unit, each edge rounded.
[[nodiscard]] QRect PanelUnitsToPixels(const QRect& units, int dpi);

struct SPanelSize {
    int width = 0;
    int baseHeight = 0;      // without the limit row
    int limitRowHeight = 0;  // added while the limit row shows
    bool operator==(const SPanelSize&) const = default;
};
[[nodiscard]] SPanelSize PanelSize(int dpi);

// The x extent of one cell of the value columns.
struct SCellSpan {
    int left = 0;
    int width = 0;
    bool operator==(const SCellSpan&) const = default;
};

// The three cells of every row, right to left from the client's right edge: a margin, the
// right cell, a margin, the middle cell (a gap in the order-book rows), a margin, the left cell.
struct SValueColumns {
    SCellSpan right;
    SCellSpan middle;
    SCellSpan left;
    bool operator==(const SValueColumns&) const = default;
};
[[nodiscard]] SValueColumns ValueColumns(int clientWidth, int dpi);

// The controls of the thirteen rows the columns apply to; 0 in the middle is a gap.
struct SColumnRow {
    int right;
    int middle;
    int left;
};
[[nodiscard]] std::span<const SColumnRow> ColumnRows();

// The y of the line between two blocks of rows: halfway between the bottom of the upper
// block's last control and the top of the lower block's first, when both are below the top.
[[nodiscard]] std::optional<int> SeparatorY(const QRect& upper, const QRect& lower);

}  // namespace price_panel
