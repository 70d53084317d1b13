/*
 * Checks a buy group against the dialog's form and writes the accepted values into it, then judges
 * separately whether a group may be submitted. ValidateGroup runs the checks from the orders'
 * previous closes to the occupied funds and fills the header before the orders. It leaves the
 * funds text to CheckFunds and the chosen date to CheckChosenTradeDate, which may correct the
 * form's date. ConfirmSubmission works without a form: it asks the lookups whether submitting is
 * open and compares the group's own trade date with the submit date. Refuse lets a check show its
 * text and return false in one statement.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyItemRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Common/Controls/WindowHelpers.h"
#include "Platform/Presenter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// In the form's unit of 10,000 yuan, so the limit is 1,000,000,000 yuan, and exactly that amount
// still passes.
constexpr double kMaxFundsTenThousands = 100000;
constexpr float kOverBuyFactor = 1.03f;
constexpr double kOverBuyMargin = 1000;

bool Refuse(HWND owner, const std::string& text)
{
    ShowTipMessage(owner, text);
    return false;
}

// The account without the market mark the combo shows after it.
std::string AccountOf(std::string text, std::string_view mark)
{
    // "A123456789(沪)" becomes "A123456789"; a text without the mark is kept as it is, apart from
    // the cut to 20 bytes.
    if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.erase(at, mark.size());
    return text.substr(0, 20);
}

DWORD Hhmm00(DWORD hour, DWORD minute)
{
    // 9 and 30 give 93000, the hhmm00 form in which the dialog's begin and end times arrive.
    return hour * 10000 + minute * 100;
}

// Overwrites the group's occupied funds with the computed need; ValidateGroup reads that field
// right afterwards and later replaces it with the entered amount.
void RecomputeFunds(SPolicyGroup& group)
{
    if (KindOf(group) == EGroupKind::Repo)
        CPolicyGroupManager::CalcOccupiedFundsMax(group);
    else
        CPolicyGroupManager::CalcOccupiedFunds(group);
}

// Step 3: the funds text; the entered funds in units of 10,000 yuan on success.
bool CheckFunds(const SPolicyGroup& group, const SBuyGroupForm& form, double& entered)
{
    const std::string& text = form.funds;
    // Counted on the text, since the number no longer shows how many decimals were typed:
    // "1.234567" has 8 - 1 - 1 = 6 and passes, one digit more is refused.
    if (const std::size_t point = text.find('.'); point != std::string::npos && text.size() - point - 1 > 6)
        return Refuse(form.owner, "“占用资金”最多支持6位小数！");
    // atof gives 0 for a text without a leading number, so such a text gets the request to fill
    // the field in.
    entered = std::atof(text.c_str());
    if (text.empty() || entered <= 0.00001)
        return Refuse(form.owner, "请填写“占用资金”！");
    if (!buy_item::IsValidDecimalText(text))
        return Refuse(form.owner, "“占用资金”请填写合理数字！");
    if (entered > kMaxFundsTenThousands)
        return Refuse(form.owner, "“占用资金”数值过大！");
    // The 0.0005 yuan allowance keeps an amount equal to the reference from failing through
    // floating-point rounding.
    if (entered * 10000 + 0.0005 < group.Get(policy_group_field::kReferenceFunds))
        return Refuse(form.owner, "“占用资金”必须大于参考值！");
    return true;
}

}  // namespace

// Works directly on the group, so a refusal can leave it partly changed: closes are rounded in the
// first loop, the computed funds are stored before the over-buy question, and the last loop can
// still refuse after the header is written. Callers must go on with the group only when the answer
// is true.
bool ValidateGroup(SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context)
{
    namespace head = policy_group_field;
    if (context.lookups == nullptr)
        return false;
    const IBuyItemLookups& lookups = *context.lookups;
    const EGroupKind kind = KindOf(group);
    const bool stock = kind == EGroupKind::Stock;

    // 1 and 2: the accounts the orders need, and every stock order's previous close.
    bool needShanghai = false, needShenzhen = false;
    // Only markets starting with 1 or 0 ask for an account here; an order of another market is
    // refused in the last loop.
    for (STradeSignalItem& item : group.Items()) {
        const std::string market = item.Text(signal_item_field::kMarket);
        needShanghai = needShanghai || market.starts_with('1');
        needShenzhen = needShenzhen || market.starts_with('0');
        if (!stock)
            continue;
        const std::int64_t preClose = item.Get(buy_field::kPreClose);
        if (preClose <= 0)
            return Refuse(form.owner,
                          FormatText("请输入昨收价：%s %s", item.Text(signal_item_field::kStockCode).c_str(),
                                     item.Text(signal_item_field::kStockName).c_str()));
        // Rounds to the nearest hundred: 123449 becomes 123400 and 123450 becomes 123500.
        item.Set(buy_field::kPreClose, (preClose + 50) / 100 * 100);
    }
    if ((needShanghai && form.shanghaiAccount.empty()) || (needShenzhen && form.shenzhenAccount.empty()))
        return Refuse(form.owner, "未能获取到股东账号！");

    double entered = 0;
    if (!CheckFunds(group, form, entered))
        return false;
    if (!form.date)
        return Refuse(form.owner, "选择的日期超出了表示的范围！");
    if ((form.mode == commit_policy::kAddMode || form.mode == commit_policy::kModifyMode) &&
        !CheckChosenTradeDate(group, form, context))
        return false;
    // The index is later stored as a WORD, so -1 for no choice must be stopped here.
    if (form.period < 0 || form.period > 3)
        return Refuse(form.owner, stock ? "请选择正确的买入类型！" : "请选择正确的卖出类型！");
    if (!form.timeCombos)
        return Refuse(form.owner, "未能获取到时间组合框的指针！");
    if (form.begin >= form.end)
        return Refuse(form.owner, "开始时间必须小于结束时间！");
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    if (!commit_policy::SplitWindow(form.windowText, beginHour, beginMinute, endHour, endMinute))
        return Refuse(form.owner, "持仓时间段格式不正确！");
    // Brought to hhmm00 so the window compares directly with the form's times; both of its ends
    // are allowed.
    const DWORD windowBegin = Hhmm00(beginHour, beginMinute);
    const DWORD windowEnd = Hhmm00(endHour, endMinute);
    if (form.begin < windowBegin || form.begin > windowEnd || form.end < windowBegin || form.end > windowEnd)
        return Refuse(form.owner, stock ? "生效时间必须在买入类型的时间段内！" : "生效时间必须在卖出类型的时间段内！");
    const SServerTime now = lookups.ServerNow();
    // The seconds are cut off the clock, so a window ending at 100000 still counts as open at
    // 100059 and as over from 100100.
    if (lookups.GetSubmitTradeDate(kind) == now.date && windowEnd < now.time / 100 * 100) {
        (void)plat::MessageBox(form.owner, FormatText("交易时间段 %s 已经结束！", form.windowText.c_str()), "错误",
                               MB_OK);
        return false;
    }
    if (group.ItemCount() == 0)
        return Refuse(form.owner, "请添加委托！");

    // With an order already submitted, the need is not computed again and no question is asked.
    if (!AnyItemSubmitted(group)) {
        RecomputeFunds(group);
        const double needed = group.Get(head::kOccupiedFunds);
        const double yuan = entered * 10000;
        // Both limits must be passed. For a need of 20,000 yuan, 20,800 is over 3% but only 800
        // more, so nothing is asked; 22,000 asks. For a need of 100,000, 102,000 is 2,000 more but
        // within 3%.
        if (needed * kOverBuyFactor < yuan && yuan - needed > kOverBuyMargin) {
            const std::string question =
                FormatText("您设置的“占用资金”超过需求过多，可能导致品种%s，建议您适当调整，您是否就按该设定保存？",
                           stock ? "超买" : "超卖");
            if (plat::MessageBox(form.owner, question, "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
    }

    // 13: the header.
    group.Set(head::kSignalType, static_cast<WORD>(form.period));
    group.SetText(head::kTimeWindowText, form.windowText.substr(0, 25));
    // A group with an order restored from the server keeps the draw-down restriction it already
    // has.
    if (!CPolicyGroupManager::HasServerRestoredItem(group) && context.settings != nullptr) {
        BYTE on = 0;
        float percent = 0;
        context.settings->GetSubmitRestriction(on, percent);
        group.Set(head::kCheckDrawDown, on);
        group.Set(head::kDrawDownPercent, percent);
    }
    // Must follow the over-buy comparison, which needs the computed amount in this same field.
    group.Set(head::kOccupiedFunds, entered * 10000);
    group.Set(head::kTradeDate, *form.date);
    group.Set(head::kTimeBegin, form.begin);
    group.Set(head::kTimeEnd, form.end);
    group.Set(head::kDirection, static_cast<WORD>(stock ? 0 : 1));
    group.Set(head::kMaxOrderFailedCount, context.settings != nullptr ? context.settings->GetResubmitCount() : BYTE{0});

    // 14: every order.
    for (STradeSignalItem& item : group.Items()) {
        item.Set(signal_item_field::kTradeDate, *form.date);
        item.Set(signal_item_field::kTimeBegin, form.begin);
        item.Set(signal_item_field::kTimeEnd, form.end);
        // An order marked by the server keeps its type, so a different period is refused; unmarked
        // orders simply take the form's period.
        if (item.Get(signal_item_field::kHoldType) != form.period && item.IsServerMarked())
            return Refuse(form.owner, "添加的委托信号类型不组不一致！");
        item.Set(signal_item_field::kHoldType, static_cast<WORD>(form.period));
        const std::string market = item.Text(signal_item_field::kMarket);
        if (market.starts_with('1'))
            item.SetText(signal_item_field::kSecuid, AccountOf(form.shanghaiAccount, "(沪)"));
        else if (market.starts_with('0'))
            item.SetText(signal_item_field::kSecuid, AccountOf(form.shenzhenAccount, "(深)"));
        else
            return Refuse(form.owner, "未能识别委托的市场类别！");
    }
    return true;
}

bool CheckChosenTradeDate(const SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context)
{
    // The date does not depend on the orders: a group still without any is told "请添加委托！"
    // by the checks that follow, instead of nothing at all.
    if (context.lookups == nullptr || !form.date)
        return false;
    // Dates are yyyymmdd numbers, so plain comparison orders them. The submit date is tested
    // before the calendar, so a past holiday is refused as too early.
    const DWORD chosen = *form.date;
    const DWORD submit = context.lookups->GetSubmitTradeDate(KindOf(group));
    std::string refusal;
    if (chosen < submit)
        refusal = FormatText("选择的拟交易日期不能小于当前可提交的条件单日期（%u）！", static_cast<unsigned>(submit));
    else if (!context.lookups->IsTradingDay(chosen))
        refusal = FormatText("选择的拟交易日期（%u）是非交易日！", static_cast<unsigned>(chosen));
    if (refusal.empty())
        return true;
    ShowTipMessage(form.owner, refusal);
    // Carried back to the caller through the form; this attempt still fails.
    form.date = submit;
    return false;
}

// Only informs and never refuses. Store calls it once ValidateGroup has passed, so the date has
// already been accepted there.
void WarnFutureDate(const SPolicyGroup& group, const SBuyGroupForm& form, const SBuyGroupCheckContext& context)
{
    if (context.lookups == nullptr || !form.date || KindOf(group) != EGroupKind::Stock)
        return;
    if (*form.date > context.lookups->GetSubmitTradeDate(EGroupKind::Stock))
        ShowTipMessage(form.owner, FormatText("未来日期（%u）的条件单添加后，到当天需要重新确认“昨收价”，请谨慎添加！",
                                              static_cast<unsigned>(*form.date)));
}

bool CheckCanSubmit(HWND owner, const IBuyItemLookups* lookups, EGroupKind kind)
{
    if (lookups == nullptr) {
        ShowErrorMessage(owner, "RichesDataManager 指针为空！");
        return false;
    }
    if (!lookups->CanSubmitNow(kind))
        return Refuse(owner, "清算期间，暂不支持提交新的条件单，请稍候！");
    return true;
}

// Reads the date stored in the group, not one from a form, and gives an expired group and one
// dated too late different texts.
bool CheckSubmitDate(HWND owner, const SPolicyGroup& group, const IBuyItemLookups& lookups)
{
    const DWORD date = group.Get(policy_group_field::kTradeDate);
    const DWORD submit = lookups.GetSubmitTradeDate(KindOf(group));
    if (date < submit)
        return Refuse(owner, "当前条件单已过期，不可提交！");
    if (date > submit)
        return Refuse(owner, "当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！");
    return true;
}

bool ConfirmSubmission(HWND owner, const SPolicyGroup& group, const IBuyItemLookups* lookups)
{
    // The order matters: CheckCanSubmit refuses null lookups, and only then may they be
    // dereferenced for the date check.
    return CheckCanSubmit(owner, lookups, KindOf(group)) && CheckSubmitDate(owner, group, *lookups);
}
