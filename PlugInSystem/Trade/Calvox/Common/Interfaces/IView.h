#pragma once

// A view that a plug-in adds to the host's frame (query id 9): a child window filling the
// frame. Called by position:
//   0 QueryInterface, 1 Create, 2 Destroy, 3 PreTranslateMessage, 4 GetHwnd, 5 reserved.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

class IMainFrame;

class IView : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    // Creates the view's window as a child of frame->GetHwnd(); the host ignores the answer.
    virtual BOOL Create(IMainFrame* frame, int param) = 0;
    // Stops the view's work and destroys its window (the frame is being destroyed).
    virtual void Destroy() = 0;
    // The host offers the messages it pre-translates and a synthetic move message (3, x, y);
    // it ignores the answer.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
    // The view's window: the host sizes it to its client area, focuses it, routes commands to it.
    virtual HWND GetHwnd() = 0;
    virtual void Reserved5() = 0;

protected:
    ~IView() = default;
};
