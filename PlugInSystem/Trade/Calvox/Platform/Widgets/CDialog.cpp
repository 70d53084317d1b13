#include "Platform/Widgets/CDialog.h"

#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QWidget>

CDialog::CDialog(CWnd* parent) : m_owner(parent) {}

CDialog::~CDialog() = default;

bool CDialog::MakeWindow()
{
    if (GetSafeHwnd() != kNullHwnd)
        return false;
    QWidget* ownerWidget = WidgetOf(m_owner);
    auto* widget = new QWidget(ownerWidget, Qt::Dialog);
    if (!CreateWidgetWindow(widget))
        return false;
    if (!OnInitDialog())
        return false;
    // The form's OK and Cancel buttons, whichever kind they are, end the dialog as Enter and
    // Escape do.
    OnClicked(IDOK, [this] { OnOK(); });
    OnClicked(IDCANCEL, [this] { OnCancel(); });
    return true;
}

int CDialog::DoModal()
{
    if (!MakeWindow())
        return -1;
    m_running = true;
    m_result = IDCANCEL;
    const int result = plat::Presenter().RunModal(*this);
    m_running = false;
    DestroyWindow();
    return result;
}

bool CDialog::Create()
{
    if (!MakeWindow())
        return false;
    ShowWindow(SW_SHOW);
    return true;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_running = false;
    if (QWidget* w = GetWidget())
        w->hide();
}

bool CDialog::OnInitDialog()
{
    return true;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// IDOK and IDCANCEL from outside the dialog (another deliverable, a posted command).
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

void CDialog::OnClose()
{
    OnCancel();
}

void CDialog::OnKeyDown(UINT virtualKey, UINT, UINT)
{
    if (virtualKey == VK_RETURN)
        OnOK();
    else if (virtualKey == VK_ESCAPE)
        OnCancel();
}
