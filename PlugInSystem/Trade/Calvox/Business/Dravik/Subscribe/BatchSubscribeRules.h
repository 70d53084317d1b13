#pragma once

// The batch subscription's texts as plain functions: the confirmation table's head and lines.
#include <string>

namespace batch_subscribe {

inline constexpr const char* kConfirmHead = "新股代码\t新股名称\t\t申购价格\t申购数量\t股东代码\r\n";

// One issue's line "%s\t%-24s\t%s\t%d\t%s": the name is padded to 24 bytes as the counter's
// code page counts them (a Chinese character two), so the columns line up as the investor saw
// them before; a longer name stands whole.
[[nodiscard]] std::string ConfirmLine(const std::string& code, const std::string& name, const std::string& price,
                                      int quantity, const std::string& secuid);

}  // namespace batch_subscribe
