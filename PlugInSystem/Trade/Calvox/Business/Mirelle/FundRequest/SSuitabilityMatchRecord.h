#pragma once

// What the suitability check compares: the investor's risk profile (the customer risk answer,
// 411015) against the fund's (its row of the fund information, 410810). The counter's fields
// have fixed widths; each is kept cut to its width, so reading one never runs into the next.
// The investor's list of investment types is kept whole.
#include <string>

class CTextTable;

struct SSuitabilityMatchRecord {
    static constexpr std::size_t kFundCodeWidth = 7;
    static constexpr std::size_t kCodeWidth = 3;

    std::string fundCode;
    std::string investorRiskLevel;
    std::string fundRiskLevel;
    std::string investorPeriod;
    std::string fundPeriod;
    std::string investorTypes;  // separated by ','
    std::string fundType;
};

// The record of fundCode: the investor's fields from the first data row of riskProfile (empty
// without one), the fund's from fundRow of fundInfo (empty when there is no such row).
[[nodiscard]] SSuitabilityMatchRecord MakeSuitabilityMatchRecord(const char* fundCode, const CTextTable& riskProfile,
                                                                 const CTextTable& fundInfo, int fundRow);

// Which of the three fields of the fund agree with the investor's: the investor's risk level
// less one is at least the fund's; the fund's investment type is among the investor's; the
// fund's period is at least the investor's (an investor period beginning with '3' takes any).
// Numbers are read as atoi reads them.
struct SSuitabilityFields {
    bool riskLevel = false;
    bool investmentType = false;
    bool period = false;
};
[[nodiscard]] SSuitabilityFields MatchSuitabilityFields(const SSuitabilityMatchRecord& record);

// The fund suits the investor when all three fields agree; an investor without profile never
// matches.
[[nodiscard]] bool IsSuitable(const SSuitabilityMatchRecord& record);
