/*
 * Reads the order views' pages and phone from the deployment settings, and builds from them the
 * extra note for a REITs confirmation. ReitsConfirmNote works on links already loaded, so it reads
 * no settings itself.
 */
#include "Common/TradeHelpers/OrderViewLinks.h"

#include "Common/Utility/CDeploymentSettings.h"

namespace {

constexpr const char* kSection = "OrderViews";

}  // namespace

// The values fill SOrderViewLinks by position, so their order must follow its fields; all four are
// strings, and a swap would compile unnoticed.
SOrderViewLinks LoadOrderViewLinks(const CDeploymentSettings& deployment)
{
    return {
        deployment.GetString(kSection, "BusinessPage", ""),
        deployment.GetString(kSection, "ShenzhenReitsPage", ""),
        deployment.GetString(kSection, "ShanghaiReitsPage", ""),
        deployment.GetString(kSection, "ServicePhone", "95500"),
    };
}

SOrderViewLinks ProgramOrderViewLinks()
{
    return LoadOrderViewLinks(CDeploymentSettings::ForProgram());
}

// Compares the whole market text. The note is returned even when the page is empty, so the caller
// must handle an empty link.
std::optional<SReitsConfirmNote> ReitsConfirmNote(const SOrderViewLinks& links, const std::string& market)
{
    const char* exchange = nullptr;
    std::string page;
    if (market == "0") {
        exchange = "您可登录深交所网站查询产品信息：";
        page = links.shenzhenReitsPage;
    } else if (market == "1") {
        exchange = "您可登录上交所网站查询产品信息：";
        page = links.shanghaiReitsPage;
    } else {
        return std::nullopt;
    }
    return SReitsConfirmNote{
        std::string("\r\n") +
            "您交易REITs产品前应确认了解产品特征及主要风险，\r\n若您已阅读并确认请选择“确定”，否则选择“取消”。\r\n" +
            exchange,
        page};
}
