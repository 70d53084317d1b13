#pragma once

// History downloads for the worker's tests: a body behind the 44-byte head with its length,
// digest and record counts.
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"
#include "Common/Utility/LittleEndian.h"
#include "Services/Settings/Md5.h"

#include <algorithm>
#include <cstring>
#include <vector>

inline constexpr char kHistoryKey[9] = "HISTKEY1";

// A body head of 718 bytes that starts with the key.
inline std::vector<BYTE> HistoryBodyHead()
{
    std::vector<BYTE> body(kHistoryBodyHeadSize, 0);
    std::memcpy(body.data(), kHistoryKey, 8);
    return body;
}

inline std::vector<BYTE> SealHistory(const std::vector<BYTE>& body, DWORD orders, DWORD groups)
{
    std::vector<BYTE> buffer(kHistoryHeadSize, 0);
    std::memcpy(buffer.data(), kHistoryKey, 8);
    le::Put32(buffer.data() + 16, static_cast<DWORD>(body.size()));
    CMd5 md5;
    md5.Update(body.data(), body.size());
    const Md5Digest digest = md5.Final();
    std::copy(digest.begin(), digest.end(), buffer.begin() + 20);
    le::Put32(buffer.data() + 36, orders);
    le::Put32(buffer.data() + 40, groups);
    buffer.insert(buffer.end(), body.begin(), body.end());
    return buffer;
}
