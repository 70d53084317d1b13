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

struct SFieldSpec {
    std::size_t offset;
    EKind kind;
    const char* column;  // none for the security name
    std::size_t width = 0;
};

constexpr std::size_t kNameWidth = 8;

constexpr SFieldSpec kFundsFields[] = {
    {0, EKind::Id64, "custid"},         {8, EKind::Id64, "fundid"},      {16, EKind::Text, "orgid", 4},
    {21, EKind::Text, "moneytype", 1},  {23, EKind::Scaled, "fundbal"},  {31, EKind::Scaled, "fundavl"},
    {39, EKind::Scaled, "marketvalue"}, {47, EKind::Scaled, "fund"},     {55, EKind::Scaled, "stkvalue"},
    {63, EKind::I32, "fundseq"},        {67, EKind::Scaled, "fundloan"}, {75, EKind::Scaled, "fundbuy"},
    {83, EKind::Scaled, "fundsale"},    {91, EKind::Scaled, "fundfrz"},  {99, EKind::Scaled, "fundlastbal"},
};

constexpr SFieldSpec kHoldFields[] = {
    {0, EKind::Id64, "custid"},       {8, EKind::Text, "market", 1},     {10, EKind::Name, nullptr, kNameWidth},
    {19, EKind::Text, "stkcode", 8},  {28, EKind::Text, "moneytype", 1}, {30, EKind::I32, "stkbal"},
    {34, EKind::I32, "stkavl"},       {38, EKind::Scaled, "buycost"},    {46, EKind::Scaled, "costprice"},
    {54, EKind::Scaled, "mktval"},    {62, EKind::Scaled, "income"},     {70, EKind::Text, "mtkcalflag", 1},
    {72, EKind::I32, "stkqty"},       {76, EKind::Scaled, "lastprice"},  {84, EKind::Text, "stktype", 1},
    {86, EKind::Scaled, "proincome"}, {94, EKind::Scaled, "profitcost"}, {102, EKind::Scaled, "profitprice"},
};

constexpr SFieldSpec kDealFields[] = {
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

constexpr SFieldSpec kDealHisFields[] = {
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

constexpr SFieldSpec kDeliveryFields[] = {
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
constexpr std::size_t FieldsEnd(std::span<const SFieldSpec> fields)
{
    const SFieldSpec& last = fields.back();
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
// per cell (-1 for a column the table lacks, which reads as a missing cell).
struct SColumns {
    std::vector<int> fields;  // beside the field specs
    int fullName = -1;
    int shortName = -1;
    int code = -1;
    int market = -1;
    int moneyType = -1;

    SColumns(const CTextTable& table, std::span<const SFieldSpec> specs)
        : fullName(table.GetColumnIndex("stkfullname")), shortName(table.GetColumnIndex("stkname")),
          code(table.GetColumnIndex("stkcode")), market(table.GetColumnIndex("market")),
          moneyType(table.GetColumnIndex("moneytype"))
    {
        fields.reserve(specs.size());
        for (const SFieldSpec& field : specs)
            fields.push_back(field.column != nullptr ? table.GetColumnIndex(field.column) : -1);
    }
};

std::string SecurityName(const CTextTable& table, int row, const SColumns& columns, const StockNameSuffix& suffix)
{
    const char* full = table.GetValueAt(row, columns.fullName);
    const char* shortName = table.GetValueAt(row, columns.shortName);
    std::string name = full != nullptr && *full != '\0' ? full : (shortName != nullptr ? shortName : "");
    if (suffix) {
        const char* code = table.GetValueAt(row, columns.code);
        const char* market = table.GetValueAt(row, columns.market);
        name += suffix(code != nullptr ? code : "", market != nullptr ? market : "");
    }
    return name;
}

// A text field's code-page bytes, converted once per distinct text of a table: a trade list
// names the same few securities over and over.
class CTextCache {
public:
    void Put(std::span<BYTE> field, const std::string& utf8)
    {
        auto found = m_gbk.find(utf8);
        if (found == m_gbk.end())
            found = m_gbk.emplace(utf8, plat::Utf8ToGbkCut(utf8, field.size() - 1)).first;
        std::fill(field.begin(), field.end(), BYTE{0});
        std::memcpy(field.data(), found->second.data(), std::min(found->second.size(), field.size() - 1));
    }

private:
    std::unordered_map<std::string, std::string> m_gbk;
};

void WriteField(std::span<BYTE> record, const SFieldSpec& field, const char* cell)
{
    BYTE* at = record.data() + field.offset;
    if (cell == nullptr)
        return;  // a missing column leaves its zeros
    switch (field.kind) {
    case EKind::Id64:
        le::Put64(at, static_cast<std::uint64_t>(ClampedInteger(cell, std::numeric_limits<std::int64_t>::min(),
                                                                std::numeric_limits<std::int64_t>::max())));
        break;
    case EKind::Scaled: le::Put64(at, static_cast<std::uint64_t>(ScaledDecimal(cell))); break;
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
List BuildItems(const CTextTable* table, std::span<const SFieldSpec> fields, const StockNameSuffix& suffix,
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
    for (int row = 1; row < table->GetRowCount(); ++row) {
        if (onlyMoneyTypeZero) {
            const char* type = table->GetValueAt(row, columns.moneyType);
            if (type == nullptr || std::string_view(type) != "0")
                continue;
        }
        auto& item = items[count++];
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const SFieldSpec& field = fields[i];
            if (field.kind == EKind::Name)
                names.Put(std::span<BYTE>(item).subspan(field.offset, field.width + 1),
                          SecurityName(*table, row, columns, suffix));
            else
                WriteField(item, field, table->GetValueAt(row, columns.fields[i]));
        }
    }
    items.resize(count);
    return items;
}

}  // namespace

std::int64_t ScaledDecimal(std::string_view text)
{
    constexpr int kScaleDigits = 4;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    while (i < text.size() && text[i] == '0')
        ++i;
    std::uint64_t scaled = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++wholeDigits)
        scaled = scaled * 10 + static_cast<unsigned>(text[i] - '0');
    int digits = 0;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (digits < kScaleDigits) {
                scaled = scaled * 10 + static_cast<unsigned>(text[i] - '0');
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

}  // namespace

void FillDealSignal(STradeDealItem& item, const SDealSignalSources& sources)
{
    const std::string orderId =
        GetRecordText(std::span<const BYTE>(item).subspan(trade_deal_field::kOrderId, kDealOrderIdSize));
    if (sources.execRecords != nullptr) {
        const auto found = sources.execRecords->find(orderId);
        if (found != sources.execRecords->end()) {
            const BYTE* exec = found->second.data();
            const auto signalId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalIdAt));
            const auto signalGroupId = static_cast<std::int64_t>(le::Get64(exec + kExecSignalGroupIdAt));
            PutSignal(item, static_cast<std::uint64_t>(signalId), static_cast<std::uint64_t>(signalGroupId),
                      exec[kExecPeriodAt]);
            if (signalId > 0 && signalGroupId > 0)
                return;
        }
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
