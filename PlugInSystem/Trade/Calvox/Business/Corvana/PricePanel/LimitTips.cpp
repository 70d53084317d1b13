/*
 * Composes the Chinese tooltips for the buy and sell limits. A caller picks the sentence pair for
 * a security class, then passes each half to its own builder, which appends the explanations
 * through Tip.
 */
#include "Business/Corvana/PricePanel/LimitTips.h"

#include <initializer_list>

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The sentence, a blank line between each of the three explanations.
std::string Tip(std::string_view sentence, std::string_view base, std::string_view meaning, std::string_view guide)
{
    // The sentence brings its own CR LF, so the break the loop adds first makes the blank line. An
    // empty sentence leaves the tip starting with a break.
    std::string tip(sentence);
    for (const std::string_view part : {base, meaning, guide}) {
        tip += kLineBreak;
        tip += part;
        tip += kLineBreak;
    }
    // No line break after the last part.
    tip.resize(tip.size() - kLineBreak.size());
    return tip;
}

}  // namespace

SLimitTipSentences LimitTipSentences(int securityClass)
{
    switch (securityClass) {
    case 301:
    case 302:
    case 501:
    case 502:
    case 560:
        return {"买限：买入基准价格的102%和买入基准价格以上十个申报价格最小变动单位的孰高值。\r\n",
                "卖限：卖出基准价格的98%和卖出基准价格以下十个申报价格最小变动单位的孰低值。\r\n"};
    // This class has the percentage alone, without the alternative of ten price steps.
    case 307: return {"买限：买入基准价格的102%。\r\n", "卖限：卖出基准价格的98%。\r\n"};
    case 700:
        return {"买限：买入基准价格的105%和买入基准价格以上十个申报价格最小变动单位的孰高值。\r\n",
                "卖限：卖出基准价格的95%和卖出基准价格以下十个申报价格最小变动单位的孰低值。\r\n"};
    // Both views are empty, which tells the caller that the class has no rule.
    default: return {};
    }
}

std::string BuyLimitTip(std::string_view sentence)
{
    return Tip(sentence,
               "买入基准价格：为即时揭示的最低卖出申报价格；无即时揭示的最低卖出申报价格的，为即时揭示的最高买入"
               "申报价格；无即时揭示的最高买入申报价格的，为最新成交价；当日无成交的，为前收盘价。",
               "连续竞价阶段，限价申报的买单报价不应高于买限。", "以上，基准价格取值规则及买限计算结果仅供参考。");
}

std::string SellLimitTip(std::string_view sentence)
{
    return Tip(sentence,
               "卖出基准价格：为即时揭示的最高买入申报价格；无即时揭示的最高买入申报价格的，为即时揭示的最低卖出"
               "申报价格；无即时揭示的最低卖出申报价格的，为最新成交价；当日无成交的，为前收盘价。",
               "连续竞价阶段，限价申报的卖单报价不应低于卖限。", "以上，基准价格取值规则及卖限计算结果仅供参考。");
}
