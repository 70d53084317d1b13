#pragma once

// What the request base knows of each kind: the function its answers carry, its page size (0:
// not paged; the same text the request sends as "count") and the text a time-out shows (null:
// none, the kind's windows get no callback and no box).
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

struct SFundKindInfo {
    const char* function;
    int pageSize;
    const char* timeoutText;
};

[[nodiscard]] const SFundKindInfo& FundKindInfo(EFundKind kind);
