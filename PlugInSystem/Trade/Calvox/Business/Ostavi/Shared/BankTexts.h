#pragma once

// The small texts the bank windows share: a money type's name, an amount in Chinese capital
// numerals and a transfer's state.
#include <optional>
#include <string>
#include <string_view>

// "0" "人民币", "1" "港币", "2" "美元"; any other text the empty text.
[[nodiscard]] std::string GetMoneyTypeName(std::string_view moneyType);

// The amount as written on a cheque, from its value rounded to two decimals: 1234.56 is
// "壹仟贰佰叁拾肆元伍角陆分", 1005 "壹仟零伍元", 0.5 "零元伍角". Nothing for an amount that
// rounds to a negative one (logged).
[[nodiscard]] std::optional<std::string> FormatAmountInCapitals(double amount);

// A transfer record's "status": '0' "未报" to '8' "调整为失败"; any other the empty text.
[[nodiscard]] std::string TransferStatusText(char status);
