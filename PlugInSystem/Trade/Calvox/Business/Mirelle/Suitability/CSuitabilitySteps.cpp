/*
 * Runs the checks that stand between a fund order form and the order, one blocking step at a time.
 * A step queries or signs through the shared m_data, shows a box or dialog, and answers false as
 * soon as something fails or is declined, which stops the callers above it. RunPurchaseSteps
 * chains the summary, first-trade and subscription steps; the signature gate and the conversion
 * check are called on their own. Since dialogs and waits let the view be closed meanwhile,
 * ViewGone is asked after them, before going on or showing another box.
 */
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"

#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/Shared/IMirelleServices.h"
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CConfirmDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Business/Mirelle/Suitability/FundDocumentDialogs.h"
#include "Common/Request/CTextTable.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"

#include <cstdlib>
#include <utility>

namespace mirelle {
namespace {

constexpr std::uint32_t kGateWaitMs = 30'000;
constexpr const char* kLowRiskText =
    "您好，由于您的风险承受能力为[保守型(最低类型)]，我们不能向您销售或提供高于您风险等级的金融产品及服务！";

// Strips spaces only, not tabs or line ends; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Turns a null cell into an empty text, since a std::string must not be built from a null pointer.
std::string Value(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

}  // namespace

SSigningSettings PluginSigningSettings()
{
    SSigningSettings settings;
    if (const IMirelleServices* plugin = MirelleServices()) {
        const SRiskTipSettings& tips = plugin->GetRiskTipSettings();
        // The list is matched to SSigningSettings by position, so its order must follow the
        // struct's. Without the plug-in the defaults stay: empty texts and useTestUrl 0.
        settings = {
            tips.bookType,           tips.bookVersion,           tips.suitableSignType, tips.suitableSignVersion,
            tips.unsuitableSignType, tips.unsuitableSignVersion, tips.useTestUrl};
    }
    return settings;
}

std::string PluginOpenRiskTipBook()
{
    const IMirelleServices* plugin = MirelleServices();
    return plugin != nullptr ? plugin->GetRiskTipSettings().isOpenRiskTipBook : std::string();
}

CSuitabilitySteps::CSuitabilitySteps(CFundDataReq& data, CWnd* view, SSigningSettings settings,
                                     SMirelleDeployment deployment)
    : m_data(data), m_view(view), m_viewHwnd(view != nullptr ? view->GetSafeHwnd() : kNullHwnd),
      m_settings(std::move(settings)), m_deployment(std::move(deployment))
{
}

bool CSuitabilitySteps::ViewGone() const
{
    // Looks the window up by its handle and never follows m_view, which may dangle once the view
    // is destroyed. A null view counts as gone from the start, so steps built without one do not
    // go on.
    return m_viewHwnd == kNullHwnd || CWnd::FromHandle(m_viewHwnd) == nullptr;
}

void CSuitabilitySteps::Box(const std::string& text, const char* caption, unsigned type) const
{
    (void)plat::MessageBox(m_viewHwnd, text, caption, type);
}

// The answer is always false, so that a caller can show the box and end its step in one return.
bool CSuitabilitySteps::QueryFailed(const std::string& text, const char* fallback) const
{
    if (!ViewGone())
        Box(text.empty() ? fallback : text, "错误", MB_OK);
    return false;
}

bool CSuitabilitySteps::PassSignatureGate(const char* timeoutText, bool noticeAfterTimeout)
{
    // Only this request's answer may pass the gate, never one kept from before.
    m_data.ClearTable(EFundKind::EContractAgreement);
    // The request runs in the background: PumpUntil keeps messages flowing until its id is back to
    // 0, for at most 30 seconds, or until the view's window goes away.
    m_data.RequestEContractAgreement();
    const plat::WaitOutcome outcome = plat::PumpUntil(
        [this] { return m_data.RequestId(EFundKind::EContractAgreement) == 0; }, kGateWaitMs, m_viewHwnd);
    if (outcome == plat::WaitOutcome::WindowGone || ViewGone())
        return false;
    if (outcome == plat::WaitOutcome::TimedOut) {
        Box(timeoutText, "提示", MB_ICONINFORMATION);
        // With noticeAfterTimeout set, the code goes on to read the table, which was cleared
        // before the request; if it is still without a data row, the notice follows the time-out
        // box.
        if (!noticeAfterTimeout || ViewGone())
            return false;
    }
    const CTextTable& answer = m_data.Table(EFundKind::EContractAgreement);
    const char* status = answer.GetRowCount() > 1 ? answer.GetValue(1, "status") : nullptr;
    // Any status other than "0" passes, so "1" goes on. A "0", a null cell or an answer with only
    // its title row leads to the notice.
    if (status != nullptr && std::string(status) != "0")
        return true;
    CConfirmDlg dialog(m_deployment.onlineBusinessName, m_deployment.onlineBusinessSite, m_deployment.hotline, m_view);
    (void)dialog.DoModal();
    return false;
}

bool CSuitabilitySteps::RunSummaryStep(const char* code, const char* tacode)
{
    std::string path;
    // path serves two ends: the document's path on success, and the error text for the box on
    // failure.
    if (!m_data.QueryFundSummaryDoc(code, &path))
        return QueryFailed(path, "获取基金概要信息失败！");
    const std::string address = FundDocumentAddress(m_deployment, m_settings.useTestUrl, path);
    if (address.empty()) {
        Box("为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！", "提示", MB_OK);
        return false;
    }
    // Closing the view during the dialog counts as a refusal even if OK was pressed, so nothing is
    // signed for a view that is gone.
    if (RunFundDocumentDialog(EFundDocument::Summary, address, m_view) != IDOK || ViewGone())
        return false;
    std::string error;
    if (m_data.SignFundRiskDisclosure(m_settings.bookType.c_str(), m_settings.bookVersion.c_str(), tacode, code,
                                      &error))
        return true;
    if (!ViewGone())
        Box(error, "提示", MB_ICONINFORMATION);
    return false;
}

bool CSuitabilitySteps::RunFirstTradeStep(const char* code, const char* tacode, const char* flagFailure)
{
    std::string flag;
    if (!m_data.QueryFirstTradeRiskFlag(code, &flag))
        return QueryFailed(flag, flagFailure);
    // A flag other than "1" means there is nothing to disclose, and the step succeeds without a
    // document or a signing. Trimming lets a padded " 1" count as "1".
    if (Trimmed(flag) != "1")
        return true;
    std::string path;
    if (!m_data.QueryRiskBookDoc(code, &path))
        return QueryFailed(path, "获取基金风险揭示书信息失败！");
    const std::string address = FundDocumentAddress(m_deployment, m_settings.useTestUrl, path);
    if (address.empty()) {
        Box("为了确保您的权益，该产品目前没检索到风险揭示书，我们会尽快解决，也可以拨打" + m_deployment.hotline +
                "进行反馈，造成不便，还请见谅！",
            "错误", MB_OK);
        return false;
    }
    if (RunFundDocumentDialog(EFundDocument::RiskTip, address, m_view) != IDOK || ViewGone())
        return false;
    std::string error;
    // The version is read from m_data only now, after QueryRiskBookDoc and the reading, and is
    // used for the signing at once.
    if (m_data.SignFundRiskDisclosure("首次交易风险揭示书", m_data.GetRiskBookVersion().c_str(), tacode, code, &error))
        return true;
    if (!ViewGone())
        Box(error, "提示", MB_ICONINFORMATION);
    return false;
}

bool CSuitabilitySteps::RunPurchaseSteps(const SPurchaseFund& fund, const std::string& openRiskTipBook,
                                         const char* flagFailure)
{
    if (openRiskTipBook.empty()) {
        Box("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const std::string tacode = Value(fund.funds, fund.fundRow, "tacode");
    // The summary step runs only if both conditions hold, because && stops at the first that
    // fails; for other funds the purchase goes straight to the first-trade step.
    if (openRiskTipBook == "1" && Value(fund.funds, fund.fundRow, "ofprodtype") == "0" &&
        (!RunSummaryStep(fund.code, tacode.c_str()) || ViewGone()))
        return false;
    if (!RunFirstTradeStep(fund.code, tacode.c_str(), flagFailure) || ViewGone())
        return false;
    // The record is read now: the fund's row is the one the form took, whatever came meanwhile.
    const SSuitabilityMatchRecord record =
        MakeSuitabilityMatchRecord(fund.code, fund.riskProfile, fund.funds, fund.fundRow);
    return RunSubscriptionSuitability(record, fund.riskProfile, tacode.c_str()) && !ViewGone();
}

std::string CSuitabilitySteps::HighRiskPage() const
{
    return m_deployment.webSite.empty() ? "" : m_deployment.webSite + "/main/include/sdxgfxjss.html";
}

std::string CSuitabilitySteps::DisclosurePage() const
{
    return m_deployment.webSite.empty() ? "" : m_deployment.webSite + "/main/include/sdxfxjss.html";
}

// Refuses low-risk investors before any notice is built, so *suits is written only when the check
// gets past that point. The caller needs it to choose the signing that matches the notice shown.
bool CSuitabilitySteps::ConfirmSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile,
                                           bool* suits, CWebConfirmDlg& dialog)
{
    const char* lowRisk = riskProfile.GetRowCount() > 1 ? riskProfile.GetValue(1, "lowriskflag") : nullptr;
    // A missing row or cell lets the check go on, as does "0" or a text that atoi cannot read; "1"
    // refuses.
    if (lowRisk != nullptr && std::atoi(lowRisk) != 0) {
        CAdequacyConfirmDlg refusal(m_view);
        refusal.m_text = kLowRiskText;
        (void)refusal.DoModal();
        return false;
    }
    *suits = IsSuitable(record);
    const std::string html = *suits ? m_data.BuildSuitableNoticeHtml(record, m_deployment.companyName)
                                    : m_data.BuildUnsuitableNoticeHtml(record, m_deployment.companyName);
    // The kind is given outright, so links inside the notice cannot make the dialog take it for an
    // address.
    dialog.SetPage(CWebConfirmDlg::EPage::Html, html);
    return dialog.DoModal() == IDOK && !ViewGone();
}

bool CSuitabilitySteps::ConfirmPage(CWebConfirmDlg& dialog, const std::string& address)
{
    dialog.SetPage(CWebConfirmDlg::EPage::Address, address);
    return dialog.DoModal() == IDOK && !ViewGone();
}

bool CSuitabilitySteps::RunSubscriptionSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile,
                                                   const char* tacode)
{
    // One dialog object serves both the notice and the later page; SetPage changes its content
    // before each DoModal.
    CWebConfirmDlg dialog;
    bool suits = false;
    if (!ConfirmSuitability(record, riskProfile, &suits, dialog))
        return false;
    // The signing must name the notice the investor has just confirmed, so type and version are
    // both picked by the same flag.
    const std::string& type = suits ? m_settings.suitableType : m_settings.unsuitableType;
    const std::string& version = suits ? m_settings.suitableVersion : m_settings.unsuitableVersion;
    std::string error;
    if (!m_data.SignFundRiskDisclosure(type.c_str(), version.c_str(), tacode, record.fundCode.c_str(), &error)) {
        if (!ViewGone())
            Box(error, "提示", MB_ICONINFORMATION);
        return false;
    }
    // Level "4" opens the high-risk page and "3" does not; a text without a leading number reads
    // as 0 and skips it. The suitability signing has already been made here, so declining the page
    // stops the order but does not undo that record.
    if (std::atoi(record.fundRiskLevel.c_str()) > 3 && !ConfirmPage(dialog, HighRiskPage()))
        return false;
    return true;
}

// Unlike the subscription check, this signs nothing itself: it only reports the type through
// signtype, which may be null and is left untouched when any page is declined.
bool CSuitabilitySteps::RunConversionSuitability(const SSuitabilityMatchRecord& record, const CTextTable& riskProfile,
                                                 std::string* signtype)
{
    CWebConfirmDlg dialog;
    bool suits = false;
    if (!ConfirmSuitability(record, riskProfile, &suits, dialog))
        return false;
    std::string type = "sdxfxjss";
    // A level above 3 adds the high-risk page in front of the ordinary one and changes the type;
    // at level 3 or below only the ordinary page is shown and the type stays "sdxfxjss".
    if (std::atoi(record.fundRiskLevel.c_str()) > 3) {
        if (!ConfirmPage(dialog, HighRiskPage()))
            return false;
        type = "sdxgfxjss";
    }
    if (!ConfirmPage(dialog, DisclosurePage()))
        return false;
    if (signtype != nullptr)
        *signtype = type;
    return true;
}

}  // namespace mirelle
