/*
 * Collects the brokerage's texts and document prefixes from three settings sections at each call,
 * and builds document addresses from them.
 */
#include "Business/Mirelle/Shared/SMirelleDeployment.h"

#include "Common/TradeHelpers/DocumentPath.h"
#include "Common/Utility/CDeploymentSettings.h"

SMirelleDeployment ReadMirelleDeployment()
{
    const CDeploymentSettings settings = CDeploymentSettings::ForProgram();
    SMirelleDeployment deployment;
    deployment.companyName = settings.GetString("FundPlugin", "CompanyName");
    deployment.webSite = settings.GetString("FundPlugin", "WebSite");
    deployment.onlineBusinessName = settings.GetString("FundPlugin", "OnlineBusinessName");
    deployment.onlineBusinessSite = settings.GetString("FundPlugin", "OnlineBusinessSite");
    deployment.hotline = settings.GetString("OrderViews", "ServicePhone");
    deployment.documentPrefix = settings.GetString("FundDocumentService", "DocumentPrefix");
    deployment.testDocumentPrefix = settings.GetString("FundPlugin", "TestDocumentPrefix");
    return deployment;
}

std::string FundDocumentAddress(const SMirelleDeployment& deployment, int useTestUrl, std::string_view path)
{
    const std::string& prefix = useTestUrl != 0 ? deployment.testDocumentPrefix : deployment.documentPrefix;
    // An empty result is the only sign of refusal. With useTestUrl 1 and no test prefix it is
    // empty too: the production prefix is not tried instead.
    if (path.empty() || prefix.empty() || !IsSafeDocumentPath(path))
        return {};
    // Nothing is put between the two, so the prefix must bring its own final '/'.
    return prefix + std::string(path);
}
