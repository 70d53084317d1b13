#pragma once

// The two long jobs of the conditional-order view that run on its worker thread: rebuilding
// local groups from the server's group list of today's dates, and unpacking a finished history
// download of a past date. Each works on a snapshot taken on the UI thread when it starts, so
// answers arriving meanwhile cannot change what it reads, never touches the group store, the
// code table, the calendar or the clock, and reports through the functions it is given (which
// the view forwards to the UI thread); it never shows a window itself. The groups it builds are
// handed over without their stock names; TakeBuiltGroups, on the UI thread, names them and
// takes them into the store.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CPolicyGroupManager;
class CTradePolicyGroupMaker;

inline constexpr int kRefreshEveryRecords = 100;

// A group a job built, for the store.
struct SBuiltGroup {
    enum class EFrom {
        GroupList,  // added unless the store holds it already (then only noted)
        History,    // replaces the store's copy, keeping its number
    };
    EFrom from = EFrom::GroupList;
    SPolicyGroup group;
};

struct SJobReport {
    // A group is ready for the store.
    std::function<void(SBuiltGroup built)> built;
    // "the groups built so far should reach the store and the lists show it again"
    std::function<void()> refresh;
    // A text for a box titled "错误" on the UI thread.
    std::function<void(const std::string& text)> error;
};

// UI thread: names the groups' orders from the code table through names (none without) and
// takes them into the store as their job says, saving once; refusal texts go to error. A group
// the store did not hold stays when the save fails (the server holds it); the store's notice says
// it is listed but not saved.
void TakeBuiltGroups(CPolicyGroupManager& store, std::span<SBuiltGroup> groups, const CTradePolicyGroupMaker* names,
                     const std::function<void(const std::string& text)>& error);

// What the rebuild reads of the server client's lists, copied.
struct SServerListSnapshot {
    struct SGroup {
        CRichesOrderManagerEx::GroupListRecord record{};
        std::vector<STavroPolicyItem> policies;  // in key order
        std::vector<CRichesOrderManagerEx::StatusElement> statuses;
    };
    std::vector<SGroup> groups;  // in group-id order
    bool anyPolicy = false;
};
[[nodiscard]] SServerListSnapshot TakeServerListSnapshot(const CRichesOrderManagerEx& server);

// The group header a server group head gives (the first 125 bytes of a group-list record and
// of a history group record share their layout); no number and one order.
void FillHeaderFromServerHead(SPolicyGroup& group, std::span<const BYTE> head);

// accounts: the current account's shareholder accounts, copied when the job starts.
void RebuildGroupsFromServerList(const SServerListSnapshot& snapshot, std::span<const SShareholderAccount> accounts,
                                 const SServerPolicyParts& server, const std::atomic<bool>& stop,
                                 const SJobReport& report);

// What the history job asks of the server client: an order rebuilt from a policy record and
// the record's state taken into the order (with the status record's first 136 bytes as its
// counter order, when one follows).
struct SHistoryParts {
    // The history records of one order restored together (a stock sell group's order has all
    // of the group's).
    std::function<bool(SPolicyGroup& group, std::span<const CTradePolicyGroupMaker::SHistoryPolicy> records,
                       const STavroPolicyGroupItem& head, std::string& text)>
        restoreItems;
    std::function<bool(STradeSignalItem& item, std::span<const BYTE> record,
                       const CRichesOrderManagerEx::ExecGateOrder* order)>
        fillFromPolicy;
};
[[nodiscard]] SHistoryParts HistoryPartsOf(const CTradePolicyGroupMaker& maker);

inline constexpr std::size_t kHistoryHeadSize = 44;
inline constexpr std::size_t kHistoryBodyHeadSize = 718;
inline constexpr std::size_t kHistoryOrderSize = 136;
inline constexpr std::size_t kHistoryGroupSize = 307;
inline constexpr std::size_t kHistoryStatusSize = 289;
inline constexpr std::uint32_t kMaxHistoryOptionBytes = 1048576;

// 1 when the buffer was worked through (or the stop flag ended it), 0 when it was refused.
int ParseHistoryGroups(std::span<const BYTE> buffer, const SHistoryParts& server, const std::atomic<bool>& stop,
                       const SJobReport& report);
