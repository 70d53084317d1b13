#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"

#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The template's buttons, at 96 dpi.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

CDlgQORBRequestMsg* g_open = nullptr;

// The message's lines, in black, one below the other.
class CRequestMessageGround final : public QWidget {
public:
    CRequestMessageGround(QWidget* parent, std::vector<std::string> lines, int dpi)
        : QWidget(parent), m_lines(std::move(lines)), m_dpi(dpi)
    {
    }
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font());
        const int left = MulDivRound(10, m_dpi, 96);
        const int step = metrics.height() + MulDivRound(5, m_dpi, 96) + MulDivRound(1, m_dpi, 96);
        int top = MulDivRound(10, m_dpi, 96);
        for (const std::string& line : m_lines) {
            painter.drawText(left, top + metrics.ascent(), QString::fromUtf8(line));
            top += step;
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }

private:
    std::vector<std::string> m_lines;
    int m_dpi;
};

}  // namespace

std::vector<std::string> SplitRequestMessageLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

QSize RequestMessageSize(const std::vector<std::size_t>& lineBytes, int dpi, int widestLine)
{
    const int lineHeight = MulDivRound(dpi, 1, 6);
    const int height = static_cast<int>(lineBytes.size()) * lineHeight + MulDivRound(80, dpi, 96);
    int width = MulDivRound(120, dpi, 96);
    for (const std::size_t bytes : lineBytes)
        width = std::max(width, MulDivRound(12, dpi, 96) * static_cast<int>(bytes / 2));
    width += MulDivRound(40, dpi, 96);
    return {std::max(width, widestLine + 2 * MulDivRound(10, dpi, 96)), height};
}

SRequestMessageButtons PlaceRequestMessageButtons(int mode, const QSize& client, const QSize& button, int dpi)
{
    const int margin = MulDivRound(10, dpi, 96);
    const int top = client.height() - margin - button.height();
    const int centre = client.width() / 2;
    if (mode == CDlgQORBRequestMsg::kQuestionMode)
        return {QRect(QPoint(centre - margin - button.width(), top), button),
                QRect(QPoint(centre + margin, top), button)};
    return {QRect(), QRect(QPoint(centre - button.width() / 2, top), button)};
}

CDlgQORBRequestMsg::CDlgQORBRequestMsg(CWnd* parent) : CDialog(parent) {}

CDlgQORBRequestMsg::~CDlgQORBRequestMsg()
{
    if (g_open == this)
        g_open = nullptr;
}

CDlgQORBRequestMsg* CDlgQORBRequestMsg::Open()
{
    return g_open;
}

void CDlgQORBRequestMsg::CloseOpen()
{
    if (CDlgQORBRequestMsg* open = Open())
        (void)open->PostMessage(WM_CLOSE);
}

void CDlgQORBRequestMsg::SetMessage(int mode, const std::string& text, const std::string& caption)
{
    m_mode = mode;
    m_text = text;
    m_caption = caption;
    m_lines = SplitRequestMessageLines(text);
}

bool CDlgQORBRequestMsg::OnInitDialog()
{
    g_open = this;
    const int dpi = PluginDpi();
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8(m_caption));
    widget->setFont(DialogTemplateFont(dpi));
    auto* ground = new CRequestMessageGround(widget, m_lines, dpi);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ground);

    m_ok = new QPushButton(QString::fromUtf8("确定"), ground);
    m_second = new QPushButton(QString::fromUtf8(m_mode == kNoticeMode ? "确定" : "取消"), ground);
    AddControl(IDOK, m_ok);
    AddControl(IDCANCEL, m_second);
    const QSize button(ScaleByDpi(kButtonWidth, dpi), ScaleByDpi(kButtonHeight, dpi));
    m_ok->resize(button);
    m_second->resize(button);
    // The ground lingers after the dialog until it is deleted later; the handle tells whether
    // the dialog still exists when a resize pending on the ground arrives.
    ground->onResize = [this, ground, button, dpi, hwnd = GetSafeHwnd()] {
        if (!plat::IsWindow(hwnd))
            return;
        if (m_mode != kNoticeMode && m_mode != kQuestionMode)
            return;  // other modes keep the template's places
        const SRequestMessageButtons places = PlaceRequestMessageButtons(m_mode, ground->size(), button, dpi);
        m_ok->setVisible(!places.ok.isEmpty());
        if (!places.ok.isEmpty())
            m_ok->setGeometry(places.ok);
        m_second->setGeometry(places.second);
    };

    std::vector<std::size_t> bytes;
    int widest = 0;
    const QFontMetrics metrics(widget->font());
    for (const std::string& line : m_lines) {
        bytes.push_back(plat::Utf8ToGbk(line).size());
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(line)));
    }
    widget->setFixedSize(RequestMessageSize(bytes, dpi, widest));
    IMainApp* host = PentrixHost();
    if (const QWidget* main = host != nullptr ? CWidgetWnd::WidgetOf(CWnd::FromHandle(host->GetMainHwnd())) : nullptr)
        CentreDialog(widget, main);
    ground->onResize();
    return CDialog::OnInitDialog();
}

void CDlgQORBRequestMsg::OnDestroy()
{
    if (g_open == this)
        g_open = nullptr;
    CDialog::OnDestroy();
}
