#include "Platform/Widgets/CDialog.h"

#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/Widgets/DialogPlacement.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The modal dialogs running now, the latest last.
std::vector<CDialog*>& OpenDialogs()
{
    static std::vector<CDialog*> dialogs;
    return dialogs;
}

}  // namespace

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
    OpenDialogs().push_back(this);
    const int result = plat::Presenter().RunModal(*this);
    std::erase(OpenDialogs(), this);
    m_running = false;
    DestroyWindow();
    return result;
}

bool CDialog::EndOpenDialog(const std::string& caption, int result)
{
    const std::vector<CDialog*>& open = OpenDialogs();
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog) {
        const QWidget* widget = (*dialog)->GetWidget();
        if (widget != nullptr && widget->windowTitle().toStdString() == caption) {
            (*dialog)->EndDialog(result);
            return true;
        }
    }
    return false;
}

CDialog* CDialog::LatestOpenDialog()
{
    return OpenDialogs().empty() ? nullptr : OpenDialogs().back();
}

bool CDialog::Create()
{
    if (!MakeWindow())
        return false;
    PlaceDialogOnShow(GetWidget(), WidgetOf(m_owner));
    ShowWindow(SW_SHOW);
    // Shown above its owner: a window is mapped where the server stacked it when it was made,
    // under every window raised since.
    GetWidget()->raise();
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
