#pragma once

// The price panel: the five best asks and bids of the security an order view is entering, its
// last price and previous close, its limit-up and limit-down prices and, for stocks, its buy
// and sell limits. The order views of every business plug-in get one from
// ITradeBusiWndManager::ShowPricePanel and call it by position, so all 14 operations keep
// their places. The panel asks for no quotes: its owner hands it each one. A click on a price
// reaches the owner's window as the registered message WM_HQWND_PRICESEL_CHANGE, posted, with
// wParam = price × 10000 + 1 (truncated) and lParam 0 for a click, 1 for a double click.
// UI thread only.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <cstdint>

struct SQuoteRecord;

class IDlgPriceInterface : public IGeneric {
public:
    // 0 gives this interface, every other id null.
    void* QueryInterface(int id) override = 0;  // 0
    // Destroys the panel's window and frees the panel; the pointer is invalid afterwards.
    virtual void Close() = 0;    // 1
    virtual HWND GetHwnd() = 0;  // 2
    // A quote with the bond values of display mode 3 (net price, full price, accrued
    // interest). The two values between the limit prices and the bond values are not read.
    virtual void SetQuoteEx(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown, float unread1,
                            float unread2, float netPrice, float fullPrice,
                            float accruedInterest) = 0;  // 3
    // A quote; priceFormat is the printf format of every price ("%.2f").
    virtual void SetQuote(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown) = 0;  // 4
    virtual void ClearQuote() = 0;                                                                           // 5
    // The display mode decides the trading unit, so the unit given here does not last.
    virtual void SetTradingUnit(int unit) = 0;  // 6
    // 1 stock, 2 prices only, 3 bond, 4 prices only with a unit of 10.
    virtual void SetDisplayMode(int mode) = 0;  // 7
    virtual void Reserved8() = 0;               // 8
    virtual void ShowLimitRow(BOOL show) = 0;   // 9
    // The owner hands its pre-translated messages here for the limit row's tooltips; always 1.
    virtual BOOL RelayToolTipEvent(MSG* message) = 0;                                              // 10
    virtual void Reserved11(const char*, const char*, const char*, const char*, const char*) = 0;  // 11
    virtual void Reserved12(const char*, std::intptr_t, std::intptr_t, std::intptr_t) = 0;         // 12
    virtual void Reserved13() = 0;                                                                 // 13

protected:
    ~IDlgPriceInterface() = default;
};
