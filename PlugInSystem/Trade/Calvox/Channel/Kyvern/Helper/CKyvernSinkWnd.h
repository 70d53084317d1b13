#pragma once

// The helper's hidden notification window, made on the thread that calls Init. The worker
// queues events and posts WM_USER+100 here; the handler hands every queued event to its
// receiver on this thread.
#include "Platform/CWnd.h"

class CKyvernHelper;

inline constexpr UINT kKyvernSinkMessage = WM_USER + 100;  // 1124: "events are queued"
inline constexpr const char* kKyvernSinkTitle = "KYVERN Notification Sink";

class CKyvernSinkWnd final : public CWnd {
public:
    explicit CKyvernSinkWnd(CKyvernHelper& helper);
    ~CKyvernSinkWnd() override;

    // False when the window cannot be made.
    [[nodiscard]] bool Create();

protected:
    void OnTimer(UINT_PTR id) override;

private:
    CKyvernHelper& m_helper;
};
