/*
 * Shows chosen rows of a borrowed answer table in a list whose model is given row numbers, not
 * texts. The model asks DisplayText for a cell, which answers the placeholder itself and leaves
 * data rows to CellText and the window's formatter. Create has to come first, then SetTable, then
 * Fill, which picks the rows, switches between the normal and the placeholder columns, and
 * rebuilds the names. The table must stay alive while it is set here, because cells are read from
 * it on demand.
 */
#include "Business/Lumeno/Display/CBondAnswerList.h"

#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Services/Settings/SListColCfg.h"

#include <QMenu>

#include <algorithm>

namespace {

constexpr int kListFontHeight = 12;     // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the placeholder's column at 96 dpi

}  // namespace

// The model's callback holds this, which works because the object can be neither copied nor moved.
CBondAnswerList::CBondAnswerList(CWidgetWnd& window, FormatCell format)
    : m_window(window), m_format(std::move(format)),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return DisplayText(row, column); }))
{
}

CBondAnswerList::~CBondAnswerList()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

CMgListCtrlBase* CBondAnswerList::Create(int listId, const std::string& layoutPath, bool keepsTypedTexts)
{
    // Without a manager or a configuration the columns stay empty and the list is still made; Fill
    // can then show only a one-column placeholder or rows without cells. The items are copied, so
    // a later change to the configuration does not reach this list.
    m_columns.clear();
    if (ITradeBusiWndManager* manager = PluginManager())
        if (SListColCfg* config = manager->GetListColumnConfig(layoutPath.c_str()))
            m_columns = config->items;
    // -1 means that no column takes its text from m_names. The key must match exactly, including
    // case.
    m_nameColumn = -1;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == "stkfullname")
            m_nameColumn = static_cast<int>(i);
    m_list = new CMgListCtrlBase(m_window.GetWidget());
    m_list->setObjectName("bondAnswerList");
    m_window.AddControl(listId, m_list);
    // The list tells the window about its checks and edits by its messages.
    m_list->SubclassDlgItem(listId, &m_window);
    m_list->SetMultiSelect(false);
    m_list->Header()->SetImageList(HeaderSortImages());
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", true);
    m_list->SetSortable(true);
    // m_list has to be set by now, since this call writes to it without a check.
    SetColumnsWithFirstWidth(std::nullopt);
    m_list->SetModel(m_model.get());
    m_model->SetKeepsTypedTexts(keepsTypedTexts);
    m_model->Reset({}, static_cast<int>(m_columns.size()));
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself, and
    // the window answers that signal with ShowMenu.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    return m_list;
}

// Works on a layout freshly built from m_columns and changes at most the first width. m_columns
// keeps its own widths, so a call with nullopt brings the normal columns back.
void CBondAnswerList::SetColumnsWithFirstWidth(std::optional<int> widthAt96)
{
    std::vector<ListColumn> layout = ColumnLayout::FromListColItems(m_columns).All();
    if (widthAt96) {
        // The placeholder needs a column to stand in even where the layout has none.
        if (layout.empty())
            layout.push_back({});
        layout.front().width = *widthAt96;
    }
    m_list->SetColumns(ColumnLayout(std::move(layout)));
}

// Row numbers and names belong to the old table, so they are dropped at once. The new table's rows
// appear only after the next Fill.
void CBondAnswerList::SetTable(const CTextTable* table)
{
    m_table = table;
    Clear();
}

// m_placeholderColumns is left alone on purpose: the list still has the placeholder's column
// widths, and the next Fill with rows needs the flag to know it must restore them.
void CBondAnswerList::Clear()
{
    m_listed.clear();
    m_showsPlaceholder = false;
    m_names.clear();
    if (m_list != nullptr)
        m_model->Reset({}, static_cast<int>(m_columns.size()));
}

std::size_t CBondAnswerList::Fill(const std::function<bool(int row)>& listed, COLORREF background, COLORREF text)
{
    if (m_list == nullptr)
        return 0;
    m_listed.clear();
    // Row 0 holds no data, so a table with a row count of 4 offers rows 1 to 3. An empty test
    // function lists them all.
    for (int row = 1; m_table != nullptr && row < m_table->GetRowCount(); ++row)
        if (!listed || listed(row))
            m_listed.push_back(row);
    const int columns = static_cast<int>(m_columns.size());
    // The columns change only between rows and the placeholder, so widths the investor set stay.
    if (m_listed.empty()) {
        if (!m_placeholderColumns)
            SetColumnsWithFirstWidth(kPlaceholderWidth);
        m_placeholderColumns = true;
        m_showsPlaceholder = true;
        // The key -1 can't be a table row, and DisplayText knows the placeholder by it. At least
        // one column is asked for, so the text has a cell even when the layout is empty.
        m_model->Reset({-1}, std::max(1, columns));
        m_list->SetItemColor(0, kWhite, kRed);
        m_names.clear();
        return 0;
    }
    if (m_placeholderColumns)
        SetColumnsWithFirstWidth(std::nullopt);
    m_placeholderColumns = false;
    m_showsPlaceholder = false;
    m_model->Reset(m_listed, columns);
    // Colours go by list position, so they are set after Reset has put the rows in.
    for (std::size_t i = 0; i < m_listed.size(); ++i)
        m_list->SetItemColor(static_cast<int>(i), background, text);
    // Reset brings the rows in table order, so a sort column that is already chosen has to be
    // applied again.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    // Names are keyed by table row, and the same number may mean another security after a new
    // answer, so the old ones go first. Listed rows exist only with a table, which is why m_table
    // is used without a check. CellsChanged then tells the model that the name texts differ from
    // those at Reset.
    m_names.clear();
    if (m_nameColumn >= 0) {
        lumeno::FillSecurityNameColumn(*m_table, m_listed, m_names, PluginManager());
        m_model->CellsChanged();
    }
    return m_listed.size();
}

std::string CBondAnswerList::DisplayText(int row, int column) const
{
    if (row < 0)
        return column == 0 ? kPlaceholderText : std::string();
    return CellText(row, column);
}

std::string CBondAnswerList::CellText(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    // Titles are answered before the table is looked at, so they are there even without an answer.
    if (row == 0)
        return item.title;
    if (m_table == nullptr || row < 1 || row >= m_table->GetRowCount() || PluginManager() == nullptr)
        return {};
    // A name found here is returned as it is, without passing through m_format. A row without one
    // goes on to its field's value.
    if (column == m_nameColumn)
        if (const auto name = m_names.find(row); name != m_names.end())
            return name->second;
    const char* value = m_table->GetValue(row, item.key.c_str());
    // The default text stands in only for a missing value; an empty one stays empty. Either way
    // the window's formatter has the last word.
    return m_format(row, item, value != nullptr ? std::string(value) : item.defaultText);
}

void CBondAnswerList::Export(const char* title)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || m_table == nullptr)
        return;
    // The export holds what the list shows: the titles, then the listed rows in the list's
    // order (never the placeholder).
    (void)manager->ExportData(
        title, 1 + static_cast<int>(m_listed.size()), static_cast<int>(m_columns.size()),
        [](void* context, int row, int column) {
            const auto* list = static_cast<const CBondAnswerList*>(context);
            if (row <= 0)
                return list->CellText(0, column);
            const std::vector<int> rows = list->ListedRows();
            const std::size_t index = static_cast<std::size_t>(row - 1);
            return index < rows.size() ? list->CellText(rows[index], column) : std::string();
        },
        this);
}

std::vector<CBondAnswerList::SMenuEntry> CBondAnswerList::MenuEntries() const
{
    return {{kCommandPinWatched, "置顶关注股票", true},
            {kCommandExport, "输出", HasDataRows()},
            {0, "", true},
            {kCommandRefresh, "刷新", true}};
}

void CBondAnswerList::ShowMenu(const QPoint& point, const std::function<void()>& exportRows,
                               const std::function<void()>& refresh)
{
    if (m_list == nullptr)
        return;
    QMenu menu(m_list);
    for (const SMenuEntry& entry : MenuEntries()) {
        if (entry.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
    }
    // exec blocks until the menu closes and gives null when it is dismissed. The point is taken as
    // relative to the viewport, not to the whole list with its header.
    const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point));
    if (chosen == nullptr)
        return;
    if (chosen->data().toInt() == kCommandExport)
        exportRows();
    else if (chosen->data().toInt() == kCommandRefresh)
        refresh();
}

std::optional<int> CBondAnswerList::ColumnOf(std::string_view key, bool ignoreCase) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (ignoreCase ? plat::EqualsNoCase(m_columns[i].key, key) : m_columns[i].key == key)
            return static_cast<int>(i);
    return std::nullopt;
}

std::vector<int> CBondAnswerList::ListedRows() const
{
    // The model holds the listed rows, or the placeholder alone.
    if (m_showsPlaceholder)
        return {-1};
    return m_listed;
}

// m_listed is empty while the placeholder shows, so that row does not count as data.
bool CBondAnswerList::HasDataRows() const
{
    return !m_listed.empty();
}
