/*
 * Fills three stacked lists from one group: its info lines, a table of policy statuses and the
 * detail of one policy. SetGroup keeps the group, the manager and the context, then calls Refresh,
 * which collects the records into m_records and rebuilds the lists from them. ShowDetail later
 * looks up the clicked row in those same records, so table rows and m_records.statuses must stay
 * in the same order. OnInitDialog creates the lists but does not fill them: a group set earlier is
 * remembered and appears at the next Refresh.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/WidestDialog.h"
#include "Common/Utility/PluginGlobals.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

QString StatusText(const std::string& text)
{
    return QString::fromStdString(text);
}

struct SColumn {
    const char* title;
    int width;
};

// The position in this table is the column index, so the order must match the cells that
// StatusRows puts in each row. Titles cannot serve as keys, as several occur twice. Widths are
// pixels at 96 DPI.
constexpr SColumn kColumns[group_status_lines::kStatusColumnCount] = {
    {"策略ID", 80},        {"IsDisabled", 80},  {"IsCancel", 80},      {"状态", 80},          {"执行次数", 80},
    {"成交量", 80},        {"成交额", 80},      {"最近计算时间", 100}, {"最近执行时间", 100}, {"SignalId", 80},
    {"SignalGroupId", 80}, {"源代码文件", 120}, {"源代码位置", 80},    {"错误信息", 300},     {"ordersno", 80},
    {"OrderTime", 80},     {"ordersno", 80},    {"orderid", 120},      {"成交量", 80},        {"成交额", 80},
};

}  // namespace

CDlgPolicyGroupStatus::CDlgPolicyGroupStatus(CWnd* parent) : CDialog(parent) {}

bool CDlgPolicyGroupStatus::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setWindowTitle(QString::fromUtf8("条件单状态"));
    widget->setFont(DialogTemplateFont(dpi));
    // Its lists scroll sideways: the status table's columns are wider than any dialog may be.
    widget->resize(DialogWidthByDpi(900, dpi), MulDivRound(640, dpi, 96));
    m_info = new QListWidget(widget);
    m_status = new QTableWidget(widget);
    m_detail = new QListWidget(widget);
    auto* close = new QPushButton(QString::fromUtf8("关闭"), widget);
    close->resize(MulDivRound(75, dpi, 96), MulDivRound(23, dpi, 96));
    AddControl(kGroupInfo, m_info);
    AddControl(kStatusList, m_status);
    AddControl(kDetail, m_detail);
    AddControl(kClose, close);
    QObject::connect(close, &QPushButton::clicked, widget, [this] { EndDialog(IDCANCEL); });

    // The columns must exist before the loop below sets their headers and widths, as Qt ignores
    // header items for columns out of range.
    m_status->setColumnCount(group_status_lines::kStatusColumnCount);
    m_status->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_status->setSelectionMode(QAbstractItemView::SingleSelection);
    m_status->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_status->verticalHeader()->hide();
    m_status->horizontalHeader()->setSectionsMovable(true);
    for (int col = 0; col < group_status_lines::kStatusColumnCount; ++col) {
        m_status->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(kColumns[col].title)));
        // Scales from 96 DPI and rounds down: a width of 80 becomes 100 at 120 DPI.
        m_status->setColumnWidth(col, dpi * kColumns[col].width / 96);
    }
    QObject::connect(m_status, &QTableWidget::cellClicked, widget, [this](int row, int) { ShowDetail(row); });
    LayOut();
    return true;
}

void CDlgPolicyGroupStatus::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    LayOut();
}

// Runs on each size change and once at the end of OnInitDialog. A size event that comes before the
// lists are created ends at the m_info test.
void CDlgPolicyGroupStatus::LayOut()
{
    QWidget* widget = GetWidget();
    if (m_info == nullptr || widget == nullptr)
        return;
    const int d = PluginDpi();
    const int g = 3 * d / 96, t = 5 * d / 96, b = 35 * d / 96;
    const int width = widget->width(), height = widget->height();
    // The three lists share what remains after the top margin, two gaps and the bottom strip for
    // the button. For 900 by 640 at 96 DPI, h is (640 - 6 - 35 - 5) / 3 = 198, the lists start at
    // 5, 206 and 407, and the last ends at 605, leaving 35 for the button.
    const int h = (height - 2 * g - b - t) / 3;
    int y = t;
    for (QWidget* list :
         {static_cast<QWidget*>(m_info), static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_detail)}) {
        list->setGeometry(g, y, width - 2 * g, h);
        y += h + g;
    }
    if (QWidget* close = GetDlgItem(kClose))
        close->move((width - close->width()) / 2, height - 5 * d / 96 - close->height());
}

// Keeps the pointers and not copies, so a later Refresh reads the group's state of that moment;
// the manager must still exist then. A call with a null argument leaves the previous group on
// show.
void CDlgPolicyGroupStatus::SetGroup(const SPolicyGroup* group, const CRichesOrderManagerEx* manager,
                                     SGroupStatusContext context)
{
    if (group == nullptr || manager == nullptr)
        return;
    m_group = group;
    m_manager = manager;
    m_context = std::move(context);
    Refresh();
}

void CDlgPolicyGroupStatus::Refresh()
{
    // The group is not owned here, so IsPolicyGroupValid is asked before the pointer is
    // dereferenced. Leaving at this point keeps the lists as they were.
    if (m_info == nullptr || m_group == nullptr || m_manager == nullptr || !IsPolicyGroupValid(m_group))
        return;
    // Calling an empty std::function throws, so both callbacks are tested first: without isLive
    // the group counts as not live, and without statusText the status is empty.
    const bool live = m_context.isLive && m_context.isLive(*m_group);
    m_records = group_status_lines::CollectRecords(*m_manager, *m_group, live);
    m_info->clear();
    const std::string status = m_context.statusText ? m_context.statusText(*m_group) : std::string();
    for (const std::string& line :
         group_status_lines::GroupInfoLines(*m_group, m_records.listRecord, status, m_context.serverVersion))
        m_info->addItem(StatusText(line));
    // Dropping to zero rows deletes the old items. The new row count has to be set before setItem,
    // which only fills existing cells and takes ownership of the items.
    m_status->setRowCount(0);
    m_detail->clear();
    const auto rows =
        group_status_lines::StatusRows(*m_group, m_records.statuses, m_records.policies, m_records.orders);
    m_status->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < group_status_lines::kStatusColumnCount; ++c)
            m_status->setItem(static_cast<int>(r), c,
                              new QTableWidgetItem(StatusText(rows[r][static_cast<std::size_t>(c)])));
    // selectRow does not emit cellClicked, so the detail of the first row is requested explicitly.
    // A group without rows leaves the detail list empty.
    if (!rows.empty()) {
        m_status->selectRow(0);
        m_status->setFocus();
        ShowDetail(0);
    }
}

void CDlgPolicyGroupStatus::ShowDetail(int row)
{
    // The negative test comes before the cast, which would turn -1 into a huge index. A row out of
    // range keeps the detail already shown.
    if (m_group == nullptr || row < 0 || static_cast<std::size_t>(row) >= m_records.statuses.size())
        return;
    m_detail->clear();
    // The row leads to a status, and its policyId to the first policy with the same id. If none
    // matches, the detail list stays empty, since it has already been cleared.
    const WORD policyId = m_records.statuses[static_cast<std::size_t>(row)].policyId;
    for (const STavroPolicyItem& policy : m_records.policies)
        if (policy.policyId == policyId) {
            for (const std::string& line : group_status_lines::DetailLines(*m_group, policy, m_records.listRecord))
                m_detail->addItem(StatusText(line));
            return;
        }
}
