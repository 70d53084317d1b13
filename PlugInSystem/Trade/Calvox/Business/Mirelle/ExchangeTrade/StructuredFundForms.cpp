/*
 * Keeps the wording and order flag of the two structured fund forms, merge and split, and picks
 * one by its menu path through the lookup in exchange_order.
 */
#include "Business/Mirelle/ExchangeTrade/StructuredFundForm.h"

#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"

namespace {

// Static storage keeps the span handed out below valid after the call returns.
const SStructuredFundForm kForms[] = {
    {
        .path = "\\基金\\场内基金\\分级基金分拆合并\\基金合并",
        .quantityCaption = "合并份额：",
        .orderFlag = "86",
        .operation = "基金合并",
        .amountLabel = "合并份额",
        .unit = "份",
        .zeroQuantityText = "请输入合并份额！",
    },
    {
        .path = "\\基金\\场内基金\\分级基金分拆合并\\基金分拆",
        .quantityCaption = "拆分份额：",
        .orderFlag = "85",
        .operation = "基金分拆",
        .amountLabel = "分拆份额",
        .unit = "元",
        .zeroQuantityText = "请输入拆分份额！",
    },
};

}  // namespace

std::span<const SStructuredFundForm> StructuredFundForms()
{
    return kForms;
}

const SStructuredFundForm* StructuredFundFormOf(std::string_view path)
{
    return exchange_order::FormOfPath(StructuredFundForms(), path);
}
