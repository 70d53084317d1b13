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
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace signal_item_field;
using namespace option_role;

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
    if (!Fill_STavroOpt_LevelLow_By_MatchRate(&cursor, kMatchRate, error, kPlain))
        return false;
    if (dependId != 0)
        return Fill_STavroOpt_Depend(&cursor, {dependId, 0}, error, kCondition);
    return Fill_STavroOpt_Invalid(&cursor, {static_cast<double>(kMinMatchRate)}, error, kCondition);
}

bool WriteExitPositionAndPlacement(COptionCursor& cursor, bool exit, BYTE position, std::int64_t priceAdd,
                                   std::string& error)
{
    if (exit && !Fill_STavroOpt_BuyExit(&cursor, {kExitPercent}, error, kPlain))
        return false;
    return Fill_STavroOpt_ClientUse_Position(&cursor, {position}, error, kPlain) &&
           Fill_STavroOpt_BSFlag_Price(&cursor, {0, kLimitOrder, priceAdd}, error, kPlain);
}

// The texts of one order of a group, decoded once per group: the assembly of each order looks
// at the codes of the others. A buy order also keeps what it takes from the others.
struct SOrderTexts {
    std::string code;
    std::string market;
    std::string secuid;
    std::string codeKey;  // the code with its ASCII letters in capitals: codes compared without regard to case
    // The key's first eight bytes as one number, in the key's order: most comparisons of two
    // codes end there.
    std::uint64_t keyHead = 0;
    const STradeSignalItem* riseAdd = nullptr;  // the last rise-add buy order of the code
    bool protect = false;                       // the latest-price protection of the code and market
};

std::vector<SOrderTexts> DecodeTexts(std::span<const STradeSignalItem> items)
{
    std::vector<SOrderTexts> texts(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SOrderTexts& t = texts[i];
        t.code = items[i].Text(kStockCode);
        t.market = items[i].Text(kMarket);
        t.secuid = items[i].Text(kSecuid);
        t.codeKey = t.code;
        std::ranges::transform(t.codeKey, t.codeKey.begin(), plat::UpperAscii);
        for (std::size_t b = 0; b < sizeof t.keyHead; ++b)
            t.keyHead = t.keyHead << 8 | (b < t.codeKey.size() ? static_cast<unsigned char>(t.codeKey[b]) : 0u);
    }
    return texts;
}

// The orders' places sorted by code (without regard to ASCII case, then as written), market and
// place: the orders of one code stand together, so that what depends on the code is worked out
// once per code.
std::vector<std::size_t> SortedByCode(std::span<const SOrderTexts> texts)
{
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&texts](std::size_t a, std::size_t b) {
        const SOrderTexts& x = texts[a];
        const SOrderTexts& y = texts[b];
        if (x.keyHead != y.keyHead)
            return x.keyHead < y.keyHead;
        return std::tie(x.codeKey, x.code, x.market, a) < std::tie(y.codeKey, y.code, y.market, b);
    });
    return order;
}

// Codes compared without regard to ASCII case, over the places sorted by code.
std::size_t CountDistinctCodes(std::span<const SOrderTexts> texts, std::span<const std::size_t> byCode)
{
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < byCode.size(); ++i)
        distinct += i == 0 || texts[byCode[i]].codeKey != texts[byCode[i - 1]].codeKey ? 1 : 0;
    return distinct;
}

// The end of the run of places from first on whose texts agree by same.
template <class Same> std::size_t RunEnd(std::span<const std::size_t> byCode, std::size_t first, Same same)
{
    std::size_t end = first + 1;
    while (end < byCode.size() && same(byCode[first], byCode[end]))
        ++end;
    return end;
}

// The head fields buy and reverse-repo records take alike from the order, but for its texts.
STavroPolicyItem HeadOf(const STradeSignalItem& item, WORD policyClass)
{
    STavroPolicyItem head;
    head.signalId = item.Get(kSignalId);
    head.signalGroupId = item.Get(kSignalGroupId);
    head.tradeDate = item.Get(kTradeDate);
    head.groupId = item.Get(kGroupId);
    head.policyId = item.ItemNo();
    head.timeBegin = item.Get(kTimeBegin);
    head.timeEnd = item.Get(kTimeEnd);
    head.category = PolicyCategory(policyClass);
    head.market = static_cast<BYTE>(item.MarketByte());
    head.policyClass = policyClass;
    return head;
}

// The head with the order's texts and the cursor's blocks as one record, its buffer taken once.
bool AppendRecord(const STavroPolicyItem& head, const SOrderTexts& texts, const COptionCursor& cursor,
                  std::vector<BYTE>& record)
{
    record.reserve(record.size() + kTavroPolicyItemHeadSize + cursor.Length());
    // The market field keeps three characters.
    return AppendTavroPolicyRecord(WriteTavroPolicyHead(head, texts.secuid, texts.code, texts.market),
                                   cursor.BlockCount(), cursor.Written(), record);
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

// One record per order of the wanted direction. On any failure out is emptied and 0 returned.
template <class BuildOne>
std::size_t BuildRecords(std::span<const STradeSignalItem> items, bool buy, CTradePolicyGroupMaker::Records& out,
                         std::string& error, BuildOne buildOne)
{
    out.clear();
    if (items.empty() || items.size() > kMaxGroupItems)
        return 0;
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
        const WORD dependId = item.Get(kDependPolicyId);
        if (dependId != 0 && dependId == itemNo)
            return true;
    }
    return false;
}

std::size_t CTradePolicyGroupMaker::CountDistinctCodes(std::span<const STradeSignalItem> items)
{
    const std::vector<SOrderTexts> texts = DecodeTexts(items);
    return ::CountDistinctCodes(texts, SortedByCode(texts));
}

const STradeSignalItem* CTradePolicyGroupMaker::FindRiseAddItemOfCode(std::span<const STradeSignalItem> items,
                                                                      std::string_view code)
{
    const STradeSignalItem* found = nullptr;
    for (const STradeSignalItem& item : items)
        if (item.IsBuy() && item.Get(kPositionType) == kRiseAddPosition && item.Text(kStockCode) == code)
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
    // Everything an order's record needs from the other orders is worked out once for the group:
    // the last rise-add buy order of each code and the latest-price protection of each code
    // and market, over the orders sorted by code.
    std::vector<SOrderTexts> texts = DecodeTexts(items);
    const std::vector<std::size_t> byCode = SortedByCode(texts);
    const bool oneCodeNewGroup = ::CountDistinctCodes(texts, byCode) == 1 && !adding;
    const auto sameCode = [&texts](std::size_t a, std::size_t b) { return texts[a].code == texts[b].code; };
    const auto sameMarket = [&texts](std::size_t a, std::size_t b) { return texts[a].market == texts[b].market; };
    for (std::size_t first = 0, end = 0; first < byCode.size(); first = end) {
        end = RunEnd(byCode, first, sameCode);
        const STradeSignalItem* riseAdd = nullptr;
        for (std::size_t i = first; i < end; ++i) {
            const STradeSignalItem& order = items[byCode[i]];
            if (order.IsBuy() && order.Get(kPositionType) == kRiseAddPosition &&
                (riseAdd == nullptr || riseAdd < &order))
                riseAdd = &order;
        }
        for (std::size_t i = first, marketEnd = first; i < end; i = marketEnd) {
            marketEnd = RunEnd(std::span(byCode).first(end), i, sameMarket);
            const bool protect = HasLatestPriceProtection(texts[byCode[i]].code, texts[byCode[i]].market);
            for (std::size_t j = i; j < marketEnd; ++j) {
                texts[byCode[j]].riseAdd = riseAdd;
                texts[byCode[j]].protect = protect;
            }
        }
    }
    std::vector<WORD> dependIds;
    dependIds.reserve(items.size());
    for (const STradeSignalItem& item : items)
        if (const WORD dependId = item.Get(kDependPolicyId); dependId != 0)
            dependIds.push_back(dependId);
    std::ranges::sort(dependIds);
    out.reserve(items.size());
    return BuildRecords(items, true, out, error, [&](const STradeSignalItem& item, std::vector<BYTE>& record) {
        const auto at = static_cast<std::size_t>(&item - items.data());
        const BYTE position = item.Get(kPositionType);
        const WORD dependId = item.Get(kDependPolicyId);
        const bool riseAdd = position == kRiseAddPosition;
        const bool firstPosition = position == kFirstPositionUnset || position == kFirstPosition;
        const bool addOn = position == kSecondPosition || position == kThirdPosition;
        const STradeSignalItem* riseAddItem = texts[at].riseAdd;
        const bool protect = texts[at].protect;
        const bool dependedOn = std::ranges::binary_search(dependIds, item.ItemNo());

        const std::int64_t preClose = item.Get(buy_field::kPreClose);
        const std::optional<std::int64_t> refPrice = RoundPriceToHundred(preClose);
        std::optional<std::int64_t> drawDownLine;
        if (checkDrawDown && firstPosition)
            drawDownLine = PriceLine(preClose, 1.0L - static_cast<long double>(drawDownPercent) / 100.0L);
        const std::optional<std::int64_t> priceAdd = riseAdd ? PriceAdd(item) : std::optional<std::int64_t>(0);
        if (!refPrice || !priceAdd || (checkDrawDown && firstPosition && !drawDownLine)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }

        std::array<BYTE, kMaxOrderOptionBytes> options;  // the cursor writes every byte of a block it appends
        COptionCursor cursor(options);
        bool ok = WriteMatchingAndDependency(cursor, dependId, error);
        if (ok && drawDownLine)
            ok = Fill_STavroOpt_PriceCompare(&cursor, {0, kDrawDownCheck, *drawDownLine}, error, kCondition);
        const BYTE newestIsLine = protect ? 1 : 0;
        const BYTE newestLineType = protect ? kProtectionLineType : 0;
        const float newestDiffRate = protect ? kProtectionRate : 0.0f;
        if (ok && riseAdd) {
            ok = Fill_STavroOpt_RiseJC(&cursor,
                                       {item.Get(buy_field::kRangeLowPrice), item.Get(buy_field::kRangeHighPrice), 1, 0,
                                        1, newestLineType, newestDiffRate},
                                       error, kCondition);
        } else if (ok) {
            ok = Fill_STavroOpt_PriceCompare(&cursor,
                                             {1, OwnLineCompare(oneCodeNewGroup, dependId, kAtOrBelow),
                                              item.Get(buy_field::kOrderPrice), newestIsLine, newestLineType,
                                              newestDiffRate},
                                             error, kCondition);
        }
        if (ok && (riseAdd || (addOn && riseAddItem != nullptr))) {
            const STradeSignalItem& range = riseAddItem != nullptr ? *riseAddItem : item;
            ok = Fill_STavroOpt_PriceRange_Accord(
                &cursor, {range.Get(buy_field::kRangeLowPrice), range.Get(buy_field::kRangeHighPrice), 0}, error,
                kCondition);
        }
        const bool exit = !dependedOn && (riseAddItem == nullptr || riseAdd);
        if (!ok || !WriteExitPositionAndPlacement(cursor, exit, position, *priceAdd, error))
            return false;

        STavroPolicyItem head = HeadOf(item, policy_class::kBuy);
        head.isBuy = 1;
        head.qty = item.Get(buy_field::kOrderQty);
        head.refPrice = *refPrice;
        if (!AppendRecord(head, texts[at], cursor, record)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }
        return true;
    });
}

std::size_t CTradePolicyGroupMaker::BuildRepoSellPolicies(std::span<const STradeSignalItem> items, Records& out,
                                                          std::string& error, bool adding) const
{
    const std::vector<SOrderTexts> texts = DecodeTexts(items);
    const bool oneCodeNewGroup = ::CountDistinctCodes(texts, SortedByCode(texts)) == 1 && !adding;
    return BuildRecords(items, false, out, error, [&](const STradeSignalItem& item, std::vector<BYTE>& record) {
        const auto at = static_cast<std::size_t>(&item - items.data());
        const WORD dependId = item.Get(kDependPolicyId);
        std::array<BYTE, kMaxOrderOptionBytes> options;  // the cursor writes every byte of a block it appends
        COptionCursor cursor(options);
        const bool ok =
            WriteMatchingAndDependency(cursor, dependId, error) &&
            Fill_STavroOpt_PriceCompare(
                &cursor, {1, OwnLineCompare(oneCodeNewGroup, dependId, kAtOrAbove), item.Get(repo_field::kSellPrice)},
                error, kCondition) &&
            WriteExitPositionAndPlacement(cursor, !IsDependedOn(items, item.ItemNo()), item.Get(kPositionType), 0,
                                          error);
        if (!ok)
            return false;

        STavroPolicyItem head = HeadOf(item, policy_class::kRepoSell);
        head.qty = item.Get(repo_field::kSellQty);
        if (!AppendRecord(head, texts[at], cursor, record)) {
            error = CannotBuildText(item.ItemNo());
            return false;
        }
        return true;
    });
}
