// The capital-flow and risk-disclosure settings (CapitalFlowInfo.ini).
#include "Services/Settings/CSettings.h"

#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"
#include "Services/Settings/RecordFields.h"

namespace {

// Every text is read with a 260-byte buffer.
constexpr std::size_t kTextMaxBytes = 259;
// The joined risk tips are built in a 301-byte buffer: a prompt of at most 300 bytes.
constexpr std::size_t kRiskTipsMaxBytes = 300;

}  // namespace

// Fills m_capitalFlow in place. The section names are taken from that same struct, so they must
// already be set when this runs; nothing here changes them.
void CSettings::ReadCapitalFlowInfo(const std::string& path)
{
    SCapitalFlowInfo& c = m_capitalFlow;
    // A missing key gives an empty text, which replaces whatever an earlier read left in the
    // member.
    auto text = [&](const std::string& section, std::string_view key, std::string& out) {
        out = CutToCodePageBytes(plat::GetProfileString(path, section, key, ""), kTextMaxBytes);
    };
    // Any number other than 0 turns a flag on; a missing key reads as 0 and turns it off.
    auto flag = [&](const std::string& section, std::string_view key, bool& out) {
        out = plat::GetProfileInt(path, section, key, 0) != 0;
    };

    const std::string& flow = c.capitalFlowSection;
    text(flow, "URL_GET_CAPITAL_FLOW", c.urlGetCapitalFlow);
    text(flow, "signtype", c.capitalFlowSignType);

    // Keys such as funcNo, type, survey_sn and ticket also occur in the commit section, so each
    // section fills members of its own.
    const std::string& tip = c.flowTipSection;
    text(tip, "URL_GET_FLOW_TIP", c.urlGetFlowTip);
    text(tip, "funcNo", c.flowTipFuncNo);
    text(tip, "type", c.flowTipType);
    text(tip, "produce_code", c.flowTipProduceCode);
    text(tip, "survey_sn", c.flowTipSurveySn);
    text(tip, "signtype_code", c.flowTipSignTypeCode);
    text(tip, "ticket", c.flowTipTicket);

    const std::string& commit = c.capitalCommitSection;
    text(commit, "URL_RISK_COMMIT", c.urlRiskCommit);
    text(commit, "funcNo", c.commitFuncNo);
    text(commit, "account", c.commitAccount);
    text(commit, "customerDeadline", c.customerDeadline);
    text(commit, "customerRiskLevel", c.customerRiskLevel);
    text(commit, "customerVariety", c.customerVariety);
    text(commit, "czzd", c.czzd);
    text(commit, "deadlineMatchResults", c.deadlineMatchResults);
    text(commit, "matchResults", c.matchResults);
    text(commit, "productDeadline", c.productDeadline);
    text(commit, "productRiskLevel", c.productRiskLevel);
    text(commit, "productVariety", c.productVariety);
    text(commit, "product_code", c.productCode);
    text(commit, "product_name", c.productName);
    text(commit, "product_type", c.productType);
    text(commit, "riskMatchResults", c.riskMatchResults);
    text(commit, "server", c.server);
    text(commit, "signtype_code", c.commitSignTypeCode);
    text(commit, "survey_sn", c.commitSurveySn);
    text(commit, "tacode", c.tacode);
    text(commit, "type", c.commitType);
    text(commit, "varietyMatchResults", c.varietyMatchResults);
    text(commit, "ticket", c.commitTicket);

    const std::string& base = c.baseTipSection;
    text(base, "RISK_COMMIT_TIP_TRUE", c.riskCommitTipTrue);
    text(base, "RISK_COMMIT_TIP_FALSE", c.riskCommitTipFalse);

    // The lines are joined with CR LF; the prompt holds at most 300 bytes, so the reading
    // stops once that is reached however large the count in the file is.
    const int count = plat::GetProfileInt(path, base, "RiskTipsCount", 0);
    std::string tips;
    std::size_t tipsBytes = 0;
    // Keys count from RiskTips0, and a zero or negative count leaves the prompt empty. The last
    // line may overshoot: two lines of 259 bytes make 259 + 2 + 259 = 520, which the cut after the
    // loop brings down to 300.
    for (int i = 0; i < count && tipsBytes < kRiskTipsMaxBytes; ++i) {
        std::string line;
        text(base, "RiskTips" + std::to_string(i), line);
        // The break depends on the index, not on the text, so a missing key still adds an empty
        // line. Those two bytes also end the loop when a huge count has no keys behind it: 150
        // breaks reach 300.
        if (i > 0) {
            tips += "\r\n";
            tipsBytes += 2;
        }
        tips += line;
        // Counted in GBK because the limit is in code-page bytes: a Chinese character usually
        // takes 3 bytes in tips but 2 here.
        tipsBytes += plat::Utf8ToGbk(line).size();
    }
    c.riskTips = CutToCodePageBytes(tips, kRiskTipsMaxBytes);

    flag(base, "USE_TEST_URL", c.useTestUrl);
    flag(base, "USE_TEST_LOG", c.useTestLog);
    text(base, "strTestFundId", c.testFundId);
    flag(base, "FUNCTION_SWITCH", c.functionSwitch);
}
