/*
 * Builds and lays out a modal order confirmation from values stored beforehand. SetContent has to
 * run before DoModal, because OnInitDialog reads the stored values to create the buttons, the link
 * and the message view. It measures the text first, has the layout helper turn the measurements
 * into a window size and button places, and puts the link under the text last. The kept m_layout
 * and m_laidOut then tell OnSize whether the buttons must be placed again, and OnDestroy clears
 * the widget pointers.
 */
#include "Common/Controls/CTOConfirmDlg.h"

#include "Common/Controls/CConfirmMessageView.h"
#include "Common/Controls/CXHyperLink.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/OfferedPage.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Utility/PluginGlobals.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The template's buttons, in dialog units of its "宋体" 10 font.
constexpr QSize kButtonUnits(50, 14);
constexpr int kMessagePixels96 = 14;
constexpr int kIconPixels96 = 32;
constexpr const char* kBlankPage = "about:blank";

QColor ColourOf(COLORREF colour)
{
    // The low byte is red: 0x0000FF becomes QColor(255, 0, 0) and 0xFF0000 becomes blue.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

CTOConfirmDlg::CTOConfirmDlg(int templateId, std::string pageAddress, CWnd* parent)
    : CDialog(parent), m_templateId(templateId), m_pageAddress(std::move(pageAddress))
{
}

CTOConfirmDlg::~CTOConfirmDlg() = default;

void CTOConfirmDlg::SetContent(std::string text, std::string caption, COLORREF textColour, std::string buttonText,
                               const void* singleButton)
{
    m_text = std::move(text);
    m_caption = std::move(caption);
    m_textColour = textColour;
    m_buttonText = std::move(buttonText);
    // Only whether the pointer is null counts; it is neither kept nor read through.
    m_singleButton = singleButton != nullptr;
}

bool CTOConfirmDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    const QFont dialogFont = DialogTemplateFont(dpi);
    widget->setFont(dialogFont);
    widget->setWindowTitle(QString::fromStdString(m_caption));

    // The form is the Qt parent and owns these widgets. Cancel is created even when OK stands
    // alone and is hidden further down, so m_cancel can be used without a null check here.
    m_ok = new QPushButton(QString::fromStdString(m_buttonText), widget);
    m_cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    m_ok->setDefault(true);
    const QSize button = MapDialogSize(kButtonUnits, DialogBaseUnits(dialogFont));
    m_ok->resize(button);
    m_cancel->resize(button);
    AddControl(IDOK, m_ok);
    AddControl(IDCANCEL, m_cancel);

    const bool hasLink = !m_pageAddress.empty();
    m_link = new CXHyperLink(widget);
    // The link also exists without an address; it then holds the blank page and stays hidden.
    m_link->SetURL(hasLink ? m_pageAddress : kBlankPage);
    m_link->setText(QString::fromStdString(m_pageAddress));
    m_link->SetUnderline(CXHyperLink::UnderlineAlways);
    m_link->SubclassDlgItem(kLinkId, this);
    AddControl(kLinkId, m_link);
    m_link->setVisible(hasLink);
    // The installation's page opens as its other pages do; an address that is no page it
    // offers says so.
    m_link->SetOpenOnClick(false);
    // With opening switched off, a click on the link marks it visited and sends this notice; the
    // handler below does the opening.
    m_link->SetNotifyParent(true);
    OnMessage(::WM_XHYPERLINK_CLICKED, [this](WPARAM id, LPARAM) {
        if (static_cast<int>(id) == kLinkId)
            OpenOfferedPage(GetSafeHwnd(), m_pageAddress);
        return LRESULT{0};
    });

    // The same font measures the lines here and draws them in the view, so the window fits what is
    // shown. The buttons keep the dialog font.
    const QFont font = MessageFont(ScaleByDpi(kMessagePixels96, dpi));
    const QFontMetrics metrics(font);
    SOrderConfirmMetrics m;
    m.charWidth = metrics.horizontalAdvance(QString::fromUtf8("测"));
    // The character's cell height, as the text is laid out line by line.
    m.lineHeight = metrics.height();
    const std::vector<std::string> lines = ConfirmDlgLines(m_text);
    m.lineCount = static_cast<int>(lines.size());
    for (const std::string& line : lines)
        m.widestLine = std::max(m.widestLine, metrics.horizontalAdvance(QString::fromStdString(line)));
    // A long address would be cut at the window's edge: the link counts as a line.
    if (hasLink)
        m.widestLine = std::max(m.widestLine, m_link->sizeHint().width());
    m.button = button;
    m.dpi = dpi;
    m.okOnly = m_singleButton;
    m.hasLink = hasLink;
    // Every measurement has to be in m by now: the window size, the button places and the text
    // rectangle all follow from this result.
    m_layout = LayOutOrderConfirmDlg(m);
    widget->setFixedSize(m_layout.client);
    m_ok->setGeometry(m_layout.buttons.ok);
    m_cancel->setGeometry(m_layout.buttons.cancel);
    m_cancel->setVisible(!m_singleButton);

    const int iconPixels = ScaleByDpi(kIconPixels96, dpi);
    const QRect textRect = ConfirmDlgTextRect(m_layout.client, iconPixels, m.charWidth, dpi);
    QString drawn = QString::fromStdString(ConfirmDlgDrawnText(m_text));
    // Each CR LF pair becomes a single LF for the view.
    drawn.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* view =
        new CConfirmMessageView(widget, drawn, ColourOf(m_textColour), font,
                                IconPixmap(widget->style()->standardIcon(QStyle::SP_MessageBoxQuestion), iconPixels),
                                QPoint(ScaleByDpi(5, dpi), ScaleByDpi(20, dpi)), textRect, true);
    view->SetLineGap(ConfirmLineGap(dpi));
    view->setGeometry(QRect(QPoint(0, 0), m_layout.client));
    // The view covers the whole client area and was created last, so it would otherwise lie over
    // the buttons and the link.
    view->lower();
    // The link's place depends on the text height the view reports, so it can be moved only once
    // the view is set up.
    if (hasLink)
        m_link->move(OrderConfirmLinkPlace(textRect, view->TextHeight(), dpi));

    // Until this is set, OnSize leaves the buttons alone, so size changes during the set-up do not
    // disturb them.
    m_laidOut = true;
    CentreDialog(widget, nullptr);
    m_ok->setFocus();
    return true;
}

void CTOConfirmDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The null test covers the time after OnDestroy, when m_laidOut is still true. At the measured
    // size the places from OnInitDialog stand.
    if (!m_laidOut || m_ok == nullptr || QSize(cx, cy) == m_layout.client)
        return;
    const SConfirmButtons buttons = PlaceConfirmButtons(QSize(cx, cy), m_ok->size(), 0, m_singleButton, PluginDpi());
    m_ok->setGeometry(buttons.ok);
    if (!buttons.cancel.isEmpty())
        m_cancel->setGeometry(buttons.cancel);
}

void CTOConfirmDlg::OnDestroy()
{
    // Cleared before the base class runs, so a late OnSize finds no button to move.
    m_ok = m_cancel = nullptr;
    m_link = nullptr;
    CDialog::OnDestroy();
}
