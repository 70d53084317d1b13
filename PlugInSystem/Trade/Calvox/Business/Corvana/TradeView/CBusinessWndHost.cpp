/*
 * Keeps at most one business window instance and passes every call on to it. Open closes the old
 * instance, asks the prototype for a new one, creates its window if needed, then places and shows
 * it. The other methods look up the window handle afresh on each call instead of storing it, so
 * they do nothing once the window is gone. m_active is the only state, and CloseActive is the one
 * place that ends an instance.
 */
#include "Business/Corvana/TradeView/CBusinessWndHost.h"

#include "Business/Corvana/TradeView/RelayPacket.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Platform/CWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/TextFields.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <utility>

namespace {

void MoveTo(CWnd& window, const QRect& area)
{
    window.MoveWindow(area.x(), area.y(), area.width(), area.height());
}

}  // namespace

CBusinessWndHost::~CBusinessWndHost()
{
    CloseActive();
}

CWnd* CBusinessWndHost::ActiveWindow() const
{
    if (m_active == nullptr)
        return nullptr;
    const HWND hwnd = m_active->GetHwnd();
    return hwnd != kNullHwnd ? CWnd::FromHandle(hwnd) : nullptr;
}

CBusinessWndHost::OpenOutcome CBusinessWndHost::Open(ITradeBusiWnd* prototype, const QRect& area, bool hidden)
{
    // The old window goes first, so an opening that fails leaves the view with no business window,
    // not with the previous one.
    CloseActive();
    m_active = prototype != nullptr ? prototype->NewInstance() : nullptr;
    if (m_active == nullptr)
        return OpenOutcome::NoInstance;
    // An instance that already has its window skips Create.
    if (ActiveWindow() == nullptr && !m_active->Create(&m_view)) {
        CloseActive();
        return OpenOutcome::CreateFailed;
    }
    if (CWnd* window = ActiveWindow()) {
        // Placed before it is shown, so that it does not appear at a wrong position first.
        MoveTo(*window, area);
        window->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    }
    return OpenOutcome::Shown;
}

void CBusinessWndHost::GiveKeyboardToFirstField()
{
    QWidget* opened = CWidgetWnd::WidgetOf(ActiveWindow());
    // The window must be visible, its top-level window active and no modal dialog open; otherwise
    // the focus stays where it is.
    if (opened == nullptr || !opened->isVisible() || QApplication::activeWindow() != opened->window() ||
        QApplication::activeModalWidget() != nullptr)
        return;
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a button or another non-text widget inside the window does not count, and the first
    // text field still gets it.
    if (focus != nullptr && opened->isAncestorOf(focus) && plat::IsTextField(focus))
        return;
    if (QWidget* field = plat::FirstTextField(opened))
        field->setFocus(Qt::OtherFocusReason);
}

void CBusinessWndHost::CloseActive()
{
    // m_active is emptied before Close runs, so a call that comes back into the host meanwhile
    // finds no active window and cannot close the instance twice.
    if (ITradeBusiWnd* active = std::exchange(m_active, nullptr))
        active->Close();
}

void CBusinessWndHost::Place(const QRect& area)
{
    if (CWnd* window = ActiveWindow())
        MoveTo(*window, area);
}

void CBusinessWndHost::Show(bool show)
{
    if (CWnd* window = ActiveWindow())
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CBusinessWndHost::Refresh()
{
    if (m_active != nullptr)
        m_active->Refresh();
}

void CBusinessWndHost::PreTranslateMessage(MSG* msg)
{
    if (m_active != nullptr)
        (void)m_active->PreTranslateMessage(msg);
}

LRESULT CBusinessWndHost::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_active != nullptr ? m_active->GetHwnd() : kNullHwnd;
    // A result of 0 may come from the window itself or mean that there was none to ask.
    return plat::IsWindow(hwnd) ? plat::SendMessage(hwnd, message, wParam, lParam) : 0;
}

BOOL CBusinessWndHost::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_active != nullptr ? m_active->GetHwnd() : kNullHwnd;
    return plat::IsWindow(hwnd) ? plat::PostMessage(hwnd, message, wParam, lParam) : FALSE;
}

bool CBusinessWndHost::RelayAnswer(const TradeEventRecord& record)
{
    const HWND hwnd = m_active != nullptr ? m_active->GetHwnd() : kNullHwnd;
    if (!plat::IsWindow(hwnd))
        return false;
    // The packet is a local buffer and only its address travels in lParam, so it must be sent and
    // not posted: a posted message would be handled after the buffer is freed.
    std::vector<BYTE> packet = BuildRelayPacket(record);
    (void)plat::SendMessage(hwnd, WM_RECVPACKET_MESSAGE, 0, reinterpret_cast<LPARAM>(packet.data()));
    return true;
}
