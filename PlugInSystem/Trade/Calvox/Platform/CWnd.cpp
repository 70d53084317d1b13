#include "Platform/CWnd.h"

#include "Platform/ThreadDispatcher.h"
#include "Platform/WindowEventFilter.h"
#include "Platform/WindowMessages.h"
#include "Platform/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <unordered_map>
#include <vector>

using plat::detail::ThreadDispatcher;
using plat::detail::WindowRegistry;

namespace {

std::string WidgetText(const QWidget* w)
{
    QString text;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        text = edit->text();
    else if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* combo = qobject_cast<const QComboBox*>(w))
        text = combo->currentText();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<const QTextEdit*>(w))
        text = rich->toPlainText();
    else
        text = w->windowTitle();
    return text.toStdString();
}

void SetWidgetText(QWidget* w, const std::string& utf8)
{
    const QString text = QString::fromStdString(utf8);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
    else
        w->setWindowTitle(text);
}

}  // namespace

struct CWnd::Impl {
    QPointer<QWidget> widget;
    plat::detail::WindowEventFilter* filter = nullptr;
    std::unordered_map<UINT, MessageHandler> handlers;
    std::unordered_map<int, QPointer<QWidget>> controls;
    std::vector<CWnd*> children;
};

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) {}

CWnd::~CWnd()
{
    // Derived handlers are gone by now: release the handle and the widget without them.
    if (m_hWnd != kNullHwnd) {
        ThreadDispatcher::Current().KillTimers(m_hWnd);
        WindowRegistry::Instance().Remove(m_hWnd);
        m_hWnd = kNullHwnd;
    }
    for (CWnd* child : m_impl->children)
        child->m_parent = nullptr;
    if (m_parent != nullptr)
        std::erase(m_parent->m_impl->children, this);
    delete m_impl->filter;
    if (m_impl->widget)
        m_impl->widget->deleteLater();
}

bool CWnd::Register(bool topLevel)
{
    if (m_hWnd != kNullHwnd)
        return false;
    m_hWnd = WindowRegistry::Instance().Add(this, &ThreadDispatcher::Current(), topLevel);
    return true;
}

bool CWnd::CreateMessageWindow()
{
    return Register(false);
}

bool CWnd::CreateWidgetWindow(QWidget* widget, CWnd* parent)
{
    if (m_hWnd != kNullHwnd)
        return false;
    if (widget == nullptr)
        widget = new QWidget;
    if (parent != nullptr && parent->GetWidget() != nullptr && widget->parentWidget() == nullptr)
        widget->setParent(parent->GetWidget());
    if (!Register(widget->isWindow()))
        return false;
    m_parent = parent;
    if (parent != nullptr)
        parent->m_impl->children.push_back(this);
    m_impl->widget = widget;
    m_impl->filter = new plat::detail::WindowEventFilter(m_hWnd);
    widget->installEventFilter(m_impl->filter);
    return true;
}

void CWnd::DestroyWindow()
{
    if (m_hWnd == kNullHwnd)
        return;
    const HWND hwnd = m_hWnd;
    WindowProc(WM_DESTROY, 0, 0);
    // Children go with their parent, after the parent has seen WM_DESTROY.
    const std::vector<CWnd*> children = m_impl->children;
    for (CWnd* child : children)
        child->DestroyWindow();
    ThreadDispatcher::Current().KillTimers(hwnd);
    WindowRegistry::Instance().Remove(hwnd);
    m_hWnd = kNullHwnd;
    if (m_impl->widget) {
        m_impl->widget->removeEventFilter(m_impl->filter);
        m_impl->widget->hide();
        m_impl->widget->deleteLater();  // we may be inside one of its own event handlers
        m_impl->widget = nullptr;
    }
    delete m_impl->filter;
    m_impl->filter = nullptr;
    m_impl->controls.clear();
}

QWidget* CWnd::GetWidget() const
{
    return m_impl->widget.data();
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return WindowRegistry::Instance().FindOnThisThread(hwnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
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
    switch (message) {
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_SIZE:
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
    ThreadDispatcher::Current().SetTimer(m_hWnd, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    if (m_hWnd == kNullHwnd)
        return FALSE;
    return ThreadDispatcher::Current().KillTimer(m_hWnd, id) ? TRUE : FALSE;
}

void CWnd::SetWindowText(const std::string& text)
{
    if (QWidget* w = GetWidget())
        SetWidgetText(w, text);
}

std::string CWnd::GetWindowText() const
{
    const QWidget* w = GetWidget();
    return w != nullptr ? WidgetText(w) : std::string();
}

BOOL CWnd::ShowWindow(int command)
{
    QWidget* w = GetWidget();
    if (w == nullptr)
        return FALSE;
    const BOOL wasVisible = w->isVisible() ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    default: w->show(); break;
    }
    return wasVisible;
}

bool CWnd::IsWindowVisible() const
{
    const QWidget* w = GetWidget();
    return w != nullptr && w->isVisible();
}

void CWnd::EnableWindow(bool enable)
{
    if (QWidget* w = GetWidget())
        w->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const
{
    const QWidget* w = GetWidget();
    return w != nullptr && w->isEnabled();
}

void CWnd::MoveWindow(int x, int y, int width, int height)
{
    if (QWidget* w = GetWidget())
        w->setGeometry(x, y, width, height);
}

void CWnd::AddControl(int id, QWidget* control)
{
    if (control == nullptr)
        return;
    if (control->parentWidget() == nullptr && GetWidget() != nullptr)
        control->setParent(GetWidget());
    m_impl->controls[id] = control;
    const HWND hwnd = m_hWnd;  // handlers must not outlive the window: post by handle
    const auto command = [hwnd, id](UINT code) { plat::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, code), 0); };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, control, [command] { command(BN_CLICKED); });
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        QObject::connect(edit, &QLineEdit::textChanged, control, [command] { command(EN_CHANGE); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, &QComboBox::activated, control, [command] { command(CBN_SELCHANGE); });
}

QWidget* CWnd::GetDlgItem(int id) const
{
    auto it = m_impl->controls.find(id);
    return it == m_impl->controls.end() ? nullptr : it->second.data();
}

void CWnd::SetDlgItemText(int id, const std::string& text)
{
    if (QWidget* w = GetDlgItem(id))
        SetWidgetText(w, text);
}

std::string CWnd::GetDlgItemText(int id) const
{
    const QWidget* w = GetDlgItem(id);
    return w != nullptr ? WidgetText(w) : std::string();
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        button->setChecked(check == BST_CHECKED);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CWnd::EnableDlgItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CWnd::ShowDlgItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

void CWnd::OnTimer(UINT_PTR) {}
BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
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
    DestroyWindow();
}
void CWnd::OnDestroy() {}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
