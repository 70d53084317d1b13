/*
 * Holds the constant list of the plug-in's menu windows and hands it out as a view. When the host
 * reports its main frame, CMirelleObject::RegisterBusinessWindows takes this list as its default
 * argument and passes it on with the central manager. A row pairs a full menu path with a static
 * maker function, a form number and a flag, so the table itself creates no window. Rows may share
 * a maker and a form: the fourteen rows of form 11007 all name CFundListDataView, and the path
 * tells them apart, while the two rows of form 11000 differ in their flag as well.
 */
#include "Business/Mirelle/Plugin/MirelleWindowTable.h"

#include "Business/Mirelle/Customer/CFundOpenAccount.h"
#include "Business/Mirelle/Customer/CModifyCustInfoView.h"
#include "Business/Mirelle/EContract/CECSignView.h"
#include "Business/Mirelle/ExchangeTrade/CETFTradeView.h"
#include "Business/Mirelle/ExchangeTrade/CStructuredFundView.h"
#include "Business/Mirelle/FundCancel/CCancelOrderWnd.h"
#include "Business/Mirelle/FundList/CFundListDataView.h"
#include "Business/Mirelle/FundList/CFundSharesView.h"
#include "Business/Mirelle/FundPlan/CFundAIPView.h"
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"
#include "Business/Mirelle/OTCHoldings/CFundConvertView.h"
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"
#include "Business/Mirelle/OTCHoldings/CSetSharesTypeView.h"
#include "Business/Mirelle/OTCTrade/COTCFundBuy.h"
#include "Business/Mirelle/OTCTrade/COTCFundTips.h"

namespace {

// Each row gets its class's maker here when the class is built; until then the row is skipped
// as a prototype that cannot be made. The classes, by row:
// CMarketFundTradeView (1-6), CETFTradeView (7-10), CStructuredFundView (11, 12),
// CFundListDataView (13-16, 23, 24, 27-34), COTCFundBuy (17, 18), CFundRedeemWnd (19),
// CCancelOrderWnd (20, 21), CSetSharesTypeView (22), CFundOpenAccount (25), CFundSharesView (26),
// CFundConvertView (35), CFundAIPView (36), CECSignView (37), CModifyCustInfoView (38),
// COTCFundTips (39).
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\基金\\场内基金\\场内开放式基金\\基金认购", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\场内开放式基金\\申购申赎", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\实时申赎货币基金\\基金认购", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\实时申赎货币基金\\基金申购", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\实时申赎货币基金\\基金赎回", &CMarketFundTradeView::MakePrototype, 11019, true},
    {"\\基金\\场内基金\\货币ETF基金\\基金认购", &CETFTradeView::MakePrototype, 11020, true},
    {"\\基金\\场内基金\\货币ETF基金\\基金申购", &CETFTradeView::MakePrototype, 11020, true},
    {"\\基金\\场内基金\\货币ETF基金\\基金赎回", &CETFTradeView::MakePrototype, 11020, true},
    {"\\基金\\场内基金\\ETF基金\\基金认购", &CETFTradeView::MakePrototype, 11020, true},
    {"\\基金\\场内基金\\分级基金分拆合并\\基金合并", &CStructuredFundView::MakePrototype, 11021, true},
    {"\\基金\\场内基金\\分级基金分拆合并\\基金分拆", &CStructuredFundView::MakePrototype, 11021, true},
    {"\\基金\\场内基金\\场内基金查询\\当日委托查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场内基金\\场内基金查询\\当日成交查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场内基金\\场内基金查询\\历史委托查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场内基金\\场内基金查询\\历史成交查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场外基金\\基金认购", &COTCFundBuy::MakePrototype, 11000, false},
    {"\\基金\\场外基金\\基金申购", &COTCFundBuy::MakePrototype, 11000, true},
    {"\\基金\\场外基金\\基金赎回", &CFundRedeemWnd::MakePrototype, 11004, false},
    {"\\基金\\场外基金\\基金撤单", &CCancelOrderWnd::MakePrototype, 11006, false},
    {"\\基金\\场外基金\\基金冷静期撤单", &CCancelOrderWnd::MakePrototype, 11006, true},
    {"\\基金\\场外基金\\基金分红设置", &CSetSharesTypeView::MakePrototype, 11008, false},
    {"\\基金\\场外基金\\基金开户信息\\基金公司", &CFundListDataView::MakePrototype, 11007, false},
    {"\\基金\\场外基金\\基金开户信息\\基金账号", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场外基金\\基金开户信息\\基金开户", &CFundOpenAccount::MakePrototype, 115, false},
    {"\\基金\\场外基金\\场外基金查询\\基金份额查询", &CFundSharesView::MakePrototype, 11009, false},
    {"\\基金\\场外基金\\场外基金查询\\基金代码查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场外基金\\场外基金查询\\基金委托查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场外基金\\场外基金查询\\基金成交查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\场外基金\\场外基金查询\\基金冷静期查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\资管产品电子合同\\电子合同查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\资管产品电子合同\\电子合同状态查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\客户风险级别查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\股票\\客户风险级别查询", &CFundListDataView::MakePrototype, 11007, true},
    {"\\基金\\基金转换", &CFundConvertView::MakePrototype, 11012, false},
    {"\\基金\\基金定投", &CFundAIPView::MakePrototype, 11013, false},
    {"\\基金\\资管产品电子合同\\电子合同签署", &CECSignView::MakePrototype, 11011, false},
    {"\\股票\\修改资料", &CModifyCustInfoView::MakePrototype, 11016, false},
    {"\\基金\\场外基金", &COTCFundTips::MakePrototype, 11031, false},
};

}  // namespace

// The row numbers in the comment above the table count from 1, so a row inserted in the middle
// shifts the numbers of all later ones there. The last part of a path is not unique: "基金认购" ends
// five of them, so only the full path identifies a row. Rows 17 and 18 repeat the paths and flags
// of the two tables in OTCFundBuyForms.cpp, and a renamed path has to change in both places to
// stay equal. The branch path of row 39 is the parent of rows 17 to 30 and is registered after
// them.
std::span<const SBusinessWindowEntry> MirelleWindowTable()
{
    // The array converts to a span without copying a row; the span outlives the call because the
    // array has static storage.
    return kEntries;
}
