#pragma once

// What the prepared group lists and the buy-group saving ask of the conditional-order view and
// its manager dialog: the manager's filter, reloading its lists, the period and today's
// groups, the server lists the view holds and a fresh fetch of them. The view implements it;
// a list without one has no view and leaves these out. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"

#include <cstdint>

class SPolicyGroup;

class IPolicyManagerHost {
public:
    virtual ~IPolicyManagerHost() = default;

    // Today's groups or a history date, and the period shown (4: all).
    [[nodiscard]] virtual SManagerFilter ListFilter() const = 0;
    // "仅显示异常单" is ticked.
    [[nodiscard]] virtual bool AbnormalOnly() const = 0;
    // Today's groups are shown and a prepared list of either direction has rows: the one-key
    // submit and delete of the prepared lists have groups to work on.
    [[nodiscard]] virtual bool HasPreparedGroups() const = 0;
    // Today's groups are shown and a submitted list of either direction has rows: the one-key
    // stop and restart have groups to work on.
    [[nodiscard]] virtual bool HasSubmittedGroups() const = 0;
    // A list's rows changed by themselves: every list of the manager enables its one-key buttons
    // again, since what they answer rests on the rows of all of them.
    virtual void ListRowsChanged() = 0;
    // Reloads every list of the manager (this one too) from the store.
    virtual void ReloadPolicyLists() = 0;
    virtual void SetTodayMode(bool today) = 0;
    // Selects the period in the manager's filter unless it shows all periods; reloads.
    virtual void SelectPeriodFilter(WORD period) = 0;
    // Asks the server for its group list (which 0) or status list (1); false when it cannot now.
    virtual bool RequestServerLists(int which) = 0;
    // The view's server group list holds the group's id marked deleted on the server.
    [[nodiscard]] virtual bool IsDeletedOnServer(std::int32_t groupId) const = 0;
    // An imported group the view's server list holds as deleted on the server.
    [[nodiscard]] virtual bool IsImportedGroupDeletedOnServer(const SPolicyGroup& group) const = 0;
};
