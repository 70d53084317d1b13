#pragma once

// The session's logged-in accounts as their readers and the account switch see them. UI thread.
#include "Platform/Win32Types.h"

class CAccountList;
class SAccountInfo;

class ISessionAccounts {
public:
    [[nodiscard]] virtual const CAccountList& Accounts() const = 0;
    // Null without accounts.
    [[nodiscard]] virtual SAccountInfo* GetCurrentAccount() const = 0;
    // Makes another account current and tells the market-data link of its fund account.
    virtual void SetCurrAccSel(int index) = 0;
    // The current account's channel has logged in.
    [[nodiscard]] virtual BOOL IsCurrentAccountLoggedIn() const = 0;
    // The login type of the last login (0 the common login, 1 the margin login).
    [[nodiscard]] virtual int LoginTypeIndex() const = 0;

protected:
    ~ISessionAccounts() = default;
};
