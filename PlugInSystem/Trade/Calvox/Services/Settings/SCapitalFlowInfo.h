#pragma once

// The capital-flow and risk-disclosure settings (CapitalFlowInfo.ini), read at load and read
// by the trading screen in this order. Texts are UTF-8, each at most 259 code-page bytes.
#include <string>

struct SCapitalFlowInfo {
    // CapitalFlow
    std::string urlGetCapitalFlow;    // URL_GET_CAPITAL_FLOW
    std::string capitalFlowSignType;  // signtype
    // FlowTip
    std::string urlGetFlowTip;  // URL_GET_FLOW_TIP
    std::string flowTipFuncNo;
    std::string flowTipType;
    std::string flowTipProduceCode;
    std::string flowTipSurveySn;
    std::string flowTipSignTypeCode;
    std::string flowTipTicket;
    // CapitalCommit
    std::string urlRiskCommit;  // URL_RISK_COMMIT
    std::string commitFuncNo;
    std::string commitAccount;
    std::string customerDeadline;
    std::string customerRiskLevel;
    std::string customerVariety;
    std::string czzd;
    std::string deadlineMatchResults;
    std::string matchResults;
    std::string productDeadline;
    std::string productRiskLevel;
    std::string productVariety;
    std::string productCode;
    std::string productName;
    std::string productType;
    std::string riskMatchResults;
    std::string server;
    std::string commitSignTypeCode;
    std::string commitSurveySn;
    std::string tacode;
    std::string commitType;
    std::string varietyMatchResults;
    std::string commitTicket;
    // BaseTip
    std::string riskCommitTipTrue;   // RISK_COMMIT_TIP_TRUE
    std::string riskCommitTipFalse;  // RISK_COMMIT_TIP_FALSE
    std::string riskTips;            // RiskTips0.. joined with CR LF, at most 300 code-page bytes
    bool useTestUrl = false;         // USE_TEST_URL
    bool useTestLog = false;         // USE_TEST_LOG
    std::string testFundId;          // strTestFundId
    bool functionSwitch = false;     // FUNCTION_SWITCH
    // The section names.
    std::string baseTipSection = "BaseTip";
    std::string capitalFlowSection = "CapitalFlow";
    std::string flowTipSection = "FlowTip";
    std::string capitalCommitSection = "CapitalCommit";
};
