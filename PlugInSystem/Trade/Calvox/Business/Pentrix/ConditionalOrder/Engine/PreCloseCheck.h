#pragma once

// The previous-close check before a stock group is submitted: an order whose previous close
// does not match the market's (a split or dividend since the group was made) or was never
// entered would place its conditions on a wrong price level. The one-key operations, the
// prepared buy list and the sell editor share it.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SPolicyGroup;

inline constexpr const char* kEnterPreCloseText = "请输入昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！";
inline constexpr const char* kWrongPreCloseText =
    "请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！";

// What the check reads of the data manager.
struct SPreCloseSource {
    DWORD submitDate = 0;        // the submit trade date of the group's kind
    DWORD currentTradeDate = 0;  // the data's current trade date
    bool submitOpen = false;     // submitting the group's kind is open now
    // The market's previous close of a code for a trade date, in yuan; 0 when unknown.
    std::function<float(std::string_view code, DWORD date)> preClose;
};

// Nothing when the group passes, else the refusal's text. Only stock groups dated for the
// submit date are checked; on the current trade date while submitting is open each order's
// previous close must lie within 0.009 yuan of the market's, otherwise (or when the market gives
// none for its code) it must be above 0.
[[nodiscard]] std::optional<std::string> PreCloseRefusal(const SPolicyGroup& group, const SPreCloseSource& source);
