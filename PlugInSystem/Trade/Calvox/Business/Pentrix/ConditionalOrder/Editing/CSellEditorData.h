/*
 * Adapts the conditional-order data manager, the trade calendar and the settings to the
 * ISellEditorData interface, so the sell editor can be written against the interface alone. The
 * class has no data of its own beyond three references handed in at construction, so it has no
 * cached state to refresh. CodeTableMarket stands outside the class and works on a single
 * code-table record, giving the same market characters that the interface specifies for
 * CodeMarket.
 */
#pragma once

// The editor's view of the conditional-order data manager, its calendar and its settings.
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"

class CRichesDataManagerEx;
class CRichesManagerSetting;
class CTradeCalendar;

// The market of a code-table record by its market tag: '1' Shanghai, '0' Shenzhen, else 0.
[[nodiscard]] char CodeTableMarket(const CodeTableRecord& record);

// The interface's destructor is protected and not virtual, so the object cannot be deleted through
// an ISellEditorData pointer; its owner must hold it by this type.
class CSellEditorData final : public ISellEditorData {
public:
    CSellEditorData(CRichesDataManagerEx& data, const CTradeCalendar& calendar, CRichesManagerSetting& settings);

    void RequestSharesHold() override;
    [[nodiscard]] DWORD TradeDate() const override;
    [[nodiscard]] DWORD GetSubmitTradeDate(EGroupKind kind) const override;
    [[nodiscard]] DWORD GetPrevTradingDay(DWORD date) const override;
    [[nodiscard]] DWORD GetNextTradingDay(DWORD date) const override;
    [[nodiscard]] SServerTime Now() const override;
    [[nodiscard]] bool IsTradingDay(DWORD date) const override;
    [[nodiscard]] bool CanSubmitNow(EGroupKind kind) const override;
    [[nodiscard]] BYTE ResubmitCount() const override;
    [[nodiscard]] float GetHoldingLastPrice(std::string_view code) const override;
    [[nodiscard]] int GetHoldingAvailable(std::string_view code) const override;
    [[nodiscard]] float GetPreClosePrice(std::string_view code, DWORD date) const override;
    [[nodiscard]] bool IsCodeAllowed(std::string_view code) const override;
    [[nodiscard]] char CodeMarket(std::string_view code, std::string& name) const override;
    [[nodiscard]] bool HasRiskFlag(std::string_view code) const override;
    [[nodiscard]] BYTE DefaultBoundStyle() const override;
    [[nodiscard]] int GetConciseMode() const override;
    void SetConciseMode(int mode) override;

private:
    // The three references are bound once and own nothing: the objects behind them must outlive
    // this one.
    CRichesDataManagerEx& m_data;
    const CTradeCalendar& m_calendar;
    CRichesManagerSetting& m_settings;
};
