#pragma once

// What the plug-in's windows ask of the plug-in object: the shared fonts and icons, the
// conditional-order view's registration, the risk-tip settings, the fund-document service and
// the market-data client's version record. The windows reach it through PentrixObject() and
// never include the object itself, whose window table includes them.
#include "Business/Pentrix/Shared/PentrixFonts.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Common/TradeHelpers/RiskTipSettings.h"
#include "Platform/Win32Types.h"

#include <array>
#include <string>

class IConditionalOrderView;

class IPentrixServices {
public:
    // UI thread
    [[nodiscard]] virtual const QFont& GetFont(EPentrixFont font) const = 0;
    // The plug-ins' list font ("宋体", 14 × dpi / 96, medium weight), which the shared grids'
    // theme copies.
    [[nodiscard]] const QFont& GetListFont() const { return GetFont(EPentrixFont::LargeMedium); }
    // An icon of either set by resource id; null before Initialize and for other ids.
    [[nodiscard]] virtual HICON GetIcon(int resourceId) const = 0;
    // The conditional-order view registers itself when its window is made, and null when the
    // window closes.
    virtual void SetConditionalOrderView(IConditionalOrderView* view) = 0;
    [[nodiscard]] virtual IConditionalOrderView* ConditionalOrderView() const = 0;
    // The risk-tip settings read at Initialize. When one the buy windows need is empty the file
    // is read again first: the central plug-in may have fetched it after start-up.
    [[nodiscard]] virtual const SRiskTipSettings& GetRiskTipSettings() = 0;
    [[nodiscard]] virtual const SFundRiskTipSettings& GetFundRiskTipSettings() const = 0;
    // The program folder as the host gave it at initialisation.
    [[nodiscard]] virtual const std::string& ProgramFolder() const = 0;
    // The fund-document service. Non-zero when the request was sent; answer holds the answer or
    // an error text (callers test the text).
    virtual int QueryFundSummaryInfo(const std::string& securityCode, std::string& answer) = 0;
    virtual int QueryFundDocument(const std::string& securityCode, std::string& answer) = 0;
    // The address of the document an answer names, on the configured document host; empty
    // when the answer names none in the safe form.
    [[nodiscard]] virtual std::string ParseDocumentAddress(const std::string& answer) = 0;
    // any thread: the market-data client's last version record (zero before the first).
    [[nodiscard]] virtual std::array<BYTE, kZeltVersionPacketSize> GetZeltClientVersionRecord() const = 0;

protected:
    ~IPentrixServices() = default;
};
