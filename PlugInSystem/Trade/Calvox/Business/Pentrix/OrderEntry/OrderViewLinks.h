#pragma once

// The installation's addresses and numbers the order views show or open: the brokerage's
// business page, the two exchanges' REITs information pages and the service phone. They belong
// to the brokerage, so they live in section "OrderViews" of the deployment settings; a missing
// key keeps the demo deployment's value.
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
