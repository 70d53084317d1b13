#pragma once

// The first 50 positions of the central plug-in's manager interface (query id 5622), as far as
// the host calls them: the login, the exit dialogs and the update flag. The host reaches them
// by position, so only their places and signatures matter here; the positions in between are
// placeholders the host never calls. The manager's full interface belongs to the central
// plug-in; once its header is shared, the host includes that one instead.
#include "Common/Interfaces/IGeneric.h"

class ITradeBusiWndManagerSlots : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;                // 0
    virtual int ShowLoginDialog() = 0;                        // 1
    virtual void Slot02() = 0;                                // 2
    virtual void Slot03() = 0;                                // 3
    virtual void Slot04() = 0;                                // 4
    virtual void Slot05() = 0;                                // 5
    virtual void Slot06() = 0;                                // 6
    virtual void Slot07() = 0;                                // 7
    virtual void Slot08() = 0;                                // 8
    virtual void Slot09() = 0;                                // 9
    virtual void Slot10() = 0;                                // 10
    virtual void Slot11() = 0;                                // 11
    virtual void Slot12() = 0;                                // 12
    virtual void Slot13() = 0;                                // 13
    virtual void Slot14() = 0;                                // 14
    virtual void Slot15() = 0;                                // 15
    virtual void Slot16() = 0;                                // 16
    virtual void Slot17() = 0;                                // 17
    virtual void Slot18() = 0;                                // 18
    virtual void Slot19() = 0;                                // 19
    virtual void Slot20() = 0;                                // 20
    virtual void Slot21() = 0;                                // 21
    virtual void Slot22() = 0;                                // 22
    virtual void Slot23() = 0;                                // 23
    virtual void Slot24() = 0;                                // 24
    virtual void Slot25() = 0;                                // 25
    virtual int ShowExitDialog() = 0;                         // 26
    virtual void Slot27() = 0;                                // 27
    virtual void Slot28() = 0;                                // 28
    virtual void Slot29() = 0;                                // 29
    virtual void Slot30() = 0;                                // 30
    virtual void Slot31() = 0;                                // 31
    virtual void Slot32() = 0;                                // 32
    virtual void Slot33() = 0;                                // 33
    virtual void Slot34() = 0;                                // 34
    virtual void Slot35() = 0;                                // 35
    virtual void Slot36() = 0;                                // 36
    virtual void Slot37() = 0;                                // 37
    virtual int GetExitUpdateFlag() = 0;                      // 38
    virtual void Slot39() = 0;                                // 39
    virtual void Slot40() = 0;                                // 40
    virtual void Slot41() = 0;                                // 41
    virtual void Slot42() = 0;                                // 42
    virtual void Slot43() = 0;                                // 43
    virtual void Slot44() = 0;                                // 44
    virtual void Slot45() = 0;                                // 45
    virtual void Slot46() = 0;                                // 46
    virtual void Slot47() = 0;                                // 47
    virtual void Slot48() = 0;                                // 48
    virtual int ShowExitDialogOnSystemClose(int reason) = 0;  // 49

protected:
    ~ITradeBusiWndManagerSlots() = default;
};
