#pragma once

// The step of the login that belongs to the login dialog: asking for the shareholder list of
// the account that has just logged in and waiting for it (the answer comes to the dialog's
// window). The login sequence finds the dialog by its window. UI thread.
#include "Platform/Win32Types.h"

class ILoginDialogSteps {
public:
    // TRUE once the list was merged into the current account; FALSE on an error answer, a
    // time-out, a cancelled dialog or a request that could not be sent.
    [[nodiscard]] virtual BOOL FetchShareholderList() = 0;

protected:
    ~ILoginDialogSteps() = default;
};
