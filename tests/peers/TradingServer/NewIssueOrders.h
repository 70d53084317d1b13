#pragma once

// The counter's rules for subscriptions to today's new issues: a 410411 with "0B" for an issue
// of the issue list (411549) and a 410611 with "8B" for a Beijing issue (410663). Such an order
// must come with a request head filled from the shareholder record it names (customer number
// and branch of that record of the logged-in account), and its quantity may not exceed the
// investor's quota of the issue's market (410610: "kccustquota" for a STAR issue of type "W",
// "custquota" otherwise) or, on the Beijing exchange, the issue's own maximum. A convertible or
// exchangeable bond issue of the list (stktype "8" or "t") is subscribed with a 410411 "0D" (a
// zero head) or "B" (the record's head): its quantity at most its "maxqty" and a multiple of its
// "minqty". Other orders are none of its business. Written from the wire layout, independently of the client's codecs.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <map>
#include <string>

namespace peers::trading {

// The refusal (UTF-8) of a subscription that breaks a rule; empty for a subscription that keeps
// them and for every other request. answersGbk: the fixtures' answers in the code page;
// accounts and loggedIn: the fixtures' accounts and the logged-in one; body: the request's
// buffer (head at 0, text from 727).
[[nodiscard]] std::string NewIssueOrderRefusal(const std::map<std::string, std::string>& answersGbk,
                                               const std::map<std::string, SPeerAccount>& accounts,
                                               const std::string& loggedIn, const Bytes& body);

// Whether a request text (code page) is a subscription to an issue of the lists.
[[nodiscard]] bool IsNewIssueSubscription(const std::map<std::string, std::string>& answersGbk,
                                          const std::string& requestText);

}  // namespace peers::trading
