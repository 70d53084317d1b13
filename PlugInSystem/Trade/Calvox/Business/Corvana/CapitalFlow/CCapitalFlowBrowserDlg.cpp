#include "Business/Corvana/CapitalFlow/CCapitalFlowBrowserDlg.h"

#include "Business/Corvana/CapitalFlow/CapitalFlowDlgLayout.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DialogWidgets.h"
#include "Platform/VirtualKeys.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QPushButton>
#include <QWidget>

#include <cstdio>

namespace {

constexpr UINT kTickMs = 1000;
// While more seconds than this are left, each tick loads the page again.
constexpr int kReloadWhileAbove = 3;
constexpr const char* kInitialAgree = "请完整阅读产品概要(5S)";
constexpr const char* kCountdownFormat = "请完整阅读风险揭示书(%dS)";
constexpr const char* kAgree = "同意签署";
constexpr const char* kDecline = "暂不签署";
// The buttons of the template, in dialog units.
constexpr QSize kAgreeUnits(95, 14);
constexpr QSize kDeclineUnits(96, 14);

}  // namespace

CCapitalFlowBrowserDlg::CCapitalFlowBrowserDlg(std::string address, std::string title, const RECT& rect, CWnd* parent,
                                               int dpi, HWND centreOver)
    : CDialog(parent), m_address(std::move(address)), m_title(std::move(title)), m_rect(rect),
      m_dpi(dpi > 0 ? dpi : 96), m_centreOver(centreOver)
{
}

CCapitalFlowBrowserDlg::~CCapitalFlowBrowserDlg() = default;

bool CCapitalFlowBrowserDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    // A caption without a close box: the investor answers with one of the two buttons.
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    widget->setFont(DialogTemplateFont(m_dpi));
    // The buttons are measured in the units of the font they are drawn with, so their texts fit.
    const SDialogBaseUnits units = DialogBaseUnits(widget->font());
    m_agree = new QPushButton(QString::fromUtf8(kInitialAgree), widget);
    m_agree->resize(MapDialogSize(kAgreeUnits, units));
    m_agree->setEnabled(false);
    m_agree->setDefault(true);
    m_decline = new QPushButton(QString::fromUtf8(kDecline), widget);
    m_decline->resize(MapDialogSize(kDeclineUnits, units));
    m_browser = plat::MakeWebBrowser(widget);
    AddControl(kBrowserId, m_browser->Widget());
    AddControl(kAgreeId, m_agree);
    AddControl(kDeclineId, m_decline);

    m_browser->Navigate(m_address);
    widget->setWindowTitle(QString::fromStdString(m_title));
    const QSize size(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    widget->move(0, 0);
    widget->resize(size);
    Layout(size);
    if (m_centreOver != kNullHwnd)
        CentreDialog(widget, CWidgetWnd::WidgetOf(CWnd::FromHandle(m_centreOver)));
    // The agreement goes to the back of the window stack once it is shown (the presenter shows
    // it after this); owned by the trading screen, it still stays above that.
    CallLater([this] {
        if (QWidget* shown = GetWidget(); shown != nullptr && shown->isVisible())
            shown->lower();
    });
    SetTimer(kCountdownTimer, kTickMs);
    return true;
}

void CCapitalFlowBrowserDlg::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer || m_agree == nullptr) {
        CDialog::OnTimer(id);
        return;
    }
    if (m_countdown > kReloadWhileAbove)
        LoadAgain();
    if (m_countdown > 0) {
        --m_countdown;
        char text[64];
        std::snprintf(text, sizeof text, kCountdownFormat, m_countdown);
        m_agree->setText(QString::fromUtf8(text));
        return;
    }
    KillTimer(kCountdownTimer);
    m_agree->setText(QString::fromUtf8(kAgree));
    m_agree->setEnabled(true);
}

void CCapitalFlowBrowserDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show)
        LoadAgain();
}

void CCapitalFlowBrowserDlg::LoadAgain()
{
    // Asked for by the program again rather than reloaded: the control lets only the program,
    // never a page, load a file of this machine, and a reload counts as the page's own.
    if (m_browser)
        m_browser->Navigate(m_address);
}

void CCapitalFlowBrowserDlg::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags)
{
    if (virtualKey == VK_ESCAPE)
        return;
    CDialog::OnKeyDown(virtualKey, repeatCount, flags);
}

void CCapitalFlowBrowserDlg::OnClose()
{
    // No close box: a close from the window system is no answer.
}

void CCapitalFlowBrowserDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    Layout(QSize(cx, cy));
}

void CCapitalFlowBrowserDlg::Layout(const QSize& client)
{
    if (m_agree == nullptr || m_decline == nullptr || !m_browser)
        return;
    const SCapitalFlowDlgLayout layout = LayOutCapitalFlowDlg(client, m_agree->size(), m_decline->size(), m_dpi);
    m_agree->setGeometry(layout.agree);
    m_decline->setGeometry(layout.decline);
    m_browser->Widget()->setGeometry(layout.browser);
}

void CCapitalFlowBrowserDlg::OnDestroy()
{
    KillTimer(kCountdownTimer);
    m_agree = nullptr;
    m_decline = nullptr;
    m_browser.reset();
    CDialog::OnDestroy();
}
