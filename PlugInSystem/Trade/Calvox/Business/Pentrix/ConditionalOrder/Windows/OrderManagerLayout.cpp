/*
 * Computes the manager dialog's rectangles from measured sizes, without touching a window.
 * LayOutOrderManager places notice and tabs first, then divides the space below them at the given
 * pane height; its result feeds the two splitter tests, which measure from the panes' outer edges.
 * The other functions map stored or packed values to what the dialog shows and keep no state.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerLayout.h"

#include "Common/Controls/DpiScale.h"

#include <cstdio>

namespace {

constexpr int kNoticeRightMargin = 10;
constexpr int kTabTop = 30;
constexpr int kTabHeight = 30;
constexpr int kTabSlack = 5;
constexpr int kPaneGap = 3;
constexpr int kRowUnit = 25;  // the splitter's limits are counted in rows of this height
constexpr int kSplitterHalf = 2;

int Px(int value, int dpi)
{
    return ScaleByDpi(value, dpi);
}

}  // namespace

// A value out of range falls back to the default and not to the nearest bound: at 96 dpi 30 gives
// 300, while 31 and 10000 are kept. The stored height is in scaled pixels, like the bounds.
int ClampTopPaneHeight(int stored, int dpi)
{
    if (stored <= Px(kMinTopPaneHeight, dpi) || stored > Px(kMaxTopPaneHeight, dpi))
        return Px(kDefaultTopPaneHeight, dpi);
    return stored;
}

BYTE PeriodOfFilterIndex(int index)
{
    // Index 0 and a missing selection (-1) both mean all periods; 1 to 4 map to 0 to 3, and
    // FilterIndexOfPeriod reverses this.
    return index >= 1 && index <= 4 ? static_cast<BYTE>(index - 1) : BYTE{4};
}

int FilterIndexOfPeriod(int period)
{
    return period >= 0 && period <= 3 ? period + 1 : 0;
}

std::string SubmitDateNotice(DWORD submitDate, bool open)
{
    if (submitDate == 0)
        return "可提交的条件单日期：无 ";
    const int year = static_cast<int>(submitDate / 10000);
    const int month = static_cast<int>(submitDate / 100 % 100);
    const int day = static_cast<int>(submitDate % 100);
    char text[160];
    // Both formats take year, month and day in this order, so they can share one argument list.
    std::snprintf(text, sizeof text,
                  open ? "可提交的条件单日期：%04d/%02d/%02d "
                       : "系统正在为下一交易日（%04d/%02d/%02d）做准备，暂不支持条件提交 ",
                  year, month, day);
    return text;
}

SOrderManagerLayout LayOutOrderManager(const SOrderManagerInput& in)
{
    SOrderManagerLayout out;
    const QRect& client = in.client;
    const int dpi = in.dpi;
    const int noticeRight = client.left() + client.width() - Px(kNoticeRightMargin, dpi);
    out.notice =
        QRect(noticeRight - in.noticeSize.width(), client.top() + (Px(kTabTop, dpi) - in.noticeSize.height()) / 2,
              in.noticeSize.width(), in.noticeSize.height());
    out.tabs =
        QRect(client.left(), client.top() + Px(kTabTop, dpi), in.tabsRight + Px(kTabSlack, dpi), Px(kTabHeight, dpi));
    // The notice stands at the right end of the filters' row; where the filters need that room
    // it moves down to the right end of the tabs' row, which the two tabs leave free.
    if (out.notice.left() < client.left() + in.filtersWidth)
        out.notice.moveTop(out.tabs.top() + (out.tabs.height() - in.noticeSize.height()) / 2);
    const int top = out.tabs.top() + in.tabItemHeight + Px(kPaneGap, dpi);
    int h = in.topHeight;
    const int bottom = client.top() + client.height();
    // A height that exceeds the client height less four rows is replaced by a third of the client:
    // at 96 dpi and a client 400 high, 300 stays and 350 becomes 133.
    if (bottom - 4 * Px(kRowUnit, dpi) - client.top() < h)
        h = client.height() / 3;
    // QRect corners are inclusive, hence the -1. With top 63, h 300 and 96 dpi the upper pane ends
    // at 360 and the lower starts at 365, leaving four pixels between them.
    out.upper = QRect(QPoint(client.left(), top), QPoint(client.right(), top + h - Px(kSplitterHalf, dpi) - 1));
    out.lower = QRect(QPoint(client.left(), top + h + Px(kSplitterHalf, dpi)), QPoint(client.right(), bottom - 1));
    out.splitterBand = QRect(QPoint(client.left(), out.upper.bottom() + 1), QPoint(client.right(), bottom - 1));
    return out;
}

// Stricter than the drop test: with the panes spanning 63 to 599 at 96 dpi, the guide is allowed
// for 188 < y < 450 and a drop for 163 < y < 500.
bool SplitterGuideAllowed(const SOrderManagerLayout& layout, int y, int dpi)
{
    return y > layout.upper.top() + 5 * Px(kRowUnit, dpi) && y < layout.lower.bottom() + 1 - 6 * Px(kRowUnit, dpi);
}

bool SplitterDropAllowed(const SOrderManagerLayout& layout, int y, int dpi)
{
    return y > layout.upper.top() + 4 * Px(kRowUnit, dpi) && y < layout.lower.bottom() + 1 - 4 * Px(kRowUnit, dpi);
}
