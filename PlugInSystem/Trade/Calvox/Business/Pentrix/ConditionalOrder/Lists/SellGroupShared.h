#pragma once

// What the two sell-group windows and the sell editor share: the messages about the submit
// restriction (joined as kTextSubmitConditionUnsupported + one of the other three) and the
// group both windows keep selected across reloads and sorts.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string_view>

inline constexpr std::string_view kTextSubmitConditionUnsupported = "暂不提供\"限制提交条件\"功能";
inline constexpr std::string_view kTextContinueSaveAs = "，是否继续另存？";
inline constexpr std::string_view kTextResaveBeforeSubmit = "，请重新保存后再提交。";
inline constexpr std::string_view kTextResaveIfSubmit = "，如需提交，请重新保存后再提交。";

struct SSellGroupKey {
    std::uint32_t groupId = 0;
    DWORD tradeDate = 0;

    bool operator==(const SSellGroupKey&) const = default;
};

// UI thread. A stale key (another account's group) selects nothing.
extern SSellGroupKey g_LastSellGroupKey;
