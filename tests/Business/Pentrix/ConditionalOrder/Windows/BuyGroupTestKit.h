#pragma once

// What the buy-group window tests share: the lookups over a real trade calendar and server
// clock, with the market's previous closes a test sets (the checks then see the dates and times
// the store sees), and a stock group of one Shanghai order with a form that passes the checks.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

class CalendarLookups final : public IBuyItemLookups {
public:
    explicit CalendarLookups(const CTradeCalendar& calendar) : m_calendar(calendar) {}

    bool IsCodeAllowed(std::string_view, bool) const override { return true; }
    bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& marketWord) const override
    {
        const auto found = codes.find(std::string(code));
        if (found == codes.end())
            return false;
        std::tie(name, marketWord) = found->second;
        return true;
    }
    float GetPreClosePrice(std::string_view code, DWORD) const override
    {
        const auto found = preCloses.find(std::string(code));
        return found != preCloses.end() ? found->second : 0.0f;
    }
    DWORD CurrentDate() const override { return m_calendar.TradeDate(); }
    DWORD GetSubmitTradeDate(EGroupKind kind) const override { return m_calendar.GetSubmitTradeDate(kind); }
    bool CanSubmitNow(EGroupKind kind) const override { return open && m_calendar.CanSubmitNow(kind); }
    SServerTime ServerNow() const override { return m_calendar.Clock().Now(); }
    bool IsTradingDay(DWORD date) const override { return m_calendar.IsTradingDay(date); }

    std::map<std::string, float> preCloses;
    std::map<std::string, std::pair<std::string, std::uint32_t>> codes;  // name and market word
    bool open = true;  // false: submitting closed whatever the clock says

private:
    const CTradeCalendar& m_calendar;
};

// One order of 600000 at 10.00 for qty shares, previous close 10.00.
inline SPolicyGroup ShanghaiGroup(std::int32_t id, DWORD date, std::int64_t qty)
{
    STradeSignalItem item = BuyItem("600000", 100000, qty);
    item.SetText(signal_item_field::kMarket, "1");
    item.Set(buy_field::kPreClose, 100000);
    return Group(0, id, date, {item});
}

// The whole day's window of the day period on the date.
inline SBuyGroupForm DayForm(DWORD date, const char* funds)
{
    SBuyGroupForm form;
    form.shanghaiAccount = "A123456789(沪)";
    form.shenzhenAccount = "0012345678(深)";
    form.funds = funds;
    form.date = date;
    form.period = 0;
    form.begin = 93000;
    form.end = 150000;
    form.windowText = "09:30-15:00";
    return form;
}
