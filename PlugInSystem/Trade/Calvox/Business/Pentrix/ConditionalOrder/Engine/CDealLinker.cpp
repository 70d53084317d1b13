#include "Business/Pentrix/ConditionalOrder/Engine/CDealLinker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CSplitWorker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTextIndex.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Common/Utility/ZeroByte.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The server records' fields this link reads.
constexpr std::size_t kExecPeriodAt = 14;
constexpr std::size_t kExecSignalIdAt = 15;
constexpr std::size_t kExecSignalGroupIdAt = 23;
constexpr std::size_t kStatusTradeDateAt = 0;
constexpr std::size_t kStatusGroupIdAt = 4;
constexpr std::size_t kStatusTradedQtyAt = 14;
constexpr std::size_t kStatusOrderIdAt = 118;
constexpr std::size_t kStatusOrderIdSize = 13;
constexpr std::size_t kStatusSignalIdAt = 166;
constexpr std::size_t kStatusSignalGroupIdAt = 174;
constexpr std::size_t kStatusOrderSnoAt = 182;
constexpr std::size_t kDealOrderIdSize = 11;

void PutSignal(STradeDealItem& item, std::uint64_t signalId, std::uint64_t signalGroupId, WORD period)
{
    le::Put64(item.data() + trade_deal_field::kSignalId, signalId);
    le::Put64(item.data() + trade_deal_field::kSignalGroupId, signalGroupId);
    le::Put16(item.data() + trade_deal_field::kSignalType, period);
}

// The execution records by order id, hashed afresh for each list of trades: a list links
// thousands of trades to about a thousand records, and a walk down the tree, comparing texts at
// every step, cost a trade more than building its record.
using ExecRecord = std::array<BYTE, 136>;
using CExecRecordIndex = CTextIndex<const ExecRecord*>;

CExecRecordIndex IndexExecRecords(const std::map<std::string, ExecRecord>* records)
{
    CExecRecordIndex index(records != nullptr ? records->size() : 0);
    if (records != nullptr)
        for (const auto& [orderId, record] : *records)
            index.Add(orderId, &record);
    return index;
}

// The status records that can link a trade (a signal and a traded quantity), by order number and
// by order id, each pointing at the first such record in the map's order: of the two a trade
// finds, the earlier is the one a walk through the map would meet first.
class CStatusIndex {
public:
    using Record = std::array<BYTE, 198>;

    explicit CStatusIndex(const std::map<std::pair<WORD, std::int32_t>, Record>* statuses)
    {
        if (statuses == nullptr)
            return;
        for (const auto& [key, record] : *statuses) {
            const BYTE* status = record.data();
            if (static_cast<std::int64_t>(le::Get64(status + kStatusSignalIdAt)) <= 0 ||
                static_cast<std::int64_t>(le::Get64(status + kStatusTradedQtyAt)) <= 0)
                continue;
            const std::size_t place = m_records.size();
            m_records.push_back(&record);
            // An empty order id or a zero order number names no order: they must not match each other.
            if (const DWORD orderSno = le::Get32(status + kStatusOrderSnoAt); orderSno != 0)
                m_bySno.emplace(orderSno, place);  // keeps the first
            std::string orderId =
                GetRecordText(std::span<const BYTE>(record).subspan(kStatusOrderIdAt, kStatusOrderIdSize));
            if (!orderId.empty() && m_byId.Find(orderId) == nullptr)
                m_byId.Add(m_orderIds.emplace_back(std::move(orderId)), place);
        }
    }

    [[nodiscard]] bool empty() const { return m_records.empty(); }

    [[nodiscard]] const Record* Find(DWORD orderSno, std::string_view orderId) const
    {
        std::size_t first = m_records.size();
        if (const auto found = m_bySno.find(orderSno); orderSno != 0 && found != m_bySno.end())
            first = found->second;
        if (const std::size_t* found = orderId.empty() ? nullptr : m_byId.Find(orderId))
            first = std::min(first, *found);
        return first < m_records.size() ? m_records[first] : nullptr;
    }

private:
    std::vector<const Record*> m_records;  // the records that can link, in the map's order
    std::unordered_map<DWORD, std::size_t> m_bySno;
    std::deque<std::string> m_orderIds;  // never moves a text, so the index may point into them
    CTextIndex<std::size_t> m_byId;
};

}  // namespace

// The indexes a list of trades is linked through, on cache lines of their own: a second thread
// reads them while the caller writes its own state beside them.
struct alignas(64) CDealLinker::SIndexes {
    CExecRecordIndex execRecords;
    CStatusIndex statuses;
};

namespace {

// An order id field with a high byte, through the code page (rare, so out of line).
[[gnu::noinline]] std::string_view ConvertedOrderId(const BYTE* field, std::string& storage)
{
    storage = GetRecordText(std::span<const BYTE>(field, kDealOrderIdSize));
    return storage;
}

// A trade's order id as RecordTextView gives it: in place when ASCII (as a counter's ids are), else
// converted into storage. The field's eleven bytes are read as two overlapping words, in which the
// first zero byte is found at once, where a loop takes a step a byte. A field without a high byte
// (a record's bytes after its id are zeros) is ASCII; any other goes through the code page, which
// leaves an ASCII id as it is.
std::string_view OrderIdView(const STradeDealItem& item, std::string& storage)
{
    static_assert(kDealOrderIdSize == 11);
    const BYTE* const field = item.data() + trade_deal_field::kOrderId;
    std::uint64_t low = 0;   // bytes 0 to 7
    std::uint64_t high = 0;  // bytes 3 to 10
    std::memcpy(&low, field, sizeof low);
    std::memcpy(&high, field + 3, sizeof high);
    if (((low | high) & zero_byte::kHighBits) != 0)
        return ConvertedOrderId(field, storage);
    std::size_t length = kDealOrderIdSize;
    if (const std::uint64_t zeros = zero_byte::Marks(low); zeros != 0)
        length = zero_byte::BytesBefore(zeros);
    else if (const std::uint64_t later = zero_byte::Marks(high); later != 0)
        length = 3 + zero_byte::BytesBefore(later);
    return {reinterpret_cast<const char*>(field), length};
}

// The signal of a trade's status record: the group's period is the group store's to give, asked
// on the calling thread.
void PutStatusSignal(STradeDealItem& item, const CStatusIndex::Record& record, const SDealSignalSources& sources)
{
    const BYTE* status = record.data();
    const auto groupId = static_cast<std::int32_t>(le::Get32(status + kStatusGroupIdAt));
    const WORD period = sources.groupPeriod ? sources.groupPeriod(groupId, le::Get32(status + kStatusTradeDateAt)) : 0;
    PutSignal(item, le::Get64(status + kStatusSignalIdAt), le::Get64(status + kStatusSignalGroupIdAt), period);
}

// The first status record of the trade's order that can link it (rare, so out of line).
[[gnu::noinline]] const CStatusIndex::Record* FindStatus(const STradeDealItem& item, std::string_view orderId,
                                                         const CStatusIndex& statuses)
{
    return statuses.Find(le::Get32(item.data() + trade_deal_field::kOrderSno), orderId);
}

// Links a trade to its order through its execution record, else through the first status record
// of its order that can link it, which is handed to onStatus. converted: room for an order id in
// the code page.
template <typename OnStatus>
void FillDealSignal(STradeDealItem& item, const CDealLinker::SIndexes& indexes, std::string& converted,
                    OnStatus onStatus)
{
    const std::string_view orderId = OrderIdView(item, converted);
    if (const auto found = indexes.execRecords.Find(orderId)) {
        const BYTE* exec = (*found)->data();
        const auto signalId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalIdAt));
        const auto signalGroupId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalGroupIdAt));
        PutSignal(item, static_cast<std::uint64_t>(signalId), static_cast<std::uint64_t>(signalGroupId),
                  exec[kExecPeriodAt]);
        if (signalId > 0 && signalGroupId > 0)
            return;
    }
    if (indexes.statuses.empty())
        return;
    if (const CStatusIndex::Record* status = FindStatus(item, orderId, indexes.statuses))
        onStatus(item, *status);
}

}  // namespace

CDealLinker::CDealLinker(const SDealSignalSources& sources) : m_sources(sources) {}

CDealLinker::~CDealLinker() = default;

const CDealLinker::SIndexes& CDealLinker::Indexes() const
{
    EState state = m_state.load(std::memory_order_acquire);
    if (state == EState::kNone &&
        m_state.compare_exchange_strong(state, EState::kBuilding, std::memory_order_acquire)) {
        try {
            m_indexes = std::make_unique<const SIndexes>(
                SIndexes{IndexExecRecords(m_sources.execRecords), CStatusIndex(m_sources.statuses)});
        } catch (...) {
            m_failure = std::current_exception();
            m_state.store(EState::kFailed, std::memory_order_release);
            throw;
        }
        m_state.store(EState::kReady, std::memory_order_release);
        return *m_indexes;
    }
    // Another thread builds them: a few tens of microseconds.
    SpinUntil([&] { return (state = m_state.load(std::memory_order_acquire)) != EState::kBuilding; });
    if (state == EState::kFailed)
        std::rethrow_exception(m_failure);
    return *m_indexes;
}

void CDealLinker::operator()(std::span<STradeDealItem> records, CStatusLinks* keep) const
{
    if (records.empty())
        return;
    const SIndexes& indexes = Indexes();
    std::string converted;  // allocates only for an order id through the code page
    for (STradeDealItem& item : records)
        FillDealSignal(item, indexes, converted, [&](STradeDealItem& trade, const CStatusIndex::Record& status) {
            if (keep != nullptr)
                keep->emplace_back(&trade, &status);
            else
                PutStatusSignal(trade, status, m_sources);
        });
}

void CDealLinker::Finish(const CStatusLinks& kept) const
{
    for (const auto& [item, status] : kept)
        PutStatusSignal(*item, *status, m_sources);
}

void FillDealSignals(std::span<STradeDealItem> items, const SDealSignalSources& sources)
{
    const CDealLinker linker(sources);
    linker(items, nullptr);
}
