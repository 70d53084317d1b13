#pragma once

// The trading server's system status as the central plug-in keeps it after each login: the
// business plug-ins read it through ITradeBusiWndManager::GetSystemStatus, by its address. It
// never leaves the process, so it is a plain packed record (47 bytes, integers native) whose
// field offsets are the contract between the deliverables.
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kNightRemarkBytes = 33;  // at most 32 bytes of UTF-8 and terminator

#pragma pack(push, 1)
struct SSystemStatusInfo {
    std::int32_t systemDate;  // yyyymmdd
    std::int32_t orderDate;   // yyyymmdd
    // '0' is normal trading; the trading view treats '9' as clearing.
    char status;
    char reserved;
    char nightRemark[kNightRemarkBytes];
    std::int32_t systemTime;  // hhmmss
};
#pragma pack(pop)

static_assert(sizeof(SSystemStatusInfo) == 47, "the status record is 47 bytes");
static_assert(offsetof(SSystemStatusInfo, status) == 8 && offsetof(SSystemStatusInfo, nightRemark) == 10 &&
                  offsetof(SSystemStatusInfo, systemTime) == 43,
              "the status record's fields keep their offsets");
