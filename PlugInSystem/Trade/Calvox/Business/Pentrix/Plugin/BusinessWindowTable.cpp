#include "Business/Pentrix/Plugin/BusinessWindowTable.h"

namespace {

// The windows are not part of the plug-in yet: each gets its factory here when it is. The
// offer release is the offer window made with its release flag set before registering.
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\股票\\买入", nullptr},                            // limit buy, form 1001
    {"\\股票\\市价买入", nullptr},                        // market-price buy, form 1009
    {"\\股票\\批量委托\\单账户批量买入", nullptr},        // batch buy, form 2009
    {"\\股票\\卖出", nullptr},                            // limit sell, form 3001
    {"\\股票\\市价卖出", nullptr},                        // market-price sell, form 3002
    {"\\股票\\批量委托\\单账户批量卖出", nullptr},        // batch sell, form 3005
    {"\\股票\\对买对卖", nullptr},                        // paired buy and sell, form 1010
    {"\\股票\\盘后定价委托\\盘后固定价格买入", nullptr},  // after-hours fixed-price buy, form 3082
    {"\\股票\\盘后定价委托\\盘后固定价格卖出", nullptr},  // after-hours fixed-price sell, form 3083
    {"\\股票\\预埋单", nullptr},                          // pre-embedded orders, form 1016
    {"\\股票\\预受要约\\要约申报", nullptr},              // tender offer, form 1026
    {"\\股票\\预受要约\\要约解除", nullptr},              // offer release, form 1026
    {"\\股票\\其他业务\\权证行权", nullptr},              // warrant exercise, form 1003
    {"\\股票\\其他业务\\转股回售", nullptr},              // conversion and put-back, form 1027
    {kConditionalOrderMenuPath, nullptr},                 // conditional orders, form 3042
};

}  // namespace

std::span<const SBusinessWindowEntry> BusinessWindowTable()
{
    return kEntries;
}
