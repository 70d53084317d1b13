#pragma once

// The stock plug-in's flash-order commands, handed to the central plug-in through
// ITradeBusiWndManager::RegisterFlashOrderDlg (it has no query id). The trading view's
// command interface calls it with texts like "buy,600000,105000". Called by position:
//   0 QueryInterface, 1 ExecuteFlashCommand, 2 Reserved2, 3 GetFlashOrderHwnd.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <cstdint>

class IFlashOrerDlg : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    virtual void ExecuteFlashCommand(const char* command) = 0;
    // Answers 0.
    virtual int Reserved2(std::intptr_t) = 0;
    // The flash-order dialog's window, null when there is none.
    virtual HWND GetFlashOrderHwnd() = 0;

protected:
    ~IFlashOrerDlg() = default;
};
