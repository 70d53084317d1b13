/*
 * Ties a C++ object to a handle in the registry and turns messages for it into virtual calls or
 * bound handlers. CreateHandle registers the object and fixes its thread; after that WindowProc is
 * the one place where a message is routed. DestroyWindow runs the teardown in order: WM_DESTROY,
 * then the children, then timers and handle, then the surface. Text and visibility calls go to the
 * surface when there is one. The destructor does a reduced teardown that calls no virtual handler.
 */
#include "Platform/CWnd.h"

#include "Platform/Check.h"
#include "Platform/IWindowSurface.h"
#include "Platform/ThreadDispatcher.h"
#include "Platform/WindowMessages.h"
#include "Platform/WindowRegistry.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using plat::detail::ThreadDispatcher;
using plat::detail::WindowRegistry;

// Holds one handler per message number, a later one replacing the earlier, and plain pointers to
// children that the window does not own.
struct CWnd::Impl {
    std::unordered_map<UINT, MessageHandler> handlers;
    std::vector<CWnd*> children;
};

CWnd::CWnd() : m_impl(std::make_unique<Impl>()), m_thread(std::this_thread::get_id()) {}

CWnd::~CWnd()
{
    // Derived handlers are gone by now: release the handle and the surface without them.
    CALVOX_CHECK_X(m_hWnd == kNullHwnd || IsOwnThread(), lcWindows,
                   "a window is destroyed on a thread other than its own", (void)0);
    ReleaseHandle();
    // Children are only unlinked here, not destroyed as in DestroyWindow. Without this their own
    // destructors would reach into the parent's freed child list.
    for (CWnd* child : m_impl->children)
        child->m_parent = nullptr;
    if (m_parent != nullptr)
        std::erase(m_parent->m_impl->children, this);
}

void CWnd::ReleaseHandle()
{
    if (m_hWnd == kNullHwnd)
        return;
    // The timers live with the window's own thread; the registry knows which one that is.
    WindowRegistry::Instance().WithDispatcherOf(m_hWnd, [this](ThreadDispatcher& d) { d.KillTimers(m_hWnd); });
    // Must come after the timers are killed, because the dispatcher is looked up by this handle.
    WindowRegistry::Instance().Remove(m_hWnd);
    m_hWnd = kNullHwnd;
}

bool CWnd::CreateHandle(bool topLevel, CWnd* parent)
{
    if (m_hWnd != kNullHwnd)
        return false;
    // The owner is the thread that makes the handle, which may differ from the one that
    // constructed the object.
    m_thread = std::this_thread::get_id();
    m_hWnd = WindowRegistry::Instance().Add(this, &ThreadDispatcher::Current(), topLevel);
    m_parent = parent;
    if (parent != nullptr)
        parent->m_impl->children.push_back(this);
    return true;
}

void CWnd::AttachSurface(std::unique_ptr<IWindowSurface> surface)
{
    // Without a handle the surface is not kept: it dies with the parameter when the call returns.
    if (m_hWnd != kNullHwnd)
        m_surface = std::move(surface);
}

bool CWnd::CreateMessageWindow()
{
    return CreateHandle(false, nullptr);
}

void CWnd::DestroyWindow()
{
    if (m_hWnd == kNullHwnd)
        return;
    CALVOX_CHECK_X(IsOwnThread(), lcWindows, "DestroyWindow from a thread other than the window's", return );
    // Sent while handle, surface and children still exist, so that OnDestroy can use them.
    WindowProc(WM_DESTROY, 0, 0);
    // Children go with their parent, after the parent has seen WM_DESTROY.
    const std::vector<CWnd*> children = m_impl->children;
    // The loop walks a copy, so a change to the child list during a child's teardown does not
    // disturb the iteration.
    for (CWnd* child : children)
        child->DestroyWindow();
    ReleaseHandle();
    m_surface.reset();
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return WindowRegistry::Instance().FindOnThisThread(hwnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // From another thread the object may be destroyed at any moment: the handle is the safe
    // route, and the send goes that way.
    CALVOX_CHECK_X(IsOwnThread(), lcWindows, "a window's own SendMessage from another thread; send by handle", (void)0);
    return plat::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return plat::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::OnMessage(UINT message, MessageHandler handler)
{
    if (message != 0)
        m_impl->handlers[message] = std::move(handler);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages named in this switch never reach the bound handlers, so OnMessage has no effect for
    // them here. An unhandled WM_COMMAND goes straight to DefWindowProc.
    switch (message) {
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_SIZE:
        // The low word is the width and the high word the height: lParam 0x02580320 gives cx 800
        // and cy 600.
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_COPYDATA: return OnCopyData(HwndFromValue(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                  HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    default: {
        auto it = m_impl->handlers.find(message);
        if (it != m_impl->handlers.end()) {
            // The handler may destroy this window: keep it alive for the call.
            MessageHandler handler = it->second;
            return handler(wParam, lParam);
        }
        break;
    }
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    if (m_hWnd == kNullHwnd)
        return 0;
    // The timer is set in the calling thread's dispatcher, so a call from another thread would put
    // it in the wrong one; it is refused with 0.
    CALVOX_CHECK_X(IsOwnThread(), lcWindows, "SetTimer from a thread other than the window's", return 0);
    ThreadDispatcher::Current().SetTimer(m_hWnd, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    if (m_hWnd == kNullHwnd)
        return FALSE;
    CALVOX_CHECK_X(IsOwnThread(), lcWindows, "KillTimer from a thread other than the window's", return FALSE);
    return ThreadDispatcher::Current().KillTimer(m_hWnd, id) ? TRUE : FALSE;
}

void CWnd::SetWindowText(const std::string& text)
{
    if (m_surface)
        m_surface->SetText(text);
    else
        m_text = text;
}

std::string CWnd::GetWindowText() const
{
    // Reads from the same place SetWindowText writes to: the surface if present, else m_text.
    return m_surface ? m_surface->Text() : m_text;
}

BOOL CWnd::ShowWindow(int command)
{
    // A message window has no surface, so the result is FALSE whatever the command.
    return m_surface && m_surface->Show(command) ? TRUE : FALSE;
}

bool CWnd::IsWindowVisible() const
{
    return m_surface && m_surface->IsVisible();
}

void CWnd::EnableWindow(bool enable)
{
    if (m_surface)
        m_surface->Enable(enable);
}

bool CWnd::IsWindowEnabled() const
{
    return m_surface && m_surface->IsEnabled();
}

void CWnd::MoveWindow(int x, int y, int width, int height)
{
    if (m_surface)
        m_surface->Move(x, y, width, height);
}

void CWnd::OnTimer(UINT_PTR) {}
BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    // FALSE means not handled, which lets WindowProc pass the command on to DefWindowProc.
    return FALSE;
}
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnShowWindow(BOOL, UINT) {}
BOOL CWnd::OnCopyData(HWND, const COPYDATASTRUCT*)
{
    return FALSE;
}
void CWnd::OnClose()
{
    // Closing destroys the window by default; an override that does not call this keeps it open.
    DestroyWindow();
}
void CWnd::OnDestroy() {}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
