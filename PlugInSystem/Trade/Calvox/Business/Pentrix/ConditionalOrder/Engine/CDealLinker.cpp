#include "Business/Pentrix/ConditionalOrder/Engine/CDealLinker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CTextIndex.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Common/Utility/ZeroByte.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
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

// An order id of one to eleven bytes, none of them zero or from 0x80 up (a counter's ids, as a
// trade's field holds them), as two words: its first eight bytes and the three after them, with
// zeros past its end. Two such ids are the same text exactly when their words are equal.
struct SShortId {
    std::uint64_t low = 0;
    std::uint32_t high = 0;
};
constexpr std::size_t kShortIdMost = 11;

// The words of an id, if it is a short one.
std::optional<SShortId> ShortId(std::string_view text)
{
    if (text.empty() || text.size() > kShortIdMost)
        return std::nullopt;
    SShortId id;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0 || byte >= 0x80)
            return std::nullopt;
        if (i < 8)
            id.low |= std::uint64_t{byte} << (8 * i);
        else
            id.high |= std::uint32_t{byte} << (8 * (i - 8));
    }
    return id;
}

// The execution records by order id, indexed afresh for each list of trades: a list links
// thousands of trades to about a thousand records, and nearly every trade has none. A short id
// (ShortId) is found by its two words, taken from the trade's field as they are read and compared
// in the slot itself: hashing the id as a text of its own length and comparing the texts through
// an entry cost a trade twice as much. Any other id is found by its text.
using ExecRecord = std::array<BYTE, 136>;
class CExecRecordIndex {
public:
    explicit CExecRecordIndex(const std::map<std::string, ExecRecord>* records)
    {
        std::size_t size = 16;
        while (records != nullptr && size < 2 * records->size())
            size *= 2;
        m_slots.assign(size, SSlot{});
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(size));
        m_sieve.assign(size * kSieveBitsPerSlot / 64, 0);
        m_sieveShift = m_shift - static_cast<unsigned>(std::countr_zero(kSieveBitsPerSlot));
        if (records == nullptr)
            return;
        m_records.reserve(records->size());
        for (const auto& [orderId, record] : *records) {
            if (const std::optional<SShortId> id = ShortId(orderId)) {
                m_records.push_back(&record);
                const std::uint64_t hash = Hash(*id);
                const std::size_t mark = SieveBit(hash);
                m_sieve[mark / 64] |= std::uint64_t{1} << (mark % 64);
                std::size_t at = Slot(hash);
                while (m_slots[at].place != 0)
                    at = Next(at);
                m_slots[at] = {id->low, id->high, static_cast<std::uint32_t>(m_records.size())};
            } else {
                m_byText.Add(orderId, &record);
            }
        }
    }

    [[nodiscard]] const ExecRecord* Find(SShortId id) const
    {
        // Nearly every trade's id has no record: its mark bit, in a few cache lines, tells so at
        // once, where the probe would load a slot from a table twice the records' count and walk
        // past the slots in use there.
        const std::uint64_t hash = Hash(id);
        const std::size_t mark = SieveBit(hash);
        if ((m_sieve[mark / 64] >> (mark % 64) & 1) == 0)
            return nullptr;
        for (std::size_t at = Slot(hash);; at = Next(at)) {
            const SSlot& slot = m_slots[at];
            if (slot.place == 0)
                return nullptr;
            if (slot.low == id.low && slot.high == id.high)
                return m_records[slot.place - 1];
        }
    }
    [[nodiscard]] const ExecRecord* Find(std::string_view text) const
    {
        if (const std::optional<SShortId> id = ShortId(text))
            return Find(*id);
        const auto found = m_byText.Find(text);
        return found != nullptr ? *found : nullptr;
    }

private:
    struct SSlot {
        std::uint64_t low = 0;
        std::uint32_t high = 0;
        std::uint32_t place = 0;  // the record's place in m_records plus one; 0: a free slot
    };

    // The two words mixed by two multiplies; the slot and the mark bit are taken from the top
    // bits of the product, on which every bit of either word has a bearing.
    [[nodiscard]] static std::uint64_t Hash(SShortId id)
    {
        return (id.low + id.high * 0x9E3779B97F4A7C15) * 0xC2B2AE3D27D4EB4F;
    }
    [[nodiscard]] std::size_t Slot(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> m_shift); }
    [[nodiscard]] std::size_t SieveBit(std::uint64_t hash) const
    {
        return static_cast<std::size_t>(hash >> m_sieveShift);
    }

    // The slot after at, the first after the last.
    [[nodiscard]] std::size_t Next(std::size_t at) const { return (at + 1) & (m_slots.size() - 1); }

    // Mark bits per slot: with two slots or more per record, sixteen bits or more per record, of
    // which it sets one, so that an id without a record finds its bit clear fifteen times in
    // sixteen or more.
    static constexpr std::size_t kSieveBitsPerSlot = 8;

    std::vector<SSlot> m_slots;                // a power of two of them, at most half in use, probed in turn
    unsigned m_shift = 0;                      // 64 less the bits of a slot's number
    std::vector<std::uint64_t> m_sieve;        // a bit per hash's top bits; set for each short id's
    unsigned m_sieveShift = 0;                 // 64 less the bits of a mark bit's number
    std::vector<const ExecRecord*> m_records;  // those of the short ids
    CTextIndex<const ExecRecord*> m_byText;    // those of every other id
};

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

// The indexes a thread links a list of trades through, on cache lines of their own: another
// thread writes its records and state meanwhile.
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

// A trade's order id as RecordTextView gives it: in place when ASCII (as a counter's ids are), with
// its words when it is a short one; else converted into storage. The field's eleven bytes are
// read as two overlapping words, in which the first zero byte is found at once, where a loop takes
// a step a byte; the words of the id are those bytes up to it. A field without a high byte (a
// record's bytes after its id are zeros) is ASCII; any other goes through the code page, which
// leaves an ASCII id as it is.
struct STradeOrderId {
    std::string_view text;
    std::optional<SShortId> words;
};
STradeOrderId ReadOrderId(const STradeDealItem& item, std::string& storage)
{
    static_assert(kDealOrderIdSize == kShortIdMost);
    const BYTE* const field = item.data() + trade_deal_field::kOrderId;
    std::uint64_t low = 0;   // bytes 0 to 7
    std::uint64_t high = 0;  // bytes 3 to 10
    std::memcpy(&low, field, sizeof low);
    std::memcpy(&high, field + 3, sizeof high);
    if (((low | high) & zero_byte::kHighBits) != 0)
        return {ConvertedOrderId(field, storage), std::nullopt};
    // Bytes 8 to 10, with five zero bytes above them: their marks are never zero. The id's words
    // are its bytes up to the first zero, found without a branch on its length.
    const std::uint64_t tail = high >> 40;
    const std::uint64_t lowMarks = zero_byte::Marks(low);
    const std::uint64_t tailMarks = zero_byte::Marks(tail);
    const std::size_t length = lowMarks != 0 ? zero_byte::BytesBefore(lowMarks) : 8 + zero_byte::BytesBefore(tailMarks);
    const std::string_view text(reinterpret_cast<const char*>(field), length);
    if (length == 0)
        return {text, std::nullopt};
    SShortId id;
    id.low = low & zero_byte::BitsBefore(lowMarks);
    id.high = lowMarks != 0 ? 0 : static_cast<std::uint32_t>(tail & zero_byte::BitsBefore(tailMarks));
    return {text, id};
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
    const STradeOrderId tradeId = ReadOrderId(item, converted);
    const std::string_view orderId = tradeId.text;
    if (const ExecRecord* found =
            tradeId.words ? indexes.execRecords.Find(*tradeId.words) : indexes.execRecords.Find(orderId)) {
        const BYTE* exec = found->data();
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

CDealLinker::SKeep::SKeep() = default;
CDealLinker::SKeep::~SKeep() = default;
CDealLinker::SKeep::SKeep(SKeep&&) noexcept = default;
CDealLinker::SKeep& CDealLinker::SKeep::operator=(SKeep&&) noexcept = default;

CDealLinker::CDealLinker(const SDealSignalSources& sources) : m_sources(sources) {}

CDealLinker::~CDealLinker() = default;

std::unique_ptr<const CDealLinker::SIndexes> CDealLinker::MakeIndexes() const
{
    return std::make_unique<const SIndexes>(
        SIndexes{CExecRecordIndex(m_sources.execRecords), CStatusIndex(m_sources.statuses)});
}

void CDealLinker::operator()(std::span<STradeDealItem> records, SKeep* keep) const
{
    if (records.empty())
        return;
    std::unique_ptr<const SIndexes>& own = keep != nullptr ? keep->indexes : m_indexes;
    if (!own)
        own = MakeIndexes();
    const SIndexes& indexes = *own;
    std::string converted;  // allocates only for an order id through the code page
    for (STradeDealItem& item : records)
        FillDealSignal(item, indexes, converted, [&](STradeDealItem& trade, const CStatusIndex::Record& status) {
            if (keep != nullptr)
                keep->statusLinks.emplace_back(&trade, &status);
            else
                PutStatusSignal(trade, status, m_sources);
        });
}

void CDealLinker::Finish(const SKeep& kept) const
{
    for (const auto& [item, status] : kept.statusLinks)
        PutStatusSignal(*item, *status, m_sources);
}

void FillDealSignals(std::span<STradeDealItem> items, const SDealSignalSources& sources)
{
    const CDealLinker linker(sources);
    linker(items, nullptr);
}
