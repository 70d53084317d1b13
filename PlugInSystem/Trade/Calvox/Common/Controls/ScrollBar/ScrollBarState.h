#pragma once

// What a colour scroll bar knows: its SCROLLINFO, and how the scroll-bar requests change it.
// Setting a position by itself keeps it within minimum .. maximum - page, while a whole
// SCROLLINFO (and the bar's own scrolling) may reach maximum - page + 1, as the system's
// scroll bars do. Plain value, testable without a screen.
#include "Platform/Win32Types.h"

// A position limited to minimum .. maximum - page + 1, the furthest a bar with a page reaches.
[[nodiscard]] int LimitScrollPosition(const SCROLLINFO& info, int position);

class ScrollBarState {
public:
    // The position limited to maximum - page, then to at least the minimum; true when it changed.
    bool SetPos(int position);
    [[nodiscard]] int GetPos() const { return m_info.nPos; }
    // The range; the position limited to maximum - page + 1, then to at least the minimum.
    // Answers the position; true in changed when anything changed.
    int SetRange(int minimum, int maximum, bool* changed = nullptr);
    // The fields of the mask, in the order page, range, position, track position; true when
    // anything changed.
    bool SetScrollInfo(const SCROLLINFO& info);
    // Every field, whatever the caller's mask asks; false when its size field is below 28.
    bool GetScrollInfo(SCROLLINFO* info) const;
    [[nodiscard]] const SCROLLINFO& Info() const { return m_info; }
    void SetTrackPos(int position) { m_info.nTrackPos = position; }

    // The bar's own reaction to a scroll code: line -1/+1, page -/+ page, thumb codes the
    // track position, top the minimum, bottom the maximum, then limited to minimum ..
    // maximum - page + 1. True when the position moved.
    bool Scroll(UINT code);

    [[nodiscard]] int Limit(int position) const { return LimitScrollPosition(m_info, position); }
    [[nodiscard]] int Range() const { return m_info.nMax - m_info.nMin + 1; }

private:
    SCROLLINFO m_info{28, SIF_ALL, 0, 0, 0, 0, 0};
};
