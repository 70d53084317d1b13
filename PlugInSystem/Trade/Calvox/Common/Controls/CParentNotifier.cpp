/*
 * Remembers the window by handle, not by pointer, when Attach registers the control; Post and Send
 * then go through that handle.
 */
#include "Common/Controls/CParentNotifier.h"

#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"

void CParentNotifier::Attach(int id, CWidgetWnd* parent, QWidget* control)
{
    m_id = id;
    m_parent = parent != nullptr ? parent->GetSafeHwnd() : kNullHwnd;
    if (parent != nullptr)
        parent->AddControl(id, control);
}

BOOL CParentNotifier::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Checks only that a handle was set; for a window already destroyed, the result is whatever
    // PostMessage returns.
    return m_parent != kNullHwnd ? plat::PostMessage(m_parent, message, wParam, lParam) : FALSE;
}

LRESULT CParentNotifier::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ParentAlive() ? plat::SendMessage(m_parent, message, wParam, lParam) : 0;
}

bool CParentNotifier::ParentAlive() const
{
    return m_parent != kNullHwnd && plat::IsWindow(m_parent);
}
