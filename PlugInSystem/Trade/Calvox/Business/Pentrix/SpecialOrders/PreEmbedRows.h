#pragma once

// What the pre-placed book window shows of its records: the rows a filter keeps, the cell
// texts, the names of the order types and the delete question. Plain functions over the book,
// so every window of an account shows the same book the same way.
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pre_embed {

inline constexpr const char* kShowAll = "显示所有";
inline constexpr int kColumnCount = 10;

// The security types that count in units of "张" and show bond prices ("G" counts in "张" too).
bool IsBondType(std::string_view stktype);
// The name of an order-type code; "" for an unknown code (case-sensitive).
std::string OrderTypeName(std::string_view code);
// The record identities the list shows under a filter text, in book order ("显示所有" in any
// case shows all).
std::vector<std::uint64_t> FilterRows(const CPreEmbedBook& book, const std::string& filter);
// The security codes for the filter combo after "显示所有", each once, in book order.
std::vector<std::string> FilterCodes(const CPreEmbedBook& book);
// A cell of a record; the price through the given format of its price unit ("%.2f" style).
std::string CellText(const SPreEmbedRecord& record, int column, const std::string& priceFormat);
std::string ColumnTitle(int column);
// The delete question for the checked rows (0-based rows of the list) out of rowCount rows;
// nothing when none is checked.
std::optional<std::string> DeleteQuestion(const std::vector<int>& checkedRows, int rowCount);

}  // namespace pre_embed
