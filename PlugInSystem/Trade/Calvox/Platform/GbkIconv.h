#pragma once

// The two conversions through iconv alone: the references the fast tables are built from, and
// the roads for texts the tables cannot convert. Internal.
#include <string>
#include <string_view>

namespace plat::detail {

[[nodiscard]] std::string GbkToUtf8Iconv(std::string_view gbk);
[[nodiscard]] std::string Utf8ToGbkIconv(std::string_view utf8);

}  // namespace plat::detail
