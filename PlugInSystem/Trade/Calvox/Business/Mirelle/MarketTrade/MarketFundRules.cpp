/*
 * Decides what the on-exchange fund trade view offers and says, as free functions that keep no
 * state between calls. ModeOf turns a menu path into a list of operations, and the chosen
 * operation's number then selects the order flag, the unit and the wording. The two ChooseReits
 * functions reduce a parameter table to one allotment type, while FundsOfMarket and ConfirmText
 * produce text for display.
 */
#include "Business/Mirelle/MarketTrade/MarketFundRules.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <cstdio>
#include <cstdlib>

namespace market_fund {

namespace {

constexpr int kRulesFirstRow = 1;

// A null cell becomes an empty string, so comparisons simply fail and a missing amount converts to
// 0.
std::string Cell(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

// The order matters: the real-time modes below preselect an entry by its index, 0, 1 or 2.
const std::vector<SModeItem> kThreeOperations{{"基金认购", kSubscribe}, {"基金申购", kPurchase}, {"基金赎回", kRedeem}};

}  // namespace

// Paths must match exactly. The braces fill SMode by position: items, selection, enabled, reits,
// realTimeMoney, realTimeSubscribe. A new member belongs at the end of the struct, or the flags
// here shift.
std::optional<SMode> ModeOf(std::string_view path)
{
    if (path == "\\基金\\场内基金\\场内开放式基金\\基金认购")
        return SMode{kThreeOperations, 0, false};
    if (path == "\\基金\\场内基金\\场内开放式基金\\申购申赎")
        return SMode{{{"基金申购", kPurchase}, {"基金赎回", kRedeem}}, 0, true};
    if (path == "\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募")
        return SMode{{{"向原持有人配售", kPlacement}, {"公开发售", kPublicOffering}}, 0, true, true};
    if (path == "\\基金\\场内基金\\实时申赎货币基金\\基金认购")
        return SMode{kThreeOperations, 0, false, false, true, true};
    if (path == "\\基金\\场内基金\\实时申赎货币基金\\基金申购")
        return SMode{kThreeOperations, 1, false, false, true};
    if (path == "\\基金\\场内基金\\实时申赎货币基金\\基金赎回")
        return SMode{kThreeOperations, 2, false, false, true};
    return std::nullopt;
}

std::optional<SOrderFlag> OrderFlagOf(int operation)
{
    switch (operation) {
    case kSubscribe: return SOrderFlag{"05", true};
    case kPurchase: return SOrderFlag{"03", true};
    case kRedeem: return SOrderFlag{"04", false};
    case kPublicOffering: return SOrderFlag{"2t", true};
    case kPlacement: return SOrderFlag{"2s", true};
    default: return std::nullopt;
    }
}

bool AmountInYuan(int operation, bool code508, bool reitsParams, bool realTimeSubscribe)
{
    // Only a subscription heeds the real-time path, and only the two placements wait for the REITs
    // parameters. Redemptions and unknown operations count in shares.
    switch (operation) {
    case kSubscribe: return code508 || realTimeSubscribe;
    case kPurchase: return true;
    case kPublicOffering:
    case kPlacement: return code508 && reitsParams;
    default: return false;
    }
}

SAmountWording AmountWordingOf(int operation, bool amountInYuan)
{
    const std::string unit = amountInYuan ? "元" : "份";
    switch (operation) {
    // Purchase and redemption have a fixed unit and ignore amountInYuan; it matters only in the
    // default branch.
    case kPurchase: return {"申购份额", "元", "申购上限:", "请输入申购金额！"};
    case kRedeem: return {"赎回份额", "份", "赎回上限:", "请输入赎回份额！"};
    default:
        return {amountInYuan ? "认购金额" : "认购份额", unit,
                "认购上限:", amountInYuan && operation != kSubscribe ? "请输入认购金额！" : "请输入认购份额！"};
    }
}

SReitsChoice ChooseReitsFromExpansion(const CTextTable& table, int serverDate)
{
    SReitsChoice choice;
    for (int row = kRulesFirstRow; row < table.GetRowCount(); ++row) {
        if (!RowHoldsDate(table, row, serverDate))
            continue;
        const std::string type = Cell(table, row, "aoaptype");
        // When several qualifying rows have the same type, the price of the last one stays.
        choice.minPrices[type] = Cell(table, row, "minprice");
        // A second usable window means both allotments are open: the placement comes first.
        choice.type = choice.usable ? std::string("1") : type;
        // Set only after the type is chosen, because the line above reads it as "an earlier row
        // qualified". A single row of type "2" gives "2"; rows "2" and "1", in either order, give
        // "1".
        choice.usable = true;
    }
    return choice;
}

SReitsChoice ChooseReitsFromAttributes(const CTextTable& table)
{
    SReitsChoice choice;
    for (int row = kRulesFirstRow; row < table.GetRowCount(); ++row) {
        const std::string status = Cell(table, row, "busistatus");
        if (status == "0" || status == "07")
            choice.type = "1";
        else if (status == "7")
            choice.type = "2";
        else
            continue;
        // The last recognised row decides, with no preference between types: "0" followed by "7"
        // gives "2". minPrices stays empty.
        choice.usable = true;
    }
    return choice;
}

std::string FundsOfMarket(const CTextTable& funds, const SAccountInfo& account, std::string_view market)
{
    std::optional<std::int64_t> fundId;
    // The !fundId test ends the search at the first matching record. Without a match the summing
    // loop does not run at all.
    for (int i = 0; i < account.RecordCount() && !fundId; ++i)
        if (plat::EqualsNoCase(account.LoginRecord(i).marketCode, market))
            fundId = account.FundAccount(i);
    double sum = 0;
    for (int row = kRulesFirstRow; fundId && row < funds.GetRowCount(); ++row) {
        // Comparing numbers makes leading zeros irrelevant: "00123" matches account 123.
        if (Cell(funds, row, "moneytype") == "0" &&
            std::strtoll(Cell(funds, row, "fundid").c_str(), nullptr, 10) == *fundId)
            sum += std::atof(Cell(funds, row, "fundavl").c_str());
    }
    char text[64];
    (void)std::snprintf(text, sizeof text, "%.3f", sum);
    return text;
}

std::string ConfirmText(const SConfirmInput& input, const std::string& reitsNote)
{
    std::string text = "操作类型：" + input.operationText + (input.reitsPath ? "\r\n基金代码：" : "\r\n股票代码：") +
                       input.code + " " + input.name + "\r\n";
    if (!input.price.empty())
        text += "认购价格：" + input.price + "元\r\n";
    // The note goes last, so an overlong text loses the end of the note before any order data. A
    // Chinese character takes two bytes in GBK, so 300 bytes hold at most 150 of them.
    text += input.label + "：" + input.quantity + " " + input.unit + "\r\n股东代码：" + input.shareholder +
            "\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）" + reitsNote;
    // The confirmation holds 300 bytes of the code page; the cut never splits a character.
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(text, kConfirmTextBytes));
}

}  // namespace market_fund
