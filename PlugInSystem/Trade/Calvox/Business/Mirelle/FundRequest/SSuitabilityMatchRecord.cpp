/*
 * Judges whether a fund suits an investor in three steps: table cells are copied into a record of
 * strings, the record is reduced to three yes/no fields, and the verdict requires all of them.
 * Missing data travels as empty strings, so it goes through the same comparisons as real values.
 */
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"

#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/NumberInList.h"

#include <cstdlib>

namespace {

std::string Cell(const CTextTable& table, int row, const char* column, std::size_t width)
{
    // Row 0 holds the column names, so it counts as no data.
    if (row < 1 || row >= table.GetRowCount())
        return {};
    const char* value = table.GetValue(row, column);
    const std::string text = value != nullptr ? value : "";
    return width != 0 ? text.substr(0, width) : text;
}

}  // namespace

SSuitabilityMatchRecord MakeSuitabilityMatchRecord(const char* fundCode, const CTextTable& riskProfile,
                                                   const CTextTable& fundInfo, int fundRow)
{
    using R = SSuitabilityMatchRecord;
    SSuitabilityMatchRecord record;
    record.fundCode = std::string(fundCode != nullptr ? fundCode : "").substr(0, R::kFundCodeWidth);
    record.investorRiskLevel = Cell(riskProfile, 1, "risklevel", R::kCodeWidth);
    record.investorPeriod = Cell(riskProfile, 1, "investmentperiod", R::kCodeWidth);
    record.investorTypes = Cell(riskProfile, 1, "investmenttype", 0);
    record.fundRiskLevel = Cell(fundInfo, fundRow, "risklevel", R::kCodeWidth);
    record.fundPeriod = Cell(fundInfo, fundRow, "investmentperiod", R::kCodeWidth);
    record.fundType = Cell(fundInfo, fundRow, "investmenttype", R::kCodeWidth);
    return record;
}

SSuitabilityFields MatchSuitabilityFields(const SSuitabilityMatchRecord& record)
{
    SSuitabilityFields fields;
    // An investor level of 4 admits fund levels up to 3. An empty one reads as 0 and gives -1,
    // which is below a fund level of 0 or more.
    fields.riskLevel = std::atoi(record.investorRiskLevel.c_str()) - 1 >= std::atoi(record.fundRiskLevel.c_str());
    fields.investmentType = IsNumberInList(record.investorTypes.c_str(), record.fundType.c_str()) != FALSE;
    // An empty fund period reads as 0: it fails for investor period 1 but passes for 3 through the
    // second test.
    fields.period = std::atoi(record.fundPeriod.c_str()) >= std::atoi(record.investorPeriod.c_str()) ||
                    (!record.investorPeriod.empty() && record.investorPeriod[0] == '3');
    return fields;
}

bool IsSuitable(const SSuitabilityMatchRecord& record)
{
    const SSuitabilityFields fields = MatchSuitabilityFields(record);
    return fields.riskLevel && fields.investmentType && fields.period;
}
