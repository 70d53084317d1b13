/*
 * Keeps a small pool of notice windows plus one update window and shows texts in them.
 * ShowMessageWnd picks a slot, whose index sets how far above the corner the window sits. Show,
 * shared by both kinds, makes the object and its window when missing, then sets the text, shows
 * the window and places it.
 */
#include "Business/Corvana/Notices/CNoticePopups.h"

#include "Business/Corvana/Notices/INoticeWindow.h"
#include "Common/Controls/DpiScale.h"

#include <utility>

namespace {

constexpr int kDefaultDpi = 96;

}  // namespace

CNoticePopups::CNoticePopups(std::function<int()> dpi, std::function<HWND()> owner)
    : m_dpi(std::move(dpi)), m_owner(std::move(owner))
{
}

CNoticePopups::~CNoticePopups()
{
    DestroyAll();
}

int CNoticePopups::Scaled(int length, int dpi)
{
    // Truncated, as the windows scale their own parts, so the parts fit the window they fill.
    return ScaleByDpi(length, dpi > 0 ? dpi : kDefaultDpi);
}

std::vector<INoticeWindow*> CNoticePopups::NoticeWindows() const
{
    std::vector<INoticeWindow*> windows;
    for (const auto& slot : m_notices)
        if (slot.first)
            windows.push_back(slot.first.get());
    return windows;
}

// Takes the lowest slot that is empty or not on screen, so the stack fills from the corner up;
// failing that a new slot, up to the limit; then the slot with the smallest showing number.
std::size_t CNoticePopups::FreeNoticeSlot()
{
    for (std::size_t slot = 0; slot < m_notices.size(); ++slot)
        if (!m_notices[slot].first || !m_notices[slot].first->IsShown())
            return slot;
    if (m_notices.size() < kMostNotices) {
        m_notices.emplace_back();
        return m_notices.size() - 1;
    }
    std::size_t oldest = 0;
    for (std::size_t slot = 1; slot < m_notices.size(); ++slot)
        if (m_notices[slot].second < m_notices[oldest].second)
            oldest = slot;
    return oldest;
}

void CNoticePopups::ShowMessageWnd(const char* title, const char* text)
{
    const std::size_t slot = FreeNoticeSlot();
    const int dpi = m_dpi ? m_dpi() : kDefaultDpi;
    // At 144 dpi the height is 210 * 144 / 96 = 315, so slot 2 is lifted 630 pixels.
    Show(m_notices[slot].first, Kind::Notice, title, text, kNullHwnd, static_cast<int>(slot) * Scaled(kHeight, dpi));
    // The slot stays empty when there is no factory or it returns null; it then gets no number and
    // can be picked again.
    if (m_notices[slot].first) {
        m_notices[slot].second = ++m_shown;
        m_lastNotice = m_notices[slot].first.get();
    }
}

void CNoticePopups::ShowUpdateMessageWnd(HWND notifyWindow, const char* title, const char* text)
{
    Show(m_update, Kind::Update, title, text, notifyWindow, 0);
}

void CNoticePopups::Show(std::unique_ptr<INoticeWindow>& window, Kind kind, const char* title, const char* text,
                         HWND notifyWindow, int lift)
{
    if (!window) {
        if (!m_factory)
            return;
        window = m_factory(kind);
        if (!window)
            return;
    }
    const HWND owner = m_owner ? m_owner() : kNullHwnd;
    if (!window->HasWindow()) {
        const int dpi = m_dpi ? m_dpi() : kDefaultDpi;
        // A failed creation keeps the object, so a later call can try again with it.
        if (!window->Create(title != nullptr ? title : "", Scaled(kWidth, dpi), Scaled(kHeight, dpi), owner))
            return;
    }
    window->SetContent(text != nullptr ? text : "", notifyWindow);
    window->ShowOnTop();
    window->MoveToCornerOf(owner, lift);
}

void CNoticePopups::DestroyAll()
{
    std::vector<std::unique_ptr<INoticeWindow>*> windows;
    for (auto& slot : m_notices)
        windows.push_back(&slot.first);
    windows.push_back(&m_update);
    for (std::unique_ptr<INoticeWindow>* window : windows) {
        if (*window && (*window)->HasWindow())
            (*window)->DestroyWindow();
        window->reset();
    }
    m_notices.clear();
    // This pointer does not own its window, so it must not outlive the slots.
    m_lastNotice = nullptr;
}
