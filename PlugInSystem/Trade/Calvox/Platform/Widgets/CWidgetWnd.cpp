/*
 * Wraps a widget as the surface of a window and finds its controls by numeric id.
 * CreateWidgetWindow comes first, since the widget is reached through the surface it attaches.
 * AddControl fills the id map and GetDlgItem reads it for the text, check, enable and notice
 * calls, so an unknown id ends in null there. Notices and deferred calls keep the window's handle
 * and test it before running, because the widget side may outlive the window.
 */
#include "Platform/Widgets/CWidgetWnd.h"

#include "Platform/Widgets/ControlKinds.h"
#include "Platform/Widgets/KeyboardReturn.h"
#include "Platform/Widgets/ModalKeeper.h"
#include "Platform/Widgets/WidgetSurface.h"
#include "Platform/WindowMessages.h"

#include <QPointer>
#include <QWidget>

#include <unordered_map>

// A QPointer turns null when Qt deletes its widget, so the id of a destroyed control finds nothing
// instead of a dangling pointer.
struct CWidgetWnd::Controls {
    std::unordered_map<int, QPointer<QWidget>> byId;
};

CWidgetWnd::CWidgetWnd() : m_controls(std::make_unique<Controls>()) {}

CWidgetWnd::~CWidgetWnd() = default;

bool CWidgetWnd::CreateWidgetWindow(QWidget* widget, CWnd* parent)
{
    if (GetSafeHwnd() != kNullHwnd)
        return false;
    if (widget == nullptr)
        widget = new QWidget;
    // A box that later opens over the window gives the keyboard back to the field typed into.
    plat::detail::WatchTextFields();
    // A modal window that opens over it stays above it, with or without a window manager.
    plat::detail::KeepModalWindowsOnTop();
    QWidget* parentWidget = WidgetOf(parent);
    // Reparenting comes before CreateHandle because setParent clears the window flags: a widget
    // that was top-level is embedded from here on, and isWindow() must report that. A widget that
    // already has a parent keeps both parent and flags.
    if (parentWidget != nullptr && widget->parentWidget() == nullptr)
        widget->setParent(parentWidget);
    // The surface's event filter needs the handle, so the surface comes second.
    if (!CreateHandle(widget->isWindow(), parent))
        return false;
    AttachSurface(std::make_unique<plat::detail::WidgetSurface>(widget, GetSafeHwnd()));
    return true;
}

QWidget* CWidgetWnd::GetWidget() const
{
    return WidgetOf(this);
}

QWidget* CWidgetWnd::WidgetOf(const CWnd* window)
{
    if (window == nullptr || window->Surface() == nullptr)
        return nullptr;
    return qobject_cast<QWidget*>(window->Surface()->Object());
}

void CWidgetWnd::AddControl(int id, QWidget* control)
{
    if (control == nullptr)
        return;
    if (control->parentWidget() == nullptr && GetWidget() != nullptr)
        control->setParent(GetWidget());
    // Adding under an id already in use replaces the entry; the earlier control is left as it is
    // but can't be found by that id any more.
    m_controls->byId[id] = control;
}

// The control must have been added before this call. Handlers add up: a second call for the same
// id and code connects another one beside the first.
void CWidgetWnd::OnNotice(int id, UINT code, std::function<void()> handler)
{
    QWidget* control = GetDlgItem(id);
    const plat::ControlKind* kind = plat::FindControlKind(control);
    if (kind == nullptr || !kind->connect || !handler)
        return;
    // The handle tells whether this object still exists: it is released before the object goes,
    // and never given again.
    const HWND hwnd = GetSafeHwnd();
    kind->connect(control, [hwnd, code, handler = std::move(handler)](UINT reported) {
        if (reported == code && plat::IsWindow(hwnd))
            handler();
    });
}

void CWidgetWnd::CallLater(std::function<void()> call)
{
    QWidget* widget = GetWidget();
    if (widget == nullptr || !call)
        return;
    const HWND hwnd = GetSafeHwnd();
    // With the widget as context, Qt drops the queued call if the widget is deleted first; the
    // handle test covers a widget still there after its window.
    QMetaObject::invokeMethod(
        widget,
        [hwnd, call = std::move(call)] {
            if (plat::IsWindow(hwnd))
                call();
        },
        Qt::QueuedConnection);
}

QWidget* CWidgetWnd::GetDlgItem(int id) const
{
    // The map isn't emptied when the window goes, so this test is what hides its controls
    // afterwards.
    if (GetSafeHwnd() == kNullHwnd)
        return nullptr;
    auto it = m_controls->byId.find(id);
    return it == m_controls->byId.end() ? nullptr : it->second.data();
}

void CWidgetWnd::SetDlgItemText(int id, const std::string& text)
{
    plat::SetControlText(GetDlgItem(id), text);
}

std::string CWidgetWnd::GetDlgItemText(int id) const
{
    return plat::ControlText(GetDlgItem(id));
}

// Any value but BST_CHECKED clears the check, BST_INDETERMINATE included.
void CWidgetWnd::CheckDlgButton(int id, UINT check)
{
    (void)plat::SetControlChecked(GetDlgItem(id), check == BST_CHECKED);
}

UINT CWidgetWnd::IsDlgButtonChecked(int id) const
{
    return plat::IsControlChecked(GetDlgItem(id)) ? BST_CHECKED : BST_UNCHECKED;
}

void CWidgetWnd::EnableDlgItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CWidgetWnd::ShowDlgItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}
