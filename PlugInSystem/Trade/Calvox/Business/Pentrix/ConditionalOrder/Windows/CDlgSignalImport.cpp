#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"

#include "Business/Pentrix/ConditionalOrder/Windows/CDlgBuyPolicyImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSellPolicyImport.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/ProfileFile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kDefaultHeight = 300;
constexpr int kMinHeight = 30;
constexpr int kMaxHeight = 1000;
constexpr int kImportButtonWidth = 90;
constexpr int kImportButtonHeight = 25;
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 520;
constexpr int kMinTrackWidth = 460;
constexpr int kMinTrackHeight = 360;

CDlgSignalImport* g_openImport = nullptr;

int Unit(int dpi)
{
    return MulDivRound(30, dpi, 96);
}

// The dialog's ground: it paints the line naming the client and the splitter line while the
// user drags, and takes the mouse in the gap between the panes.
class CSignalImportGround final : public QWidget {
public:
    CSignalImportGround(QWidget* parent, CDlgSignalImport& dialog, QString heading)
        : QWidget(parent), m_dialog(dialog), m_heading(std::move(heading))
    {
        setMouseTracking(true);
    }
    std::function<void()> onResize;
    std::function<bool(int y)> inSplitter;
    int dragLine = -1;
    // The ground lingers after the dialog until it is deleted later: from then on a resize
    // still pending on it, or a drag, reaches nothing of the dialog.
    void ForgetDialog()
    {
        onResize = nullptr;
        inSplitter = nullptr;
        m_dragging = false;
    }
    int lineLeft = 0, lineRight = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawText(5, 5 + painter.fontMetrics().ascent(), m_heading);
        if (dragLine >= 0)
            painter.fillRect(QRect(lineLeft, dragLine - 1, lineRight - lineLeft, 2), Qt::darkGray);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int y = event->position().toPoint().y();
        if (event->button() == Qt::LeftButton && inSplitter && inSplitter(y)) {
            m_dragging = true;
            m_dialog.BeginSplitterDrag(y);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int y = event->position().toPoint().y();
        setCursor(m_dragging || (inSplitter && inSplitter(y)) ? Qt::SizeVerCursor : Qt::ArrowCursor);
        if (m_dragging)
            m_dialog.MoveSplitterDrag(y);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_dialog.EndSplitterDrag(event->position().toPoint().y());
    }

private:
    CDlgSignalImport& m_dialog;
    QString m_heading;
    bool m_dragging = false;
};

}  // namespace

SSignalImportLayout LayOutSignalImport(const QSize& client, const QSize& button, int storedHeight, int dpi)
{
    const int u = Unit(dpi);
    const int gap = MulDivRound(dpi, 1, 48);
    SSignalImportLayout layout;
    layout.button = QRect(
        QPoint((client.width() - button.width()) / 2, client.height() - MulDivRound(5, dpi, 96) - button.height()),
        button);
    const int height = client.height() - 4 * u < storedHeight ? client.height() / 3 : storedHeight;
    const int line = u + height;
    layout.buyPane = QRect(QPoint(0, u), QPoint(client.width() - 1, line - gap - 1));
    const int sellEnd = client.height() - button.height() - MulDivRound(10, dpi, 96);
    layout.sellPane = QRect(QPoint(0, line + gap), QPoint(client.width() - 1, sellEnd - 1));
    layout.splitter = QRect(QPoint(0, line - gap), QPoint(client.width() - 1, sellEnd - 1));
    return layout;
}

int CheckedBuyPaneHeight(int stored, int dpi)
{
    if (stored <= MulDivRound(kMinHeight, dpi, 96) || stored > MulDivRound(kMaxHeight, dpi, 96))
        return MulDivRound(kDefaultHeight, dpi, 96);
    return stored;
}

CDlgSignalImport::CDlgSignalImport(CWnd* parent, std::string profile) : CDialog(parent), m_profile(std::move(profile))
{
    const int dpi = PluginDpi();
    m_height = CheckedBuyPaneHeight(
        plat::GetProfileInt(m_profile, kProfileSection, kProfileKey, MulDivRound(kDefaultHeight, dpi, 96)), dpi);
}

CDlgSignalImport::~CDlgSignalImport()
{
    if (g_openImport == this)
        g_openImport = nullptr;
}

CDlgSignalImport* CDlgSignalImport::Open()
{
    return g_openImport;
}

void CDlgSignalImport::SetSignals(const std::vector<STradeSignalItem>* orders)
{
    m_buy.clear();
    m_sell.clear();
    if (orders == nullptr)
        return;
    for (const STradeSignalItem& item : *orders)
        (item.IsBuy() ? m_buy : m_sell).push_back(item);
}

bool CDlgSignalImport::OnInitDialog()
{
    const int dpi = PluginDpi();
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("导入提示"));
    widget->setFont(DialogTemplateFont(dpi));
    const std::string name = m_clientName.empty() ? "未知第三方" : m_clientName;
    auto* ground =
        new CSignalImportGround(widget, *this, QString::fromUtf8(name + " 向您发送以下买入条件单与卖出条件单。"));
    m_ground = ground;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ground);

    auto* buyPane = new CDlgBuyPolicyImport(ground, m_heldTest);
    auto* sellPane = new CDlgSellPolicyImport(ground, m_heldTest);
    buyPane->SetItems(&m_buy);
    sellPane->SetItems(&m_sell);
    m_buyPane = buyPane;
    m_sellPane = sellPane;
    AddControl(kBuyPaneId, m_buyPane);
    AddControl(kSellPaneId, m_sellPane);
    m_import = new QPushButton(QString::fromUtf8("确定导入"), ground);
    m_import->resize(ScaleByDpi(kImportButtonWidth, dpi), ScaleByDpi(kImportButtonHeight, dpi));
    AddControl(kImportId, m_import);
    QObject::connect(m_import, &QPushButton::clicked, widget, [this] { EndDialog(IDOK); });

    ground->onResize = [this] { LayOut(); };
    ground->inSplitter = [this](int y) { return m_layout.splitter.contains(m_layout.splitter.left(), y); };
    widget->setMinimumSize(MulDivRound(kMinTrackWidth, dpi, 96), MulDivRound(kMinTrackHeight, dpi, 96));
    widget->resize(ScaleByDpi(kDialogWidth, dpi), ScaleByDpi(kDialogHeight, dpi));
    ground->resize(widget->size());
    LayOut();
    g_openImport = this;
    return CDialog::OnInitDialog();
}

void CDlgSignalImport::LayOut()
{
    if (m_ground == nullptr)
        return;
    m_layout = LayOutSignalImport(m_ground->size(), m_import->size(), m_height, PluginDpi());
    m_buyPane->setGeometry(m_layout.buyPane);
    m_sellPane->setGeometry(m_layout.sellPane);
    m_import->move(m_layout.button.topLeft());
}

void CDlgSignalImport::BeginSplitterDrag(int)
{
    // The press only takes the mouse: a line is drawn once the mouse moves to an allowed height.
    m_dragging = true;
    m_dragLine = -1;
}

void CDlgSignalImport::MoveSplitterDrag(int y)
{
    if (!m_dragging)
        return;
    const int u = Unit(PluginDpi());
    if (y <= m_layout.buyPane.top() + 5 * u || y >= m_layout.sellPane.bottom() + 1 - 5 * u)
        return;  // the line stays where it was last shown
    m_dragLine = y;
    auto* ground = static_cast<CSignalImportGround*>(m_ground);
    ground->dragLine = y;
    ground->lineLeft = m_layout.buyPane.left();
    ground->lineRight = m_layout.buyPane.right() + 1;
    ground->update();
}

void CDlgSignalImport::EndSplitterDrag(int)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const int dpi = PluginDpi();
    const int u = Unit(dpi);
    const int line = m_dragLine;
    if (line >= 0 && line > m_layout.buyPane.top() + 4 * u && line < m_layout.sellPane.bottom() + 1 - 4 * u)
        m_height = line - m_layout.buyPane.top() + MulDivRound(dpi, 1, 48);
    m_dragLine = -1;
    auto* ground = static_cast<CSignalImportGround*>(m_ground);
    ground->dragLine = -1;
    LayOut();
    ground->update();
}

void CDlgSignalImport::OnDestroy()
{
    (void)plat::WriteProfileString(m_profile, kProfileSection, kProfileKey, std::to_string(m_height));
    if (g_openImport == this)
        g_openImport = nullptr;
    if (m_ground != nullptr)
        static_cast<CSignalImportGround*>(m_ground)->ForgetDialog();
    m_ground = nullptr;
    CDialog::OnDestroy();
}
