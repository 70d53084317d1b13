#include "Common/TradeHelpers/OrderViewLinks.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Row(const SOrderViewLinks& links)
{
    return links.businessPage + "|" + links.shenzhenReitsPage + "|" + links.shanghaiReitsPage + "|" +
           links.servicePhone;
}

TEST(OrderViewLinks, DeploymentFileHoldsTheInstallationsValuesAndMissingKeysKeepTheDemoOnes)
{
    const std::string demo = "https://trade.brokerage.invalid/business|https://reits.szse.invalid/projects|"
                             "https://reits.sse.invalid/information|95500";
    EXPECT_EQ(
        Row(LoadOrderViewLinks(CDeploymentSettings::FromFile(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini"))),
        demo);
    EXPECT_EQ(Row(LoadOrderViewLinks(CDeploymentSettings::FromFile("/nonexistent/Deployment.ini"))), demo);

    TempFolder folder;
    std::ofstream(folder.File("Deployment.ini"))
        << "[OrderViews]\nBusinessPage=https://hall.example/b\nServicePhone=4008-000-000\n";
    EXPECT_EQ(Row(LoadOrderViewLinks(CDeploymentSettings::FromFile(folder.File("Deployment.ini")))),
              "https://hall.example/b|https://reits.szse.invalid/projects|https://reits.sse.invalid/information|"
              "4008-000-000");
}

}  // namespace
