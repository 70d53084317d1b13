#pragma once

// The manager dialog's geometry and small rules as plain functions: the notice, the tab strip,
// the two panes and the splitter between them, the stored pane height, the period filter and
// the submit-date notice. Sizes are pixels at 96 dpi scaled by the host's dpi.
#include "Platform/Win32Types.h"

#include <QPoint>
#include <QRect>

#include <string>

inline constexpr int kDefaultTopPaneHeight = 300;
inline constexpr int kMinTopPaneHeight = 30;  // exclusive
inline constexpr int kMaxTopPaneHeight = 10000;

// A stored upper-pane height outside (30, 10000] (scaled) starts at 300 (scaled).
[[nodiscard]] int ClampTopPaneHeight(int stored, int dpi);

// Combo index of the period filter to the period code (4: all periods), and back.
[[nodiscard]] BYTE PeriodOfFilterIndex(int index);
[[nodiscard]] int FilterIndexOfPeriod(int period);

// "可提交的条件单日期：…" for an open submit date, the preparation notice for a closed one, or
// "无" without a date; every text ends with one blank.
[[nodiscard]] std::string SubmitDateNotice(DWORD submitDate, bool open);

struct SOrderManagerInput {
    QRect client;
    int dpi = 96;
    int tabItemHeight = 0;  // height of the first tab
    int tabsRight = 0;      // right edge of the second tab, in tab-strip coordinates
    int topHeight = 0;      // the stored upper-pane height (pixels)
    QSize noticeSize;
    int filtersWidth = 0;  // what the filter row needs to show every control whole
};

struct SOrderManagerLayout {
    QRect notice;
    QRect tabs;
    QRect upper;
    QRect lower;
    QRect splitterBand;
};

[[nodiscard]] SOrderManagerLayout LayOutOrderManager(const SOrderManagerInput& in);

// Where a splitter drag may draw its guide line, and where a drop is taken.
[[nodiscard]] bool SplitterGuideAllowed(const SOrderManagerLayout& layout, int y, int dpi);
[[nodiscard]] bool SplitterDropAllowed(const SOrderManagerLayout& layout, int y, int dpi);
