/*
 * Stands in for the manager host so that list code can run without windows. Tests set the public
 * fields to choose what the queries answer, then read the calls made, in order, from one vector of
 * strings. Switching day mode or period also changes the filter that later ListFilter calls
 * return. The queries and ListRowsChanged leave no entry.
 */
#pragma once

// The conditional-order view and manager dialog as the prepared lists see them: a filter the
// test sets, and a record of every call.
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class FakeManagerHost final : public IPolicyManagerHost {
public:
    SManagerFilter ListFilter() const override { return filter; }
    bool AbnormalOnly() const override { return abnormalOnly; }
    bool HasPreparedGroups() const override { return oneKey; }
    bool HasSubmittedGroups() const override { return oneKey; }
    void ListRowsChanged() override {}
    void ReloadPolicyLists() override
    {
        calls.push_back("reload");
        // The entry is added before the hook runs, so calls made inside it are listed after
        // "reload". An empty std::function would throw if called.
        if (onReload)
            onReload();
    }
    void SetTodayMode(bool today) override
    {
        calls.push_back(today ? "today" : "history");
        filter.history = !today;
    }
    void SelectPeriodFilter(WORD period) override
    {
        calls.push_back("period " + std::to_string(period));
        // A period of 4 set by the test stays in place; the request is still recorded.
        if (filter.period != 4)
            filter.period = period;
    }
    bool RequestServerLists(int which) override
    {
        calls.push_back("server lists " + std::to_string(which));
        return true;
    }
    bool IsDeletedOnServer(std::int32_t groupId) const override { return deletedOnServer.contains(groupId); }
    bool IsImportedGroupDeletedOnServer(const SPolicyGroup& group) const override
    {
        // Needs both a nonzero deny-modify field and a listed id, so a group can count as deleted
        // by id alone yet not here.
        return group.Get(policy_group_field::kDenyModify) != 0 &&
               deletedOnServer.contains(group.Get(policy_group_field::kGroupId));
    }

    SManagerFilter filter;
    bool abnormalOnly = false;
    bool oneKey = true;  // what both one-key answers give
    std::set<std::int32_t> deletedOnServer;
    std::vector<std::string> calls;
    std::function<void()> onReload;
};
