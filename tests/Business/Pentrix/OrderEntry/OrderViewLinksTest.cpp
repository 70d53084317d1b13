#include "Common/TradeHelpers/OrderViewLinks.h"

#include "Common/Controls/OfferedPage.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::string Row(const SOrderViewLinks& links)
{
    return links.businessPage + "|" + links.shenzhenReitsPage + "|" + links.shanghaiReitsPage + "|" +
           links.servicePhone;
}

// The demo deployment names a page of its document peer's site (scripts/run.sh, port 9080) for
// each link, which the peer serves from its folder; a missing page is none (not offered), a
// missing phone keeps the demo's.
TEST(OrderViewLinks, TheDemoNamesPagesItsDocumentPeerServesAndMissingPagesAreNone)
{
    const SOrderViewLinks demo =
        LoadOrderViewLinks(CDeploymentSettings::FromFile(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini"));
    constexpr std::string_view site = "http://127.0.0.1:9080/";
    for (const std::string& page : {demo.businessPage, demo.shenzhenReitsPage, demo.shanghaiReitsPage}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(IsOfferedPage(page));
        ASSERT_TRUE(page.starts_with(site));
        EXPECT_TRUE(std::filesystem::is_regular_file(CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures/" +
                                                     page.substr(site.size())));
    }
    EXPECT_EQ(demo.servicePhone, "95500");
    EXPECT_EQ(Row(LoadOrderViewLinks(CDeploymentSettings::FromFile("/nonexistent/Deployment.ini"))), "|||95500");

    TempFolder folder;
    std::ofstream(folder.File("Deployment.ini"))
        << "[OrderViews]\nBusinessPage=https://hall.example/b\nServicePhone=4008-000-000\n";
    EXPECT_EQ(Row(LoadOrderViewLinks(CDeploymentSettings::FromFile(folder.File("Deployment.ini")))),
              "https://hall.example/b|||4008-000-000");
}

}  // namespace
