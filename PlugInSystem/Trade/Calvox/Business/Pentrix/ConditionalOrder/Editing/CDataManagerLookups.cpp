/*
 * Forwards the buy-group lookups to two borrowed objects: code permissions, names and previous
 * closes come from the data manager, dates and submission times from the trade calendar. Nothing
 * is cached here, so an answer reflects those objects at the moment of the call.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDataManagerLookups.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"

bool CDataManagerLookups::IsCodeAllowed(std::string_view code, bool strict) const
{
    return m_data.StaticData().IsCodeAllowed(code, strict);
}

bool CDataManagerLookups::GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& marketWord) const
{
    int type = 0;
    const bool found = m_data.StaticData().GetCodeInfo(code, name, type);
    // Starts from 0 above, so an unset type reads as 0; a negative one would wrap to a large
    // unsigned value.
    marketWord = static_cast<std::uint32_t>(type);
    return found;
}

float CDataManagerLookups::GetPreClosePrice(std::string_view code, DWORD date) const
{
    return m_data.GetPreClosePrice(code, date);
}

DWORD CDataManagerLookups::CurrentDate() const
{
    return m_calendar.TradeDate();
}

DWORD CDataManagerLookups::GetSubmitTradeDate(EGroupKind kind) const
{
    return m_calendar.GetSubmitTradeDate(kind);
}

bool CDataManagerLookups::CanSubmitNow(EGroupKind kind) const
{
    return m_calendar.CanSubmitNow(kind);
}
