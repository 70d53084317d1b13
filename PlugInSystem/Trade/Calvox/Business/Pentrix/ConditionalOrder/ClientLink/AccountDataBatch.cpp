/*
 * Turns downloaded account lists and stored buy orders into the packets for the market-data
 * client. BuildAccountDataBatch moves each list's bytes into a packet and puts a start packet in
 * front and an end packet behind. The buy-order answer takes two steps: CollectActiveBuySignals
 * picks the orders from the store, and BuildActiveBuySignalsPacket copies them behind a short
 * head.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/AccountDataBatch.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Common/Utility/LittleEndian.h"

#include <algorithm>

namespace {

constexpr std::size_t kAccountLowAt = 8;
constexpr std::size_t kAccountHighAt = 12;
constexpr std::size_t kShortCountAt = 24;
constexpr std::size_t kAccountCountAt = 32;
constexpr std::size_t kBatchCountAt = 8;
constexpr std::size_t kBatchDateAt = 12;
constexpr std::size_t kBatchTimeAt = 16;

// A data packet made of the list's own bytes: the short head counts its records at 24, the
// account head carries the account and counts at 32.
template <typename Item, std::size_t HeadRoom>
void AddDataPacket(std::vector<CPacketBytes>& batch, DWORD kind, CAccountRecordList<Item, HeadRoom>&& items,
                   const DWORD (&account)[2])
{
    // An empty list adds no packet, so the batch size later tells how many lists had records.
    if (items.empty())
        return;
    // The count is read before TakePacket moves the bytes out of the list.
    const auto count = static_cast<DWORD>(items.size());
    CPacketBytes packet = std::move(items).TakePacket();
    PutClientPacketHead(packet, kind);
    // The list type fixes the head size at compile time, and with it where the count goes. A list
    // with any head room but these two does not compile.
    if constexpr (HeadRoom == kAccountDataHeadSize) {
        le::Put32(packet.data() + kAccountLowAt, account[0]);
        le::Put32(packet.data() + kAccountHighAt, account[1]);
        le::Put32(packet.data() + kAccountCountAt, count);
    } else {
        static_assert(HeadRoom == kShortDataHeadSize);
        le::Put32(packet.data() + kShortCountAt, count);
    }
    batch.push_back(std::move(packet));
}

// The batch's head or end, in the data packets' kind of buffer.
CPacketBytes SmallPacket(DWORD kind, std::size_t size)
{
    const std::vector<BYTE> packet = ClientPacket(kind, size);
    return {packet.begin(), packet.end()};
}

}  // namespace

std::vector<CPacketBytes> BuildAccountDataBatch(SAccountDataLists&& lists, DWORD accountLow, DWORD accountHigh,
                                                DWORD systemDate, DWORD systemTime)
{
    const DWORD account[] = {accountLow, accountHigh};
    // Slot 0 is held for the start packet, whose count is known only after the lists have been
    // added.
    std::vector<CPacketBytes> batch(1);
    AddDataPacket(batch, account_data_kind::kFunds, std::move(lists.funds), account);
    AddDataPacket(batch, account_data_kind::kHoldings, std::move(lists.holdings), account);
    AddDataPacket(batch, account_data_kind::kTodayTrades, std::move(lists.todayTrades), account);
    AddDataPacket(batch, account_data_kind::kHistoryTrades, std::move(lists.historyTrades), account);
    AddDataPacket(batch, account_data_kind::kDeliverySlips, std::move(lists.deliverySlips), account);
    // Only the placeholder is there, so no list had records and not even a start and end packet go
    // out.
    if (batch.size() == 1)
        return {};
    batch.front() = SmallPacket(account_data_kind::kBatchStart, kBatchStartSize);
    // The placeholder is not counted and the end packet is not yet appended: with funds and
    // holdings alone the size is 3 and 2 is written.
    le::Put32(batch.front().data() + kBatchCountAt, static_cast<DWORD>(batch.size() - 1));
    le::Put32(batch.front().data() + kBatchDateAt, systemDate);
    le::Put32(batch.front().data() + kBatchTimeAt, systemTime);
    batch.push_back(SmallPacket(account_data_kind::kBatchEnd, kBatchEndSize));
    return batch;
}

std::vector<BYTE> BuildActiveBuySignalsPacket(std::span<const STradeSignalItem* const> orders)
{
    // The packet is sized once for the head and the orders, so with no orders it is the head alone
    // with count 0.
    std::vector<BYTE> packet =
        ClientPacket(account_data_kind::kActiveBuySignals, kShortDataHeadSize + kTradeSignalItemSize * orders.size());
    le::Put32(packet.data() + kShortCountAt, static_cast<DWORD>(orders.size()));
    BYTE* at = packet.data() + kShortDataHeadSize;
    // Each copy continues where the last one ended. This relies on Bytes() being
    // kTradeSignalItemSize long, or the copies would not fit the size reserved above.
    for (const STradeSignalItem* order : orders)
        at = std::ranges::copy(order->Bytes(), at).out;
    return packet;
}

std::vector<const STradeSignalItem*> CollectActiveBuySignals(const CPolicyGroupManager& store)
{
    // The pointers refer to items inside the store, so they must be used before its groups change.
    std::vector<const STradeSignalItem*> orders;
    for (const SPolicyGroup* group : store.Groups()) {
        if (!store.IsBuyGroupActive(*group))
            continue;
        for (const STradeSignalItem& item : group->Items())
            if (item.Get(signal_item_field::kSignalId) > 0)
                orders.push_back(&item);
    }
    return orders;
}
