#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

enum class EKind { Id64, Scaled, I32, Text, Name, F64 };

// Where one column of the answer table goes in a record, and how it is written there.
struct SRecordCell {
    std::size_t offset;
    EKind kind;
    const char* column;  // none for the security name
    std::size_t width = 0;
};

constexpr std::size_t kNameWidth = 8;

constexpr SRecordCell kFundsFields[] = {
    {0, EKind::Id64, "custid"},         {8, EKind::Id64, "fundid"},      {16, EKind::Text, "orgid", 4},
    {21, EKind::Text, "moneytype", 1},  {23, EKind::Scaled, "fundbal"},  {31, EKind::Scaled, "fundavl"},
    {39, EKind::Scaled, "marketvalue"}, {47, EKind::Scaled, "fund"},     {55, EKind::Scaled, "stkvalue"},
    {63, EKind::I32, "fundseq"},        {67, EKind::Scaled, "fundloan"}, {75, EKind::Scaled, "fundbuy"},
    {83, EKind::Scaled, "fundsale"},    {91, EKind::Scaled, "fundfrz"},  {99, EKind::Scaled, "fundlastbal"},
};

constexpr SRecordCell kHoldFields[] = {
    {0, EKind::Id64, "custid"},       {8, EKind::Text, "market", 1},     {10, EKind::Name, nullptr, kNameWidth},
    {19, EKind::Text, "stkcode", 8},  {28, EKind::Text, "moneytype", 1}, {30, EKind::I32, "stkbal"},
    {34, EKind::I32, "stkavl"},       {38, EKind::Scaled, "buycost"},    {46, EKind::Scaled, "costprice"},
    {54, EKind::Scaled, "mktval"},    {62, EKind::Scaled, "income"},     {70, EKind::Text, "mtkcalflag", 1},
    {72, EKind::I32, "stkqty"},       {76, EKind::Scaled, "lastprice"},  {84, EKind::Text, "stktype", 1},
    {86, EKind::Scaled, "proincome"}, {94, EKind::Scaled, "profitcost"}, {102, EKind::Scaled, "profitprice"},
};

constexpr SRecordCell kDealFields[] = {
    {0, EKind::I32, "trddate"},
    {4, EKind::Text, "secuid", 10},
    {15, EKind::Text, "bsflag", 2},
    {18, EKind::I32, "ordersno"},
    {22, EKind::Text, "orderid", 10},
    {33, EKind::Text, "market", 1},
    {35, EKind::Name, nullptr, kNameWidth},
    {44, EKind::Text, "stkcode", 8},
    {53, EKind::Text, "prodcode", 12},
    {66, EKind::Text, "prodname", 64},
    {131, EKind::I32, "matchtime"},
    {135, EKind::Text, "matchcode", 20},
    {156, EKind::Scaled, "matchprice"},
    {164, EKind::I32, "matchqty"},
    {168, EKind::Scaled, "matchamt"},
    {176, EKind::Text, "matchtype", 1},
    {178, EKind::I32, "orderqty"},
    {182, EKind::Scaled, "orderprice"},
    {190, EKind::F64, "bondintr"},
};

constexpr SRecordCell kDealHisFields[] = {
    {0, EKind::I32, "bizdate"},        {4, EKind::I32, "cleardate"},       {8, EKind::Text, "secuid", 10},
    {19, EKind::Text, "bsflag", 2},    {22, EKind::Text, "orderid", 10},   {33, EKind::I32, "ordersno"},
    {37, EKind::Text, "market", 1},    {39, EKind::Text, "stkcode", 8},    {48, EKind::Name, nullptr, kNameWidth},
    {57, EKind::Text, "prodcode", 12}, {70, EKind::I32, "matchtime"},      {74, EKind::Text, "matchcode", 20},
    {95, EKind::Scaled, "matchprice"}, {103, EKind::I32, "matchqty"},      {107, EKind::Scaled, "matchamt"},
    {115, EKind::I32, "orderqty"},     {119, EKind::Scaled, "orderprice"}, {127, EKind::I32, "stkbal"},
    {131, EKind::Scaled, "fee_jsxf"},  {139, EKind::Scaled, "fee_sxf"},    {147, EKind::Scaled, "fee_yhs"},
    {155, EKind::Scaled, "fee_ghf"},   {163, EKind::Scaled, "fee_qsf"},    {171, EKind::Scaled, "fee_jygf"},
    {179, EKind::Scaled, "fee_jsf"},   {187, EKind::Scaled, "fee_zgf"},    {195, EKind::Scaled, "fee_qtf"},
    {203, EKind::Scaled, "feefront"},  {211, EKind::Scaled, "fundeffect"}, {219, EKind::Scaled, "fundbal"},
    {227, EKind::F64, "bondintr"},
};

constexpr SRecordCell kDeliveryFields[] = {
    {0, EKind::I32, "cleardate"},
    {4, EKind::I32, "bizdate"},
    {8, EKind::I32, "orderdate"},
    {12, EKind::I32, "ordertime"},
    {16, EKind::I32, "digestid"},
    {20, EKind::Text, "digestname", 16},
    {37, EKind::Id64, "fundid"},
    {45, EKind::Text, "moneytype", 1},
    {47, EKind::Text, "market", 1},
    {49, EKind::Text, "secuid", 10},
    {60, EKind::Text, "orderid", 10},
    {71, EKind::Text, "stkcode", 8},
    {80, EKind::Name, nullptr, kNameWidth},
    {89, EKind::Text, "bsflag", 2},
    {92, EKind::I32, "matchtime"},
    {96, EKind::Text, "matchcode", 20},
    {117, EKind::I32, "matchtimes"},
    {121, EKind::I32, "matchqty"},
    {125, EKind::Scaled, "matchprice"},
    {133, EKind::Scaled, "matchamt"},
    {141, EKind::Scaled, "fundeffect"},
    {149, EKind::Scaled, "fee_jsxf"},
    {157, EKind::Scaled, "fee_sxf"},
    {165, EKind::Scaled, "fee_yhs"},
    {173, EKind::Scaled, "fee_ghf"},
    {181, EKind::Scaled, "fee_qsf"},
    {189, EKind::Scaled, "fee_jygf"},
    {197, EKind::Scaled, "fee_jsf"},
    {205, EKind::Scaled, "fee_zgf"},
    {213, EKind::Scaled, "feefront"},
    {221, EKind::Scaled, "fundbal"},
    {229, EKind::I32, "stkbal"},
    {233, EKind::I32, "orderqty"},
    {237, EKind::Scaled, "orderprice"},
};

// Where the fields end, the record's zero tail of 16 bytes begins.
constexpr std::size_t FieldsEnd(std::span<const SRecordCell> fields)
{
    const SRecordCell& last = fields.back();
    switch (last.kind) {
    case EKind::I32: return last.offset + 4;
    case EKind::Text:
    case EKind::Name: return last.offset + last.width + 1;
    default: return last.offset + 8;
    }
}
static_assert(FieldsEnd(kFundsFields) + 16 == kTradeFundsItemSize);
static_assert(FieldsEnd(kHoldFields) + 16 == kTradeHoldItemSize);
static_assert(FieldsEnd(kDealFields) + 18 + 16 == kTradeDealItemSize, "the signal fields take 18 bytes");
static_assert(FieldsEnd(kDealHisFields) + 16 == kTradeDealHisItemSize);
static_assert(FieldsEnd(kDeliveryFields) + 16 == kTradeDeliveryItemSize);
static_assert(FieldsEnd(kDealFields) == trade_deal_field::kSignalId);

// A decimal cell as strtoll reads it (leading white space, a sign, the digits up to the first
// other character, held at the 64-bit bounds), then held between low and high. Read here rather
// than by strtoll, which costs more than the rest of a cell: a transfer reads every cell.
std::int64_t ClampedInteger(const char* text, std::int64_t low, std::int64_t high)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    while (*p == '0')
        ++p;
    // Nineteen digits always fit in 64 bits unsigned; a twentieth is past every bound.
    std::uint64_t magnitude = 0;
    const char* const first = p;
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    constexpr std::uint64_t kNegativeBound = std::uint64_t{1} << 63;  // the magnitude of INT64_MIN
    if (p - first > 19 || magnitude > kNegativeBound)
        magnitude = kNegativeBound + 1;
    std::int64_t value = 0;
    if (negative)
        value = magnitude >= kNegativeBound ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    else
        value = magnitude >= kNegativeBound ? std::numeric_limits<std::int64_t>::max()
                                            : static_cast<std::int64_t>(magnitude);
    return std::clamp<std::int64_t>(value, low, high);
}

// ScaledDecimal over text from p: up to end when Bounded, else up to its terminator (a cell of a
// table, read without measuring it first).
template <bool Bounded> std::int64_t ReadScaledDecimal(const char* p, const char* end)
{
    constexpr int kScaleDigits = 4;
    const auto more = [&p, end] { return !Bounded || p != end; };
    const auto digit = [&p, &more] { return more() && *p >= '0' && *p <= '9'; };
    while (more() && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (more() && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    while (more() && *p == '0')
        ++p;
    std::uint64_t scaled = 0;
    int wholeDigits = 0;
    for (; digit(); ++p, ++wholeDigits)
        scaled = scaled * 10 + static_cast<unsigned>(*p - '0');
    int digits = 0;
    if (more() && *p == '.')
        for (++p; digit(); ++p)
            if (digits < kScaleDigits) {
                scaled = scaled * 10 + static_cast<unsigned>(*p - '0');
                ++digits;
            }
    for (; digits < kScaleDigits; ++digits)
        scaled *= 10;
    // Fifteen whole digits and four decimals stay below 10^19, inside 64 bits unsigned; a
    // sixteenth whole digit is past both bounds whatever the wrapped sum says.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const bool beyond = wholeDigits > 15 || scaled > kMax;
    if (negative)
        return beyond ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(scaled);
    return beyond ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(scaled);
}

// A cell's text into its field, which is still all zeros: ASCII (nearly every cell) as it
// stands in one pass, cut to the field's size minus one; other text through the code page.
void PutCellText(std::span<BYTE> field, const char* cell)
{
    const std::size_t room = field.size() - 1;
    for (std::size_t i = 0; i < room && cell[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(cell[i]) >= 0x80) {
            PutRecordText(field, cell);
            return;
        }
        field[i] = static_cast<BYTE>(cell[i]);
    }
}

// A table's columns as one kind of record reads them, looked up once per table rather than once
// per cell: the fields whose column the table has (a missing column leaves its zeros) and the
// security name, which every record of a kind that has one carries.
struct SColumns {
    struct SField {
        const SRecordCell* cell;
        int column;
    };
    std::vector<SField> fields;
    int fullName = -1;
    int shortName = -1;
    int code = -1;
    int market = -1;
    int moneyType = -1;

    SColumns(const CTextTable& table, std::span<const SRecordCell> cells)
        : fullName(table.GetColumnIndex("stkfullname")), shortName(table.GetColumnIndex("stkname")),
          code(table.GetColumnIndex("stkcode")), market(table.GetColumnIndex("market")),
          moneyType(table.GetColumnIndex("moneytype"))
    {
        fields.reserve(cells.size());
        for (const SRecordCell& field : cells) {
            const int column = field.column != nullptr ? table.GetColumnIndex(field.column) : -1;
            if (column >= 0 || field.kind == EKind::Name)
                fields.push_back({&field, column});
        }
    }
};

// A field's code-page bytes, converted once per distinct text of a table: a trade list names
// the same few securities over and over.
class CTextCache {
public:
    // The field is still all zeros.
    void Put(std::span<BYTE> field, std::string_view utf8)
    {
        auto found = m_gbk.find(utf8);
        if (found == m_gbk.end())
            found = m_gbk.emplace(utf8, plat::Utf8ToGbkCut(utf8, field.size() - 1)).first;
        std::memcpy(field.data(), found->second.data(), std::min(found->second.size(), field.size() - 1));
    }

private:
    struct SHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, SHash, std::equal_to<>> m_gbk;
};

// The security name of a row into its field: the full name, else the short one, with the
// suffix of the counter's code table when there is one.
void PutSecurityName(std::span<BYTE> field, const CTextTable::CRow& row, const SColumns& columns,
                     const StockNameSuffix& suffix, CTextCache& names)
{
    const char* full = row.At(columns.fullName);
    const char* shortName = row.At(columns.shortName);
    const std::string_view name = full != nullptr && *full != '\0' ? full : (shortName != nullptr ? shortName : "");
    if (!suffix) {
        names.Put(field, name);
        return;
    }
    const char* code = row.At(columns.code);
    const char* market = row.At(columns.market);
    names.Put(field, std::string(name) + suffix(code != nullptr ? code : "", market != nullptr ? market : ""));
}

void WriteField(std::span<BYTE> record, const SRecordCell& field, const char* cell)
{
    BYTE* at = record.data() + field.offset;
    switch (field.kind) {
    case EKind::Id64:
        le::Put64(at, static_cast<std::uint64_t>(ClampedInteger(cell, std::numeric_limits<std::int64_t>::min(),
                                                                std::numeric_limits<std::int64_t>::max())));
        break;
    case EKind::Scaled: le::Put64(at, static_cast<std::uint64_t>(ReadScaledDecimal<false>(cell, nullptr))); break;
    case EKind::I32:
        le::Put32(at, static_cast<DWORD>(ClampedInteger(cell, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max())));
        break;
    case EKind::F64: le::Put64(at, std::bit_cast<std::uint64_t>(std::strtod(cell, nullptr))); break;
    case EKind::Text: PutCellText(record.subspan(field.offset, field.width + 1), cell); break;
    case EKind::Name: break;
    }
}

template <typename List>
List BuildItems(const CTextTable* table, std::span<const SRecordCell> fields, const StockNameSuffix& suffix,
                bool onlyMoneyTypeZero)
{
    List items;
    if (table == nullptr)
        return items;
    const SColumns columns(*table, fields);
    CTextCache names;
    // A zero record for every data row at once, then as many as qualified.
    items.resize(static_cast<std::size_t>(std::max(table->GetRowCount() - 1, 0)));
    std::size_t count = 0;
    for (int at = 1; at < table->GetRowCount(); ++at) {
        const CTextTable::CRow row = table->Row(at);
        if (onlyMoneyTypeZero) {
            const char* type = row.At(columns.moneyType);
            if (type == nullptr || std::string_view(type) != "0")
                continue;
        }
        const std::span<BYTE> item(items[count++]);
        for (const SColumns::SField& field : columns.fields) {
            if (field.cell->kind == EKind::Name)
                PutSecurityName(item.subspan(field.cell->offset, field.cell->width + 1), row, columns, suffix, names);
            else
                WriteField(item, *field.cell, row.At(field.column));
        }
    }
    items.resize(count);
    return items;
}

}  // namespace

std::int64_t ScaledDecimal(std::string_view text)
{
    return ReadScaledDecimal<true>(text.data(), text.data() + text.size());
}

CTradeFundsList BuildFundsItems(const CTextTable* table)
{
    return BuildItems<CTradeFundsList>(table, kFundsFields, {}, true);
}

CTradeHoldList BuildHoldItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeHoldList>(table, kHoldFields, suffix, true);
}

CTradeDealList BuildDealItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealList>(table, kDealFields, suffix, false);
}

CTradeDealHisList BuildDealHisItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDealHisList>(table, kDealHisFields, suffix, false);
}

CTradeDeliveryList BuildDeliveryItems(const CTextTable* table, const StockNameSuffix& suffix)
{
    return BuildItems<CTradeDeliveryList>(table, kDeliveryFields, suffix, false);
}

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
class CExecRecordIndex {
public:
    using Record = std::array<BYTE, 136>;

    explicit CExecRecordIndex(const std::map<std::string, Record>* records)
    {
        const std::size_t count = records != nullptr ? records->size() : 0;
        std::size_t size = 16;
        while (size < 2 * count)  // at most half full: a missing id ends its probe early
            size *= 2;
        m_slots.resize(size);
        m_mask = size - 1;
        if (records == nullptr)
            return;
        for (const auto& [orderId, record] : *records) {
            const std::size_t hash = Hash(orderId);
            std::size_t at = hash & m_mask;
            while (m_slots[at].record != nullptr)
                at = (at + 1) & m_mask;
            m_slots[at] = {hash, orderId, &record};
        }
    }

    [[nodiscard]] const Record* Find(std::string_view orderId) const
    {
        const std::size_t hash = Hash(orderId);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const SSlot& slot = m_slots[at];
            if (slot.record == nullptr)
                return nullptr;
            if (slot.hash == hash && slot.orderId == orderId)
                return slot.record;
        }
    }

private:
    struct SSlot {
        std::size_t hash = 0;
        std::string_view orderId;
        const Record* record = nullptr;  // null: a free slot
    };

    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

    std::vector<SSlot> m_slots;  // a power of two of them, probed in turn from the hash
    std::size_t m_mask = 0;
};

void FillDealSignal(STradeDealItem& item, const CExecRecordIndex& execRecords, const SDealSignalSources& sources)
{
    // The order id as GetRecordText reads it, in place when it is ASCII (as a counter's ids are).
    const std::span<const BYTE> idField =
        std::span<const BYTE>(item).subspan(trade_deal_field::kOrderId, kDealOrderIdSize);
    std::string_view orderId(reinterpret_cast<const char*>(idField.data()),
                             static_cast<std::size_t>(std::ranges::find(idField, BYTE{0}) - idField.begin()));
    std::string converted;
    if (!plat::IsAscii(orderId))
        orderId = converted = GetRecordText(idField);
    if (const CExecRecordIndex::Record* found = execRecords.Find(orderId)) {
        const BYTE* exec = found->data();
        const auto signalId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalIdAt));
        const auto signalGroupId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalGroupIdAt));
        PutSignal(item, static_cast<std::uint64_t>(signalId), static_cast<std::uint64_t>(signalGroupId),
                  exec[kExecPeriodAt]);
        if (signalId > 0 && signalGroupId > 0)
            return;
    }
    if (sources.statuses == nullptr)
        return;
    const DWORD orderSno = le::Get32(item.data() + trade_deal_field::kOrderSno);
    for (const auto& [key, record] : *sources.statuses) {
        const BYTE* status = record.data();
        // An empty order id or a zero order number names no order: they must not match each other.
        const bool sameSno = orderSno != 0 && le::Get32(status + kStatusOrderSnoAt) == orderSno;
        const bool sameId =
            !orderId.empty() &&
            GetRecordText(std::span<const BYTE>(record).subspan(kStatusOrderIdAt, kStatusOrderIdSize)) == orderId;
        const auto signalId = static_cast<std::int64_t>(le::Get64(status + kStatusSignalIdAt));
        const auto traded = static_cast<std::int64_t>(le::Get64(status + kStatusTradedQtyAt));
        if (!(sameSno || sameId) || signalId <= 0 || traded <= 0)
            continue;
        const auto groupId = static_cast<std::int32_t>(le::Get32(status + kStatusGroupIdAt));
        const WORD period =
            sources.groupPeriod ? sources.groupPeriod(groupId, le::Get32(status + kStatusTradeDateAt)) : 0;
        PutSignal(item, static_cast<std::uint64_t>(signalId), le::Get64(status + kStatusSignalGroupIdAt), period);
        return;
    }
}

}  // namespace

void FillDealSignals(std::span<STradeDealItem> items, const SDealSignalSources& sources)
{
    const CExecRecordIndex execRecords(sources.execRecords);
    for (STradeDealItem& item : items)
        FillDealSignal(item, execRecords, sources);
}
