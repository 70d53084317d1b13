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

void CParentNotifier::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_parent != kNullHwnd)
        (void)plat::PostMessage(m_parent, message, wParam, lParam);
}

void CParentNotifier::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_parent != kNullHwnd && plat::IsWindow(m_parent))
        (void)plat::SendMessage(m_parent, message, wParam, lParam);
}
