/*
 * Tests the text that describes a policy group and its policies: general group lines, one row of
 * cells for a status item, and a detail listing decoded from a policy's option blocks. Groups come
 * from LinesGroup and policy records from CRecord, which packs option bodies into the byte run
 * that DetailLines walks block by block. Captions, padding and line order are compared literally,
 * so a change of spacing in the output has to be repeated in the expected strings. Raw prices and
 * amounts are scaled by 10,000, while most times are packed decimal numbers such as 93000 for
 * 09:30:00.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusLines.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace policy_server_test;
using namespace group_status_lines;
namespace head = policy_group_field;
using Lines = std::vector<std::string>;

// A policy record whose option blocks are the bodies given, in order.
class CRecord {
public:
    // The defaults give a window of 09:30:00 to 14:57:00, 200 shares and a reference price of
    // 10.12, stored as 101200. The detail tests expect these values in their opening lines, so
    // changing one here changes several expectations.
    explicit CRecord(BYTE isBuy, WORD policyClass = 10, BYTE market = '1')
    {
        record.isBuy = isBuy;
        record.policyId = 1;
        record.policyClass = policyClass;
        record.market = market;
        record.timeBegin = 93000;
        record.timeEnd = 145700;
        record.qty = 200;
        record.refPrice = 101200;
    }
    // Appends one block: the type in two bytes, low byte first, the body length in the third byte,
    // then the encoded body. The resize fills with zeros, so whatever else the head holds stays 0.
    // Only the low byte of the length is stored, which limits a body to 255 bytes. The block count
    // has to grow with the bytes, and the returned reference lets calls be chained in the order in
    // which the blocks are to be read.
    template <class Body> CRecord& Add(WORD type, const Body& body)
    {
        const std::size_t length = GetOptionBodyLength(type);
        const std::size_t at = record.options.size();
        record.options.resize(at + kOptionHeadSize + length, 0);
        record.options[at] = static_cast<BYTE>(type);
        record.options[at + 1] = static_cast<BYTE>(type >> 8);
        record.options[at + 2] = static_cast<BYTE>(length);
        EncodeOptionBody(body, std::span<BYTE>(record.options).subspan(at + kOptionHeadSize, length));
        ++record.blockCount;
        return *this;
    }
    STavroPolicyItem record;
};

// Starts from a submittable buy group whatever the direction, then overwrites the head fields.
// Server status 10 is the running state, and the server mark on the first item makes the group
// count as submitted; the status row test takes each of these away in turn.
SPolicyGroup LinesGroup(WORD direction, BYTE kind, int number = 7)
{
    SPolicyGroup group = SubmittableBuyGroup(1);
    group.Set(head::kGroupNo, number);
    group.Set(head::kGroupId, 93003099);
    group.Set(head::kDirection, direction);
    group.Set(head::kGroupKind, kind);
    group.Set(head::kServerGroupStatus, DWORD{10});
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    return group;
}

TEST(GroupStatusLines, GroupInfoOfAGroupWithoutNumber)
{
    SPolicyGroup group = LinesGroup(0, 0, -1);
    group.Set(head::kTradedQty, std::int64_t{300});
    // Amounts are stored times 10,000, so 30360000 is printed as 3036.00.
    group.Set(head::kTradedAmount, std::int64_t{30360000});
    // This time carries milliseconds: 101502123 reads as 10:15:02.123. The error time below has
    // the same form but is printed without its milliseconds, 93512345 becoming 09:35:12, while the
    // stop time 100102 has none and reads as 10:01:02.
    group.Set(head::kLastCalcTime, DWORD{101502123});
    group.Set(head::kNextPolicyId, WORD{2});
    group.Set(head::kRunningPolicyId, WORD{1});
    group.SetText(head::kSourceFile, "policy.cpp");
    group.Set(head::kSourceLine, WORD{88});
    group.SetText(head::kLastError, "资金不足");
    group.Set(head::kLastErrorTime, DWORD{93512345});
    group.Set(head::kFailCount, BYTE{2});
    group.Set(head::kLastStopTime, DWORD{100102});
    group.Set(head::kDrawDownPercent, 1.5f);
    STavroPolicyGroupGetListAItem listed{};
    // The creation date and time come from the listed server item and not from the group, which is
    // why the call without a listed item further down prints CreateDate as 0.
    listed.group.createDate = kTue;
    listed.group.createTime = 92501;
    EXPECT_EQ(GroupInfoLines(group, listed, "运行中", std::string("3.2.1")),
              (Lines{"组号:                    无",
                     "买卖类型:                买",
                     "品种类型:                股票",
                     "组ID:                    93003099",
                     "CreateDate:              20261215",
                     "CreateTime:              09:25:01",
                     "TradeStatus:             运行中",
                     "成交量:                  300",
                     "成交额:                  3036.00",
                     "最近计算时间:            10:15:02.123",
                     "当前准备执行的条件单ID:  2",
                     "当前正在执行的条件单ID:  1",
                     "是否允许重启:            是",
                     "源代码文件:              policy.cpp",
                     "源代码位置:              88",
                     "最近错误:                资金不足（09:35:12），失败次数：2，上次停止时间（10:01:02）",
                     "StopErrorLevelCode:      0",
                     "MaxOrderFailedCount:     0",
                     "CheckDrawDown:           否",
                     "DrawDownPercent:         1.500%",
                     "DenyModify:              否",
                     "ServerVersion:           3.2.1"}));
    // Without a data manager there is no version line; a repo sell group names its kinds.
    SPolicyGroup repo = LinesGroup(1, 1);
    const Lines lines = GroupInfoLines(repo, std::nullopt, "", std::nullopt);
    EXPECT_EQ(lines[0], "组号:                    7");
    EXPECT_EQ(lines[1], "买卖类型:                卖");
    EXPECT_EQ(lines[2], "品种类型:                国债逆回购");
    EXPECT_EQ(lines[4], "CreateDate:              0");
    // With no version given, the version line is left out altogether instead of being printed
    // empty, so DenyModify becomes the last line.
    EXPECT_EQ(lines.back(), "DenyModify:              否");
}

TEST(GroupStatusLines, StatusRowsStateNotDueAndEngineOrder)
{
    SPolicyGroup group = LinesGroup(1, 0);
    STavroPolicyStatusItem status{};
    status.groupId = 93003099;
    status.policyId = 2;
    status.status.state = 50;
    status.status.execCount = 3;
    status.status.tradedQty = 100;
    status.status.tradedAmount = 10120000;
    status.status.lastCalcTime = 93000500;
    status.status.lastError = "超时";
    status.status.lastErrorTime = 101500000;
    status.status.failCount = 1;
    CRecord policy(0, 60);
    // Replaces the id 1 set by the constructor, so that the status, the policy and the order all
    // name policy 2 and end up in one row.
    policy.record.policyId = 2;
    policy.record.notDue = 1;
    STavroExecGateOrderItem order{};
    order.groupId = 93003099;
    order.policyId = 2;
    order.orderTime = 93001;
    order.orderNo = 55;
    order.orderId = "A1";
    order.firstValue = 100;
    order.secondValue = 10120000;
    // The last five cells, from index 15 on, come from the order and are printed raw: the time
    // stays 93001 and the amount 10120000. The status part formats its values, so the same amount
    // shows there as 1012.00 and the calculation time 93000500 as 09:30:00.500.
    const auto rows = StatusRows(group, {status}, {policy.record}, {order});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (StatusRow{"2",
                                  "是",
                                  "否",
                                  "等待执行",
                                  "3",
                                  "100",
                                  "1012.00",
                                  "09:30:00.500",
                                  "00:00:00.000",
                                  "0",
                                  "0",
                                  "",
                                  "0",
                                  "超时（10:15:00），失败次数：1",
                                  "0",
                                  "93001",
                                  "55",
                                  "A1",
                                  "100",
                                  "10120000"}));
    // Never submitted, whatever the server state; stopped groups by the group's state.
    SPolicyGroup unsubmitted = group;
    // Clearing the flags removes the server mark, which outranks the status: state 50 would
    // otherwise read as waiting.
    unsubmitted.Item(0)->Set(signal_item_field::kItemFlags, WORD{0});
    EXPECT_EQ(StatusRows(unsubmitted, {status}, {}, {})[0][3], "未提交");
    // Group state 30 also outranks the policy's own state, although the item still carries its
    // server mark.
    group.Set(head::kServerGroupStatus, DWORD{30});
    EXPECT_EQ(StatusRows(group, {status}, {}, {})[0][3], "已停止");
    // Without a matching order the row still has its order cells, left empty, so the index stays
    // valid.
    EXPECT_EQ(StatusRows(group, {status}, {}, {})[0][15], "");
}

TEST(GroupStatusLines, BuyDetailWithoutPositionEndsWithThePlaceholder)
{
    STavroOptPriceCompare compare{};
    // Compare type 2 prints as "<=" and type 1, used for take profit further down, as ">=".
    compare.btPriceCompareType = 2;
    compare.n64PriceLine = 101000;
    compare.bAsPriceBaseline = 1;
    STavroOptBSFlagPrice method{};
    method.btBSType = 10;
    // The sign picks the word and the size is divided by 10,000: -100 becomes a reduction of
    // 0.01000 in the readable line, while the Detail part repeats the raw -100.
    method.n64PriceAdd = -100;
    CRecord buy(1);
    buy.Add(option_type::kPriceCompare, compare).Add(option_type::kBSFlagPrice, method);
    // Each block is printed as a readable part followed by a Detail part with the raw fields. No
    // position block was added to the record, yet its heading still closes the listing, with "---"
    // as the value.
    EXPECT_EQ(DetailLines(LinesGroup(0, 0), buy.record, std::nullopt),
              (Lines{"BeginTime:              09:30:00",
                     "EndTime:                14:57:00",
                     "前收价(*10000):         101200",
                     "委托数量:               200",
                     "------------TAVRO_OPT__PriceCompare-------------",
                     "委托价(*10000):         <= 101000",
                     "是否作为价格基准线:     是",
                     "是否以最新价作为价格基准线:     否",
                     "------------Detail-STavroOpt_PriceCompare------------",
                     "bAsPriceBaseline:       1",
                     "btPriceCompareType:     2",
                     "n64PriceLine:           101000",
                     "bNewestIsLine:          0",
                     "btNewestIsLineType:     0",
                     "fNewestDiffRate:        0.00000",
                     "------------Detail-End--------------------------------",
                     "------------TAVRO_OPT__BSFlag_Price-------------",
                     "委托方式:               限价委托",
                     "价格浮动:               减  0.01000",
                     "------------Detail-STavroOpt_BSFlag_Price------------",
                     "bIsNextOp:                                   0",
                     "btBSType:                                    10",
                     "n64PriceAdd:                                 -100",
                     "sLimit.bLowest_When_Lower:                   0",
                     "------------Detail-End--------------------------------",
                     "------------TAVRO_OPT__ClientUse_Position-------------",
                     "仓号:                   ---"}));
}

TEST(GroupStatusLines, SellDetailPerConditionType)
{
    STavroPolicyGroupGetListAItem listed{};
    listed.group.buyCostPrice = 100000;
    listed.group.buyDate = kMon;
    STavroOptPriceCompare line{};
    line.btPriceCompareType = 2;
    // The stop-loss percentage is derived from the buy cost: (100000 - 95000) / 100000 is 5 %,
    // printed as 5.00000. Without the cost in the listed item there would be nothing to measure
    // the line against.
    line.n64PriceLine = 95000;
    STavroOptBSFlagPrice toLimit{};
    toLimit.btBSType = 40;
    toLimit.btPriceProtectType = 30;
    // The readable line shows this rate as a percentage, 2.00000, and the Detail part shows the
    // fraction itself, 0.02000.
    toLimit.fProtectDiffRate = 0.02f;
    STavroOptNextOp2 repost{0.5f, 30};
    CRecord stopLoss(0, 20, '1');
    stopLoss.Add(option_type::kPriceCompare, line)
        .Add(option_type::kBSFlagPrice, toLimit)
        .Add(option_type::kNextOp2, repost);
    const Lines lines = DetailLines(LinesGroup(1, 0), stopLoss.record, listed);
    const Lines head{"卖出类型:               止损",
                     "TimeBegin:              09:30:00",
                     "TimeEnd:                14:57:00",
                     "委托数量:               200",
                     "买入成本(*10000):       100000",
                     "买入日期:               20261214",
                     "基准区间最高价(*10000): 0",
                     "前收价(*10000):         101200",
                     "------------TAVRO_OPT__PriceCompare-------------",
                     "止损线(%):              5.00000",
                     "n64PriceLine(*10000):   <= 95000"};
    // Stops the test before the range below could run past the end of a listing that is too short.
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    // The re-post lines follow the five-level method directly, without a NextOp2 heading of their
    // own, and with wider padding than in the limit case below.
    const Lines tail{"------------TAVRO_OPT__BSFlag_Price-------------",
                     "委托方式:               五档即成转限价",
                     "保护限价类型:           最新价",
                     "保护限价下浮:           2.00000",
                     "------------Detail-STavroOpt_BSFlag_Price------------",
                     "bIsNextOp:                                   0",
                     "btBSType:                                    40",
                     "n64PriceAdd:                                 0",
                     "s5ToLimt.btPriceProtectType:                 30",
                     "s5ToLimt.sNewestDiffRate.btDiffType:         30",
                     "s5ToLimt.sNewestDiffRate.fNewestDiffRate:    0.02000",
                     "------------Detail-End--------------------------------",
                     "重挂-成交比例(%):        0.50000",
                     "重挂-时间(s):             30"};
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);

    // The overtime window and holding period; a limit form with its NextOp2 caption.
    STavroOptTimeRange window{0, 93000, 145000};
    // Positional values: the window above is printed unformatted as (93000-145000), and this 5 as
    // the number of holding periods.
    STavroOptHoldDays hold{5};
    STavroOptBSFlagPrice limit{};
    limit.btBSType = 10;
    limit.n64PriceAdd = 100;
    CRecord overtime(0, 60, '0');
    overtime.Add(option_type::kTimeRange, window)
        .Add(option_type::kClientUseHoldDays, hold)
        .Add(option_type::kBSFlagPrice, limit)
        .Add(option_type::kNextOp2, repost);
    const Lines more = DetailLines(LinesGroup(1, 0), overtime.record, listed);
    // Only the presence of each line is checked here, not its place or its neighbours. The limit
    // method brings the extra line about prices below the lower limit, and the re-post values now
    // stand under their own NextOp2 heading.
    for (const char* expected :
         {"卖出类型:               超时卖出", "------------TAVRO_OPT__TimeRange-------------",
          "生效时间:               (93000-145000)", "持仓周期(K线):          5", "委托方式:               限价",
          "价格浮动:               加  0.01000", "委托价格低于跌停价时，是否以跌停价下单:  否",
          "------------TAVRO_OPT__NextOp2-------------", "重挂-成交比例(%):      0.50000",
          "重挂-时间(s):           30"})
        EXPECT_NE(std::find(more.begin(), more.end(), expected), more.end()) << expected;
}

TEST(GroupStatusLines, RepoDetailAndAMalformedRunStopsTheWalk)
{
    STavroOptDepend depend{3, 0};
    STavroOptInvalid invalid{0.25};
    CRecord repo(0, 150);
    repo.Add(option_type::kDepend, depend).Add(option_type::kInvalid, invalid);
    // Four opening lines, three for the Depend block and two for the Invalid block make nine. The
    // blank after TAVRO_Depend_Full is part of the expected text.
    EXPECT_EQ(
        DetailLines(LinesGroup(1, 1), repo.record, std::nullopt),
        (Lines{"BeginTime:              09:30:00", "EndTime:                14:57:00", "前收价(*10000):         101200",
               "委托数量:               200", "------------TAVRO_OPT__Depend-------------", "DependPolicyId:         3",
               "DependType:             TAVRO_Depend_Full ", "------------TAVRO_OPT__Invalid-------------",
               "OtherPolicy_MinMatchRate:     0.25"}));
    // Cuts three bytes off the last body while its head and the block count still announce the
    // full length. The walk has to stop at that block and keep what it already printed: four
    // opening lines and three for Depend, seven in all.
    repo.record.options.resize(repo.record.options.size() - 3);
    EXPECT_EQ(DetailLines(LinesGroup(1, 1), repo.record, std::nullopt).size(), 7u);
}

// True when run stands in lines as one contiguous stretch.
bool HoldsRun(const Lines& lines, const Lines& run)
{
    // std::search finds an empty run at the very start, so an empty run would prove nothing; the
    // runs used below all hold at least one line.
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// Each case builds one sell record and lists stretches that must appear unbroken in its detail.
// The stretches may stand anywhere and in any order, so lines between them are not checked.
TEST(GroupStatusLines, SellConditionsAndTheirOrderMethods)
{
    STavroPolicyGroupGetListAItem listed{};
    listed.group.buyCostPrice = 100000;
    STavroOptPriceCompare above{};
    above.btPriceCompareType = 1;
    // Measured against the buy cost of 100000, a line of 110000 is a gain of 10 %, printed as
    // 10.00000.
    above.n64PriceLine = 110000;
    STavroOptBSFlagPrice repostBest{};
    // Marks the method as the one for cancelling and posting again, which swaps the plain method
    // caption for the two re-post captions.
    repostBest.bIsNextOp = 1;
    repostBest.btBSType = 20;
    STavroOptHuiluo fallBack{};
    fallBack.fFudu = 0.05f;
    STavroOptBSFlagPrice fiveLevel{};
    fiveLevel.btBSType = 30;
    // Only the end time reaches the text, "(143000)前 禁止"; the begin time 93000 does not show.
    STavroOptTimeRange restriction{1, 93000, 143000};
    STavroOptNewestRate drop{};
    drop.fRate = 0.03f;
    drop.btCompareType = 2;
    STavroOptBSFlagPrice toLimit{};
    // The protect type stays 0, which prints as the lower limit price; the stop-loss test sets 30
    // and gets the newest price.
    toLimit.btBSType = 40;
    const std::string end = "------------Detail-End--------------------------------";
    // A local aggregate that owns its record, so the records outlive the temporaries they were
    // built from. Add returns an lvalue reference even on a temporary, hence the std::move around
    // each chain: without it the record would be copied.
    struct SCase {
        const char* name;
        CRecord record;
        std::vector<Lines> runs;
    } cases[] = {
        {"take profit, Shanghai re-post",
         std::move(
             CRecord(0, 30, '1').Add(option_type::kPriceCompare, above).Add(option_type::kBSFlagPrice, repostBest)),
         {{"卖出类型:               止盈"},
          {"------------TAVRO_OPT__PriceCompare-------------", "止盈线(%):              10.00000",
           "n64PriceLine(*10000):   >= 110000", "是否作为价格基准线:     否", "是否以最新价作为价格基准线:     否"},
          {"------------TAVRO_OPT__BSFlag_Price-------------", "撤单重挂:               是",
           "重挂-委托方式:          五档即成转限价", "------------Detail-STavroOpt_BSFlag_Price------------",
           "bIsNextOp:                                   1", "btBSType:                                    20",
           "n64PriceAdd:                                 0", end}}},
        {"fall-back 1, Shenzhen five levels",
         std::move(CRecord(0, 80, '0').Add(option_type::kHuiluo, fallBack).Add(option_type::kBSFlagPrice, fiveLevel)),
         {{"卖出类型:               回落卖出1"},
          {"------------TAVRO_OPT__Huiluo-------------", "回落幅度(%):            5.00000",
           "是否作为价格基准线:     否", "是否以最新价作为价格基准线:     否",
           "------------Detail-STavroOpt_Huiluo------------------", "bAsPriceBaseline:\t   0",
           "fFudu:                  0.05000", "btTavroHoldType:       0", "bNewestIsLine:          0",
           "btNewestIsLineType:     0", "fNewestDiffRate:        0.00000", end},
          {"------------TAVRO_OPT__BSFlag_Price-------------", "委托方式:               五档即成剩撤"}}},
        {"extended fall-back, Shanghai to limit",
         std::move(CRecord(0, 90, '1')
                       .Add(option_type::kClientUseTimeRange, restriction)
                       .Add(option_type::kNewestDecreaseFromHigh, drop)
                       .Add(option_type::kBSFlagPrice, toLimit)),
         {{"卖出类型:               扩展回落卖出"},
          {"------------TAVRO_OPT__ClientUse_TimeRange-------------", "限制条件:               (143000)前 禁止"},
          {"------------TAVRO_OPT__Newest_Decrease_From_High-------------", "跌幅(%):            3.00000",
           "------------Detail-STavroOpt_Newest_Decrease_From_High-----------------", "fRate:\t               0.03000",
           "btTavroHoldType:       0", "btCompareType:          2"},
          {"委托方式:               五档即成转限价", "保护限价类型:           跌停价"}}},
    };
    for (const SCase& c : cases) {
        const Lines lines = DetailLines(LinesGroup(1, 0), c.record.record, listed);
        for (const Lines& run : c.runs)
            EXPECT_TRUE(HoldsRun(lines, run)) << c.name << ": " << run.front();
    }
}

}  // namespace
