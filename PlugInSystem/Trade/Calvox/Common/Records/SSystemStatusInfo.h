#pragma once

// The trading server's system status as the central plug-in keeps it after each login: the
// business plug-ins read it through ITradeBusiWndManager::GetSystemStatus, by its address. It
// never leaves the process, so it is a plain packed record (47 bytes, integers native) whose
// field offsets are the contract between the deliverables. Its text is in the code page, as in
// every other record the plug-ins share; a window converts it when it shows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kNightRemarkBytes = 33;  // at most 32 code-page bytes and terminator

#pragma pack(push, 1)
struct SSystemStatusInfo {
    std::int32_t systemDate;  // yyyymmdd
    std::int32_t orderDate;   // yyyymmdd
    // '0' is normal trading; the trading view treats '9' as clearing.
    char status;
    char reserved;
    char nightRemark[kNightRemarkBytes];  // code page, zero-terminated
    std::int32_t systemTime;              // hhmmss

    // Stores a remark given as UTF-8, cut at a character boundary, the rest of the field zero.
    void SetNightRemark(std::string_view utf8);
    // The remark as UTF-8, for display; a field without terminator ends with the field.
    [[nodiscard]] std::string NightRemark() const;
};
#pragma pack(pop)

static_assert(sizeof(SSystemStatusInfo) == 47, "the status record is 47 bytes");
static_assert(offsetof(SSystemStatusInfo, status) == 8 && offsetof(SSystemStatusInfo, nightRemark) == 10 &&
                  offsetof(SSystemStatusInfo, systemTime) == 43,
              "the status record's fields keep their offsets");
