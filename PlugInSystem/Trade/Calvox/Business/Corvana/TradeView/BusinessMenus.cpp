/*
 * Builds each menu page as a fresh tree of entries, returned by value, so a caller may change its
 * copy freely. Leaves makes a run of entries that share an image, Group wraps children under a
 * closed-folder image, and Append joins a run to the page being built. The order of the calls is
 * the order on the page. Texts are also the parts of the menu path, so changing one changes the
 * path that its entry, or everything below its group, is opened by.
 */
#include "Business/Corvana/TradeView/BusinessMenus.h"

#include <initializer_list>
#include <utility>

namespace {

// Leaves of one image.
std::vector<SMenuEntry> Leaves(int image, std::initializer_list<const char*> texts)
{
    // The entries get no children and keep landing false, which makes them plain leaves.
    std::vector<SMenuEntry> entries;
    for (const char* text : texts)
        entries.push_back(SMenuEntry{text, image, {}});
    return entries;
}

SMenuEntry Group(const char* text, std::vector<SMenuEntry> children)
{
    // A group starts with the closed image and without a landing page; a caller that wants one
    // sets the flag afterwards, as FundMenu does.
    return SMenuEntry{text, menu_image::kGroupClosed, std::move(children)};
}

void Append(std::vector<SMenuEntry>& to, std::vector<SMenuEntry> entries)
{
    // The vector is taken by value, so its entries can be moved out without touching anything the
    // caller still holds.
    for (SMenuEntry& e : entries)
        to.push_back(std::move(e));
}

}  // namespace

std::vector<SMenuEntry> StockMenu(int productId)
{
    std::vector<SMenuEntry> m = {{"买入", menu_image::kBuy, {}},
                                 {"卖出", menu_image::kSell, {}},
                                 {"市价买入", menu_image::kBuy, {}},
                                 {"市价卖出", menu_image::kSell, {}}};
    // For product 3 this entry takes index 4 and moves "撤单" from 4 to 5. Positions therefore
    // differ between editions, and an entry should be found by its text or path.
    if (productId == kConditionalOrderProduct)
        m.push_back({"条件下单", menu_image::kFunction, {}});
    Append(m, {{"撤单", menu_image::kCancel, {}}, {"对买对卖", menu_image::kFunction, {}}});
    m.push_back(Group("盘后定价委托", Leaves(menu_image::kSpecial, {"盘后固定价格买入", "盘后固定价格卖出"})));
    m.push_back(
        Group("查询", Leaves(menu_image::kFunction, {"资金股份", "当日委托", "当日成交", "成交汇总查询", "历史委托",
                                                     "历史成交", "资金流水", "当日资金流水", "交割单"})));
    // The group and its first leaf share a text, so the leaf's path ends in "\新股申购\新股申购". A search
    // by text alone would meet the group first.
    m.push_back(
        Group("新股申购", Leaves(menu_image::kFunction, {"新股申购", "北交所新股申购", "新股批量申购",
                                                         "新股申购中签顺序设置", "新股申购待缴款查询", "可申购新股查询",
                                                         "配号查询", "中签查询", "历史中签查询", "新股申购额度查询"})));
    m.push_back(Group("银证业务", Leaves(menu_image::kFunction, {"银证转账", "银行余额", "转账查询"})));
    m.push_back(Group("网络投票", Leaves(menu_image::kFunction, {"投票", "投票查询"})));
    // Written out instead of built with Leaves, because the two entries need different images.
    m.push_back(
        Group("批量委托", {{"单账户批量买入", menu_image::kBuy, {}}, {"单账户批量卖出", menu_image::kSell, {}}}));
    m.push_back(Group("预受要约", Leaves(menu_image::kFunction, {"要约申报", "要约解除", "要约查询"})));
    m.push_back(Group("其他业务", Leaves(menu_image::kFunction, {"权证行权", "转股回售"})));
    Append(m, Leaves(menu_image::kFunction,
                     {"修改资料", "预埋单", "修改密码", "股东列表", "客户风险级别查询", "客户风险级别评测"}));
    return m;
}

// Some texts under "查询" also stand in the stock page's group of that name; only the page at the
// head of the path tells them apart.
std::vector<SMenuEntry> BondMenu()
{
    std::vector<SMenuEntry> m =
        Leaves(menu_image::kFunction, {"债券买入", "债券卖出", "可转债申购", "可转债批量申购", "融资回购", "融券回购",
                                       "质押券入库", "质押券出库", "债券撤单"});
    m.push_back(
        Group("查询", Leaves(menu_image::kFunction, {"资金股份", "当日委托", "当日成交", "成交汇总查询", "历史委托",
                                                     "历史成交", "资金流水", "未到期回购查询", "标准券查询"})));
    return m;
}

std::vector<SMenuEntry> FundMenu()
{
    std::vector<SMenuEntry> m;
    // "基金认购" occurs in four of these groups and again under "场外基金", so a leaf of this page is
    // known only by its full path, such as "\场内基金\ETF基金\基金认购" behind the page name.
    m.push_back(Group(
        "场内基金", {Group("场内开放式基金", Leaves(menu_image::kFunction, {"基金认购", "申购申赎"})),
                     Group("实时申赎货币基金", Leaves(menu_image::kFunction, {"基金认购", "基金申购", "基金赎回"})),
                     Group("货币ETF基金", Leaves(menu_image::kFunction, {"基金认购", "基金申购", "基金赎回"})),
                     Group("ETF基金", Leaves(menu_image::kFunction, {"基金认购"})),
                     Group("分级基金分拆合并", Leaves(menu_image::kFunction, {"基金合并", "基金分拆"})),
                     Group("场内基金查询", Leaves(menu_image::kFunction,
                                                  {"当日委托查询", "当日成交查询", "历史委托查询", "历史成交查询"}))}));
    // The OTC funds: a landing page that sends the investor to the functions below it.
    SMenuEntry otc = Group("场外基金", Leaves(menu_image::kFunction, {"基金认购", "基金申购", "基金赎回",
                                                                      "基金分红设置", "基金撤单", "基金冷静期撤单"}));
    // The subgroups are added after the six direct leaves, so they stand below them. Their leaves
    // lie one level deeper, as in "\场外基金\基金开户信息\基金开户".
    otc.children.push_back(Group("基金开户信息", Leaves(menu_image::kFunction, {"基金开户", "基金公司", "基金账号"})));
    otc.children.push_back(
        Group("场外基金查询", Leaves(menu_image::kFunction, {"基金份额查询", "基金代码查询", "基金委托查询",
                                                             "基金成交查询", "基金冷静期查询"})));
    // Has to be set before the entry is moved into the page, since otc holds nothing dependable
    // after that.
    otc.landing = true;
    m.push_back(std::move(otc));
    Append(m, Leaves(menu_image::kFunction, {"基金定投", "基金转换"}));
    m.push_back(
        Group("资管产品电子合同", Leaves(menu_image::kFunction, {"电子合同签署", "电子合同查询", "电子合同状态查询"})));
    Append(m, Leaves(menu_image::kFunction, {"客户风险级别查询", "客户风险级别评测"}));
    return m;
}

std::vector<SMenuEntry> CreditMenu()
{
    // The whole run takes the one special image, even the buy, sell and cancel entries that have
    // images of their own on the stock page.
    std::vector<SMenuEntry> m = Leaves(
        menu_image::kSpecial, {"担保品买入", "担保品卖出", "担保品批量买入", "担保品批量卖出", "担保品划转", "融资买入",
                               "融券卖出", "融资批量买入", "融券批量卖出", "买券还券", "现券还券", "卖券还款",
                               "现金还款", "合约展期", "合约展期查询", "额度变更", "额度变更查询", "撤单"});
    m.push_back(
        Group("查询", Leaves(menu_image::kFunction,
                             {"资金股份", "当日委托", "当日成交", "成交汇总查询", "历史委托", "历史成交", "资金流水",
                              "当日资金流水", "综合信息查询", "标的证券查询", "利息费用查询", "非交易划转查询",
                              "已了结合约查询", "融资未了结合约查询", "融券未了结合约查询", "对账单"})));
    m.push_back(Group("新股申购", Leaves(menu_image::kFunction, {"新股申购", "新股批量申购", "新股申购中签顺序设置",
                                                                 "新股申购待缴款查询", "可申购新股查询", "配号查询",
                                                                 "中签查询", "历史中签查询", "新股申购额度查询"})));
    // A single leaf between two groups, pushed on its own to keep its place in the order.
    m.push_back({"预埋单", menu_image::kFunction, {}});
    m.push_back(Group("银证业务", Leaves(menu_image::kFunction, {"银证转账", "银行余额", "转账查询"})));
    Append(m, Leaves(menu_image::kFunction, {"股东查询", "修改密码", "企业邮箱", "客户风险级别查询", "风险测评"}));
    return m;
}
