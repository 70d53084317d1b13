#include "Business/Pentrix/Plugin/BusinessWindowTable.h"

#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceSell.h"
#include "Business/Pentrix/SpecialOrders/CPreAcceptOfferView.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchSell.h"
#include "Business/Pentrix/SpecialOrders/CViewPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedSell.h"
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"

namespace {

template <class View> ITradeBusiWnd* MakePrototype(const char*, bool)
{
    return new View;
}

ITradeBusiWnd* MakeOfferPrototype(const char*, bool release)
{
    return new CPreAcceptOfferView(release);
}

// The windows are not part of the plug-in yet: each gets its factory here when it is. The
// offer release is the offer window made with its release flag set before registering.
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\股票\\买入", &MakePrototype<CViewLimitedBuy>, 1001},                    // limit buy
    {"\\股票\\市价买入", &MakePrototype<CViewMarketPriceBuy>, 1009},            // market-price buy
    {CViewBatchBuy::kPath, &MakePrototype<CViewBatchBuy>, 2009},                // batch buy
    {"\\股票\\卖出", &MakePrototype<CViewLimitedSell>, 3001},                   // limit sell
    {"\\股票\\市价卖出", &MakePrototype<CViewMarketPriceSell>, 3002},           // market-price sell
    {CViewBatchSell::kPath, &MakePrototype<CViewBatchSell>, 3005},              // batch sell
    {"\\股票\\对买对卖", &MakePrototype<CViewBuySell>, 1010},                   // paired buy and sell
    {CViewStarClosedBuy::kPath, &MakePrototype<CViewStarClosedBuy>, 3082},      // after-hours fixed-price buy
    {CViewStarClosedSell::kPath, &MakePrototype<CViewStarClosedSell>, 3083},    // after-hours fixed-price sell
    {CViewPreEmbed::kPath, &MakePrototype<CViewPreEmbed>, 1016},                // pre-embedded orders
    {CPreAcceptOfferView::kDeclarationPath, &MakeOfferPrototype, 1026},         // tender offer
    {CPreAcceptOfferView::kReleasePath, &MakeOfferPrototype, 1026, true},       // offer release
    {CWarrantExerciseView::kPath, &MakePrototype<CWarrantExerciseView>, 1003},  // warrant exercise
    {CTransferSharesOrSaleBackView::kPath, &MakePrototype<CTransferSharesOrSaleBackView>,
     1027},  // conversion and put-back
    {kConditionalOrderMenuPath, &MakePrototype<CViewWealthManageEx>,
     CViewWealthManageEx::kFormId},  // conditional orders
};

}  // namespace

std::span<const SBusinessWindowEntry> BusinessWindowTable()
{
    return kEntries;
}
