#pragma once

// The group status dialog (3079, "条件单状态"): one group as the conditional-order server sees
// it: the group's own state, the status of each of its policies with its engine order, and the
// decoded parameters of the chosen policy. Read-only; it sends nothing and shows what the order
// manager holds, or what the stored group rebuilds for another date. Modeless, kept by the view
// and handed the last group asked for. UI thread.
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusLines.h"
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <optional>
#include <string>

class CRichesOrderManagerEx;
class QListWidget;
class QTableWidget;
class SPolicyGroup;

// What the dialog reads besides the order manager: today's date and the submit date of a kind
// (for live or rebuilt records), the list's status text and the data manager's server version.
struct SGroupStatusContext {
    std::function<bool(const SPolicyGroup&)> isLive;
    std::function<std::string(const SPolicyGroup&)> statusText;
    std::optional<std::string> serverVersion;
};

class CDlgPolicyGroupStatus final : public CDialog {
public:
    static constexpr int kTemplateId = 3079;
    enum ControlId : int { kClose = 1, kGroupInfo = 1590, kDetail = 1591, kStatusList = 1592 };

    explicit CDlgPolicyGroupStatus(CWnd* parent);

    // Does nothing for a null group or without an order manager.
    void SetGroup(const SPolicyGroup* group, const CRichesOrderManagerEx* manager, SGroupStatusContext context);
    void Refresh();
    // The detail of a status row (0 the first).
    void ShowDetail(int row);

    [[nodiscard]] QListWidget* GroupInfo() const { return m_info; }
    [[nodiscard]] QTableWidget* StatusList() const { return m_status; }
    [[nodiscard]] QListWidget* Detail() const { return m_detail; }

protected:
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void LayOut();

    const SPolicyGroup* m_group = nullptr;
    const CRichesOrderManagerEx* m_manager = nullptr;
    SGroupStatusContext m_context;
    group_status_lines::SGroupRecords m_records;
    QListWidget* m_info = nullptr;
    QTableWidget* m_status = nullptr;
    QListWidget* m_detail = nullptr;
};
