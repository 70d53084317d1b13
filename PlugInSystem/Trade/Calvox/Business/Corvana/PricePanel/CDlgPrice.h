#pragma once

// The price panel every order view shows beside its entry fields (IDlgPriceInterface): the
// object the owner holds, the panel's window and the rules that turn a quote into the texts
// and colours of its fields. The widget (CPricePanelView) is the inside; the owner's widget
// may take it down with itself, while this object lives until the owner calls Close. The
// owner places the panel; the panel only sets its own size. UI thread only.
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Securities/LimitPrices.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QColor>
#include <QFont>
#include <QPointer>

#include <functional>
#include <string>

class CMyStatic;
class CPricePanelView;

class CDlgPrice final : public CWidgetWnd, public IDlgPriceInterface {
public:
    // The server's time of day as hhmmss, which decides the call auctions.
    using ServerTimeFunction = std::function<int()>;

    // owner: the order view's window, which receives the clicks. dpi: the host's, which every
    // size scales with. valueFont: the value fields' font.
    CDlgPrice(HWND owner, int dpi, const QFont& valueFont, ServerTimeFunction serverTime);
    ~CDlgPrice() override;

    // Makes the panel's window as a child of parent at (0, 0) in its size without the limit
    // row; false when it cannot be made.
    [[nodiscard]] bool Create(CWnd* parent);

    // IDlgPriceInterface
    void* QueryInterface(int id) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void SetQuoteEx(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown, float unread1,
                    float unread2, float netPrice, float fullPrice, float accruedInterest) override;
    void SetQuote(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown) override;
    void ClearQuote() override;
    void SetTradingUnit(int unit) override;
    void SetDisplayMode(int mode) override;
    void Reserved8() override {}
    void ShowLimitRow(BOOL show) override;
    BOOL RelayToolTipEvent(MSG* message) override;
    void Reserved11(const char*, const char*, const char*, const char*, const char*) override {}
    void Reserved12(const char*, std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved13() override {}

    [[nodiscard]] int DisplayMode() const { return m_displayMode; }
    [[nodiscard]] int TradingUnit() const { return m_tradingUnit; }

private:
    // What SetQuote and SetQuoteEx share: the format, then the order book.
    void BeginQuote(const SQuoteRecord& quote, const char* priceFormat);
    void ShowOrderBook(const SQuoteRecord& quote);
    // The last price, previous close, limit-up and limit-down prices.
    void ShowPriceRows(const SQuoteRecord& quote, float limitUp, float limitDown);
    void ShowLastAndClose(const SQuoteRecord& quote);
    // Mode 1: the buy and sell limits in the limit row.
    void ShowTradingLimits(const SQuoteRecord& quote, float limitUp, float limitDown);
    // Mode 3: the limit-up and limit-down prices in the limit row.
    void ShowBondLimitRow(float limitUp, float limitDown);

    [[nodiscard]] SLimitRule LimitRuleFor(const SQuoteRecord& quote);
    [[nodiscard]] bool IsCallAuctionTime() const;
    void UpdateLimitTips(int securityClass);
    [[nodiscard]] bool LimitRowShown() const;
    void UpdateLimitRow(bool show);

    void SetValue(int id, const std::string& text, bool clickable, bool rightAligned, QRgb colour);
    void SetLabel(int id, const char* text);
    void ShowControl(int id, bool show);
    // A click on a price: the owner hears of it (doubleClick 1 for a double click).
    void OnPriceSelected(WPARAM price, LPARAM doubleClick);

    HWND m_owner;
    int m_dpi;
    QFont m_valueFont;
    ServerTimeFunction m_serverTime;
    QPointer<CPricePanelView> m_view;
    std::string m_priceFormat;
    int m_tradingUnit = 100;
    int m_displayMode = 1;
    bool m_limitRowFlag = false;
    std::string m_buyTip;
    std::string m_sellTip;
};
