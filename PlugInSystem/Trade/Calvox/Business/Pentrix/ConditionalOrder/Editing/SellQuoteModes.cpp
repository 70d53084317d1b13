/*
 * Decides which pricing modes a sell condition offers and which controls go with each, without
 * touching any widget. The market picks the combo entries, the item's flags pick the stop-loss
 * mode, and that mode then picks the controls through a view function. The view functions start
 * from the market's group, let a recognised mode replace it, and pass the result to Split, which
 * sorts the ids into shown and hidden. The functions share no mutable state, so each result
 * depends on the arguments alone.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <algorithm>

namespace {

constexpr int kStopLossShGroup[] = {quote_control::kStopLossShRepost, quote_control::kStopLossDelay,
                                    quote_control::kStopLossRatio};
// Shown for Shanghai's best-five mode; these ids differ from the limit group's repost, delay and
// ratio, so the two sets can be switched independently.
constexpr int kTakeProfitShGroup[] = {quote_control::kTakeProfitShRepost, quote_control::kTakeProfitShDelay,
                                      quote_control::kTakeProfitShRatio};
constexpr int kTakeProfitLimitGroup[] = {quote_control::kTakeProfitSign,     quote_control::kTakeProfitOffset,
                                         quote_control::kTakeProfitSpin,     quote_control::kTakeProfitRepost,
                                         quote_control::kTakeProfitDelay,    quote_control::kTakeProfitRatio,
                                         quote_control::kTakeProfitLimitDown};

// Every control of a combo's rows, each either shown or hidden by the end.
SQuoteModeView Split(std::initializer_list<int> all, const std::vector<int>& shown, int forced)
{
    // Walks the full list, so the results keep its order. An id in shown but absent from all lands
    // in neither list, and forced is not added to shown, so callers must put it there themselves.
    SQuoteModeView view;
    view.forced = forced;
    for (int id : all)
        (std::ranges::find(shown, id) != shown.end() ? view.shown : view.hidden).push_back(id);
    return view;
}

}  // namespace

std::vector<SQuoteModeEntry> StopLossModes(char market)
{
    if (market == '1')
        return {{quote_mode::kLimit, "限价止损委托"},
                {quote_mode::kBestFiveLimit, "五档即成转限价"},
                {quote_mode::kLimitDown, "跌停价委托"}};
    // This is the character '0', not the value 0 that stands for an unknown market.
    if (market == '0')
        return {{quote_mode::kLimit, "限价止损委托"},
                {quote_mode::kBestFiveCancel, "五档即成剩撤"},
                {quote_mode::kLimitDown, "跌停价委托"}};
    return {{quote_mode::kMarket, "市价委托"}, {quote_mode::kLimitDown, "跌停价委托"}};
}

std::vector<SQuoteModeEntry> TakeProfitModes(char market)
{
    // The limit entry comes first and is the sole one while the market is unknown.
    std::vector<SQuoteModeEntry> modes{{quote_mode::kLimit, "限价委托"}};
    if (market == '1')
        modes.push_back({quote_mode::kBestFiveLimit, "五档即成转限价"});
    else if (market == '0')
        modes.push_back({quote_mode::kBestFiveCancel, "五档即成剩撤"});
    return modes;
}

int StoredStopLossMode(const STradeSignalItem& item, char market, bool riskDefault)
{
    // Without a market the limit flag still counts: with both flags set the result is kMarket,
    // while a known market would give kLimit.
    if (market != '1' && market != '0') {
        const bool limitDownOnly = item.Get(stop_loss_method_field::kLimitDownOrder) != 0 &&
                                   item.Get(stop_loss_method_field::kLimitOrder) == 0;
        return limitDownOnly ? quote_mode::kLimitDown : quote_mode::kMarket;
    }
    // Tested before the limit-down flag, so an item with both flags set reads as a limit order.
    if (item.Get(stop_loss_method_field::kLimitOrder) != 0)
        return quote_mode::kLimit;
    if (item.Get(stop_loss_method_field::kLimitDownOrder) != 0)
        return quote_mode::kLimitDown;
    // Both flags are zero here, which is also how a best-five choice reads, so riskDefault alone
    // decides between the two Shanghai results.
    if (market == '1')
        return riskDefault ? quote_mode::kLimitDown : quote_mode::kBestFiveLimit;
    return quote_mode::kBestFiveCancel;
}

SQuoteModeView StopLossModeView(char market, int mode)
{
    std::vector<int> shown;
    // This market group survives only for a mode not handled below, such as kMarket; with no
    // market either, nothing is shown.
    if (market == '1')
        shown.assign(std::begin(kStopLossShGroup), std::end(kStopLossShGroup));
    else if (market == '0')
        shown = {quote_control::kStopLossSzRepost};
    int forced = 0;
    if (mode == quote_mode::kLimit || mode == quote_mode::kLimitDown) {
        // Neither price has re-placement controls on the stop-loss side, so the market's group is
        // dropped and all seven ids end up hidden.
        shown.clear();
    } else if (mode == quote_mode::kBestFiveCancel) {
        shown = {quote_control::kStopLossSzRepost};
        // Locked as well as shown: for kBestFiveCancel the view has one shown id, six hidden ones
        // and this id as forced.
        forced = quote_control::kStopLossSzRepost;
    } else if (mode == quote_mode::kBestFiveLimit) {
        shown.assign(std::begin(kStopLossShGroup), std::end(kStopLossShGroup));
    }
    // The price adjustment of a stop loss is kept but never offered.
    return Split({quote_control::kStopLossSzRepost, quote_control::kStopLossShRepost, quote_control::kStopLossDelay,
                  quote_control::kStopLossRatio, quote_control::kStopLossSign, quote_control::kStopLossOffset,
                  quote_control::kStopLossSpin},
                 shown, forced);
}

SQuoteModeView TakeProfitModeView(char market, int mode)
{
    std::vector<int> shown;
    if (market == '1')
        shown.assign(std::begin(kTakeProfitShGroup), std::end(kTakeProfitShGroup));
    else if (market == '0')
        shown = {quote_control::kTakeProfitSzRepost};
    int forced = 0;
    // Unlike a limit stop loss, a limit take profit has controls of its own: seven ids are shown
    // and the other four hidden, whatever the market.
    if (mode == quote_mode::kLimit) {
        shown.assign(std::begin(kTakeProfitLimitGroup), std::end(kTakeProfitLimitGroup));
    } else if (mode == quote_mode::kBestFiveLimit) {
        shown.assign(std::begin(kTakeProfitShGroup), std::end(kTakeProfitShGroup));
    } else if (mode == quote_mode::kBestFiveCancel) {
        shown = {quote_control::kTakeProfitSzRepost};
        forced = quote_control::kTakeProfitSzRepost;
    }
    // Must name each id used in the groups above; one left out would keep its previous visibility
    // when the mode changes.
    return Split({quote_control::kTakeProfitSign, quote_control::kTakeProfitOffset, quote_control::kTakeProfitSpin,
                  quote_control::kTakeProfitRepost, quote_control::kTakeProfitDelay, quote_control::kTakeProfitRatio,
                  quote_control::kTakeProfitLimitDown, quote_control::kTakeProfitShRepost,
                  quote_control::kTakeProfitShDelay, quote_control::kTakeProfitShRatio,
                  quote_control::kTakeProfitSzRepost},
                 shown, forced);
}
