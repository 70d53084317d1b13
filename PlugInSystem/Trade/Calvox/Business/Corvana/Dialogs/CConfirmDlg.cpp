#include "Business/Corvana/Dialogs/CConfirmDlg.h"

#include "Common/Controls/CConfirmMessageView.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The template's client size and button places, in dialog units.
constexpr QSize kTemplateSize(209, 142);
constexpr QRect kOkButtonUnits(37, 123, 50, 19);
constexpr QRect kCancelButtonUnits(94, 123, 50, 19);
// The message font: 14 pixels high at 96 dpi, medium weight.
constexpr int kMessagePixels96 = 14;
// The system's large icon size at 96 dpi.
constexpr int kIconPixels96 = 32;

QColor ColourOf(unsigned colourRef)
{
    return QColor(static_cast<int>(colourRef & 0xFF), static_cast<int>((colourRef >> 8) & 0xFF),
                  static_cast<int>((colourRef >> 16) & 0xFF));
}

// Lines end at CR LF in the message; the painter breaks at LF.
QString DrawnMessage(const std::string& message)
{
    QString text = QString::fromStdString(ConfirmDlgDrawnText(message));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

CConfirmDlg::CConfirmDlg(CWnd* parent, int dpi) : CDialog(parent), m_dpi(dpi > 0 ? dpi : 96) {}

CConfirmDlg::~CConfirmDlg() = default;

void CConfirmDlg::SetParams(std::string text, std::string caption, unsigned textColour, std::string okText, bool okOnly)
{
    m_text = std::move(text);
    m_caption = std::move(caption);
    m_textColour = textColour;
    m_okText = std::move(okText);
    m_okOnly = okOnly;
}

bool CConfirmDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    // A modal frame with a caption but no system menu, so no close box.
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    widget->setWindowTitle(QString::fromStdString(m_caption));
    const QFont dialogFont = DialogTemplateFont(m_dpi);
    widget->setFont(dialogFont);
    const SDialogBaseUnits base = DialogBaseUnits(dialogFont);
    widget->resize(MapDialogSize(kTemplateSize, base));

    m_ok = new QPushButton(QString::fromUtf8(m_okText.empty() ? "确定" : m_okText.c_str()), widget);
    m_cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    for (QPushButton* button : {m_ok, m_cancel})
        button->setAutoDefault(true);
    m_ok->setDefault(true);
    m_ok->setGeometry(MapDialogRect(kOkButtonUnits, base));
    m_cancel->setGeometry(MapDialogRect(kCancelButtonUnits, base));
    AddControl(IDOK, m_ok);
    AddControl(IDCANCEL, m_cancel);

    // Measure the message in its own font.
    const QFont messageFont = MessageFont(ScaleByDpi(kMessagePixels96, m_dpi));
    const QFontMetrics metrics(messageFont);
    SConfirmDlgMetrics m;
    m.charWidth = metrics.horizontalAdvance(QString::fromUtf8("测"));
    m.charHeight = metrics.height();
    const std::vector<std::string> lines = ConfirmDlgLines(m_text);
    m.lineCount = static_cast<int>(lines.size());
    for (const std::string& line : lines)
        m.widestLine = std::max(m.widestLine, metrics.horizontalAdvance(QString::fromStdString(line)));
    m.button = m_ok->size();
    m.dpi = m_dpi;
    m.okOnly = m_okOnly;
    m_layout = LayOutConfirmDlg(m);
    widget->setFixedSize(m_layout.client);
    PlaceButtons(m_layout.buttons);
    m_cancel->setVisible(!m_okOnly);
    m_laidOut = true;

    const int iconPixels = ScaleByDpi(kIconPixels96, m_dpi);
    const QPixmap icon = IconPixmap(widget->style()->standardIcon(QStyle::SP_MessageBoxQuestion), iconPixels);
    auto* view = new CConfirmMessageView(widget, DrawnMessage(m_text), ColourOf(m_textColour), messageFont, icon,
                                         QPoint(ScaleByDpi(5, m_dpi), ScaleByDpi(20, m_dpi)),
                                         ConfirmDlgTextRect(m_layout.client, iconPixels, m.charWidth, m_dpi), false);
    // The lines stand as far apart as the layout reserved them, not touching each other.
    view->SetLineGap(ConfirmLineGap(m_dpi));
    view->setGeometry(QRect(QPoint(0, 0), m_layout.client));
    view->lower();

    CentreDialog(widget, WidgetOf(GetOwner()));
    m_ok->setFocus();
    return true;
}

void CConfirmDlg::PlaceButtons(const SConfirmButtons& buttons)
{
    if (m_ok != nullptr)
        m_ok->setGeometry(buttons.ok);
    if (m_cancel != nullptr && !buttons.cancel.isEmpty())
        m_cancel->setGeometry(buttons.cancel);
}

void CConfirmDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Showing the window reports the size it was laid out with; only a real change moves the
    // buttons, to the bottom.
    if (!m_laidOut || QSize(cx, cy) == m_layout.client)
        return;
    if (m_ok == nullptr)
        return;
    PlaceButtons(PlaceConfirmButtons(QSize(cx, cy), m_ok->size(), 0, m_okOnly, m_dpi));
}

void CConfirmDlg::OnDestroy()
{
    m_ok = m_cancel = nullptr;
    CDialog::OnDestroy();
}
