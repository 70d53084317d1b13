/*
 * Checks the tests a buy group must pass before it is saved or submitted, and the message boxes
 * they show. The fixture sets the clock to 10:00 of a trading day and builds a group and form that
 * pass; a test then breaks one thing, queues the answer for the box it expects, makes the call and
 * reads the box back from the presenter. ValidateGroup also writes the form's values into the
 * group, so the group after a passing call differs from the one before it. The lookups give the
 * checks their calendar and submitting state, and a null pointer to them is a case of its own.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kToday = 20261215;  // a Tuesday
constexpr DWORD kTomorrow = 20261216;

// A stock group of one Shanghai order (10.00 x 10,000: 100,100 yuan needed) and a form that
// passes every check at 10:00 of today.
class BuyGroupChecks : public ::testing::Test {
protected:
    // The table tests call this again for each row to undo the last row's change. The presenter is
    // not reset, so boxes add up over a test and have to be counted from a remembered size.
    void SetUp() override
    {
        At(kToday, 100000);
        group = ShanghaiGroup(11, kToday, 10000);
        group.Item(0)->SetText(signal_item_field::kStockName, "浦发");
        // Prices count ten-thousandths of a yuan, so 0.01 yuan is 100 and this value falls between
        // two steps; a passing check rounds it to 100000.
        group.Item(0)->Set(buy_field::kPreClose, 100049);
        // Funds are typed in units of 10,000 yuan. 10.2 is 102,000, which covers the 100,100
        // needed and stays below 103,103, where the over-buy question begins.
        form = DayForm(kToday, "10.2");
        form.period = 1;
        form.end = 113000;
        // Has to agree with the end time above, because the times are checked against this window.
        form.windowText = "09:30-11:30";
        settings.Set(settings_field::kResubmitCount, BYTE{3});
        settings.Set(settings_field::kRestrictionOn, BYTE{1});
        settings.Set(settings_field::kRestrictionPercent, 2.5f);
    }
    void At(DWORD date, DWORD time)
    {
        ASSERT_TRUE(clock.SetServerTime(date, time));
        // The calendar takes its trade date from the clock, so it is updated after each change of
        // the server time.
        calendar.UpdateTradeDate();
    }
    bool Validate() { return ValidateGroup(group, form, {&lookups, &settings}); }
    // Gives an empty text when no box was shown, so it can be put into a failure message at any
    // time.
    std::string LastText() const { return presenter.Boxes().empty() ? "" : presenter.Boxes().back().text; }

    FakeClockScope fake;
    ScriptedPresenter presenter;
    CPolicyClock clock;
    // Declared after clock and before lookups on purpose: members are built in this order, and
    // each of these refers to the one before it.
    CTradeCalendar calendar{clock};
    CalendarLookups lookups{calendar};
    CRichesManagerSetting settings;
    SPolicyGroup group;
    SBuyGroupForm form;
};

struct SRefusal {
    const char* name;
    // Spoils one thing in a group and form that would otherwise pass, so the refusal can come from
    // that alone.
    std::function<void(SPolicyGroup&, SBuyGroupForm&)> change;
    const char* text;
};

TEST_F(BuyGroupChecks, EachRefusalShowsItsTextInOrder)
{
    const auto item = [](SPolicyGroup& g) -> STradeSignalItem& { return *g.Item(0); };
    const std::vector<SRefusal> rows = {
        {"no previous close", [&](auto& g, auto&) { item(g).Set(buy_field::kPreClose, 0); },
         "请输入昨收价：600000 浦发"},
        {"no Shanghai account", [](auto&, auto& f) { f.shanghaiAccount.clear(); }, "未能获取到股东账号！"},
        {"seven decimals before tiny funds", [](auto&, auto& f) { f.funds = "12.1234567"; },
         "“占用资金”最多支持6位小数！"},
        {"funds not above 0.00001", [](auto&, auto& f) { f.funds = "0.000001"; }, "请填写“占用资金”！"},
        {"no funds", [](auto&, auto& f) { f.funds.clear(); }, "请填写“占用资金”！"},
        {"funds not a decimal", [](auto&, auto& f) { f.funds = "1e3"; }, "“占用资金”请填写合理数字！"},
        {"funds too large", [](auto&, auto& f) { f.funds = "100000.1"; }, "“占用资金”数值过大！"},
        {"funds below the reference",
         [](auto& g, auto& f) {
             // The reference of 123,456 yuan is 12.35 when rounded to two decimals, so 12.34
             // (123,400 yuan) is refused, while PassingChecksWriteHeaderAndOrders gets through
             // with 12.35.
             g.Set(policy_group_field::kReferenceFunds, 123456.0);
             f.funds = "12.34";
         },
         "“占用资金”必须大于参考值！"},
        {"no date", [](auto&, auto& f) { f.date.reset(); }, "选择的日期超出了表示的范围！"},
        {"date before the submit date", [](auto&, auto& f) { f.date = 20261214; },
         "选择的拟交易日期不能小于当前可提交的条件单日期（20261215）！"},
        {"date on a Saturday", [](auto&, auto& f) { f.date = 20261219; }, "选择的拟交易日期（20261219）是非交易日！"},
        {"no period", [](auto&, auto& f) { f.period = -1; }, "请选择正确的买入类型！"},
        {"no period of a repo group",
         [](auto& g, auto& f) {
             // The same missing period as in the row above; the group kind alone changes the
             // wording from buying to selling.
             g.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo));
             f.period = -1;
         },
         "请选择正确的卖出类型！"},
        {"no time combos", [](auto&, auto& f) { f.timeCombos = false; }, "未能获取到时间组合框的指针！"},
        {"begin equal to end", [](auto&, auto& f) { f.end = f.begin; }, "开始时间必须小于结束时间！"},
        {"window text not 11 characters", [](auto&, auto& f) { f.windowText = "9:30-11:30"; },
         "持仓时间段格式不正确！"},
        {"afternoon times in a morning window",
         [](auto&, auto& f) {
             // Begin is before end here, so the equal-times check lets the form through and the
             // comparison with the 09:30-11:30 window refuses it.
             f.begin = 130000;
             f.end = 150000;
         },
         "生效时间必须在买入类型的时间段内！"},
        {"no orders", [](auto& g, auto&) { (void)g.SetItems(std::vector<STradeSignalItem>{}); }, "请添加委托！"},
        {"a submitted order of another period",
         [&](auto& g, auto&) {
             // Marks the order as submitted and gives it hold type 3, which disagrees with the
             // form's period of 1.
             item(g).Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
             item(g).Set(signal_item_field::kHoldType, 3);
         },
         "添加的委托信号类型不组不一致！"},
        {"an order of no known market", [&](auto& g, auto&) { item(g).SetText(signal_item_field::kMarket, "2"); },
         "未能识别委托的市场类别！"},
    };
    for (const SRefusal& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const std::size_t before = presenter.Boxes().size();
        presenter.AnswerNextBox(IDOK);
        row.change(group, form);
        EXPECT_FALSE(Validate());
        // Exactly one more box means that checking stops at the first refusal.
        ASSERT_EQ(presenter.Boxes().size(), before + 1);
        EXPECT_EQ(LastText(), row.text);
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    }
}

TEST_F(BuyGroupChecks, PassingChecksWriteHeaderAndOrders)
{
    form.funds = "12.35";
    group.Set(policy_group_field::kReferenceFunds, 123456.0);  // shown as "12.35万"
    // Without this answer to the over-buy question the save would not go on: 12.35 is 123,500
    // yuan.
    presenter.AnswerNextBox(IDYES);                            // 123,500 is over 103,103 needed
    ASSERT_TRUE(Validate()) << LastText();

    namespace head = policy_group_field;
    EXPECT_EQ(group.Get(head::kSignalType), 1);
    EXPECT_EQ(group.Text(head::kTimeWindowText), "09:30-11:30");
    EXPECT_DOUBLE_EQ(group.Get(head::kOccupiedFunds), 123500.0);
    EXPECT_EQ(group.Get(head::kTradeDate), kToday);
    EXPECT_EQ(group.Get(head::kTimeBegin), 93000u);
    EXPECT_EQ(group.Get(head::kTimeEnd), 113000u);
    EXPECT_EQ(group.Get(head::kMaxOrderFailedCount), 3);
    EXPECT_EQ(group.Get(head::kCheckDrawDown), 1);
    EXPECT_FLOAT_EQ(group.Get(head::kDrawDownPercent), 2.5f);
    const STradeSignalItem& item = *group.Item(0);
    EXPECT_EQ(item.Get(buy_field::kPreClose), 100000) << "whole 0.01 yuan, halves up";
    EXPECT_EQ(item.Text(signal_item_field::kSecuid), "A123456789");
    EXPECT_EQ(item.Get(signal_item_field::kHoldType), 1);
    EXPECT_EQ(item.Get(signal_item_field::kTimeEnd), 113000u);
}

// Both limits have to be passed. An order of 100 needs 1,001 yuan: 0.2 gives 2,000, almost double
// but only 999 over, so nothing is asked, while 0.21 gives 2,100, which is 1,099 over, and asks.
// For 10,000 the line lies at 103,103: 10.3102 is silent and 10.3103 asks.
TEST_F(BuyGroupChecks, OverBuyQuestionAbove103PercentAndAThousandYuan)
{
    struct SRow {
        const char* funds;
        std::int64_t qty;  // at 10.00; needed = 10 x qty x 1.001
        bool asks;
    };
    // 100,100 needed: 103,103 is 1.03 times it, which the single-precision factor puts above.
    const SRow rows[] = {{"10.2", 10000, false},   {"10.3102", 10000, false}, {"10.3103", 10000, true},
                         {"10.3104", 10000, true}, {"0.2", 100, false},       {"0.21", 100, true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.funds);
        SetUp();
        group.Item(0)->Set(buy_field::kOrderQty, row.qty);
        form.funds = row.funds;
        const std::size_t before = presenter.Boxes().size();
        if (row.asks)
            presenter.AnswerNextBox(IDNO);
        // Answering no to the question makes the validation fail, so the result is the opposite of
        // asks.
        EXPECT_EQ(Validate(), !row.asks);
        ASSERT_EQ(presenter.Boxes().size(), before + (row.asks ? 1 : 0));
        if (row.asks) {
            EXPECT_EQ(LastText(),
                      "您设置的“占用资金”超过需求过多，可能导致品种超买，建议您适当调整，您是否就按该设定保存？");
        }
    }
}

TEST_F(BuyGroupChecks, WindowEndedTodayIsAnError)
{
    form.windowText = "09:30-10:30";
    form.end = 103000;
    // 10:30:59 still belongs to the window's last minute; one second later, at 10:31:00, the
    // window counts as ended.
    At(kToday, 103059);
    EXPECT_TRUE(Validate()) << "a window ending at the current minute passes: " << LastText();

    At(kToday, 103100);
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(Validate());
    EXPECT_EQ(LastText(), "交易时间段 09:30-10:30 已经结束！");
    // This box is titled 错误, while the refusals in the table above are titled 提示.
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    EXPECT_EQ(presenter.Boxes().back().type, static_cast<UINT>(MB_OK));

    // Dated for tomorrow after the close, today's clock no longer matters.
    At(kToday, 153100);
    form.date = kTomorrow;
    EXPECT_TRUE(Validate()) << LastText();
}

TEST_F(BuyGroupChecks, ChosenDateSetBackToSubmitDateWhenRefused)
{
    form.date = 20261214;
    presenter.AnswerNextBox(IDOK);
    // A refused date is not left in the form: the 14th lies before the submit date and is replaced
    // by it.
    EXPECT_FALSE(CheckChosenTradeDate(group, form, {&lookups, &settings}));
    EXPECT_EQ(form.date, kToday);
    form.date = 20261221;
    EXPECT_TRUE(CheckChosenTradeDate(group, form, {&lookups, &settings}));
    // Returns false without a box, so no answer is queued and the count below stays at the one
    // from the first refusal.
    EXPECT_FALSE(CheckChosenTradeDate(group, form, {nullptr, &settings})) << "no data manager, no text";
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

TEST_F(BuyGroupChecks, FutureDateWarnsForStockGroupsOnly)
{
    form.date = kTomorrow;
    presenter.AnswerNextBox(IDOK);
    WarnFutureDate(group, form, {&lookups, &settings});
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(LastText(), "未来日期（20261216）的条件单添加后，到当天需要重新确认“昨收价”，请谨慎添加！");

    // From here on no box may come: first the date is today's, then it is tomorrow's but the group
    // is a repo group. The count stays at 1.
    form.date = kToday;
    WarnFutureDate(group, form, {&lookups, &settings});
    form.date = kTomorrow;
    group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo));
    WarnFutureDate(group, form, {&lookups, &settings});
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

TEST_F(BuyGroupChecks, SubmissionNeedsDataManagerOpenSubmittingAndTheSubmitDate)
{
    // A null lookups pointer is met with a box and a refusal rather than being used.
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(ConfirmSubmission(kNullHwnd, group, nullptr));
    EXPECT_EQ(LastText(), "RichesDataManager 指针为空！");
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    EXPECT_EQ(presenter.Boxes().back().type, static_cast<UINT>(MB_OK | MB_ICONERROR));

    lookups.open = false;
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(ConfirmSubmission(kNullHwnd, group, &lookups));
    EXPECT_EQ(LastText(), "清算期间，暂不支持提交新的条件单，请稍候！");

    // Has to be opened again, or the date cases below would be refused with the settlement text
    // before their date was looked at.
    lookups.open = true;
    // The group still carries today's date from the fixture, which is the submit date, so it
    // passes without a box.
    EXPECT_TRUE(ConfirmSubmission(kNullHwnd, group, &lookups));
    // An earlier date and a later date are both refused, each with its own text.
    for (const auto& [date, text] :
         {std::pair{DWORD{20261214}, "当前条件单已过期，不可提交！"},
          std::pair{kTomorrow, "当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！"}}) {
        group.Set(policy_group_field::kTradeDate, date);
        presenter.AnswerNextBox(IDOK);
        EXPECT_FALSE(ConfirmSubmission(kNullHwnd, group, &lookups));
        EXPECT_EQ(LastText(), text);
    }
}

}  // namespace
