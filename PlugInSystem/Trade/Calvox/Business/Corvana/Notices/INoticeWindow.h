#pragma once

// One of the two pop-up notices of the trading screen (order and deal notices, the update
// notice), as the central object drives them: the window classes come with the trading screen,
// which installs a factory for them (CNoticePopups::SetWindowFactory). Until then no pop-up is
// made and the notices show nothing. UI thread.
#include "Platform/Win32Types.h"

#include <string>

class INoticeWindow {
public:
    virtual ~INoticeWindow() = default;

    [[nodiscard]] virtual bool HasWindow() const = 0;
    // A visible pop-up with border and system menu, owned by owner (null: none), of the given
    // size, at the bottom-right corner of the owner's client area. False when it cannot be made.
    virtual bool Create(const std::string& title, int width, int height, HWND owner) = 0;
    // The lines to show (UTF-8, cut into lines by the window); the update window also takes the
    // window its links tell when clicked (the deal notice ignores it).
    virtual void SetContent(const std::string& text, HWND notifyWindow) = 0;
    // Shows the window and brings it to the top.
    virtual void ShowOnTop() = 0;
    // Whether the window is on screen now (not closed, not hidden when its time ran out).
    [[nodiscard]] virtual bool IsShown() const = 0;
    // Back to the bottom-right corner of owner's client area, size unchanged, lifted by that
    // many pixels (a pop-up stacked on others).
    virtual void MoveToCornerOf(HWND owner, int lift) = 0;
    virtual void DestroyWindow() = 0;
};
