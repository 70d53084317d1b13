/*
 * Supplies a fixed answer for each command item operation, so a derived test class writes just the
 * ones it exercises. The setters keep nothing and the getters don't look at them: after SetId(5),
 * GetId still gives 0. A test that needs a value to come back must override both sides.
 */
#pragma once

// A command item whose every position does nothing and answers "nothing there" (0, FALSE,
// null). Tests derive from it and override what they need.
#include "Common/Interfaces/ICommandItem.h"

class StubCommandItem : public ICommandItem {
public:
    void* QueryInterface(int) override { return nullptr; }
    int Reserved01() override { return 0; }
    int GetSubItemCount() override { return 0; }
    ICommandItem* GetSubItem(int) override { return nullptr; }
    ICommandItem* FindSubItem(int, ICommandItemProvider*) override { return nullptr; }
    // The info is dropped and null comes back, so a caller that goes on to use the new item needs
    // an override here.
    ICommandItem* AddSubItem(SCommandItemInfo, ICommandItemProvider*) override { return nullptr; }
    void Reserved06(std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved07() override {}
    int Reserved08() override { return 0; }
    void Reserved09(std::intptr_t) override {}
    int Reserved10() override { return 0; }
    BOOL SetText(const char*) override { return FALSE; }
    int Reserved12() override { return 0; }
    void SetEnabled(BOOL) override {}
    // Reports 0 and leaves the buffer as it was, without a terminator; the caller's buffer must
    // already hold valid text if it is read afterwards.
    int GetText(char*, int) override { return 0; }
    void Reserved15(std::intptr_t) override {}
    BOOL IsEnabled() override { return FALSE; }
    void Reserved17(std::intptr_t) override {}
    int Reserved18() override { return 0; }
    int Reserved19(std::intptr_t, std::intptr_t) override { return 0; }
    void Reserved20(std::intptr_t) override {}
    void Reserved21(std::intptr_t, std::intptr_t) override {}
    void Reserved22(std::intptr_t, std::intptr_t) override {}
    int Reserved23() override { return 0; }
    void Reserved24(std::intptr_t) override {}
    void SetId(int) override {}
    int GetId() override { return 0; }
    ICommandItemProvider* GetOwner() override { return nullptr; }
    void Reserved28(std::intptr_t) override {}
    int Reserved29() override { return 0; }
    void Reserved30(std::intptr_t) override {}
    void Reserved31() override {}

protected:
    // Protected, so outside code can't destroy an item through a pointer to this stub; the derived
    // class does it.
    ~StubCommandItem() = default;
};
