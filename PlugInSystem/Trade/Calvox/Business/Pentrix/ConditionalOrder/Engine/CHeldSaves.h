#pragma once

// Holds a group store's saves for a scope: whatever the scope changes is written once, when it
// ends. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"

class CHeldSaves {
public:
    // A null store holds nothing.
    explicit CHeldSaves(CPolicyGroupManager* store) : m_store(store)
    {
        if (m_store != nullptr)
            m_store->HoldSaves();
    }
    ~CHeldSaves()
    {
        if (m_store != nullptr)
            (void)m_store->ReleaseSaves();
    }
    CHeldSaves(const CHeldSaves&) = delete;
    CHeldSaves& operator=(const CHeldSaves&) = delete;

private:
    CPolicyGroupManager* m_store;
};
