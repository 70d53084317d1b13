#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Common/Securities/SecurityClass.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// The fixed parameters every order carries: the server's matching thresholds, the minimum
// fill of the group's other orders (the float widened, as the server compares it), the exit
// condition.
constexpr STavroOptLevelLowByMatchRate kMatchRate{0, 300, 0.6f, 1800};
constexpr float kMinMatchRate = 0.6f;
constexpr float kExitPercent = 100.0f;

// Latest-price protection of a buy line: at most 1 % above the latest price.
constexpr BYTE kProtectionLineType = 20;
constexpr float kProtectionRate = 0.01f;

constexpr BYTE kAtOrAbove = 1;
constexpr BYTE kAtOrBelow = 2;
constexpr BYTE kLineOnly = 3;
constexpr BYTE kDrawDownCheck = 4;
constexpr BYTE kLimitOrder = 10;
constexpr BYTE kPriceFloatPlus = 0;
constexpr BYTE kPriceFloatMinus = 1;

constexpr BYTE kFirstPositionUnset = static_cast<BYTE>(EPositionType::Unset);
constexpr BYTE kFirstPosition = static_cast<BYTE>(EPositionType::First);
constexpr BYTE kSecondPosition = static_cast<BYTE>(EPositionType::Second);
constexpr BYTE kThirdPosition = static_cast<BYTE>(EPositionType::Third);
constexpr BYTE kRiseAddPosition = static_cast<BYTE>(EPositionType::RiseAdd);

// Room for every block one buy or reverse-repo order can carry.
constexpr std::size_t kMaxOrderOptionBytes = [] {
    using namespace option_type;
    std::size_t size = 0;
    for (const WORD type : {kLevelLowByMatchRate, kDepend, kPriceCompare, kRiseJC, kPriceRangeAccord, kBuyExit,
                            kClientUsePosition, kBSFlagPrice})
        size += GetOptionBlockSize(type);
    return size;
}();

// An order's own price line stands alone in a new group of one code and behind a dependency.
BYTE OwnLineCompare(bool oneCodeNewGroup, WORD dependId, BYTE otherwise)
{
    return oneCodeNewGroup || dependId != 0 ? kLineOnly : otherwise;
}

std::string CannotBuildText(WORD itemNo)
{
    return "组织第" + std::to_string(itemNo) + "条条件单错误";
}

bool WriteMatchingAndDependency(COptionCursor& cursor, WORD dependId, std::string& error)
{
    if (!Fill_STavroOpt_LevelLow_By_MatchRate(&cursor, kMatchRate, error, option_role::kPlain))
        return false;
    if (dependId != 0)
        return Fill_STavroOpt_Depend(&cursor, {dependId, 0}, error, option_role::kCondition);
    return Fill_STavroOpt_Invalid(&cursor, {static_cast<double>(kMinMatchRate)}, error, option_role::kCondition);
}

bool WriteExitPositionAndPlacement(COptionCursor& cursor, bool exit, BYTE position, std::int64_t priceAdd,
                                   std::string& error)
{
    if (exit && !Fill_STavroOpt_BuyExit(&cursor, {kExitPercent}, error, option_role::kPlain))
        return false;
    return Fill_STavroOpt_ClientUse_Position(&cursor, {position}, error, option_role::kPlain) &&
           Fill_STavroOpt_BSFlag_Price(&cursor, {0, kLimitOrder, priceAdd}, error, option_role::kPlain);
}

// The texts that differ without regard to ASCII case, each looked for among the ones before it:
// a group's distinct codes are few.
std::size_t CountDistinctNoCase(std::span<const std::string> texts)
{
    std::size_t distinct = 0;
    for (auto text = texts.begin(); text != texts.end(); ++text)
        distinct += std::none_of(texts.begin(), text,
                                 [&](const std::string& before) { return plat::EqualsNoCase(before, *text); })
                        ? 1
                        : 0;
    return distinct;
}

// The distinct texts of one field over a group's orders, each decoded once: the orders of a
// group mostly share their account and market, and a code stands on a few orders. A group has
// at most kMaxGroupItems orders, so a text is found by a scan of at most that many, comparing
// whole fields (a few words each).
template <RecordTextField Field> class CFieldTexts {
public:
    // The place of the item's text among the distinct texts. A field seen before is not decoded
    // again; fields that differ but hold the same text (bytes after the terminator, malformed
    // code-page bytes) share a place.
    std::size_t Add(const STradeSignalItem& item)
    {
        const BYTE* const field = item.Bytes().data() + Field.offset;
        for (std::size_t i = m_fieldCount; i-- > 0;)  // the newest first: a code's orders mostly stand together
            if (std::memcmp(m_fields[i], field, Field.size) == 0)
                return m_placeOfField[i];
        std::string text = item.Text(Field);
        std::size_t place = 0;
        while (place < m_count && m_texts[place] != text)
            ++place;
        if (place == m_count)
            m_texts[m_count++] = std::move(text);
        m_fields[m_fieldCount] = field;
        m_placeOfField[m_fieldCount++] = place;
        return place;
    }
    [[nodiscard]] const std::string& operator[](std::size_t place) const { return m_texts[place]; }
    [[nodiscard]] std::span<const std::string> Texts() const { return std::span(m_texts).first(m_count); }

private:
    static_assert(Field.offset + Field.size <= kTradeSignalItemSize);
    std::array<const BYTE*, kMaxGroupItems> m_fields{};
    std::array<std::size_t, kMaxGroupItems> m_placeOfField{};
    std::size_t m_fieldCount = 0;
    std::array<std::string, kMaxGroupItems> m_texts;
    std::size_t m_count = 0;
};

// The places of one order's texts. A buy order also keeps what it takes from the others.
struct SOrderTexts {
    std::size_t secuid = 0;
    std::size_t market = 0;
    std::size_t code = 0;
    std::size_t head = 0;                       // the head holding the order's texts
    const STradeSignalItem* riseAdd = nullptr;  // the last rise-add buy order of the code
    bool protect = false;                       // the latest-price protection of the code and market
};

// The first order up to at that agrees with the one at at by same: what was worked out for it
// holds for the one at at.
template <class Same> const SOrderTexts& FirstAlike(std::span<const SOrderTexts> orders, std::size_t at, Same same)
{
    return *std::find_if(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(at),
                         [&](const SOrderTexts& before) { return same(before, orders[at]); });
}

// The texts of a group's orders, decoded once per group: the assembly of each order looks at
// the codes of the others. The texts of a record's head are written once for the orders that
// share them.
struct SGroupTexts {
    CFieldTexts<signal_item_field::kSecuid> secuids;
    CFieldTexts<signal_item_field::kMarket> markets;
    CFieldTexts<signal_item_field::kStockCode> codes;
    std::array<SOrderTexts, kMaxGroupItems> orders;  // by the orders' places
    std::array<TavroPolicyHead, kMaxGroupItems> heads;

    // A group of at most kMaxGroupItems orders.
    explicit SGroupTexts(std::span<const STradeSignalItem> items)
    {
        std::size_t headCount = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            SOrderTexts& order = orders[i];
            order.secuid = secuids.Add(items[i]);
            order.market = markets.Add(items[i]);
            order.code = codes.Add(items[i]);
            const SOrderTexts& alike = FirstAlike(orders, i, [](const SOrderTexts& a, const SOrderTexts& b) {
                return a.secuid == b.secuid && a.code == b.code && a.market == b.market;
            });
            if (&alike != &order) {
                order.head = alike.head;
                continue;
            }
            order.head = headCount++;
            heads[order.head] = {};
            // The market field keeps three characters.
            SetTavroPolicyTexts(heads[order.head], secuids[order.secuid], codes[order.code], markets[order.market]);
        }
    }
    [[nodiscard]] std::size_t CountDistinctCodes() const { return CountDistinctNoCase(codes.Texts()); }
};

// Refused before anything of the group is read.
bool IsGroupSize(std::span<const STradeSignalItem> items)
{
    return !items.empty() && items.size() <= kMaxGroupItems;
}

// The head fields buy and reverse-repo records take alike from the order, but for its texts.
STavroPolicyItem HeadOf(const STradeSignalItem& item, WORD policyClass)
{
    STavroPolicyItem head;
    head.signalId = item.Get(signal_item_field::kSignalId);
    head.signalGroupId = item.Get(signal_item_field::kSignalGroupId);
    head.tradeDate = item.Get(signal_item_field::kTradeDate);
    head.groupId = item.Get(signal_item_field::kGroupId);
    head.policyId = item.ItemNo();
    head.timeBegin = item.Get(signal_item_field::kTimeBegin);
    head.timeEnd = item.Get(signal_item_field::kTimeEnd);
    head.category = PolicyCategory(policyClass);
    head.market = static_cast<BYTE>(item.MarketByte());
    head.policyClass = policyClass;
    return head;
}

// The head with the order's texts and the cursor's blocks as one record, its buffer taken once.
bool AppendRecord(const STavroPolicyItem& head, const SGroupTexts& texts, std::size_t at, const COptionCursor& cursor,
                  std::vector<BYTE>& record)
{
    record.reserve(record.size() + kTavroPolicyItemHeadSize + cursor.Length());
    TavroPolicyHead bytes = texts.heads[texts.orders[at].head];
    SetTavroPolicyFields(bytes, head);
    return AppendTavroPolicyRecord(bytes, cursor.BlockCount(), cursor.Written(), record);
}

// The signed offset of a rise-add order's price; nothing for a damaged magnitude.
std::optional<std::int64_t> PriceAdd(const STradeSignalItem& item)
{
    const std::int64_t magnitude = item.Get(buy_field::kPriceFloat);
    if (magnitude < 0)
        return std::nullopt;
    switch (item.Get(buy_field::kPriceFloatDir)) {
    case kPriceFloatPlus: return magnitude;
    case kPriceFloatMinus: return -magnitude;
    default: return 0;
    }
}

// One record per order of the wanted direction of a group (IsGroupSize). On any failure out is
// emptied and 0 returned.
template <class BuildOne>
std::size_t BuildRecords(std::span<const STradeSignalItem> items, bool buy, CTradePolicyGroupMaker::Records& out,
                         std::string& error, BuildOne buildOne)
{
    out.clear();
    std::size_t total = 0;
    for (const STradeSignalItem& item : items) {
        if (item.IsBuy() != buy)
            continue;
        bool built = false;
        try {
            std::vector<BYTE> record;
            built = buildOne(item, record);
            if (built) {
                total += record.size();
                out.push_back(std::move(record));
            }
        } catch (const std::bad_alloc&) {
            error = CannotBuildText(item.ItemNo());
        }
        if (!built) {
            out.clear();
            return 0;
        }
    }
    return total;
}

}  // namespace

bool CTradePolicyGroupMaker::IsAShareMarketCode(std::string_view code, std::string_view market) const
{
    if (code.empty() || market.empty())
        return false;
    if (market == GetSZMarketText()) {
        const int securityClass = ClassifySecurity(MarketWord("SZHQ"), code);
        return securityClass == 501 || securityClass == 560;
    }
    return market == GetSHMarketText() && ClassifySecurity(MarketWord("SHHQ"), code) == 301;
}

bool CTradePolicyGroupMaker::IsClass560Code(std::string_view code, std::string_view market) const
{
    return !code.empty() && !market.empty() && market == GetSZMarketText() &&
           ClassifySecurity(MarketWord("SZHQ"), code) == 560;
}

bool CTradePolicyGroupMaker::IsDependedOn(std::span<const STradeSignalItem> items, WORD itemNo)
{
    for (const STradeSignalItem& item : items) {
        const WORD dependId = item.Get(signal_item_field::kDependPolicyId);
        if (dependId != 0 && dependId == itemNo)
            return true;
    }
    return false;
}

std::size_t CTradePolicyGroupMaker::CountDistinctCodes(std::span<const STradeSignalItem> items)
{
    std::vector<std::string> codes;
    codes.reserve(items.size());
    for (const STradeSignalItem& item : items)
        codes.push_back(item.Text(signal_item_field::kStockCode));
    return CountDistinctNoCase(codes);
}

const STradeSignalItem* CTradePolicyGroupMaker::FindRiseAddItemOfCode(std::span<const STradeSignalItem> items,
                                                                      std::string_view code)
{
    const STradeSignalItem* found = nullptr;
    for (const STradeSignalItem& item : items)
        if (item.IsBuy() && item.Get(signal_item_field::kPositionType) == kRiseAddPosition &&
            item.Text(signal_item_field::kStockCode) == code)
            found = &item;
    return found;
}

bool CTradePolicyGroupMaker::HasLatestPriceProtection(std::string_view code, std::string_view market) const
{
    const BYTE style = GetDefaultValue();
    return (style == market_code_style::kDigits || style == market_code_style::kLetters) &&
           IsAShareMarketCode(code, market);
}

std::size_t CTradePolicyGroupMaker::BuildBuyPolicies(std::span<const STradeSignalItem> items, Records& out,
                                                     std::string& error, bool checkDrawDown, float drawDownPercent,
                                                     bool adding) const
{
    if (!IsGroupSize(items)) {
        out.clear();
        return 0;
    }
    // Everything an order's record needs from the other orders is worked out once for the group:
    // the last rise-add buy order of each code and the latest-price protection of each code and
    // market.
    SGroupTexts texts(items);
    const bool oneCodeNewGroup = texts.CountDistinctCodes() == 1 && !adding;
    std::array<const STradeSignalItem*, kMaxGroupItems> riseAddOfCode{};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].IsBuy() && items[i].Get(signal_item_field::kPositionType) == kRiseAddPosition)
            riseAddOfCode[texts.orders[i].code] = &items[i];
    for (std::size_t i = 0; i < items.size(); ++i) {
        SOrderTexts& order = texts.orders[i];
        order.riseAdd = riseAddOfCode[order.code];
        const SOrderTexts& alike = FirstAlike(texts.orders, i, [](const SOrderTexts& a, const SOrderTexts& b) {
            return a.code == b.code && a.market == b.market;
        });
        order.protect = &alike != &order
                            ? alike.protect
                            : HasLatestPriceProtection(texts.codes[order.code], texts.markets[order.market]);
    }
    // The numbers the orders depend on; 0, no dependency, is no order's number.
    std::array<WORD, kMaxGroupItems> dependIds{};
    for (std::size_t i = 0; i < items.size(); ++i)
        dependIds[i] = items[i].Get(signal_item_field::kDependPolicyId);
    const long double drawDownFactor = 1.0L - static_cast<long double>(drawDownPercent) / 100.0L;
    out.reserve(items.size());
    return BuildRecords(items, true, out, error, [&](const STradeSignalItem& item, std::vector<BYTE>& record) {
        const auto at = static_cast<std::size_t>(&item - items.data());
        const BYTE position = item.Get(signal_item_field::kPositionType);
        const WORD dependId = item.Get(signal_item_field::kDependPolicyId);
        const bool riseAdd = position == kRiseAddPosition;
        const bool firstPosition = position == kFirstPositionUnset || position == kFirstPosition;
        const bool addOn = position == kSecondPosition || position == kThirdPosition;
        const STradeSignalItem* riseAddItem = texts.orders[at].riseAdd;
        const bool protect = texts.orders[at].protect;
        const bool dependedOn = item.ItemNo() != 0 && std::ranges::find(dependIds, item.ItemNo()) != dependIds.end();

        const std::int64_t preClose = item.Get(buy_field::kPreClose);
        const std::optional<std::int64_t> refPrice = RoundPriceToHundred(preClose);
        std::optional<std::int64_t> drawDownLine;
        if (checkDrawDown && firstPosition)
            drawDownLine = PriceLine(preClose, drawDownFactor);
        const std::optional<std::int64_t> priceAdd = riseAdd ? PriceAdd(item) : std::optional<std::int64_t>(0);
        if (!refPrice || !priceAdd || (checkDrawDown && firstPosition && !drawDownLine)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }

        std::array<BYTE, kMaxOrderOptionBytes> options;  // the cursor writes every byte of a block it appends
        COptionCursor cursor(options);
        bool ok = WriteMatchingAndDependency(cursor, dependId, error);
        if (ok && drawDownLine)
            ok = Fill_STavroOpt_PriceCompare(&cursor, {0, kDrawDownCheck, *drawDownLine}, error,
                                             option_role::kCondition);
        const BYTE newestIsLine = protect ? 1 : 0;
        const BYTE newestLineType = protect ? kProtectionLineType : 0;
        const float newestDiffRate = protect ? kProtectionRate : 0.0f;
        if (ok && riseAdd) {
            ok = Fill_STavroOpt_RiseJC(&cursor,
                                       {item.Get(buy_field::kRangeLowPrice), item.Get(buy_field::kRangeHighPrice), 1, 0,
                                        1, newestLineType, newestDiffRate},
                                       error, option_role::kCondition);
        } else if (ok) {
            ok = Fill_STavroOpt_PriceCompare(&cursor,
                                             {1, OwnLineCompare(oneCodeNewGroup, dependId, kAtOrBelow),
                                              item.Get(buy_field::kOrderPrice), newestIsLine, newestLineType,
                                              newestDiffRate},
                                             error, option_role::kCondition);
        }
        if (ok && (riseAdd || (addOn && riseAddItem != nullptr))) {
            const STradeSignalItem& range = riseAddItem != nullptr ? *riseAddItem : item;
            ok = Fill_STavroOpt_PriceRange_Accord(
                &cursor, {range.Get(buy_field::kRangeLowPrice), range.Get(buy_field::kRangeHighPrice), 0}, error,
                option_role::kCondition);
        }
        const bool exit = !dependedOn && (riseAddItem == nullptr || riseAdd);
        if (!ok || !WriteExitPositionAndPlacement(cursor, exit, position, *priceAdd, error))
            return false;

        STavroPolicyItem head = HeadOf(item, policy_class::kBuy);
        head.isBuy = 1;
        head.qty = item.Get(buy_field::kOrderQty);
        head.refPrice = *refPrice;
        if (!AppendRecord(head, texts, at, cursor, record)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }
        return true;
    });
}

std::size_t CTradePolicyGroupMaker::BuildRepoSellPolicies(std::span<const STradeSignalItem> items, Records& out,
                                                          std::string& error, bool adding) const
{
    if (!IsGroupSize(items)) {
        out.clear();
        return 0;
    }
    const SGroupTexts texts(items);
    const bool oneCodeNewGroup = texts.CountDistinctCodes() == 1 && !adding;
    return BuildRecords(items, false, out, error, [&](const STradeSignalItem& item, std::vector<BYTE>& record) {
        const auto at = static_cast<std::size_t>(&item - items.data());
        const WORD dependId = item.Get(signal_item_field::kDependPolicyId);
        std::array<BYTE, kMaxOrderOptionBytes> options;  // the cursor writes every byte of a block it appends
        COptionCursor cursor(options);
        const bool ok =
            WriteMatchingAndDependency(cursor, dependId, error) &&
            Fill_STavroOpt_PriceCompare(
                &cursor, {1, OwnLineCompare(oneCodeNewGroup, dependId, kAtOrAbove), item.Get(repo_field::kSellPrice)},
                error, option_role::kCondition) &&
            WriteExitPositionAndPlacement(cursor, !IsDependedOn(items, item.ItemNo()),
                                          item.Get(signal_item_field::kPositionType), 0, error);
        if (!ok)
            return false;

        STavroPolicyItem head = HeadOf(item, policy_class::kRepoSell);
        head.qty = item.Get(repo_field::kSellQty);
        if (!AppendRecord(head, texts, at, cursor, record)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }
        return true;
    });
}
