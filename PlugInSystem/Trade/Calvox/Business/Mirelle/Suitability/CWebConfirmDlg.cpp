/*
 * Shows either an HTML text or a web page in a browser with OK and Cancel. SetPage chooses the
 * content and must come before DoModal, because OnInitDialog reads it once while building the
 * window. The same object can be shown several times: each opening makes a new browser and
 * OnDestroy releases it.
 */
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"

#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Mirelle/Suitability/CImpIDispatch.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace mirelle {
namespace {

// At 120 dpi (900×690) it still fits a 1024×768 screen less its task bar and a window frame.
constexpr QSize kWebClient96(720, 552);
constexpr QSize kWebButton96(75, 23);

}  // namespace

bool IsWebAddress(const std::string& address)
{
    // Letter case is ignored, and the scheme must stand at the very start; a file path or a script
    // address is therefore never navigated to.
    return plat::StartsWithNoCase(address, "https://") || plat::StartsWithNoCase(address, "http://");
}

// Until SetPage is called, the text is the deployment's web site.
CWebConfirmDlg::CWebConfirmDlg(CWnd* parent) : CDialog(parent), m_text(ReadMirelleDeployment().webSite) {}

CWebConfirmDlg::~CWebConfirmDlg() = default;

void CWebConfirmDlg::SetPage(EPage kind, std::string text)
{
    m_kind = kind;
    m_text = std::move(text);
}

bool CWebConfirmDlg::IsAddress() const
{
    // A stated kind settles the matter without looking at the text. Only for Guess does the text
    // decide, and there "://" at any position makes it an address.
    if (m_kind != EPage::Guess)
        return m_kind == EPage::Address;
    return m_text.rfind("http://", 0) == 0 || m_text.find("://") != std::string::npos;
}

void CWebConfirmDlg::LoadHtmlText(const std::string& html)
{
    // Does nothing while the dialog is closed, when there is no browser to fill.
    if (m_browser)
        m_browser->SetHtml(html);
}

bool CWebConfirmDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QStringLiteral("适当性确认"));
    m_browser = plat::MakeWebBrowser(widget);
    m_browser->SetBridge(&PageScriptObject());
    auto* ok = new QPushButton(QStringLiteral("确定"), widget);
    auto* cancel = new QPushButton(QStringLiteral("取消"), widget);
    for (QPushButton* button : {ok, cancel})
        button->setFixedSize(ScaleByDpi(kWebButton96.width(), dpi), ScaleByDpi(kWebButton96.height(), dpi));
    AddControl(kBrowserId, m_browser->Widget());
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(m_browser->Widget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    widget->resize(ScaleByDpi(kWebClient96.width(), dpi), ScaleByDpi(kWebClient96.height(), dpi));
    CentreDialog(widget, widget->parentWidget());
    // Content is loaded last, once the browser has its bridge, its place in the layout and its
    // size.
    if (!IsAddress())
        LoadHtmlText(m_text);
    else if (IsWebAddress(m_text))
        m_browser->Navigate(m_text);
    // Any other address stays unshown: the investor sees an empty page and may cancel.
    return true;
}

void CWebConfirmDlg::OnDestroy()
{
    // Released before the base class handles the destruction, so the browser object does not
    // outlive the window it was made in.
    m_browser.reset();
    CDialog::OnDestroy();
}

}  // namespace mirelle
