#pragma once

// A business window (query id 5621): every function the investor opens from the function tree
// is one, offered by a plug-in as a prototype registered under a menu path; the trading view
// makes an instance from it, creates it under its own view, and closes it when another opens.
// Called by position:
//   0 QueryInterface, 1 Create, 2 Close, 3 GetHwnd, 4 Refresh, 5 NewInstance,
//   6 PreTranslateMessage, 7 reserved.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

class IView;

class ITradeBusiWnd : public IGeneric {
public:
    // 5621 this interface, 0 the window object, anything else null.
    void* QueryInterface(int id) override = 0;
    // Creates the window as a child of host->GetHwnd() and starts its first work.
    virtual BOOL Create(IView* host) = 0;
    // Cancels outstanding requests and destroys the window (or deletes a windowless object);
    // the pointer is invalid afterwards.
    virtual void Close() = 0;
    // Null before Create.
    virtual HWND GetHwnd() = 0;
    // Reloads the window's data.
    virtual void Refresh() = 0;
    // A new object of the prototype's class with the prototype's mode values, without a window.
    virtual ITradeBusiWnd* NewInstance() = 0;
    // Keyboard handling of the window; the answer is not used.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
    // Does nothing.
    virtual void Reserved7(void* a, void* b) = 0;

protected:
    ~ITradeBusiWnd() = default;
};
