/*
 * Reads the order views' links from the deployment settings, passing a default for each key;
 * ProgramOrderViewLinks does so with the program's own settings.
 */
#include "Business/Pentrix/OrderEntry/OrderViewLinks.h"

#include "Common/Utility/CDeploymentSettings.h"

namespace {

constexpr const char* kSection = "OrderViews";

}  // namespace

SOrderViewLinks LoadOrderViewLinks(const CDeploymentSettings& deployment)
{
    // Values are matched to SOrderViewLinks by position, so swapped lines would still compile.
    return {
        deployment.GetString(kSection, "BusinessPage", "https://trade.brokerage.invalid/business"),
        deployment.GetString(kSection, "ShenzhenReitsPage", "https://reits.szse.invalid/projects"),
        deployment.GetString(kSection, "ShanghaiReitsPage", "https://reits.sse.invalid/information"),
        deployment.GetString(kSection, "ServicePhone", "95500"),
    };
}

SOrderViewLinks ProgramOrderViewLinks()
{
    return LoadOrderViewLinks(CDeploymentSettings::ForProgram());
}
