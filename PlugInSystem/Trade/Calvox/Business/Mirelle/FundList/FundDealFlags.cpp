/*
 * Keeps two separate fundcode to dealflag maps, each created on first use and alive until the
 * program ends; StoreDealFlags refills one from an answer and DealStateText turns a fund's flag
 * into words.
 */
#include "Business/Mirelle/FundList/FundDealFlags.h"

#include "Common/Request/CTextTable.h"

#include <cstdlib>

FundDealFlagMap& ListViewDealFlags()
{
    static FundDealFlagMap map;
    return map;
}

FundDealFlagMap& SigningViewDealFlags()
{
    static FundDealFlagMap map;
    return map;
}

// Emptying first drops funds absent from the new answer; if a fundcode repeats, its last row wins.
void StoreDealFlags(FundDealFlagMap& map, const CTextTable& answer)
{
    map.clear();
    const int code = answer.GetColumnIndex("fundcode");
    const int flag = answer.GetColumnIndex("dealflag");
    for (int row = 1; row < answer.GetRowCount(); ++row) {
        const char* fund = answer.GetValueAt(row, code);
        if (fund == nullptr)
            continue;
        const char* value = answer.GetValueAt(row, flag);
        map[fund] = value != nullptr ? value : "";
    }
}

const char* DealStateText(const FundDealFlagMap& map, const char* fundCode)
{
    if (fundCode == nullptr)
        return nullptr;
    const auto found = map.find(fundCode);
    if (found == map.end())
        return nullptr;
    switch (std::atoi(found->second.c_str())) {
    case 0: return "待核对";
    case 1: return "核对通过";
    case 2: return "核对需补正";
    default: return nullptr;
    }
}
