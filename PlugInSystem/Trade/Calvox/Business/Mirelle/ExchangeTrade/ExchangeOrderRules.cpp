/*
 * Turns plain values into the order row, the confirmation text and the list rectangles for the
 * order views. The functions keep no state and touch no window, so their results depend on the
 * arguments alone.
 */
#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"

#include "Common/TradeHelpers/OrderRow.h"

#include <cmath>

namespace exchange_order {

namespace {

constexpr double kHoldingsShare = 0.6;

}  // namespace

void AddOrderRow(CRequestTable& table, const SOrder& order)
{
    order_rules::SOrderFields fields;
    fields.market = order.market;
    fields.secuid = order.secuid;
    fields.fundid = order.fundid;
    fields.stkcode = order.stkcode;
    fields.bsflag = order.bsflag;
    fields.quantity = order.quantity;
    fields.risksignsno = order.risksignsno;
    fields.quantityBeforePrice = true;
    order_rules::AddOrderRow(table, fields);
}

std::string ConfirmText(const SConfirmLines& lines)
{
    return "操作类型：" + lines.operation + "\r\n" + lines.codeCaption + "：" + lines.code + " " + lines.name + "\r\n" +
           lines.amountLabel + "：" + std::to_string(lines.quantity) + " " + lines.unit + "\r\n股东代码：" +
           lines.shareholder + "\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
}

SListsPlacement PlaceStructuredLists(const QRect& area)
{
    // Only this height is rounded; the second list takes the remainder, so the two leave no gap or
    // overlap. An area 101 high gives 60.6, so 61 for the holdings and 40 below.
    const int holdingsHeight = static_cast<int>(std::lround(area.height() * kHoldingsShare));
    const QRect holdings(area.left(), area.top(), area.width(), holdingsHeight);
    const QRect second(area.left(), area.top() + holdingsHeight, area.width(), area.height() - holdingsHeight);
    return {holdings, second};
}

}  // namespace exchange_order
