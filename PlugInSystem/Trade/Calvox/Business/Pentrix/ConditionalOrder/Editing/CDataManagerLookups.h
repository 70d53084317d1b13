/*
 * Lets the buy-group windows ask their questions through IBuyItemLookups without depending on the
 * data manager or the calendar directly. The adapter keeps no state beyond the two references it
 * was built with.
 */
#pragma once

// The buy-group windows' lookups answered by the data manager and its trade calendar. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"

class CRichesDataManagerEx;
class CTradeCalendar;

class CDataManagerLookups final : public IBuyItemLookups {
public:
    CDataManagerLookups(const CRichesDataManagerEx& data, const CTradeCalendar& calendar)
        : m_data(data), m_calendar(calendar)
    {
    }

    [[nodiscard]] bool IsCodeAllowed(std::string_view code, bool strict) const override;
    [[nodiscard]] bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& marketWord) const override;
    [[nodiscard]] float GetPreClosePrice(std::string_view code, DWORD date) const override;
    [[nodiscard]] DWORD CurrentDate() const override;
    [[nodiscard]] DWORD GetSubmitTradeDate(EGroupKind kind) const override;
    [[nodiscard]] bool CanSubmitNow(EGroupKind kind) const override;
    [[nodiscard]] SServerTime ServerNow() const override;
    [[nodiscard]] bool IsTradingDay(DWORD date) const override;

private:
    // Borrowed, not owned: the data manager and the calendar must both outlive this adapter, and a
    // reference cannot be pointed at another object later.
    const CRichesDataManagerEx& m_data;
    const CTradeCalendar& m_calendar;
};
