// The editor's combos, date pickers and range texts, and loading a group into them.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SBuyTimeRange.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Common/Controls/CPriceEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdio>

namespace {

// The position in this array is the signal type itself: FillCombos stores the index as each
// entry's item data, and type 0 (日线) is the one that hides the buy bar. Reordering the texts would
// change what a stored type selects.
constexpr const char* kSellTypes[] = {"日线", "两小时", "60分钟", "30分钟"};
constexpr DWORD kEarliestDate = 19970101;
constexpr int kDefaultDelay = 60;
constexpr double kDefaultRatio = 100.0;

// Splits a decimal yyyymmdd date: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A 0 yields
// an invalid QDate, which is why LoadGroup tests stored dates before converting them.
QDate DateOf(DWORD yyyymmdd)
{
    return QDate(static_cast<int>(yyyymmdd / 10000), static_cast<int>(yyyymmdd / 100 % 100),
                 static_cast<int>(yyyymmdd % 100));
}

DWORD DateValue(const QDate& date)
{
    return static_cast<DWORD>(date.year() * 10000 + date.month() * 100 + date.day());
}

// Selects by item data, not by position. A value the combo does not offer falls back to the first
// entry, so an unknown stored value shows as that entry.
void SelectData(QComboBox* combo, int data)
{
    const int at = combo->findData(data);
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

// Stored prices are integers scaled by 10000, so 123400 shows as 12.34. Zero or a negative value
// means no price and leaves the edit empty instead of showing 0.
void SetPrice(CPriceEdit* edit, std::int64_t scaled)
{
    if (scaled > 0)
        edit->SetValue(static_cast<double>(scaled) / 10000.0, FALSE);
    else
        edit->clear();
}

// A stored re-placement: its flag, delay and fill ratio (held x100), with the defaults of a new
// group when its flag is off.
void LoadRepost(QCheckBox* box, QLineEdit* delay, CPriceEdit* ratio, std::int32_t on, std::int32_t seconds,
                std::int32_t ratioX100)
{
    // The defaults go in first, so the early return below leaves them standing; stored seconds and
    // ratio count only while the flag is on, where 5000 becomes 50.0.
    delay->setText(QString::number(kDefaultDelay));
    ratio->SetValue(kDefaultRatio, FALSE);
    box->setChecked(on != 0);
    if (on == 0)
        return;
    delay->setText(QString::number(seconds));
    ratio->SetValue(ratioX100 / 100.0, FALSE);
}

}  // namespace

DWORD CDlgSellPolicy::PlannedDate() const
{
    return DateValue(m_c->plannedDate->date());
}

DWORD CDlgSellPolicy::BuyDate() const
{
    return DateValue(m_c->buyDate->date());
}

// The lower date limit is set even without a group. The default dates need both the data source
// and a valid group: the planned date becomes the submit date for the group's kind, and the buy
// date the trading day before it.
void CDlgSellPolicy::InitDatePickers()
{
    for (QDateEdit* date : {m_c->buyDate, m_c->plannedDate})
        date->setMinimumDate(DateOf(kEarliestDate));
    if (m_data == nullptr || !IsPolicyGroupValid(m_group))
        return;
    const auto kind = static_cast<EGroupKind>(m_group->Get(policy_group_field::kGroupKind));
    const DWORD submit = m_data->GetSubmitTradeDate(kind);
    // With no submit date known, the pickers keep the dates they have.
    if (submit == 0)
        return;
    m_c->buyDate->setDate(DateOf(m_data->GetPrevTradingDay(submit)));
    m_c->plannedDate->setDate(DateOf(submit));
}

// Rebuilds the minute list for one hour and returns to its first entry, so an earlier minute
// choice is lost. The blocker keeps the combo's signals from firing during the rebuild.
void CDlgSellPolicy::FillMinutes(QComboBox* minutes, int hour)
{
    const QSignalBlocker quiet(minutes);
    minutes->clear();
    for (const std::string& minute : EffectiveMinutes(hour))
        minutes->addItem(QString::fromStdString(minute));
    minutes->setCurrentIndex(0);
}

// FillMinutes works with signals blocked, so the change is recorded here explicitly.
void CDlgSellPolicy::OnHourChange(QComboBox* hour, QComboBox* minutes)
{
    FillMinutes(minutes, hour->currentText().toInt());
    SetChanged(true);
}

// Appends to the combos without clearing them, so it must run once on empty ones; a second call
// would double the sell types, hours and signs.
void CDlgSellPolicy::FillCombos()
{
    SControls& c = *m_c;
    for (int type = 0; type < 4; ++type)
        c.sellType->addItem(QString::fromUtf8(kSellTypes[type]), type);
    const int stored = IsPolicyGroupValid(m_group) ? m_group->Get(policy_group_field::kSignalType) : 0;
    SelectData(c.sellType, stored);
    // Called directly so that the buy bar list gets filled even if the selection above did not
    // move.
    OnSellTypeChange();

    const DWORD times[2] = {IsPolicyGroupValid(m_group) ? m_group->Get(policy_group_field::kTimeBegin) : 0,
                            IsPolicyGroupValid(m_group) ? m_group->Get(policy_group_field::kTimeEnd) : 0};
    const std::pair<QComboBox*, QComboBox*> pairs[2] = {{c.beginHour, c.beginMinute}, {c.endHour, c.endMinute}};
    // Times are held as HHMMSS: 93000 gives hour 93000 / 10000 = 9 and minute 93000 / 100 % 100 =
    // 30. A time of 0 finds no hour entry and ends on 9, the first.
    for (int i = 0; i < 2; ++i) {
        auto [hour, minute] = pairs[i];
        for (int h = 9; h <= 15; ++h)
            hour->addItem(QString::number(h));
        const int at = hour->findText(QString::number(times[i] / 10000));
        hour->setCurrentIndex(at >= 0 ? at : 0);
        // The minutes offered depend on the hour, so the hour has to be selected before the list
        // is filled and searched.
        FillMinutes(minute, hour->currentText().toInt());
        char text[8];
        // The minute is looked up as two-digit text, unlike the hour, which is listed and searched
        // without padding.
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(times[i] / 100 % 100));
        const int m = minute->findText(QString::fromLatin1(text));
        minute->setCurrentIndex(m >= 0 ? m : 0);
    }

    // The take profit always subtracts its adjustment; the stop loss's is kept but not offered.
    c.takeSign->addItems({QString::fromUtf8("加"), QString::fromUtf8("减")});
    c.takeSign->setCurrentIndex(1);
    c.stopSign->addItems({QString::fromUtf8("加"), QString::fromUtf8("减")});
    c.stopSign->setCurrentIndex(0);
    FillQuoteModeCombos();
}

// Offers the buy bars whose kind matches the chosen type and goes back to the first one. Anything
// that restores a stored bar must therefore do so after this call. SetChanged(true) runs on every
// call, including those made by FillCombos and LoadGroup.
void CDlgSellPolicy::OnSellTypeChange()
{
    const int type = m_c->sellType->currentData().toInt();
    m_c->buyBar->setVisible(type != 0);
    m_c->buyBar->clear();
    for (const SBuyTimeRange& range : BuyTimeRanges())
        if (range.barKind == type)
            m_c->buyBar->addItem(QString::fromLatin1(range.text), range.index);
    m_c->buyBar->setCurrentIndex(0);
    RefreshRangeTexts();
    SetChanged(true);
}

// Describes the span of the range high: from the buy date at the chosen bar's begin time to 15:00
// on the trading day before the planned date. It reads the controls as they stand, so it must be
// called again after a date or bar is set.
void CDlgSellPolicy::RefreshRangeTexts()
{
    if (m_data == nullptr || m_c->buyBar == nullptr)
        return;
    // Only begin reaches the text; the closing time is written there as a fixed 15:00.
    DWORD begin = kMarketOpen, end = kMarketClose;
    BuyBarTimes(m_c->sellType->currentData().toInt(), m_c->buyBar->currentIndex(), begin, end);
    const DWORD buy = BuyDate();
    const DWORD last = m_data->GetPrevTradingDay(PlannedDate());
    char range[200];
    std::snprintf(range, sizeof range, "(%04d/%02d/%02d %02d:%02d 至 %04d/%02d/%02d 15:00 的最高价，回落条件需使用)",
                  static_cast<int>(buy / 10000), static_cast<int>(buy / 100 % 100), static_cast<int>(buy % 100),
                  static_cast<int>(begin / 10000), static_cast<int>(begin / 100 % 100), static_cast<int>(last / 10000),
                  static_cast<int>(last / 100 % 100), static_cast<int>(last % 100));
    m_c->rangeText->setText(QString::fromUtf8(range));
    m_c->preCloseText->setText(
        QString::fromStdString(PreCloseText(m_data->GetPreClosePrice(m_code, PlannedDate()), PlannedDate())));
}

// The placeholder text stays in value unless the price is above zero, so a missing reference price
// is never shown as 0.00.
std::string CDlgSellPolicy::PreCloseText(float price, DWORD date) const
{
    char value[32] = "暂时无法给出";
    if (price > 0.0f)
        std::snprintf(value, sizeof value, "%.2f", static_cast<double>(price));
    char text[240];
    std::snprintf(text, sizeof text,
                  "(参考值：%s 。相对于%04d/%02d/%02d，用于检查是否除权，避免因除权等因素导致条件设置错误)", value,
                  static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
    return text;
}

// Loads the group's first item into the controls; an invalid group leaves them untouched. The
// order matters in the middle part: sell type, then buy date and bar, then planned date, and the
// range texts last.
void CDlgSellPolicy::LoadGroup()
{
    if (!IsPolicyGroupValid(m_group))
        return;
    const STradeSignalItem& item = *m_group->Item(0);
    SControls& c = *m_c;

    m_name = item.Text(signal_item_field::kStockName);
    c.code->setText(QString::fromStdString(item.Text(signal_item_field::kStockCode)));
    c.name->setText(QString::fromStdString(m_name));

    const std::int64_t cost = item.Get(stock_sell_field::kBuyCostPrice);
    SetPrice(c.buyCost, cost);
    // The cost reference is written only for an item that has both a cost and a positive signal
    // id.
    if (cost > 0 && item.Get(signal_item_field::kSignalId) > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "参考：%.2f 元", static_cast<double>(cost) / 10000.0);
        c.costReference->setText(QString::fromUtf8(text));
    }
    SetPrice(c.preClose, item.Get(stock_sell_field::kPreClose));

    const std::int64_t quantity = item.Get(stock_sell_field::kSellQty);
    c.quantity->setText(quantity > 0 ? QString::number(quantity) : QString());
    // The reference is the smaller of the stored quantity and the available holding, never below
    // 0: 1000 stored with 600 available shows 600. Without a data source it shows 0.
    const std::int64_t available = m_data != nullptr ? m_data->GetHoldingAvailable(m_code) : 0;
    c.quantityReference->setText(
        QString::fromUtf8("参考：%1").arg(std::max<std::int64_t>(0, std::min(quantity, available))));

    const int type = m_group->Get(policy_group_field::kSignalType);
    SelectData(c.sellType, type);
    // Refills the bar list and resets it to the first entry, so it has to come before the stored
    // bar is selected below.
    OnSellTypeChange();
    // A stored date of 0 means none, and the picker then keeps its current date.
    if (const DWORD buy = item.Get(stock_sell_field::kBuyDate); buy != 0)
        c.buyDate->setDate(DateOf(buy));
    const DWORD barBegin = item.Get(stock_sell_field::kBuyTime);
    c.buyBar->setCurrentIndex(barBegin == 0 ? 0
                                            : BuyBarIndex(type, barBegin, item.Get(stock_sell_field::kBuyTimeHhmmss)));
    if (const DWORD planned = item.Get(signal_item_field::kTradeDate); planned != 0)
        c.plannedDate->setDate(DateOf(planned));
    // OnSellTypeChange already refreshed the texts, but before the stored dates and bar were in
    // place.
    RefreshRangeTexts();
    const std::int64_t high = item.Get(stock_sell_field::kBaseRangeHighPrice);
    if (high != 0)
        SetPrice(c.rangeHigh, high);

    // Stop loss: the mode the item holds, its hidden adjustment and its re-placements.
    SelectData(c.stopMode, StoredStopLossMode(item, Market(), false));
    // Index 1 is 减 and index 0 is 加; a stored sign other than 1 shows as 加.
    c.stopSign->setCurrentIndex(item.Get(stop_loss_method_field::kPriceSign) == 1 ? 1 : 0);
    c.stopOffset->SetValue(static_cast<double>(item.Get(stop_loss_method_field::kPriceOffset)) / 10000.0, FALSE);
    LoadRepost(c.stopShRepost, c.stopDelay, c.stopRatio, item.Get(stop_loss_method_field::kSHRepost),
               item.Get(stop_loss_method_field::kRepostSeconds), item.Get(stop_loss_method_field::kRepostFillRatio));
    // This re-placement has a flag only, with no delay or ratio to load.
    c.stopSzRepost->setChecked(item.Get(stop_loss_method_field::kSZRepost) != 0);

    // Take profit.
    SelectData(c.takeMode, item.Get(take_profit_method_field::kOrderType));
    c.takeSign->setCurrentIndex(1);
    c.takeOffset->SetValue(static_cast<double>(item.Get(take_profit_method_field::kPriceOffset)) / 10000.0, FALSE);
    LoadRepost(c.takeRepost, c.takeDelay, c.takeRatio, item.Get(take_profit_method_field::kLimitRepost),
               item.Get(take_profit_method_field::kRepostSeconds),
               item.Get(take_profit_method_field::kRepostFillRatio));
    c.takeLimitDown->setChecked(item.Get(take_profit_method_field::kLowestWhenLower) != 0);
    // Has its own delay and ratio edits and stored fields, separate from those of the limit
    // re-placement loaded above.
    LoadRepost(c.takeShRepost, c.takeShDelay, c.takeShRatio, item.Get(take_profit_method_field::kSHRepost),
               item.Get(take_profit_method_field::kSHRepostSeconds),
               item.Get(take_profit_method_field::kSHRepostFillRatio));
    c.takeSzRepost->setChecked(item.Get(take_profit_method_field::kSZRepost) != 0);
}
