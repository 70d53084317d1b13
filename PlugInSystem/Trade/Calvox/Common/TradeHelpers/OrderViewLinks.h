#pragma once

// The installation's addresses and numbers the order views show or open: the brokerage's
// business page, the two exchanges' REITs information pages and the service phone. They belong
// to the brokerage, so they live in section "OrderViews" of the deployment settings. A missing
// page is empty: the installation does not offer it (Common/Controls/OfferedPage.h); a missing
// phone keeps the demo deployment's.
#include <optional>
#include <string>

class CDeploymentSettings;

struct SOrderViewLinks {
    std::string businessPage;
    std::string shenzhenReitsPage;
    std::string shanghaiReitsPage;
    std::string servicePhone;
};

[[nodiscard]] SOrderViewLinks LoadOrderViewLinks(const CDeploymentSettings& deployment);
// The program's deployment settings, read when asked.
[[nodiscard]] SOrderViewLinks ProgramOrderViewLinks();

// What an order confirmation of a REITs security (type "u") adds: the lines asking the investor
// to know the product, the exchange's sentence and its REITs page, by the shareholder's market.
struct SReitsConfirmNote {
    std::string text;  // "\r\n" + the lines + the exchange's sentence, appended to the confirmation
    std::string page;  // shown as the confirmation's link
};

// None for a market other than Shenzhen ("0") and Shanghai ("1"): such an order is not sent.
[[nodiscard]] std::optional<SReitsConfirmNote> ReitsConfirmNote(const SOrderViewLinks& links,
                                                                const std::string& market);
