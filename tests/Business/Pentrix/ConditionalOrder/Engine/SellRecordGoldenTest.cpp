#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "RecordFixture.h"
#include "SellRecordReadBack.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace sell_record_golden_test_names {

using namespace signal_item_field;

// Expected wire bytes written field by field, independently of the record codecs.
class CWire {
public:
    template <typename T> CWire& Le(T value, std::size_t width = sizeof(T))
    {
        std::uint64_t bits = 0;
        if constexpr (std::is_same_v<T, float>)
            bits = std::bit_cast<std::uint32_t>(value);
        else
            bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<BYTE>(bits >> (8 * i)));
        return *this;
    }
    CWire& Text(std::string_view text, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            m_bytes.push_back(i < text.size() ? static_cast<BYTE>(text[i]) : 0);
        return *this;
    }
    CWire& Zero(std::size_t count) { return Text({}, count); }
    CWire& Head(WORD type, WORD bodyLength, BYTE role) { return Le(type).Le(bodyLength).Le(BYTE{0}).Le(role); }
    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// The 120-byte head of a sell record of the order below.
CWire RecordHead(WORD policyId, BYTE category, WORD policyClass, WORD blocks, const CWire& options)
{
    CWire w;
    w.Le(std::int64_t{0x1122334455667788}).Le(std::int64_t{77});    // signal id, signal group id
    w.Le(DWORD{20261215}).Le(std::int32_t{93010515});               // trade date, group id
    w.Le(BYTE{0}).Le(policyId).Le(DWORD{93000}).Le(DWORD{145700});  // sell, id, time window
    w.Le(category).Le(static_cast<WORD>(policyId * 100));
    w.Text("A123456789", 13).Text("1", 1).Text("600000", 9);
    w.Le(std::int64_t{1000}).Le(std::int64_t{101200});  // quantity, close 10.1234 rounded to 100
    w.Zero(8).Le(BYTE{0}).Le(policyClass).Le(blocks).Le(static_cast<DWORD>(options.Size()));
    w.Le(BYTE{9}).Le(BYTE{0}).Zero(8).Text("1", 4).Zero(12);
    EXPECT_EQ(w.Size(), 120u);
    return w;
}

std::vector<BYTE> Join(const CWire& head, const CWire& options)
{
    std::vector<BYTE> bytes = head.Bytes();
    bytes.insert(bytes.end(), options.Bytes().begin(), options.Bytes().end());
    return bytes;
}

// Shanghai order with a stop-loss and a take-profit entry; every protection field distinct.
STradeSignalItem ShanghaiOrder()
{
    STradeSignalItem item = StockSellOrder("1");
    using namespace stop_loss_method_field;
    item.Set(kProtectType, BYTE{30});
    item.Set(kProtectRate, 0.01f);
    item.Set(kRepostProtectType, BYTE{20});
    item.Set(kRepostProtectRate, 0.02f);
    namespace tp = take_profit_method_field;
    item.Set(tp::kPriceSign, BYTE{1});
    item.Set(tp::kPriceOffset, std::int64_t{200});
    item.Set(tp::kLowestWhenLower, BYTE{1});
    item.Set(tp::kProtectType, BYTE{31});
    item.Set(tp::kProtectRate, 0.03f);
    item.Set(tp::kRepostProtectType, BYTE{21});
    item.Set(tp::kRepostProtectRate, 0.04f);
    for (ESellCondition condition : {ESellCondition::StopLoss, ESellCondition::TakeProfit}) {
        CSellConditionEntry e = item.Entry(condition, 0);
        e.Set(cond_entry_field::kEnabled, DWORD{1});
        e.SetPolicyId(SellPolicyId(condition, 0));
        e.Set(stop_loss_field::kLine, 2500);  // a quarter: the lines are exact
        item.SetCondCount(condition, 1);
    }
    return item;
}

// The whole record set of one order, byte for byte: the stop-loss record with the five-level
// Shanghai placement, the take-profit record with the limit placement, buy time and protection.
TEST(SellRecordGolden, ShanghaiOrderByteForByteAndReadBack)
{
    const STradeSignalItem sent = ShanghaiOrder();
    const CStubPolicyGroupMaker maker;
    CTradePolicyGroupMaker::Records records;
    std::string error;
    ASSERT_NE(maker.BuildSellPolicies(sent, records, error), 0u) << error;
    ASSERT_EQ(records.size(), 2u);

    CWire stopLoss;
    stopLoss.Head(1060, 19, 1).Le(BYTE{0}).Le(BYTE{2}).Le(std::int64_t{75000}).Le(BYTE{0}).Le(BYTE{0}).Zero(3).Le(0.0f);
    stopLoss.Head(1070, 18, 0).Le(BYTE{0}).Le(BYTE{40}).Le(std::int64_t{0});
    stopLoss.Le(BYTE{30}).Zero(2).Le(BYTE{10}).Le(0.01f);
    EXPECT_TRUE(SameBytes(records[0], Join(RecordHead(99, 20, 20, 2, stopLoss), stopLoss)));

    CWire takeProfit;
    takeProfit.Head(1060, 19, 1)
        .Le(BYTE{1})
        .Le(BYTE{1})
        .Le(std::int64_t{125000})
        .Le(BYTE{1})
        .Le(BYTE{0})
        .Zero(3)
        .Le(0.0f);
    takeProfit.Head(1070, 18, 0).Le(BYTE{0}).Le(BYTE{10}).Le(std::int64_t{-200}).Le(BYTE{1}).Zero(7);
    takeProfit.Head(50004, 16, 0).Le(DWORD{20261214}).Le(DWORD{104500}).Zero(8);
    takeProfit.Head(50006, 28, 0).Le(BYTE{30}).Le(BYTE{20}).Le(0.01f).Le(0.02f);
    takeProfit.Le(BYTE{31}).Le(BYTE{21}).Le(0.03f).Le(0.04f).Zero(8);
    EXPECT_TRUE(SameBytes(records[1], Join(RecordHead(198, 30, 30, 4, takeProfit), takeProfit)));

    STradeSignalItem parsed;
    ASSERT_TRUE(ReadSellRecordsBack(maker, sent, records, parsed));
    for (ESellCondition condition : {ESellCondition::StopLoss, ESellCondition::TakeProfit}) {
        ASSERT_EQ(parsed.CondCount(condition), 1);
        EXPECT_EQ(std::as_const(parsed).Entry(condition, 0).Get(stop_loss_field::kLine), 2500);
    }
    using namespace stop_loss_method_field;
    namespace tp = take_profit_method_field;
    EXPECT_EQ(parsed.Get(kProtectType), 30);
    EXPECT_FLOAT_EQ(parsed.Get(kProtectRate), 0.01f);
    EXPECT_EQ(parsed.Get(kRepostProtectType), 20);
    EXPECT_FLOAT_EQ(parsed.Get(kRepostProtectRate), 0.02f);
    EXPECT_EQ(parsed.Get(tp::kProtectType), 31);
    EXPECT_FLOAT_EQ(parsed.Get(tp::kProtectRate), 0.03f);
    EXPECT_EQ(parsed.Get(tp::kRepostProtectType), 21);
    EXPECT_FLOAT_EQ(parsed.Get(tp::kRepostProtectRate), 0.04f);
    EXPECT_EQ(parsed.Get(tp::kPriceSign), 1);
    EXPECT_EQ(parsed.Get(tp::kPriceOffset), 200);
    EXPECT_EQ(parsed.Get(tp::kLowestWhenLower), 1);
    EXPECT_EQ(parsed.Get(stock_sell_field::kBuyTime), 20261214u);
}

// The stop-loss line is the latest price only for a limit stop-loss under the styles that spell
// Shanghai "1" or "SH" with Shenzhen "0" or "SZ".
TEST(SellRecordGolden, StopLossLatestPriceLineFollowsMarketCodeStyle)
{
    struct SCase {
        BYTE style;
        const char* shenzhen;
        bool limit;
        BYTE expected;
    };
    const SCase cases[] = {
        {market_code_style::kDigits, "0", true, 1},    {market_code_style::kDigits, "0", false, 0},
        {market_code_style::kDigitsAlt, "2", true, 0}, {market_code_style::kDigitsAlt, "2", false, 0},
        {market_code_style::kLetters, "SZ", true, 1},  {market_code_style::kLetters, "SZ", false, 0},
    };
    constexpr std::size_t kNewestIsLine = 120 + 6 + 10;  // first block's body, offset 10
    for (const SCase& c : cases) {
        STradeSignalItem item = StockSellOrder("0");
        item.SetText(kMarket, c.shenzhen);
        item.Set(stop_loss_method_field::kLimitOrder, static_cast<BYTE>(c.limit ? 1 : 0));
        CSellConditionEntry e = item.Entry(ESellCondition::StopLoss, 0);
        e.Set(cond_entry_field::kEnabled, DWORD{1});
        e.SetPolicyId(SellPolicyId(ESellCondition::StopLoss, 0));
        item.SetCondCount(ESellCondition::StopLoss, 1);
        CTradePolicyGroupMaker::Records records;
        std::string error;
        ASSERT_NE(CStubPolicyGroupMaker(c.style).BuildSellPolicies(item, records, error), 0u) << error;
        EXPECT_EQ(records[0][kNewestIsLine], c.expected) << int{c.style} << " limit " << c.limit;
        EXPECT_EQ(records[0][120 + 6], c.limit ? 1 : 0);  // the limit line is the baseline
    }
}

}  // namespace sell_record_golden_test_names

}  // namespace
