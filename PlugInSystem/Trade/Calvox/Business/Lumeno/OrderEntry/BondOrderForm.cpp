/*
 * Holds the settings that make one view serve six order modes, as two constant tables with a
 * lookup by menu path. An entry states what is particular to its mode, and a field it leaves out
 * takes the default written in SBondOrderForm. The spans and pointers handed out refer to these
 * static tables, so they stay valid while the program runs and nobody has to free them.
 */
#include "Business/Lumeno/OrderEntry/BondOrderForm.h"

namespace {

// Just the ids without a shared default are given here; the others, such as 1113 for the price
// box, come from SBondOrderIds and are the same in both forms.
constexpr SBondOrderIds kTradeIds{.priceSpin = 1003, .quantitySpin = 1006, .all = 1120};
constexpr SBondOrderIds kRepoIds{.priceSpin = 1082, .quantitySpin = 1075, .all = 1054};

// Buying and selling both take their list columns from the sell path, and both pledge modes take
// theirs from the buy path. A change to either layout therefore shows in two modes.
constexpr const char* kTradeLayout = "\\债券\\债券卖出";
constexpr const char* kPledgeLayout = "\\债券\\债券买入";

// Designated initializers must follow the order of the struct's members, so a new field goes in
// the same place here as there. The pledge entries leave out amountLabel, and its null default
// takes the amount entry away. They also propose a fixed price and use confirmation colours
// opposite to their captions: pledge in has red captions and a green confirmation.
const SBondOrderForm kTradeForms[] = {
    {.path = "\\债券\\债券买入",
     .formId = 11008,
     .ids = kTradeIds,
     .buySide = true,
     .showsFunds = true,
     .priceCaption = "买入价格:",
     .maximumCaption = "最大可买:",
     .submitCaption = "买入下单",
     .quantityLabel = "买入数量",
     .quantityLabelColour = kRed,
     .amountLabel = "买入金额",
     .captionColour = kRed,
     .hintColour = kRed,
     .operation = "买入",
     .bsflag = "0B",
     .confirmColour = kRed,
     .exceedsHint = "买入数量大于可买数量",
     .exceedsConfirmLine = "买入数量若大于最大可买，交易可能不会成功！",
     .noPriceText = "请输入价格！",
     .noQuantityText = "请输入委托数量！",
     .codeLine = "债券代码：",
     .listLayoutPath = kTradeLayout},
    {.path = "\\债券\\债券卖出",
     .formId = 11008,
     .ids = kTradeIds,
     .buySide = false,
     .priceCaption = "卖出价格:",
     .maximumCaption = "最大可卖:",
     .submitCaption = "卖出下单",
     .quantityLabel = "卖出数量",
     .quantityLabelColour = kGreen,
     .amountLabel = "卖出金额",
     .captionColour = kGreen,
     .hintColour = kGreen,
     .operation = "卖出",
     .bsflag = "0S",
     .confirmColour = kGreen,
     .exceedsHint = "卖出数量大于可卖数量",
     .exceedsConfirmLine = "卖出数量若大于最大可卖，交易可能不会成功！",
     .noPriceText = "请输入价格！",
     .noQuantityText = "请输入委托数量！",
     .codeLine = "债券代码：",
     .listLayoutPath = kTradeLayout},
    {.path = "\\债券\\质押券入库",
     .formId = 11008,
     .ids = kTradeIds,
     .buySide = true,
     .fixedPrice = true,
     .showsAmountHint = false,
     .priceCaption = "入库价格:",
     .maximumCaption = "最大可入:",
     .submitCaption = "入库下单",
     .quantityLabel = "入库数量",
     .quantityLabelColour = kRed,
     .captionColour = kRed,
     .operation = "入库",
     .bsflag = "0n",
     .confirmColour = kGreen,
     .exceedsHint = "买入数量大于可买数量",
     .exceedsConfirmLine = "入库数量若大于最大可入，交易可能不会成功！",
     .noPriceText = "请输入价格！",
     .noQuantityText = "请输入委托数量！",
     .codeLine = "债券代码：",
     .listLayoutPath = kPledgeLayout,
     .listMode = EBondListMode::Pledge},
    {.path = "\\债券\\质押券出库",
     .formId = 11008,
     .ids = kTradeIds,
     .buySide = false,
     .fixedPrice = true,
     .showsFunds = true,
     .showsAmountHint = false,
     .priceCaption = "出库价格:",
     .maximumCaption = "最大可出:",
     .submitCaption = "出库下单",
     .quantityLabel = "出库数量",
     .quantityLabelColour = kGreen,
     .captionColour = kGreen,
     .operation = "出库",
     .bsflag = "0p",
     .confirmColour = kRed,
     .exceedsHint = "卖出数量大于可卖数量",
     .exceedsConfirmLine = "出库数量若大于最大可出，交易可能不会成功！",
     .noPriceText = "请输入价格！",
     .noQuantityText = "请输入委托数量！",
     .codeLine = "债券代码：",
     .listLayoutPath = kPledgeLayout,
     .listMode = EBondListMode::Pledge},
};

// The repo view's rate caption and maximum are the same in both modes; its captions take the
// colour of the mode's toggle label; its timer quotes in every system status and its form stays
// after an order.
const SBondOrderForm kRepoForms[] = {
    {.path = "\\债券\\融资回购",
     .formId = 1140,
     .ids = kRepoIds,
     .repo = true,
     .buySide = false,
     .showsAmountHint = false,
     .priceCaption = "年化利率:",
     .maximumCaption = "最大可融:",
     .submitCaption = "融资下单",
     .quantityLabel = "融资数量",
     .quantityLabelColour = kGreen,
     .captionColour = kGreen,
     .operation = "融资",
     .bsflag = "0R",
     .confirmColour = kRed,
     .exceedsHint = "融券数量大于可融数量",
     .exceedsConfirmLine = "融资数量若大于最大可融，交易可能不会成功！",
     .noPriceText = "请输入年化利率！",
     .noQuantityText = "请输入交易数量！",
     .codeLine = "证券代码：",
     .listLayoutPath = "\\债券\\融资回购",
     .listMode = EBondListMode::Repo,
     .panelMode = 1,
     .quotesOnlyInNormalStatus = false,
     .keepsFormAfterOrder = true},
    {.path = "\\债券\\融券回购",
     .formId = 1140,
     .ids = kRepoIds,
     .repo = true,
     .buySide = true,
     .priceCaption = "年化利率:",
     .maximumCaption = "最大可融:",
     .submitCaption = "融券下单",
     .quantityLabel = "融券数量",
     .quantityLabelColour = kRed,
     .amountLabel = "融券金额",
     .captionColour = kRed,
     .hintColour = kGreen,
     .operation = "融券",
     .bsflag = "0Q",
     .confirmColour = kGreen,
     .exceedsHint = "融券数量大于可融数量",
     .exceedsConfirmLine = "融券数量若大于最大可融，交易可能不会成功！",
     .noPriceText = "请输入年化利率！",
     .noQuantityText = "请输入交易数量！",
     .codeLine = "证券代码：",
     .listLayoutPath = "\\债券\\融资回购",
     .listMode = EBondListMode::Repo,
     .panelMode = 1,
     .quotesOnlyInNormalStatus = false,
     .keepsFormAfterOrder = true},
};

}  // namespace

std::span<const SBondOrderForm> BondTradeForms()
{
    // The span takes its length from the array, so a new entry is included without a count to keep
    // up.
    return kTradeForms;
}

std::span<const SBondOrderForm> BondRepoForms()
{
    return kRepoForms;
}

const SBondOrderForm* BondOrderFormOf(std::span<const SBondOrderForm> forms, std::string_view path)
{
    // The path must match in full, case included. The two tables are searched apart: "\\债券\\融资回购"
    // is found among the repo forms and gives null among the trade forms. The first match wins, so
    // a path may stand once in a table.
    for (const SBondOrderForm& form : forms)
        if (path == form.path)
            return &form;
    return nullptr;
}
