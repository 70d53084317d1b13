#pragma once

// Sending requests, cancelling them and reading their answers, as every business window does:
// through the session's manager. UI thread.
class ITradeBusiWndManager;

class ISessionSending {
public:
    [[nodiscard]] virtual ITradeBusiWndManager* Manager() = 0;

protected:
    ~ISessionSending() = default;
};
