// The editor's checks before a save or a submission: each shows only its first refusal.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SBuyTimeRange.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

// The server takes no larger single order.
constexpr int kMaxOrderQuantity = 1'000'000;
// The server re-places an unfilled order no sooner than after a minute and no later than
// before four hours.
constexpr int kMinRepostSeconds = 60;
// An exclusive limit: CheckQuoteModes refuses 14,400 itself, so 14,399 seconds is the longest
// delay that passes, while the 60 of the lower limit is accepted.
constexpr int kMaxRepostSeconds = 14'400;

// Splits the decimal digits of a date: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A zero
// gives an invalid QDate.
QDate DateOf(DWORD yyyymmdd)
{
    return QDate(static_cast<int>(yyyymmdd / 10000), static_cast<int>(yyyymmdd / 100 % 100),
                 static_cast<int>(yyyymmdd % 100));
}

// Drops the minutes and seconds: 93015 / 10000 = 9, for the two-digit texts of the refusals.
int Hour(DWORD hhmmss)
{
    return static_cast<int>(hhmmss / 10000);
}

// Cuts off the seconds, then keeps the last two digits: 93015 / 100 = 930, and 930 % 100 = 30.
int Minute(DWORD hhmmss)
{
    return static_cast<int>(hhmmss / 100 % 100);
}

// One re-placement's delay and fill ratio; the texts differ by the quote mode they belong to.
struct SRepostTexts {
    // This text and tooLate are formats with one %d, which receives the limit in seconds. The
    // ratio text is shown as it stands, without formatting.
    const char* tooSoon;
    const char* tooLate;
    const char* ratio;
};

}  // namespace

// The constant false lets a check show its text and give up in one statement. Callers that must
// still correct a control afterwards discard the result and return false themselves.
bool CDlgSellPolicy::Refuse(const std::string& text) const
{
    ShowTipMessage(GetSafeHwnd(), text);
    return false;
}

EGroupKind CDlgSellPolicy::GroupKind() const
{
    return static_cast<EGroupKind>(m_group->Get(policy_group_field::kGroupKind));
}

// Runs from the security to the quantity, the dates, the effective window and the prices, and
// stops at the first refusal. Without data or a valid group it gives false and shows no box;
// Item(0) is dereferenced only after that test. The date checks called on the way may change the
// controls.
bool CDlgSellPolicy::CheckKeyInfo()
{
    if (m_data == nullptr || !IsPolicyGroupValid(m_group))
        return false;
    const SControls& c = *m_c;
    const STradeSignalItem& item = *m_group->Item(0);
    const std::string code = c.code->text().toStdString();
    if (code.empty())
        return Refuse("请输入证券代码！");
    // Five characters or fewer count as incomplete: 60000 stops here, 600000 goes on to the name.
    if (code.size() <= 5)
        return Refuse("请输入完整的股票代码！");
    if (c.name->text().isEmpty())
        return Refuse("请输入正确的股票代码！");
    if (!m_data->IsCodeAllowed(code))
        return Refuse(
            "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！");
    if (c.shareholder->currentText().isEmpty())
        return Refuse("请选择股东账号（原因可能是股票信息没取到）！");
    // atoi gives 0 for an empty field, so a missing quantity is refused by the same test as an
    // entered zero.
    const std::int64_t quantity = std::atoi(c.quantity->text().toStdString().c_str());
    if (quantity <= 0)
        return Refuse("请确认委托数量！");
    // A submitted order's shares may already be frozen for it, so they are not available now.
    if (quantity > m_data->GetHoldingAvailable(code) && !item.IsServerMarked())
        return Refuse("委托数量不能大于最大可卖数量！");
    // A positive signal id marks an imported order. Its stored quantity is a ceiling: with 500
    // imported, 500 passes and 600 is refused.
    const bool imported = item.Get(signal_item_field::kSignalId) > 0;
    if (imported && quantity > item.Get(stock_sell_field::kSellQty))
        return Refuse(FormatText("导入条件单，委托数量不能大于导入数量（%lld）！",
                                 static_cast<long long>(item.Get(stock_sell_field::kSellQty))));
    if (quantity > kMaxOrderQuantity)
        return Refuse(FormatText("请确认委托数量，单笔委托最大数量为%d股！", kMaxOrderQuantity));
    // A failed check has moved the planned date to the submit date, so the range texts are
    // refreshed before the result is acted on; returning first would skip that refresh.
    const bool tradeDateOk = CheckTradeDate();
    RefreshRangeTexts();
    if (!tradeDateOk)
        return false;
    if (c.sellType->currentIndex() < 0 || c.sellType->currentData().toInt() > 3)
        return Refuse("请选择卖出类型！");
    if (!CheckBuyDate())
        return false;
    // Dates as yyyymmdd numbers order like the calendar, so a plain comparison is enough. Buying
    // and selling on the same date passes this test.
    if (BuyDate() > PlannedDate())
        return Refuse("买入时间不能大于拟交易日期！");
    DWORD begin = 0, end = 0;
    if (!GetOrderEffectiveTimes(begin, end))
        return Refuse("未能获取到时间组合框的指针！");
    if (begin >= end)
        return Refuse("挂单开始时间必须小于结束时间！");
    const SServerTime now = m_data->Now();
    // An ended window matters only when the planned date is both the submit date and today; for a
    // later date the same hours are still to come. An end equal to the present time still passes.
    if (PlannedDate() == m_data->GetSubmitTradeDate(GroupKind()) && PlannedDate() == now.date && end < now.time)
        return Refuse(FormatText("交易时间段（%02d:%02d-%02d:%02d）已经结束！", Hour(begin), Minute(begin), Hour(end),
                                 Minute(end)));
    // The window of an imported order may be narrowed but not widened: stored as 93000 to 113000,
    // a choice of 100000 to 110000 passes, while a begin of 92500 is refused.
    const DWORD storedBegin = m_group->Get(policy_group_field::kTimeBegin);
    const DWORD storedEnd = m_group->Get(policy_group_field::kTimeEnd);
    if (imported && (begin < storedBegin || end > storedEnd))
        return Refuse(FormatText("导入条件单生效时间范围不能扩大（%02d:%02d-%02d:%02d）！", Hour(storedBegin),
                                 Minute(storedBegin), Hour(storedEnd), Minute(storedEnd)));
    if (GetBuyCost() <= 0.0)
        return Refuse("请输入买入成本！");
    // The range high is optional, so an empty field skips the comparison. When entered, it may
    // equal the cost but not lie below it.
    if (!c.rangeHigh->text().isEmpty() && GetBaseRangeHigh() < GetBuyCost())
        return Refuse("基准区间最高价不能小于买入成本！");
    return true;
}

// The dates, the open state and the price lookup are gathered from the data source for the shared
// check. The control values go into a local group, so a refusal leaves the edited one unwritten.
bool CDlgSellPolicy::CheckPreClose()
{
    if (m_data == nullptr || !IsPolicyGroupValid(m_group))
        return false;
    // The shared check reads a group: it gets one holding what the controls hold now.
    SPolicyGroup probe = *m_group;
    probe.Set(policy_group_field::kTradeDate, PlannedDate());
    probe.Item(0)->Set(stock_sell_field::kPreClose, ScaledCentPrice(GetPreClose()));
    probe.Item(0)->SetText(signal_item_field::kStockCode, m_c->code->text().toStdString());
    const EGroupKind kind = GroupKind();
    SPreCloseSource source;
    source.submitDate = m_data->GetSubmitTradeDate(kind);
    source.currentTradeDate = m_data->TradeDate();
    source.submitOpen = m_data->CanSubmitNow(kind);
    source.preClose = [this](std::string_view code, DWORD date) { return m_data->GetPreClosePrice(code, date); };
    if (const std::optional<std::string> refusal = PreCloseRefusal(probe, source))
        return Refuse(*refusal);
    return true;
}

// The buy date must be a trading day before the submit date. A changed buy time, date or bar, is
// refused once for imported orders and outside the add mode, since the prices then need entering
// anew.
bool CDlgSellPolicy::CheckBuyDate()
{
    if (m_data == nullptr || !IsPolicyGroupValid(m_group))
        return false;
    const STradeSignalItem& item = *m_group->Item(0);
    const DWORD submit = m_data->GetSubmitTradeDate(GroupKind());
    const DWORD buy = BuyDate();
    if (buy < submit && m_data->IsTradingDay(buy)) {
        const bool imported = item.Get(signal_item_field::kSignalId) > 0;
        if (m_mode == sell_editor_mode::kAdd && !imported)
            return true;
        DWORD begin = kMarketOpen, end = kMarketClose;
        BuyBarTimes(m_group->Get(policy_group_field::kSignalType), m_c->buyBar->currentIndex(), begin, end);
        // The comparison is with what the group stores, so an investor who goes back to the stored
        // date and bar passes without a warning.
        const bool unchanged = buy == item.Get(stock_sell_field::kBuyDate) &&
                               begin == item.Get(stock_sell_field::kBuyTime) &&
                               end == item.Get(stock_sell_field::kBuyTimeHhmmss);
        if (unchanged || m_buyTimeWarned)
            return true;
        // Cost and range high belong to the old purchase: the investor enters them again.
        m_c->buyCost->clear();
        m_c->rangeHigh->clear();
        // Set before the refusal, so the next attempt with the same new time gets through. The
        // emptied cost is then caught by CheckKeyInfo, which asks for a positive one after this
        // check.
        m_buyTimeWarned = true;
        return Refuse(imported ? "变更导入条件单的买入时间，请重新确定买入成本、基准区间最高价！"
                               : "变更条件单的买入时间，请重新确定买入成本、基准区间最高价！");
    }
    if (buy < submit)
        (void)Refuse(FormatText("选择的买入日期（%u）是非交易日！", static_cast<unsigned>(buy)));
    else
        (void)Refuse(FormatText("选择的买入日期需小于当前可提交的条件单日期（%u）！", static_cast<unsigned>(submit)));
    // After either refusal the picker is put on the trading day before the submit date. The check
    // still fails, so the investor sees the new date and has to try again.
    m_c->buyDate->setDate(DateOf(m_data->GetPrevTradingDay(submit)));
    return false;
}

// Accepts the submit date or a later trading day. Otherwise the text names the reason, the picker
// goes to the submit date, and the result stays false for this attempt.
bool CDlgSellPolicy::CheckTradeDate()
{
    if (m_data == nullptr || !IsPolicyGroupValid(m_group))
        return false;
    const DWORD submit = m_data->GetSubmitTradeDate(GroupKind());
    const DWORD planned = PlannedDate();
    if (planned >= submit && m_data->IsTradingDay(planned))
        return true;
    if (planned < submit)
        (void)Refuse(
            FormatText("选择的拟交易日期不能小于当前可提交的条件单日期（%u）！", static_cast<unsigned>(submit)));
    else
        (void)Refuse(FormatText("选择的拟交易日期（%u）是非交易日！", static_cast<unsigned>(planned)));
    m_c->plannedDate->setDate(DateOf(submit));
    return false;
}

// The panels' own checks come first and show their own refusals. Only then is a restriction
// without a single ticked box refused; without an area the result is false and nothing is shown.
bool CDlgSellPolicy::CheckConditions()
{
    if (m_area == nullptr)
        return false;
    if (!m_area->CheckConditions())
        return false;
    if (m_area->RestrictionOn() && m_area->NoEnableChecked())
        return Refuse("请至少勾选一个限制提交！");
    return true;
}

bool CDlgSellPolicy::CheckQuoteModes()
{
    const SControls& c = *m_c;
    // An unticked box passes without its fields being read, so leftover values in an unused row
    // cannot block a save.
    const auto checkRepost = [this](const QCheckBox* box, const QLineEdit* delay, const CPriceEdit* ratio,
                                    const SRepostTexts& texts) {
        if (!box->isChecked())
            return true;
        // An empty delay reads as 0 and is refused as too soon; 59 is refused and 60 passes.
        const int seconds = std::atoi(delay->text().toStdString().c_str());
        if (seconds < kMinRepostSeconds)
            return Refuse(FormatText(texts.tooSoon, kMinRepostSeconds));
        if (seconds >= kMaxRepostSeconds)
            return Refuse(FormatText(texts.tooLate, kMaxRepostSeconds));
        const double percent = ratio->GetValue();
        if (percent <= 0.0 || percent > 100.0)
            return Refuse(texts.ratio);
        return true;
    };
    // The limit and limit-down modes use no delay and ratio, so a box still ticked from another
    // stop-loss mode is ignored for them.
    const int stopMode = c.stopMode->currentData().toInt();
    if (stopMode != quote_mode::kLimit && stopMode != quote_mode::kLimitDown &&
        !checkRepost(c.stopShRepost, c.stopDelay, c.stopRatio,
                     {"止损报价方式-撤单重挂时间必须≥%d秒", "止损报价方式-撤单重挂时间必须<%d秒",
                      "止损报价方式-请确认成交比例（＞0 且 ≤100）"}))
        return false;
    // Take profit has two sets of controls: every mode but the limit one is checked with the
    // first, the limit mode with the second.
    if (c.takeMode->currentData().toInt() != quote_mode::kLimit)
        return checkRepost(c.takeShRepost, c.takeShDelay, c.takeShRatio,
                           {"止盈报价方式(市价)-撤单重挂时间必须≥%d秒", "止盈报价方式(市价)-撤单重挂时间必须＜%d秒",
                            "止盈报价方式(市价)-请确认成交比例（＞0 且 ≤100）"});
    return checkRepost(c.takeRepost, c.takeDelay, c.takeRatio,
                       {"止盈报价方式(限价)-撤单重挂时间必须≥%d秒", "止盈报价方式(限价)-撤单重挂时间必须＜%d秒",
                        "止盈报价方式(限价)-请确认成交比例（＞0 且 ≤100）"});
}
