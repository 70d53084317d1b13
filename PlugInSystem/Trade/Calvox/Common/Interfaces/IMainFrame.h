#pragma once

// The host's frame interface (query id 5), a sub-object of the main frame. Called by
// position; the unnamed positions are fixed operations without effect that keep their place.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string>

class IMainFrame : public IGeneric {
public:
    // 0 and 6: IMainApp; 5: IMainFrame; anything else null.
    void* QueryInterface(int id) override = 0;                 // 0
    virtual int Reserved01(std::intptr_t, std::intptr_t) = 0;  // 1: 0
    virtual void Reserved02() = 0;                             // 2
    // The main frame's window, the parent of added views.
    virtual HWND GetHwnd() = 0;  // 3
    // Sets the main frame's window text; the text is passed by value.
    virtual void SetTitle(std::string title) = 0;  // 4
    virtual int Reserved05() = 0;                  // 5: 0
    virtual void Reserved06(std::intptr_t) = 0;    // 6
    virtual int Reserved07(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                           std::intptr_t) = 0;                                 // 7: 0
    virtual void Reserved08(std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 8
    virtual void Reserved09(std::intptr_t) = 0;                                // 9
    virtual int Reserved10() = 0;                                              // 10: 0
    virtual void Reserved11(std::intptr_t, std::intptr_t) = 0;                 // 11
    virtual void Reserved12() = 0;                                             // 12
    virtual void Reserved13(std::intptr_t) = 0;                                // 13
    virtual void Reserved14(std::intptr_t) = 0;                                // 14
    virtual void Reserved15(std::intptr_t) = 0;                                // 15

protected:
    ~IMainFrame() = default;
};
