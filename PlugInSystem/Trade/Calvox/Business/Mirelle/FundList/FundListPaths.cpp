/*
 * Maps menu paths to the list each one opens. kListPaths describes the generic list's windows and
 * kOtherPaths adds paths that are recognised but have no such description, so FundListPathOf can
 * name a path for which FindFundListPath returns null. The lookups scan the constant tables from
 * the top and ignore the case of ASCII letters in menu paths.
 */
#include "Business/Mirelle/FundList/FundListPaths.h"

#include "Platform/AsciiCase.h"

#include <iterator>

namespace {

// Each path value appears once, but a kind may repeat: both e-contract queries use
// EContractStatus, so a row cannot be identified by its kind. The four exchange rows take a stock
// query's path as their column key, and the other rows leave it null.
constexpr SFundListPath kListPaths[] = {
    {"\\基金\\场外基金\\基金开户信息\\基金公司", EFundListPath::FundCompanies, EFundKind::FundCompanies, false, nullptr,
     "基金公司", EFundRowColour::Blue},
    {"\\基金\\场外基金\\基金开户信息\\基金账号", EFundListPath::FundAccounts, EFundKind::FundAccounts, false, nullptr,
     "基金开户", EFundRowColour::Blue},
    {"\\基金\\场外基金\\场外基金查询\\基金代码查询", EFundListPath::FundCodes, EFundKind::OtcFundList, false, nullptr,
     "基金代码", EFundRowColour::Blue},
    {"\\基金\\场外基金\\场外基金查询\\基金委托查询", EFundListPath::FundOrders, EFundKind::FundOrderHistory, true,
     nullptr, "委托查询", EFundRowColour::Red},
    {"\\基金\\场外基金\\场外基金查询\\基金成交查询", EFundListPath::FundTrades, EFundKind::FundTradeHistory, true,
     nullptr, "成交查询", EFundRowColour::Blue},
    {"\\基金\\场外基金\\场外基金查询\\基金冷静期查询", EFundListPath::CoolingOffOrders, EFundKind::CoolingOffOrders,
     false, nullptr, "基金冷静期查询", EFundRowColour::Red},
    {"\\基金\\资管产品电子合同\\电子合同查询", EFundListPath::EContracts, EFundKind::EContractStatus, false, nullptr,
     "电子合同查询", EFundRowColour::Blue},
    // Its table is the kept fund list the view holds itself; the kind is the 410888 it sends.
    {"\\基金\\资管产品电子合同\\电子合同状态查询", EFundListPath::EContractStatus, EFundKind::EContractStatus, false,
     nullptr, "电子合同状态查询", EFundRowColour::Blue},
    {"\\基金\\客户风险级别查询", EFundListPath::FundRiskLevel, EFundKind::RiskSurvey, false, nullptr,
     "客户风险级别查询", EFundRowColour::Blue},
    {"\\股票\\客户风险级别查询", EFundListPath::StockRiskLevel, EFundKind::RiskSurvey, false, nullptr,
     "客户风险级别查询", EFundRowColour::Blue},
    {"\\基金\\场内基金\\场内基金查询\\当日委托查询", EFundListPath::ExchangeOrders, EFundKind::ExchangeOrders, false,
     "\\股票\\查询\\当日委托", "当日委托查询", EFundRowColour::RedForBuy},
    {"\\基金\\场内基金\\场内基金查询\\当日成交查询", EFundListPath::ExchangeTrades, EFundKind::ExchangeTrades, false,
     "\\股票\\查询\\当日成交", "当日成交查询", EFundRowColour::RedForBuy},
    {"\\基金\\场内基金\\场内基金查询\\历史委托查询", EFundListPath::ExchangeOrderHistory,
     EFundKind::ExchangeOrderHistory, true, "\\股票\\查询\\历史委托", "历史委托查询", EFundRowColour::RedForBuy},
    {"\\基金\\场内基金\\场内基金查询\\历史成交查询", EFundListPath::ExchangeTradeHistory,
     EFundKind::ExchangeTradeHistory, true, "\\股票\\查询\\历史成交", "历史成交查询", EFundRowColour::RedForBuy},
};

struct SOtherPath {
    const char* menuPath;
    EFundListPath path;
};

// A path belongs here when cell texts need to recognise it but the generic list has no row for it.
constexpr SOtherPath kOtherPaths[] = {
    {kFundSharesPath, EFundListPath::FundShares},
    {"\\基金\\场外基金\\基金分红设置", EFundListPath::DividendSetting},
    {"\\基金\\资管产品电子合同\\电子合同签署", EFundListPath::EContractSigning},
};

}  // namespace

// The result points into a constant table, so it stays valid for the whole run and must not be
// freed.
const SFundListPath* FindFundListPath(std::string_view menuPath)
{
    for (const SFundListPath& row : kListPaths)
        if (plat::EqualsNoCase(menuPath, row.menuPath))
            return &row;
    return nullptr;
}

const SFundListPath* FindFundListPath(EFundListPath path)
{
    for (const SFundListPath& row : kListPaths)
        if (row.path == path)
            return &row;
    return nullptr;
}

// The generic rows are tried first, then the others; an empty or unlisted path gives Other.
EFundListPath FundListPathOf(std::string_view menuPath)
{
    if (const SFundListPath* row = FindFundListPath(menuPath))
        return row->path;
    for (const SOtherPath& row : kOtherPaths)
        if (plat::EqualsNoCase(menuPath, row.menuPath))
            return row.path;
    return EFundListPath::Other;
}

// GetFundListCellText uses this to grant two list rows to an answer that may hold just one.
bool IsRiskLevelPath(EFundListPath path)
{
    return path == EFundListPath::FundRiskLevel || path == EFundListPath::StockRiskLevel;
}
