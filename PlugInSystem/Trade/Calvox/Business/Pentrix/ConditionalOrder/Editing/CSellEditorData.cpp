/*
 * Gives the sell editor one source for holdings, prices, code-table facts, trading dates and its
 * saved settings. Most methods pass straight to the data manager, the calendar or the settings;
 * the work done here is reading the code-table record and the default bound style. The three
 * objects are held by reference, so they must outlive this one.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellEditorData.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

namespace {
// Byte places within a code-table record: the market tag fills bytes 4 to 7 and the name bytes 21
// to 41.
constexpr std::size_t kMarketTagAt = 4;
constexpr std::size_t kNameAt = 21, kNameWidth = 21;
}  // namespace

// Returns a character, not a number: '0' is a known market and is itself nonzero, while plain 0
// means that neither tag matched. Callers must not mix the two.
char CodeTableMarket(const CodeTableRecord& record)
{
    const DWORD tag = le::Get32(record.data() + kMarketTagAt);
    if (tag == MarketWord("SHHQ"))
        return '1';
    if (tag == MarketWord("SZHQ"))
        return '0';
    return 0;
}

CSellEditorData::CSellEditorData(CRichesDataManagerEx& data, const CTradeCalendar& calendar,
                                 CRichesManagerSetting& settings)
    : m_data(data), m_calendar(calendar), m_settings(settings)
{
}

void CSellEditorData::RequestSharesHold()
{
    m_data.RequestSharesHold();
}

DWORD CSellEditorData::TradeDate() const
{
    return m_calendar.TradeDate();
}

DWORD CSellEditorData::GetSubmitTradeDate(EGroupKind kind) const
{
    return m_calendar.GetSubmitTradeDate(kind);
}

DWORD CSellEditorData::GetPrevTradingDay(DWORD date) const
{
    return m_calendar.GetPrevTradingDay(date);
}

DWORD CSellEditorData::GetNextTradingDay(DWORD date) const
{
    return m_calendar.GetNextTradingDay(date);
}

SServerTime CSellEditorData::Now() const
{
    // Time comes from the calendar's own clock, so no separate clock has to be handed in.
    return m_calendar.Clock().Now();
}

float CSellEditorData::GetHoldingLastPrice(std::string_view code) const
{
    return m_data.GetHoldingLastPrice(code);
}

int CSellEditorData::GetHoldingAvailable(std::string_view code) const
{
    return m_data.GetHoldingAvailable(code);
}

float CSellEditorData::GetPreClosePrice(std::string_view code, DWORD date) const
{
    return m_data.GetPreClosePrice(code, date);
}

bool CSellEditorData::IsCodeAllowed(std::string_view code) const
{
    return m_data.StaticData().IsCodeAllowed(code, false);
}

// The name is emptied first, so a code not found leaves no earlier name behind. A record with
// another market tag also returns 0, but with its name filled in.
char CSellEditorData::CodeMarket(std::string_view code, std::string& name) const
{
    name.clear();
    CodeTableRecord record{};
    if (!m_data.StaticData().GetCodeTableItem(code, record))
        return 0;
    name = GetRecordText(std::span<const BYTE>(record).subspan(kNameAt, kNameWidth));
    return CodeTableMarket(record);
}

bool CSellEditorData::HasRiskFlag(std::string_view code) const
{
    return m_data.StaticData().HasRiskFlag(code);
}

int CSellEditorData::GetConciseMode() const
{
    return m_settings.GetConciseMode();
}

void CSellEditorData::SetConciseMode(int mode)
{
    (void)m_settings.SetConciseMode(mode);
}

bool CSellEditorData::IsTradingDay(DWORD date) const
{
    return m_calendar.IsTradingDay(date);
}

bool CSellEditorData::CanSubmitNow(EGroupKind kind) const
{
    return m_calendar.CanSubmitNow(kind);
}

BYTE CSellEditorData::ResubmitCount() const
{
    return m_settings.GetResubmitCount();
}

BYTE CSellEditorData::DefaultBoundStyle() const
{
    // The second value of the sell defaults, a u32 at offset 4 of their block.
    constexpr std::size_t kBoundStyleAt = 4;
    const std::span<const BYTE, kSellDefaultsSize> defaults = m_settings.GetSellDefaults();
    // Comparing with 0 reduces the four-byte value to 0 or 1. A plain cast to BYTE would keep only
    // the low byte and turn 256 into 0, where this gives 1.
    return le::Get32(defaults.data() + kBoundStyleAt) != 0 ? 1 : 0;
}
