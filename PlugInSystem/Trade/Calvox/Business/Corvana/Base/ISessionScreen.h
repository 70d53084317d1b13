#pragma once

// What the trading screen asks of the session beyond its windows and sending: the login state
// and the login dialogs, the stored window choice, the market-data client's text notices, the
// fund-account change log, the two pop-up notices, the count of ordered shares not yet traded
// and the update flag. UI thread.
#include "Platform/Win32Types.h"

#include <string_view>

class SAccountInfo;

class ISessionScreen {
public:
    [[nodiscard]] virtual BOOL IsCurrentAccountLoggedIn() const = 0;
    // True while a login or relogin dialog is open.
    [[nodiscard]] virtual bool IsLoginDialogOpen() const = 0;
    // The relogin dialog for a lost account (its low and high 32 bits); TRUE after a login.
    virtual BOOL ShowReloginDialog(DWORD accountLow, DWORD accountHigh) = 0;
    // Opens the window a second start of the program asked for, once.
    virtual void ApplySelWndArgument() = 0;
    // A text for the market-data client; it also clears the link's fund account.
    virtual void NotifyZeltClientText(std::string_view text) = 0;
    virtual void LogFundIdChange(std::string_view text, const SAccountInfo* account) = 0;
    // The deal notice: a caption and a UTF-8 text.
    virtual void ShowMessageWnd(const char* title, const char* text) = 0;
    // The update notice: its link tells notifyWindow when clicked.
    virtual void ShowUpdateMessageWnd(HWND notifyWindow, const char* title, const char* text) = 0;
    // Ordered shares not yet traded, never below 0.
    [[nodiscard]] virtual int OpenOrderQuantity() const = 0;
    virtual void AdjustOpenOrderQuantity(int delta) = 0;
    // Set once the updater reports a downloaded update.
    [[nodiscard]] virtual bool IsUpdateReady() const = 0;
    virtual void SetUpdateReady(bool ready) = 0;

protected:
    ~ISessionScreen() = default;
};
