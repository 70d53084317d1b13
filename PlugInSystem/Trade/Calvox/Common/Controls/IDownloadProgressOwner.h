#pragma once

// What a download progress window hands on to the object that waits behind it: the answers
// of the requests it is the reply window of, its second timer and a user's cancel.
#include "Platform/Win32Types.h"

class IDownloadProgressOwner {
public:
    virtual LRESULT OnTradeEvent(WPARAM record, LPARAM) = 0;
    virtual void CheckTimeout() {}
    virtual void OnUserCancel() {}

protected:
    ~IDownloadProgressOwner() = default;
};
