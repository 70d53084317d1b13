/*
 * Builds the must-read dialog in code and gates its OK button with a timer. OnInitDialog creates
 * the controls, starts loading the address, sizes and centres the window, and starts the
 * one-second timer; OnTimer then counts down on the button's own text and finally enables it.
 * Layout places the button and browser both at the start and on each OnSize. The countdown runs
 * independently of the page, and OnDestroy clears the pointers that OnTimer and Layout test before
 * touching a control.
 */
#include "Common/Controls/CFundDocumentBrowserDlg.h"

#include "Common/Controls/BrowserDlgLayout.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/WidestDialog.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr UINT kTickMs = 1000;
constexpr const char* kStatement = "本人已经阅读并理解上述内容并同意";
constexpr const char* kRemaining = "还需要1秒";
constexpr const char* kInitialOk = "请完整阅读产品概要(5S)";
constexpr const char* kReadOk = "我已阅读并知悉";
// The template's OK button at 96 dpi.
constexpr QSize kOkSize96(180, 26);

// Null when the plug-in has no host; CentreDialog is then called without a main window.
QWidget* MainWindowWidget()
{
    IMainApp* host = PluginHost();
    return host != nullptr ? CWidgetWnd::WidgetOf(CWnd::FromHandle(host->GetMainHwnd())) : nullptr;
}

}  // namespace

CFundDocumentBrowserDlg::CFundDocumentBrowserDlg(const SFundDocumentDlgForm& form, std::string address,
                                                 std::string caption, const RECT& rect, CWnd* parent)
    : CDialog(parent), m_form(form), m_address(std::move(address)), m_caption(std::move(caption)), m_rect(rect)
{
}

CFundDocumentBrowserDlg::~CFundDocumentBrowserDlg() = default;

bool CFundDocumentBrowserDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8(m_form.title));

    m_ok = new QPushButton(QString::fromUtf8(kInitialOk), widget);
    m_ok->resize(ScaleByDpi(kOkSize96.width(), dpi), ScaleByDpi(kOkSize96.height(), dpi));
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    cancel->hide();
    // The statement and the remaining-time label stay hidden, but are registered under the form's
    // ids, so a lookup by those ids can still find them.
    auto* statement = new QCheckBox(QString::fromUtf8(kStatement), widget);
    statement->hide();
    auto* remaining = new QLabel(QString::fromUtf8(kRemaining), widget);
    remaining->hide();
    m_browser = plat::MakeWebBrowser(widget);
    // Set before Navigate, so the bridge is in place when the first page starts to load.
    if (m_bridge != nullptr)
        m_browser->SetBridge(m_bridge);
    AddControl(IDOK, m_ok);
    AddControl(IDCANCEL, cancel);
    AddControl(kBrowserId, m_browser->Widget());
    AddControl(m_form.checkBoxId, statement);
    AddControl(m_form.remainingId, remaining);

    m_browser->Navigate(m_address);
    widget->setWindowTitle(QString::fromStdString(m_caption));
    // The size the caller gives, no wider than a dialog may be: the document scrolls sideways or
    // reflows in the browser.
    const QSize size(std::min<int>(m_rect.right - m_rect.left, DialogWidthByDpi(kWidestDialogAt96, dpi)),
                     m_rect.bottom - m_rect.top);
    widget->resize(size);
    Layout(size);
    CentreDialog(widget, MainWindowWidget());
    // The document goes to the back of the window stack once it is shown (the presenter shows
    // it after this); being owned by the main window, it still stays above that.
    CallLater([this] {
        // The call runs later, when the dialog may already be gone or hidden, so the widget is
        // fetched and tested again.
        if (QWidget* shown = GetWidget(); shown != nullptr && shown->isVisible())
            shown->lower();
    });
    SetTimer(kCountdownTimer, kTickMs);
    return true;
}

void CFundDocumentBrowserDlg::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Starting from 5, the ticks show 4, 3, 2, 1 and 0; the sixth reaches -1, stops the timer and
    // enables OK.
    --m_countdown;
    if (m_ok == nullptr)
        return;
    if (m_countdown >= 0) {
        char text[64];
        // The form's format must take exactly one int. A text longer than the 64-byte buffer is
        // cut, not overrun.
        std::snprintf(text, sizeof text, m_form.countdownFormat, m_countdown);
        m_ok->setText(QString::fromUtf8(text));
        return;
    }
    KillTimer(kCountdownTimer);
    m_ok->setText(QString::fromUtf8(kReadOk));
    m_ok->setEnabled(true);
}

void CFundDocumentBrowserDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    Layout(QSize(cx, cy));
}

void CFundDocumentBrowserDlg::Layout(const QSize& client)
{
    // A size change can arrive before OnInitDialog has made the controls or after OnDestroy has
    // dropped them.
    if (m_ok == nullptr || !m_browser)
        return;
    // The button keeps the size set in OnInitDialog; the layout works from that size and the
    // client area.
    const SBrowserDlgLayout layout = LayOutBrowserDlg(client, m_ok->size(), PluginDpi());
    m_ok->setGeometry(layout.ok);
    m_browser->Widget()->setGeometry(layout.browser);
}

void CFundDocumentBrowserDlg::OnDestroy()
{
    KillTimer(kCountdownTimer);
    // From here on OnTimer and Layout find no controls and return early.
    m_ok = nullptr;
    m_browser.reset();
    CDialog::OnDestroy();
}
