/*
 * Holds one scroll bar's range, page, position and track position, and changes them on request.
 * LimitScrollPosition is the shared rule for the furthest position, and the setters other than
 * SetPos and SetTrackPos go through it or repeat its upper bound. The changing methods report
 * whether anything moved by comparing old and new values.
 */
#include "Common/Controls/ScrollBar/ScrollBarState.h"

#include <algorithm>

namespace {

constexpr UINT kScrollInfoSize = 28;

// Signed, so that a page larger than the maximum gives a negative bound instead of wrapping round.
int Page(const SCROLLINFO& info)
{
    return static_cast<int>(info.nPage);
}

}  // namespace

int LimitScrollPosition(const SCROLLINFO& info, int position)
{
    // The minimum is applied last and so wins when the page exceeds the range: 0 to 4 with page 10
    // has an upper bound of -5, and the answer is 0.
    return std::max(info.nMin, std::min(position, info.nMax - Page(info) + 1));
}

bool ScrollBarState::SetPos(int position)
{
    // One less than Limit allows: for range 0 to 99 and page 10, a request for 95 ends at 89 here
    // and at 90 there.
    const int limited = std::max(m_info.nMin, std::min(position, m_info.nMax - Page(m_info)));
    if (limited == m_info.nPos)
        return false;
    m_info.nPos = limited;
    return true;
}

int ScrollBarState::SetRange(int minimum, int maximum, bool* changed)
{
    const SCROLLINFO before = m_info;
    m_info.nMin = minimum;
    m_info.nMax = maximum;
    // Must follow the new bounds, since Limit reads them from m_info.
    m_info.nPos = Limit(m_info.nPos);
    if (changed != nullptr)
        *changed = !(before == m_info);
    return m_info.nPos;
}

bool ScrollBarState::SetScrollInfo(const SCROLLINFO& info)
{
    const SCROLLINFO before = m_info;
    // The page is handled before the range, so the position is pulled back against the old
    // maximum: range 0 to 99 at 90 with a new page of 20 moves to 80. Position and track position
    // come after the range and are limited by the new one.
    if (info.fMask & SIF_PAGE) {
        m_info.nPage = info.nPage;
        m_info.nPos = std::min(m_info.nPos, m_info.nMax - Page(m_info) + 1);
    }
    if (info.fMask & SIF_RANGE) {
        m_info.nMin = info.nMin;
        m_info.nMax = info.nMax;
    }
    if (info.fMask & SIF_POS)
        m_info.nPos = Limit(info.nPos);
    if (info.fMask & SIF_TRACKPOS)
        m_info.nTrackPos = Limit(info.nTrackPos);
    return !(before == m_info);
}

// The caller sets cbSize beforehand; on success the copy replaces it and fMask with the bar's own
// values.
bool ScrollBarState::GetScrollInfo(SCROLLINFO* info) const
{
    if (info == nullptr || info->cbSize < kScrollInfoSize)
        return false;
    *info = m_info;
    return true;
}

bool ScrollBarState::Scroll(UINT code)
{
    int position = m_info.nPos;
    switch (code) {
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= Page(m_info); break;
    case SB_PAGEDOWN: position += Page(m_info); break;
    // The track position has to be stored before either thumb code arrives.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = m_info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = m_info.nMax; break;
    default: return false;
    }
    // The range's minimum, not 0, is the top: with a minimum above 0 the top stays inside it.
    position = Limit(position);
    if (position == m_info.nPos)
        return false;
    m_info.nPos = position;
    return true;
}
