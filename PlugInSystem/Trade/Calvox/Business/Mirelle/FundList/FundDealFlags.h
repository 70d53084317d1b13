#pragma once

// The deal flags of the e-contract funds (410888: fundcode -> dealflag), one map for the
// generic fund list and one for the signing view, each filled by its window from its last
// answer and read by that window's cell texts. UI thread.
#include <string>
#include <unordered_map>

class CTextTable;

using FundDealFlagMap = std::unordered_map<std::string, std::string>;

[[nodiscard]] FundDealFlagMap& ListViewDealFlags();
[[nodiscard]] FundDealFlagMap& SigningViewDealFlags();
// The map emptied, then "fundcode" -> "dealflag" of every answer row that has a fundcode.
void StoreDealFlags(FundDealFlagMap& map, const CTextTable& answer);
// "待核对", "核对通过" or "核对需补正" for the flag of a fund, nothing when the fund, its
// flag or the flag's meaning is unknown.
[[nodiscard]] const char* DealStateText(const FundDealFlagMap& map, const char* fundCode);
