#pragma once

// The group store of account 88 with a view and a data manager whose server clock stands where
// a test puts it.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The store, its calendar and its settings below a fresh program folder, on a fake clock.
struct PolicyStoreParts {
    void At(DWORD date, DWORD time)
    {
        ASSERT_TRUE(clock.SetServerTime(date, time));
        calendar.UpdateTradeDate();
    }
    void Open(std::optional<SManagerFilter> filter = SManagerFilter{})
    {
        store.SetDataManager(&calendar, &clock);
        store.SetView([filter] { return filter; });
        settings.LoadForAccount(AccountFolderScope::kFund);
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
    }

    AccountFolderScope folders;
    FakeClockScope fake;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
};

class PolicyGroupStore : public ::testing::Test, protected PolicyStoreParts {
protected:
    // The groups neither deleted here nor on the server, in store order.
    std::vector<const SPolicyGroup*> LiveGroups() const
    {
        std::vector<const SPolicyGroup*> live;
        for (const SPolicyGroup* group : store.Groups())
            if (group->IsLive())
                live.push_back(group);
        return live;
    }
    void Add(const SPolicyGroup& group)
    {
        std::string error;
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    }
};
