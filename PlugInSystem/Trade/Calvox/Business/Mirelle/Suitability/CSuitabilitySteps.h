#pragma once

// The steps before an OTC fund is bought or converted, run by the view's submit handler in
// this order where it uses them: the e-signature gate, the fund summary, the first-trade risk
// disclosure and the suitability check. Each step answers true to go on; false ends the
// handler after the step's box or dialog (or because the investor cancelled), and nothing
// later is sent. Every reading the investor acknowledges is recorded at the counter as a
// signing whose serial the request base keeps. When the view is closed while a step waits, the
// step answers false and touches nothing. UI thread.
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Platform/Win32Types.h"

#include <string>

class CFundDataReq;
class CTextTable;
class CWnd;
struct SSuitabilityMatchRecord;

namespace mirelle {

class CWebConfirmDlg;

// What the signing records are made with (the plug-in's risk-tip settings).
struct SSigningSettings {
    std::string bookType;  // the summary's signing
    std::string bookVersion;
    std::string suitableType;  // the suitability signing, match and mismatch
    std::string suitableVersion;
    std::string unsuitableType;
    std::string unsuitableVersion;
    int useTestUrl = 0;  // the test document host
};

// The plug-in's signing settings and its "IsOpenRiskTipBook" (empty without the plug-in).
[[nodiscard]] SSigningSettings PluginSigningSettings();
[[nodiscard]] std::string PluginOpenRiskTipBook();

// A purchase's fund (its row of the fund answer) and the investor's risk answer.
struct SPurchaseFund {
    const char* code;
    const CTextTable& funds;
    int fundRow;
    const CTextTable& riskProfile;
};

class CSuitabilitySteps {
public:
    static constexpr const char* kGateTimeoutText = "请求电子签名约定书超时！";
    static constexpr const char* kFlagFailureText = "获取基金首次签署信息失败！";

    CSuitabilitySteps(CFundDataReq& data, CWnd* view, SSigningSettings settings, SMirelleDeployment deployment);

    // The investor holds a valid e-signature agreement (410887), asked afresh. A time-out shows
    // timeoutText, then the missing-agreement notice unless told it ends the gate at once.
    bool PassSignatureGate(const char* timeoutText = kGateTimeoutText, bool noticeAfterTimeout = true);
    // The fund's summary read and its signing recorded.
    bool RunSummaryStep(const char* code, const char* tacode);
    // The first-trade risk disclosure read and recorded, when the fund asks for it; flagFailure
    // is the box of a failed flag query that gave no text.
    bool RunFirstTradeStep(const char* code, const char* tacode, const char* flagFailure = kFlagFailureText);
    // What a purchase runs after its form's checks: the risk-tip setting must be there, then the
    // summary (setting "1" and a fund of product type "0"), the first-trade disclosure and the
    // subscription suitability check.
    bool RunPurchaseSteps(const SPurchaseFund& fund, const std::string& openRiskTipBook,
                          const char* flagFailure = kFlagFailureText);
    // The suitability check of a subscription: the notice confirmed and its signing recorded
    // (the order's serial is then the base's), and for a high-risk fund its disclosure page.
    bool RunSubscriptionSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile,
                                    const char* tacode);
    // The suitability check of a conversion: the notice and the disclosure pages confirmed;
    // *signtype is what the view signs with after its own confirmation (version "1.0").
    bool RunConversionSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile,
                                  std::string* signtype);

    // The high-risk and the ordinary disclosure pages.
    [[nodiscard]] std::string HighRiskPage() const;
    [[nodiscard]] std::string DisclosurePage() const;

private:
    [[nodiscard]] bool ViewGone() const;
    void Box(const std::string& text, const char* caption, unsigned type) const;
    // A failed query's box: its text, or fallback when it has none.
    bool QueryFailed(const std::string& text, const char* fallback) const;
    // The investor refused by the low-risk flag, or the notice not confirmed.
    bool ConfirmSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile, bool* suits,
                            CWebConfirmDlg& dialog);
    bool ConfirmPage(CWebConfirmDlg& dialog, const std::string& address);

    CFundDataReq& m_data;
    CWnd* m_view;
    HWND m_viewHwnd;
    SSigningSettings m_settings;
    SMirelleDeployment m_deployment;
};

}  // namespace mirelle
