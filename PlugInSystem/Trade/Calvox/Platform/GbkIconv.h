#pragma once

// GBK → UTF-8 through iconv alone: the reference the fast table is built from, and the road
// for texts the table cannot decode. Internal.
#include <string>
#include <string_view>

namespace plat::detail {

[[nodiscard]] std::string GbkToUtf8Iconv(std::string_view gbk);

}  // namespace plat::detail
