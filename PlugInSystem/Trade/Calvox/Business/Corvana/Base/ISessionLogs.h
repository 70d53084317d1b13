#pragma once

// The session's two logs, stamped with the server's clock: the daily diagnostic log and the
// fund-account change log. Never a password, a request buffer or a credential. UI thread.
#include <string_view>

class SAccountInfo;

class ISessionLogs {
public:
    virtual void WriteLog(std::string_view text) = 0;
    virtual void LogFundIdChange(std::string_view text, const SAccountInfo* account) = 0;

protected:
    ~ISessionLogs() = default;
};
