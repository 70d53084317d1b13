#pragma once

// The batch subscription's texts as plain functions: the confirmation table's head and lines,
// and a row's typed quantity.
#include <optional>
#include <string>
#include <string_view>

namespace batch_subscribe {

inline constexpr const char* kConfirmHead = "新股代码\t新股名称\t\t申购价格\t申购数量\t股东代码\r\n";

// One issue's line "%s\t%-24s\t%s\t%d\t%s": the name is padded to 24 bytes as the counter's
// code page counts them (a Chinese character two), so the columns line up as the investor saw
// them before; a longer name stands whole.
[[nodiscard]] std::string ConfirmLine(const std::string& code, const std::string& name, const std::string& price,
                                      int quantity, const std::string& secuid);
// The quantity a cell's text asks for: its leading integer as atoi reads it; none for an empty
// text or one that asks for 0 or less (such a row is not sent).
[[nodiscard]] std::optional<int> TypedQuantity(std::string_view text);

}  // namespace batch_subscribe
