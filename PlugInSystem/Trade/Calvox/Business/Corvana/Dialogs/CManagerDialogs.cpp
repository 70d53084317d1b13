#include "Business/Corvana/Dialogs/CManagerDialogs.h"

#include "Business/Corvana/Dialogs/CConfirmDlg.h"
#include "Business/Corvana/Dialogs/CDlgExit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"

#include "Common/Interfaces/ExitChoice.h"
#include "Platform/WindowMessages.h"
#include <QAbstractItemModel>

#include <QWidget>

#include <utility>

namespace {

constexpr int kDefaultDpi = 96;
constexpr const char* kListClass = "CMgListCtrlBase";

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

CManagerDialogs::CManagerDialogs(std::function<int()> dpi, std::function<HWND()> mainWindow)
    : m_dpi(std::move(dpi)), m_mainWindow(std::move(mainWindow))
{
}

int CManagerDialogs::Dpi() const
{
    const int dpi = m_dpi ? m_dpi() : 0;
    return dpi > 0 ? dpi : kDefaultDpi;
}

int CManagerDialogs::ShowExitDialog(bool updateReady, int& exitWithUpdate)
{
    // The earlier dialog gets its close request through the queue: it ends (as "stay") while
    // the new one runs, and its caller sees that answer once the new one is done.
    if (const HWND open = CDlgExit::OpenDialog(); open != kNullHwnd)
        plat::PostMessage(open, WM_CLOSE);
    CDlgExit dialog(nullptr, Dpi(), m_mainWindow ? m_mainWindow() : kNullHwnd);
    dialog.SetShowUpdate(updateReady);
    if (dialog.DoModal() != IDOK)
        return ExitChoiceStay;
    exitWithUpdate = dialog.ShowUpdate() && dialog.InstallUpdate() ? 1 : 0;
    return dialog.Choice();
}

int CManagerDialogs::ShowConfirmDialog(const char* text, const char* caption, unsigned textColour,
                                       const char* buttonText)
{
    CConfirmDlg dialog(nullptr, Dpi());
    dialog.SetParams(TextOrEmpty(text), TextOrEmpty(caption), textColour, TextOrEmpty(buttonText), false);
    return dialog.DoModal();
}

void CManagerDialogs::ExportData(const char* name, int rows, int columns, void* context,
                                 std::string (*cellText)(void* context, int row, int column))
{
    COutPutDataDlg dialog(nullptr, Dpi(), m_exportHooks);
    dialog.SetExportData(TextOrEmpty(name), rows, columns, context, cellText);
    (void)dialog.DoModal();
}

void CManagerDialogs::ExportListCtrl(const char* name, HWND listWindow, int extra)
{
    QWidget* widget = CWidgetWnd::WidgetOf(CWnd::FromHandle(listWindow));
    if (widget == nullptr)
        return;
    // The list comes from another plug-in, which carries its own copy of the list class and so
    // its own meta-object: a cast by meta-object would never match, the class name does.
    const QWidget* found = widget->inherits(kListClass) ? widget : nullptr;
    for (const QWidget* child : widget->findChildren<const QWidget*>()) {
        if (found != nullptr)
            break;
        if (child->inherits(kListClass))
            found = child;
    }
    if (found == nullptr)
        return;
    const auto* list = static_cast<const CMgListCtrlBase*>(found);
    COutPutDataDlg dialog(nullptr, Dpi(), m_exportHooks);
    dialog.SetExportListCtrl(TextOrEmpty(name), list, extra);
    (void)dialog.DoModal();
}
