#pragma once

// The packets that answer the market-data client's account-data query (8050): one batch of
// 8110 (how many data packets follow, the system's date and time), the funds (8060), holdings
// (8070), today's trades (8080), historical trades (8090) and delivery slips (8100), each only
// when it has records, and 8120 last. And the answer to its request for the buy groups that may
// be handed over (8140). Little-endian; each packet exactly its head and records long.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <vector>

class CPolicyGroupManager;
class STradeSignalItem;

namespace account_data_kind {
inline constexpr DWORD kQuery = 8050;
inline constexpr DWORD kFunds = 8060;
inline constexpr DWORD kHoldings = 8070;
inline constexpr DWORD kTodayTrades = 8080;
inline constexpr DWORD kHistoryTrades = 8090;
inline constexpr DWORD kDeliverySlips = 8100;
inline constexpr DWORD kBatchStart = 8110;
inline constexpr DWORD kBatchEnd = 8120;
inline constexpr DWORD kGroupListRequest = 8130;
inline constexpr DWORD kActiveBuySignals = 8140;
}  // namespace account_data_kind

// The query's packet holds its date at byte 8.
inline constexpr std::size_t kAccountQueryMinSize = 12;
inline constexpr std::size_t kBatchStartSize = 36;
inline constexpr std::size_t kBatchEndSize = 24;

struct SAccountDataLists {
    CTradeFundsList funds;
    CTradeHoldList holdings;
    CTradeDealList todayTrades;
    CTradeDealHisList historyTrades;
    CTradeDeliveryList deliverySlips;
};

// The whole batch in sending order; nothing at all when no list has records. Each data packet
// is its list's own bytes with the head written in: the lists are used up.
[[nodiscard]] std::vector<CPacketBytes> BuildAccountDataBatch(SAccountDataLists&& lists, DWORD accountLow,
                                                              DWORD accountHigh, DWORD systemDate, DWORD systemTime);

// 8140 (its head is the short one) with the orders given (also with none).
[[nodiscard]] std::vector<BYTE> BuildActiveBuySignalsPacket(std::span<const STradeSignalItem* const> orders);
// In store order, the orders of the active buy groups that carry the client's signal number.
[[nodiscard]] std::vector<const STradeSignalItem*> CollectActiveBuySignals(const CPolicyGroupManager& store);
