#pragma once

// The trading-server peer's stand-in for the conditional-order server: an in-memory book of
// groups, policies, their statuses and the orders placed at the counter, per fund account,
// answering the binary kinds 5400, 5401, 6105, 6110 to 6161 from the wire layouts alone.
// Submissions (6112, 6141) add to the book; stops, restarts and cancellations (6113, 6145,
// 6143) change its states as the server would. Each kind can be scripted to answer with an
// error answer, a rejection, nothing, a page head that does not match the request, or a page
// one byte longer than its content. Not thread-safe: the peer calls it under its lock.
#include "peers/TradingServer/TradingPeerWire.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace peers::trading {

enum class PolicyScript { Normal, ErrorAnswer, Reject, Silent, WrongPageHead, PageOneByteLonger };

struct SPolicyAnswer {
    bool silent = false;
    std::uint16_t code = 0;
    Bytes body;
};

class CPolicyServerBook {
public:
    [[nodiscard]] static bool IsPolicyKind(std::uint16_t code);

    // Lines of "holiday <yyyymmdd>", "group <account> <date> <group id> <buy 0|1> <policies>",
    // "order <account> <date> <serial> <group id> <policy id>" and "deleted <account> <date>
    // <group id>" (a group of an earlier line that another client deleted); '#' starts a
    // comment. False with the line's number for a malformed line.
    [[nodiscard]] bool Load(const std::string& text, std::string& error);

    void Script(std::uint16_t kind, PolicyScript script) { m_scripts[kind] = script; }
    // The peer clock's date and time (yyyymmdd, hhmmss), which answers the server time (6152) and
    // dates the groups the book takes.
    struct SNow {
        std::uint32_t date = 0;
        std::uint32_t time = 0;
    };
    // Answers one request of the account (the login's fund account text).
    [[nodiscard]] SPolicyAnswer Answer(const std::string& account, std::uint16_t kind, const Bytes& request, SNow now);

    // What the book holds (tests).
    [[nodiscard]] std::size_t GroupCount(const std::string& account) const;
    // 10 running, 20 stopping, 30 stopped; 0 for no such group.
    [[nodiscard]] std::uint8_t GroupState(const std::string& account, std::int32_t groupId) const;
    // The server loses the group of every date (a book restored from before it came).
    void ForgetGroup(const std::string& account, std::int32_t groupId);

private:
    struct SPolicy {
        Bytes record;  // head and option blocks as submitted
        Bytes status;  // the 198-byte status element
    };
    struct SGroup {
        Bytes list;  // the 300-byte group-list record: the group head's first 125 bytes, then its status
        std::vector<SPolicy> policies;
    };
    struct SAccountBook {
        std::map<std::pair<std::uint32_t, std::int32_t>, SGroup> groups;  // by date and group id
        std::vector<Bytes> orders;                                        // 136 bytes each
    };

    [[nodiscard]] SPolicyAnswer Normal(SAccountBook& book, std::uint16_t kind, const Bytes& request, SNow now);
    [[nodiscard]] SPolicyAnswer AddGroup(SAccountBook& book, const Bytes& request, SNow now);
    [[nodiscard]] SPolicyAnswer AddPolicies(SAccountBook& book, const Bytes& request);
    [[nodiscard]] Bytes ListPage(const SAccountBook& book, const Bytes& request, bool statusList) const;
    [[nodiscard]] Bytes HistoryPage(const SAccountBook& book, const Bytes& request) const;
    [[nodiscard]] Bytes HistoryData(const SAccountBook& book, std::uint32_t date) const;
    [[nodiscard]] Bytes ExecGateOrders(const SAccountBook& book, const Bytes& request) const;
    static bool ReadPolicies(const Bytes& bytes, std::size_t at, std::uint32_t count, std::vector<SPolicy>& out);
    static Bytes StatusElement(const Bytes& record);

    std::map<std::string, SAccountBook> m_books;
    std::set<std::uint32_t> m_holidays;
    std::map<std::uint16_t, PolicyScript> m_scripts;
};

}  // namespace peers::trading
