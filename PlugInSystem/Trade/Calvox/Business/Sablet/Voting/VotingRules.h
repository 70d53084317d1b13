#pragma once

// The online voting pages' plain rules: the motion rows shown, the votes read back from the
// motion page and checked, the shareholder-account choice and the result query's dates.
#include "Business/Sablet/WebPage/PageCall.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;
class ITradeBusiWndManager;
class SAccountInfo;

// addPTTPRow per ordinary motion, then addLJTPRow per cumulative row with its label, its seats
// (its own or its group's) and its group; a candidate whose group gives no seats is left out.
[[nodiscard]] std::vector<SPageCall> MotionPageCalls(const CTextTable& motions);

// The text of the box that refuses the votes, or empty when they may be sent.
[[nodiscard]] std::string VoteRefusal(const CTextTable& motions, std::string_view payload);

struct SVote {
    std::string motion;
    std::string value;
    bool operator==(const SVote&) const = default;
};
struct SVotePayload {
    std::string stock;    // the "tpsel:" choice up to its first inner space
    std::string account;  // the "gddmsel:" choice likewise
    std::vector<SVote> ordinary;
    std::vector<SVote> cumulative;
};
[[nodiscard]] SVotePayload ParseVotePayload(std::string_view payload);

// The shareholder accounts of the account's stock markets as "account name&", the account of
// market first; marketName answers empty for a market it does not know.
[[nodiscard]] std::string BuildAccountChoice(SAccountInfo* account, const std::string& market,
                                             const std::function<std::string(char)>& marketName);

// The central plug-in's name of a market code (its first character), empty when it has none.
[[nodiscard]] std::string MarketNameOf(ITradeBusiWndManager* manager, const std::string& market);
// BuildAccountChoice over the manager's current account and market names.
[[nodiscard]] std::string AccountChoiceOf(ITradeBusiWndManager& manager, const std::string& market);

// The range of a "DateBegin=…&DateEnd=…" payload, yyyymmdd.
struct SVoteDates {
    unsigned begin = 0;
    unsigned end = 0;
};
enum class EVoteDates { Missing, Invalid, Reversed, Valid };
[[nodiscard]] EVoteDates ParseVoteDates(std::string_view payload, SVoteDates& dates);
