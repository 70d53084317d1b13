#pragma once

// A price panel that records what a view shows on it (quotes with their formats and bond
// values, clears, display modes, trading units), in a widget window of its owner's; and the
// bytes of a quote answer (kind 502) with the prices a view reads.
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Records/SQuoteRecord.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QWidget>

#include <span>
#include <string>
#include <vector>

class RecordingPricePanel final : public IDlgPriceInterface {
public:
    explicit RecordingPricePanel(CWnd* owner)
    {
        (void)window.CreateWidgetWindow(nullptr, owner);
        window.GetWidget()->resize(200, 320);
    }
    ~RecordingPricePanel() = default;

    void* QueryInterface(int) override { return this; }
    void Close() override
    {
        window.DestroyWindow();
        delete this;
    }
    HWND GetHwnd() override { return window.GetSafeHwnd(); }
    void SetQuoteEx(SQuoteRecord, const char* format, float up, float down, float, float, float net, float full,
                    float interest) override
    {
        calls.push_back("quoteEx:" + std::string(format) + ":" + std::to_string(up) + "," + std::to_string(down) + "," +
                        std::to_string(net) + "," + std::to_string(full) + "," + std::to_string(interest));
    }
    void SetQuote(SQuoteRecord, const char* format, float up, float down) override
    {
        calls.push_back("quote:" + std::string(format) + ":" + std::to_string(up) + "," + std::to_string(down));
    }
    void ClearQuote() override { calls.push_back("clear"); }
    void SetTradingUnit(int unit) override { calls.push_back("unit:" + std::to_string(unit)); }
    void SetDisplayMode(int mode) override { calls.push_back("mode:" + std::to_string(mode)); }
    void Reserved8() override {}
    void ShowLimitRow(BOOL show) override { calls.push_back("limitRow:" + std::to_string(show)); }
    BOOL RelayToolTipEvent(MSG*) override { return TRUE; }
    void Reserved11(const char*, const char*, const char*, const char*, const char*) override {}
    void Reserved12(const char*, std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved13() override {}

    CWidgetWnd window;
    std::vector<std::string> calls;
};

// A 141-byte quote record with the best ask and bid, the last price and the previous close.
inline std::vector<BYTE> QuoteBytes(float ask1, float bid1, float last, float close)
{
    SQuoteRecord quote;
    quote.asks[0].price = ask1;
    quote.bids[0].price = bid1;
    quote.lastPrice = last;
    quote.previousClose = close;
    std::vector<BYTE> bytes(kQuoteRecordSize);
    WriteQuoteRecord(quote, std::span<BYTE, kQuoteRecordSize>(bytes.data(), kQuoteRecordSize));
    return bytes;
}
