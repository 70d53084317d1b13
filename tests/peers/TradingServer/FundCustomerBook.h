#pragma once

// The peer's customer records and e-contract signings: a fund account opening (410813) is
// accepted and answered with its serial; a change of the customer's record (410320) is kept and
// shown by every later record answer (410321) of that account; a signing (410886) makes the
// product's deal flag "0" (awaiting the counter's check) in every later e-contract answer
// (410888) of that account, adding the product when the answer lacks it. Texts in the code page.
// The owner serialises calls.
#include <map>
#include <optional>
#include <set>
#include <string>

namespace peers::trading {

class CFundCustomerBook {
public:
    // The answer of account's request; nothing for other functions.
    [[nodiscard]] std::optional<std::string> Accept(const std::string& account, const std::string& function,
                                                    const std::string& requestGbk);
    // The record (410321) or e-contract (410888) answer of account with its changes applied;
    // other answers as they are.
    [[nodiscard]] std::string Apply(const std::string& account, const std::string& function,
                                    std::string answerGbk) const;
    [[nodiscard]] std::size_t OpeningCount() const { return m_openings; }

private:
    std::map<std::string, std::map<std::string, std::string>> m_records;  // account -> column -> value
    std::map<std::string, std::set<std::string>> m_signed;                // account -> product codes
    std::size_t m_openings = 0;
    int m_next = 7001;
};

}  // namespace peers::trading
