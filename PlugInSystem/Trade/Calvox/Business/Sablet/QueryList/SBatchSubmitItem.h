#pragma once

// One request of a batch the investor submitted at once (cancels, votes): its id while it is
// unanswered, whether the server took it and, when not, why. The key names the item the
// request was for where the batch needs it (empty for cancels).
#include <string>

struct SBatchSubmitItem {
    static constexpr std::size_t kMaxReasonBytes = 511;

    unsigned requestId = 0;  // 0 once answered (or never sent)
    int result = 0;          // 1: accepted; 0: refused, timed out or not sent
    std::string reason;      // empty for an accepted request
    std::string key;
};
