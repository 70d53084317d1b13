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

void CNoticePopups::ShowMessageWnd(const char* title, const char* text)
{
    Show(m_notice, Kind::Notice, title, text, kNullHwnd);
}

void CNoticePopups::ShowUpdateMessageWnd(HWND notifyWindow, const char* title, const char* text)
{
    Show(m_update, Kind::Update, title, text, notifyWindow);
}

void CNoticePopups::Show(std::unique_ptr<INoticeWindow>& window, Kind kind, const char* title, const char* text,
                         HWND notifyWindow)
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
        if (!window->Create(title != nullptr ? title : "", Scaled(kWidth, dpi), Scaled(kHeight, dpi), owner))
            return;
    }
    window->SetContent(text != nullptr ? text : "", notifyWindow);
    window->ShowOnTop();
    window->MoveToCornerOf(owner);
}

void CNoticePopups::DestroyAll()
{
    for (std::unique_ptr<INoticeWindow>* window : {&m_notice, &m_update}) {
        if (*window && (*window)->HasWindow())
            (*window)->DestroyWindow();
        window->reset();
    }
}
