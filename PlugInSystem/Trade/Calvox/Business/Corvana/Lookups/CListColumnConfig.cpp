/*
 * Serves the column layouts of lists: the default layout and the user's own come from the
 * settings, while the columns chosen for summing are kept in this object only. The dialogs work on
 * copies of the columns, and a new order reaches the settings only after OK and a real difference.
 * Saving changes the settings first and writes the file second, so a failed write has to be undone
 * in memory. The dialogs object may be missing, in which case the two dialog methods return FALSE.
 */
#include "Business/Corvana/Lookups/CListColumnConfig.h"

#include "Business/Corvana/Lookups/IListColumnDialogs.h"
#include "Common/Utility/SaveFailure.h"
#include "Services/Settings/CSettings.h"
#include "Services/Settings/ListColItemCodec.h"
#include "Services/Settings/SListColCfg.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Columns compare as the records the layout file holds, so a change the record cannot keep
// (text past its field) is no change.
bool SameRecord(const SListColItem& a, const SListColItem& b)
{
    // Both buffers start zeroed, so bytes the writer might leave alone cannot make equal columns
    // differ.
    std::array<BYTE, kListColItemSize> left{};
    std::array<BYTE, kListColItemSize> right{};
    WriteListColItem(a, left);
    WriteListColItem(b, right);
    return left == right;
}

bool SameColumns(const std::vector<SListColItem>& a, const std::vector<SListColItem>& b)
{
    if (a.size() != b.size())
        return false;
    // Compared position by position: the same columns in another order count as different.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameRecord(a[i], b[i]))
            return false;
    }
    return true;
}

}  // namespace

CListColumnConfig::CListColumnConfig(CSettings& settings, std::function<std::string()> userListConfigPath,
                                     IListColumnDialogs* dialogs)
    : m_settings(settings), m_userListConfigPath(std::move(userListConfigPath)), m_dialogs(dialogs)
{
}

CListColumnConfig::~CListColumnConfig() = default;

void CListColumnConfig::SetDialogs(IListColumnDialogs* dialogs)
{
    m_dialogs = dialogs;
}

const SListColCfg* CListColumnConfig::GetListColumnConfig(const char* listPath) const
{
    return listPath != nullptr ? m_settings.GetListLayout(listPath) : nullptr;
}

const SListColCfg* CListColumnConfig::GetUserListColumnConfig(const char* listPath) const
{
    return listPath != nullptr ? m_settings.GetUserListLayout(listPath) : nullptr;
}

// Nothing to save counts as success: a null path, null columns or an empty set returns true and
// leaves the held layout as it was.
bool CListColumnConfig::SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns)
{
    if (listPath == nullptr || columns == nullptr || columns->empty())
        return true;
    // A copy is taken because the next call replaces the layout behind the pointer. It stays empty
    // when the user had no layout for this list, and the restore is then told so.
    std::optional<SListColCfg> before;
    if (const SListColCfg* held = m_settings.GetUserListLayout(listPath))
        before = *held;
    m_settings.SetUserListLayout(listPath, *columns);
    // Before a login there is no file of the user's yet: the layout lasts for this run.
    const std::string path = m_userListConfigPath ? m_userListConfigPath() : std::string();
    plat::SWriteFailure failure;
    // An empty path ends the test before any write, so the new layout stays in memory and the call
    // succeeds.
    if (path.empty() || m_settings.SaveUserListLayouts(path, &failure))
        return true;
    // Put back before the message appears, so the settings already hold the old layout while the
    // user reads it.
    m_settings.RestoreUserListLayout(listPath, before);
    ShowSaveFailure(kNullHwnd, "列表布局", failure);
    return false;
}

// Hands back the caller's own pointer, so the call can be used inside an expression; a null out
// gives null. A null code is looked up as empty text.
std::string* CListColumnConfig::GetFundListText(std::string* out, const char* code, int field) const
{
    if (out != nullptr)
        *out = m_settings.GetFundListText(code != nullptr ? code : "", field);
    return out;
}

// The default layout decides: without one the result is false, even if the user has a layout of
// their own. Without a user layout both sets are the defaults. A null path also ends here, so the
// dialog methods need no test of their own.
bool CListColumnConfig::ColumnSets(const char* listPath, std::vector<SListColItem>& current,
                                   std::vector<SListColItem>& all) const
{
    const SListColCfg* defaults = GetListColumnConfig(listPath);
    if (defaults == nullptr)
        return false;
    const SListColCfg* user = GetUserListColumnConfig(listPath);
    all = defaults->items;
    current = user != nullptr ? user->items : defaults->items;
    return true;
}

BOOL CListColumnConfig::ShowColumnOrderDialog(const char* listPath)
{
    std::vector<SListColItem> current;
    std::vector<SListColItem> all;
    if (!ColumnSets(listPath, current, all) || m_dialogs == nullptr)
        return FALSE;
    std::vector<SListColItem> result;
    if (m_dialogs->RunColumnOrder(current, all, result) != IDOK)
        return FALSE;
    // A dropped column is a change; an emptied set counts as one too, though the save keeps
    // the old layout then, since an empty set is never stored.
    if (SameColumns(result, current))
        return FALSE;
    return SaveUserListColumnConfig(listPath, &result) ? TRUE : FALSE;
}

BOOL CListColumnConfig::ShowColumnSumDialog(const char* listPath)
{
    std::vector<SListColItem> current;
    std::vector<SListColItem> all;
    if (!ColumnSets(listPath, current, all) || m_dialogs == nullptr)
        return FALSE;
    std::vector<SListColItem> checked;
    if (m_dialogs->RunColumnSum(current, checked) != IDOK)
        return FALSE;
    const bool any = !checked.empty();
    // Stored even when empty, so OK with nothing checked clears an earlier choice although the
    // method returns FALSE. Cancel returns earlier and keeps that choice.
    m_sumColumns[listPath] = std::move(checked);
    return any ? TRUE : FALSE;
}

void CListColumnConfig::GetSumColumns(const char* listPath, std::vector<SListColItem>& out) const
{
    // Cleared first, so a null path or a list without a stored choice yields an empty set rather
    // than the caller's old contents.
    out.clear();
    const auto found = listPath != nullptr ? m_sumColumns.find(std::string_view(listPath)) : m_sumColumns.end();
    if (found != m_sumColumns.end())
        out = found->second;
}
