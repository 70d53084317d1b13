/*
 * Runs one of two bond queries, chosen by the stored path, and shows its answer in a list that can
 * be exported. Refresh detaches the old table and sends the path's request; the matching answer
 * handler passes its table to FillFrom, which fills the list and updates the count and the export
 * button. FormatCell turns coded fields into readable text, and its reading of the status depends
 * on the path too.
 */
#include "Business/Lumeno/QueryLists/CBondDataListView.h"

#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kListGap = 5;  // pixels at 96 dpi
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 22;

}  // namespace

// The base is initialised before the member, so it reads the path before the move empties the
// argument.
CBondDataListView::CBondDataListView(std::string menuPath)
    : CBondListWindow(menuPath, kList, false), m_path(std::move(menuPath))
{
}

CBondDataListView::~CBondDataListView() = default;

ITradeBusiWnd* CBondDataListView::MakePrototype(const char* menuPath, bool)
{
    // A null path becomes an empty string, because a std::string must not be built from null. The
    // comparison then gives the unexpired repos for it.
    const std::string path = menuPath != nullptr ? menuPath : "";
    return new CBondDataListView(path == kStandardBondsPath ? kStandardBondsPath : kUnexpiredReposPath);
}

bool CBondDataListView::IsUnexpiredRepos() const
{
    return m_path == kUnexpiredReposPath;
}

void CBondDataListView::BuildForm()
{
    QWidget* view = GetWidget();
    m_rowCount = order_form::Caption(view, "共0条");
    m_rowCount->setAlignment(Qt::AlignCenter);
    m_refresh = new QPushButton("刷新", view);
    m_output = new QPushButton("输出", view);
    AddControl(kRowCount, m_rowCount);
    AddControl(kRefresh, m_refresh);
    AddControl(kOutput, m_output);
    // The view is the context object of both connections, so Qt drops them when the view is
    // destroyed.
    QObject::connect(m_refresh, &QPushButton::clicked, view, [this] { Refresh(); });
    QObject::connect(m_output, &QPushButton::clicked, view, [this] { ExportList(); });
}

void CBondDataListView::PlaceControls(int cx, int cy)
{
    const int dpi = PluginDpi();
    const int gap = kListGap * dpi / 96;
    const int w = ScaleByDpi(kButtonWidth, dpi);
    const int h = ScaleByDpi(kButtonHeight, dpi);
    // The count, "刷新" and "输出" side by side at the top right, the list below them.
    const int top = gap;
    // Each control takes one step of w + gap from the right edge. With cx = 600, w = 72 and gap =
    // 5 the three start at 369, 446 and 523, and the last ends 5 pixels short of the edge.
    m_rowCount->setGeometry(cx - 3 * (w + gap), top, w, h);
    m_refresh->setGeometry(cx - 2 * (w + gap), top, w, h);
    m_output->setGeometry(cx - (w + gap), top, w, h);
    // A QRect made from two points includes both corners, hence the - 1. With cx = 600 and gap = 5
    // the list covers x from 5 to 594, which leaves a margin of 5 on either side; at the bottom it
    // runs to the window's edge.
    AnswerList().List()->setGeometry(QRect(QPoint(gap, top + h + gap), QPoint(cx - 1 - gap, cy - 1)));
}

void CBondDataListView::Refresh()
{
    AnswerList().SetTable(nullptr);
    // The list stays empty until the last page is in.
    if (IsUnexpiredRepos())
        RequestUnexpiredRepos(nullptr);
    else if (m_path == kStandardBondsPath)
        RequestStandardBonds(nullptr);
}

void CBondDataListView::OnUnexpiredReposAnswer()
{
    // Each answer handler checks the path, so a window ignores the answer to the query it does not
    // show.
    if (IsUnexpiredRepos())
        FillFrom(UnexpiredRepoTable());
}

void CBondDataListView::OnStandardBondsAnswer()
{
    if (m_path == kStandardBondsPath)
        FillFrom(StandardBondTable());
}

void CBondDataListView::FillFrom(CTextTable* table)
{
    if (table == nullptr)
        return;
    AnswerList().SetTable(table);
    const std::size_t listed = AnswerList().Fill({}, kWhite, IsUnexpiredRepos() ? kBlue : kBlack);
    // Export is offered only while at least one row is listed.
    m_output->setEnabled(listed > 0);
    if (table->GetRowCount() >= 1)
        m_rowCount->setText(QString("共%1条").arg(static_cast<qulonglong>(listed)));
}

std::string CBondDataListView::FormatCell(int, const SListColItem& column, const std::string& value) const
{
    ITradeBusiWndManager* manager = PluginManager();
    const std::string& key = column.key;
    const char first = value.empty() ? '\0' : value[0];
    if (key == "status") {
        // The same key has two meanings: for standard bonds it is looked up in the order status
        // dictionary, for repos it tells whether the repo is settled. A repo value other than 0 or
        // 1 is shown unchanged.
        if (!IsUnexpiredRepos())
            return manager->GetOrderStatusText(first);
        return value == "0" ? "未交收" : value == "1" ? "已交收" : value;
    }
    if (key == "bsflag") {
        // A flag the dictionary does not name shows as it stands rather than as an empty cell.
        const char* name = manager->GetBsFlagName(value.c_str());
        return name != nullptr && *name != '\0' ? name : value;
    }
    if (key == "stktype")
        return lumeno::RepoTypeName(value);
    if (key == "moneytype")
        return manager->GetCurrencyName(first);
    if (key == "market") {
        std::string name;
        // The lookup runs only for a non-empty value; when it fails, the raw market code stays
        // visible.
        return !value.empty() && manager->GetMarketName(first, &name) ? name : value;
    }
    return value;
}

void CBondDataListView::ExportList()
{
    AnswerList().Export(IsUnexpiredRepos() ? "未到期回购查询" : "标准券查询");
}
