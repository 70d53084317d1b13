/*
 * Shows a web document over the screen and holds back OK until the investor has ticked a
 * statement. OnInitDialog creates the browser and controls, the browser's completion callback
 * unlocks the check box, and each click on the box sets OK's state again. Layout places everything
 * from the client size, both at opening and on every resize. The browser lives from OnInitDialog
 * to OnDestroy, so code that may run outside that span must check for it.
 */
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"

#include "Business/Mirelle/Suitability/CImpIDispatch.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace mirelle {
namespace {

constexpr QSize kPdfButton96(75, 23);
constexpr QSize kStatement96(260, 20);
constexpr QSize kRemaining96(80, 20);
constexpr int kGap96 = 5;

}  // namespace

void EnableOkOnReadCheck(CWidgetWnd& dialog)
{
    // OK is derived from the box each time and not toggled, so unticking disables it again and
    // repeated calls do no harm.
    dialog.EnableDlgItem(IDOK, dialog.IsDlgButtonChecked(CPDFBrowserDlg::kStatementId) == BST_CHECKED);
}

CPDFBrowserDlg::CPDFBrowserDlg(std::string address, std::string caption, const std::array<int, 4>& /*block*/,
                               CWnd* parent)
    : CDialog(parent), m_address(std::move(address)), m_caption(std::move(caption))
{
}

CPDFBrowserDlg::~CPDFBrowserDlg() = default;

bool CPDFBrowserDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    m_browser = plat::MakeWebBrowser(widget);
    m_browser->SetBridge(&PageScriptObject());
    auto* ok = new QPushButton(QStringLiteral("确定"), widget);
    auto* cancel = new QPushButton(QStringLiteral("取消"), widget);
    auto* statement = new QCheckBox(QStringLiteral("本人已经阅读并理解上述内容并同意"), widget);
    auto* remaining = new QLabel(QStringLiteral("还需要1秒"), widget);
    ok->resize(ScaleByDpi(kPdfButton96.width(), dpi), ScaleByDpi(kPdfButton96.height(), dpi));
    cancel->resize(ok->size());
    statement->resize(ScaleByDpi(kStatement96.width(), dpi), ScaleByDpi(kStatement96.height(), dpi));
    remaining->resize(ScaleByDpi(kRemaining96.width(), dpi), ScaleByDpi(kRemaining96.height(), dpi));
    // The box starts disabled and is unlocked by the completion callback below; as OK depends on
    // the box, neither can be used before the document has arrived.
    statement->setEnabled(false);
    AddControl(kBrowserId, m_browser->Widget());
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    AddControl(kStatementId, statement);
    AddControl(kRemainingId, remaining);
    OnClicked(kStatementId, [this] { EnableOkOnReadCheck(*this); });
    // Registered before Navigate, so that a document that completes quickly is not missed. The
    // callback uses this dialog's controls through the captured pointer.
    m_browser->OnDocumentComplete([this](const std::string&) {
        SetDlgItemText(kRemainingId, "还需要0秒");
        EnableDlgItem(kStatementId, true);
    });
    if (IsWebAddress(m_address))
        m_browser->Navigate(m_address);
    widget->setWindowTitle(QString::fromStdString(m_caption));
    // The whole screen, as a document to read.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the dialog falls back to 1024 by 768.
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    widget->setGeometry(QRect(QPoint(0, 0), area.size()));
    Layout(widget->width(), widget->height());
    // Brings OK into line with the still unticked box, so it opens disabled.
    EnableOkOnReadCheck(*this);
    return true;
}

void CPDFBrowserDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    Layout(cx, cy);
}

void CPDFBrowserDlg::Layout(int cx, int cy)
{
    QWidget* cancel = GetDlgItem(IDCANCEL);
    // A resize can arrive while there is no Cancel button or browser to place, for example after
    // OnDestroy has released the browser.
    if (cancel == nullptr || !m_browser)
        return;
    const int gap = ScaleByDpi(kGap96, PluginDpi());
    // Cancel's bottom-right corner at the client's right edge, gap above the bottom; the others
    // keep their offsets from it, in the row to its left.
    const QRect cancelRect(QPoint(cx - cancel->width(), cy - gap - cancel->height()), cancel->size());
    cancel->setGeometry(cancelRect);
    // Each control goes left of the one before it, centred on Cancel's height. For a client of
    // 1024 by 768 with unscaled sizes, Cancel is at (949, 740), OK at (869, 740), the statement at
    // (604, 741) and the label at (519, 741); the browser gets the 735 pixels above the row.
    int right = cancelRect.left() - gap;
    for (const int id : {IDOK, kStatementId, kRemainingId}) {
        QWidget* control = GetDlgItem(id);
        control->move(right - control->width(), cancelRect.top() + (cancelRect.height() - control->height()) / 2);
        right = control->x() - gap;
    }
    m_browser->Widget()->setGeometry(0, 0, cx, cancelRect.top() - gap);
}

void CPDFBrowserDlg::OnDestroy()
{
    m_browser.reset();
    CDialog::OnDestroy();
}

}  // namespace mirelle
