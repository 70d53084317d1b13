#pragma once

// The two long jobs of the conditional-order view that run on its worker thread: rebuilding
// local groups from the server's group list of today's dates, and unpacking a finished history
// download of a past date. Each works on a snapshot taken on the UI thread when it starts, so
// answers arriving meanwhile cannot change what it reads, touches the store only through its
// locked operations, and reports through the functions it is given (which the view forwards
// to the UI thread); it never shows a window itself.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CPolicyGroupManager;

inline constexpr int kRefreshEveryRecords = 100;

struct SJobReport {
    // "the lists should show the store again"
    std::function<void()> refresh;
    // A text for a box titled "错误" on the UI thread.
    std::function<void(const std::string& text)> error;
};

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

void RebuildGroupsFromServerList(const SServerListSnapshot& snapshot, CPolicyGroupManager& store,
                                 const SServerPolicyParts& server, const std::atomic<bool>& stop,
                                 const SJobReport& report);

// What the history job asks of the server client: an order rebuilt from a policy record and
// the record's state taken into the order (with the status record's first 136 bytes as its
// counter order, when one follows).
struct SHistoryParts {
    std::function<bool(SPolicyGroup& group, std::span<const BYTE> record, std::span<const BYTE> options,
                       const STavroPolicyGroupItem& head, std::string& text)>
        restoreItem;
    std::function<bool(STradeSignalItem& item, std::span<const BYTE> record,
                       const CRichesOrderManagerEx::ExecGateOrder* order)>
        fillFromPolicy;
};
[[nodiscard]] SHistoryParts HistoryPartsOf(const CRichesOrderManagerEx& server);

inline constexpr std::size_t kHistoryHeadSize = 44;
inline constexpr std::size_t kHistoryBodyHeadSize = 718;
inline constexpr std::size_t kHistoryOrderSize = 136;
inline constexpr std::size_t kHistoryGroupSize = 307;
inline constexpr std::size_t kHistoryStatusSize = 289;
inline constexpr std::uint32_t kMaxHistoryOptionBytes = 1048576;

// 1 when the buffer was worked through (or the stop flag ended it), 0 when it was refused.
int ParseHistoryGroups(std::span<const BYTE> buffer, CPolicyGroupManager& store, const SHistoryParts& server,
                       const std::atomic<bool>& stop, const SJobReport& report);
