/*
 * Gives ready bodies to a block of the manager's virtual operations, so that a derived manager
 * writes only the rest. A call comes in through an ITradeBusiWndManager pointer, is dispatched by
 * the virtual table and ends here at once: the parameters are unnamed and unread, and the class
 * adds no fields, so the order of calls does not matter. The base interface's declaration decides
 * the table positions, so the bodies here may stand in any order. Each signature must match the
 * base exactly, which override makes the compiler check.
 */
#pragma once

// The fixed positions of ITradeBusiWndManager in one place: each answers its fixed result and
// changes nothing. The central plug-in's manager (and the host's test stand-in) derive from
// this and implement the working positions.
#include "Common/Interfaces/ITradeBusiWndManager.h"

// The numbers step from 042 to 044 and from 085 to 087, so 043 and 086 get no body here. An
// operation that the base leaves pure and that is not overridden here keeps the class abstract
// until a derived class supplies it.
class CTradeBusiWndManagerFixed : public ITradeBusiWndManager {
public:
    int Reserved042(std::intptr_t, std::intptr_t) override { return 0; }
    // The literal has static storage, so the pointer stays valid after the call and the caller
    // gets an empty text, not null. It must not be freed or written to.
    const char* Reserved044(std::intptr_t) override { return ""; }
    const char* Reserved045(std::intptr_t) override { return ""; }
    const char* Reserved046(std::intptr_t) override { return ""; }
    const char* Reserved047(std::intptr_t, std::intptr_t) override { return ""; }
    int Reserved048(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override { return 0; }
    // The host asks it when the system closes; the answer 0 lets the host close without asking.
    int ShowExitDialogOnSystemClose(int) override { return 0; }
    void Reserved050(std::intptr_t) override {}
    void Reserved051(std::intptr_t) override {}
    int Reserved052(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override { return 0; }
    int Reserved053() override { return 0; }
    int Reserved054() override { return 0; }
    // Returned by value, unlike the const char* answers above: each call makes a new empty string
    // that belongs to the caller.
    std::string Reserved055(std::intptr_t) override { return {}; }
    int Reserved056(std::intptr_t) override { return 0; }
    int Reserved057(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
    void Reserved058(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved059(std::intptr_t, std::intptr_t) override {}
    int Reserved060() override { return 0; }
    int Reserved061(std::intptr_t) override { return 0; }
    int Reserved062(std::intptr_t) override { return 0; }
    int Reserved063(std::intptr_t) override { return 0; }
    void Reserved064(std::intptr_t, std::intptr_t, std::intptr_t) override {}
    int Reserved065() override { return 0; }
    int Reserved066() override { return 0; }
    int Reserved067() override { return 0; }
    int Reserved068(std::intptr_t, std::intptr_t) override { return 0; }
    void Reserved069(std::intptr_t) override {}
    int Reserved070() override { return 0; }
    void Reserved071(std::intptr_t) override {}
    int Reserved072(std::intptr_t) override { return 0; }
    int Reserved073(std::intptr_t, std::intptr_t) override { return 0; }
    int Reserved074() override { return 0; }
    int Reserved075() override { return 0; }
    void Reserved076(std::intptr_t) override {}
    void Reserved077() override {}
    void Reserved078(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
    }
    void Reserved079(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {}
    int Reserved080(std::intptr_t, std::intptr_t) override { return 0; }
    int Reserved081(std::intptr_t, std::intptr_t) override { return 0; }
    void Reserved082(std::intptr_t) override {}
    void Reserved083(std::intptr_t) override {}
    void Reserved084(std::intptr_t) override {}
    void Reserved085() override {}
    void Reserved087(std::intptr_t, std::intptr_t, std::intptr_t) override {}
    int Reserved088(std::intptr_t) override { return 0; }
    int Reserved089(std::intptr_t) override { return 0; }
    int Reserved090(std::intptr_t, std::intptr_t, std::intptr_t) override { return 0; }
    int Reserved091() override { return 0; }
    int Reserved092(std::intptr_t, std::intptr_t) override { return 0; }
    void Reserved093(std::intptr_t) override {}
    int Reserved094() override { return 0; }
    // The only bool among these answers. It is narrower than int, so a caller that treats it as
    // int or BOOL may read bytes that were not set.
    bool Reserved095() override { return false; }
    int Reserved096(std::intptr_t, std::intptr_t) override { return 0; }
    int Reserved097(std::intptr_t) override { return 0; }
    int Reserved098(std::intptr_t) override { return 0; }
    int Reserved099(std::intptr_t) override { return 0; }
    void Reserved100(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved101(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {}

protected:
    // Protected, so code outside the class family cannot delete a manager through a pointer to
    // this class.
    ~CTradeBusiWndManagerFixed() = default;
};
