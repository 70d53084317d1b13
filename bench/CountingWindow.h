#pragma once

// A window that counts the channel's events it is sent: answers, and everything else (time-outs,
// drops) as failures.
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Platform/CWnd.h"

#include <cstddef>

class CCountingWindow final : public CWnd {
public:
    CCountingWindow()
    {
        (void)CreateMessageWindow();
        OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            (record->event == KyvernEventAnswer ? answers : failures) += 1;
            return 0;
        });
    }
    ~CCountingWindow() override { DestroyWindow(); }

    std::size_t answers = 0;
    std::size_t failures = 0;
};
