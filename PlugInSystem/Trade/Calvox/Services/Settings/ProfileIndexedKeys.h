#pragma once

// Lists stored in a profile file as a count and numbered keys ("FundId0", "LccpCode_1"...).
// The count comes from the file and may be anything; only keys that exist can change the
// result of such a read, so the readers visit those instead of every number up to the count.
#include <string>
#include <string_view>
#include <vector>

// The numbers i with first <= i < first + count for which the section holds the key
// prefix + i (decimal, as "%d" writes it; names compare without regard to letter case), in
// ascending order.
[[nodiscard]] std::vector<int> PresentIndexedKeys(const std::string& file, std::string_view section,
                                                  std::string_view prefix, int first, int count);
