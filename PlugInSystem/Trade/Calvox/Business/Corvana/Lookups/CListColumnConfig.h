#pragma once

// The manager's column-layout operations over the settings store: the default and the user's
// layout of a report list, saving the user's layout, the e-contract texts, and the two column
// dialogs, with the columns the sum dialog chose per list (kept for the session). UI thread
// only.
#include "Common/Interfaces/IListColumnSums.h"
#include "Common/Records/SListColItem.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CSettings;
class IListColumnDialogs;
struct SListColCfg;
struct SListColItem;

class CListColumnConfig final : public IListColumnSums {
public:
    // userListConfigPath gives the path of the user's layout file at the moment of a save
    // (it is known only after login). Without dialogs the column dialogs cannot run.
    CListColumnConfig(CSettings& settings, std::function<std::string()> userListConfigPath,
                      IListColumnDialogs* dialogs = nullptr);
    ~CListColumnConfig() override;
    CListColumnConfig(const CListColumnConfig&) = delete;
    CListColumnConfig& operator=(const CListColumnConfig&) = delete;

    // Installs the column dialogs once they exist (null: cannot run). Not owned.
    void SetDialogs(IListColumnDialogs* dialogs);

    // The layouts belong to the settings store; null when the list has none or the path is null.
    [[nodiscard]] const SListColCfg* GetListColumnConfig(const char* listPath) const;
    [[nodiscard]] const SListColCfg* GetUserListColumnConfig(const char* listPath) const;
    // Stores a non-empty column set as the user's layout and writes the user's layout file;
    // an empty or null set changes nothing. False only when the file cannot be written: the user
    // is then told which file and why, and the layout the list had stays.
    bool SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns);
    // Fills out (when given) with the settings store's e-contract text and answers out.
    std::string* GetFundListText(std::string* out, const char* code, int field) const;

    // TRUE when the order dialog ended with OK and a changed column set, which was then saved.
    BOOL ShowColumnOrderDialog(const char* listPath);
    // TRUE when the sum dialog ended with OK and at least one column checked. OK makes the
    // checked columns the list's sum columns (none: no sum line); Cancel keeps them.
    BOOL ShowColumnSumDialog(const char* listPath);
    // IListColumnSums
    void GetSumColumns(const char* listPath, std::vector<SListColItem>& out) const override;

private:
    // The shown columns (the user's, else the defaults) and all columns; false without defaults.
    bool ColumnSets(const char* listPath, std::vector<SListColItem>& current, std::vector<SListColItem>& all) const;

    CSettings& m_settings;
    std::function<std::string()> m_userListConfigPath;
    IListColumnDialogs* m_dialogs;
    std::map<std::string, std::vector<SListColItem>, std::less<>> m_sumColumns;
};
