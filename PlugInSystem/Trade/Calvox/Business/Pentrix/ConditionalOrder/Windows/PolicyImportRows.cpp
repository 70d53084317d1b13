/*
 * Supplies the import grids with columns and cell contents, one order and one column id at a time.
 * The column lists fix the display order and the ids; BuyCell and SellCell switch on those ids, so
 * a list and its switch must change together. Cell applies the shared look, with held orders in
 * their own colour.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyImportRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Common/Controls/DpiScale.h"

#include <Qt>

#include <cstdio>

namespace policy_import {
namespace {

constexpr const char* kHeld = "已有条件单";
constexpr const char* kNew = "新条件单";
constexpr const char* kUnchangeable = "不能变更";

std::string Fixed2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Security(const STradeSignalItem& item)
{
    return item.Text(signal_item_field::kStockCode) + " " + item.Text(signal_item_field::kStockName);
}

std::vector<SGridColItem> Scaled(std::vector<SGridColItem> columns, int dpi)
{
    // Widths are given for 96 dpi: 120 becomes 180 at 144 dpi. The list is a copy, so the caller's
    // columns keep their widths.
    for (SGridColItem& column : columns)
        column.width = MulDivRound(column.width, dpi, 96);
    return columns;
}

SCell Cell(std::string text, int alignment, bool held)
{
    SCell cell{std::move(text), 0, held, alignment};
    // A cell that is not held leaves ownColour false, so its colour of 0 is not used and the
    // grid's default applies.
    if (held)
        cell.colour = kHeldColour;
    return cell;
}

}  // namespace

std::vector<SGridColItem> BuyColumns(int dpi)
{
    // The first number is the id passed to BuyCell, not the position: the hint column has id 2 but
    // stands last. The sell pane numbers its columns differently, and there the hint is id 1.
    return Scaled({{0, "类型", 120},
                   {1, "占用资金", 100},
                   {3, "证券品种", 130},
                   {4, "仓号", 80},
                   {5, "证券数量", 100},
                   {6, "参考价格", 100},
                   {2, "提示", 180}},
                  dpi);
}

std::vector<SGridColItem> SellColumns(int dpi)
{
    return Scaled({{0, "类型", 120},
                   {2, "证券品种", 130},
                   {3, "证券数量", 80},
                   {4, "扩展回落卖出-限制条件", 180},
                   {5, "条件单其它内容", 100},
                   {1, "提示", 180}},
                  dpi);
}

SCell BuyCell(const STradeSignalItem& item, int columnId, bool held)
{
    const std::int64_t price = item.Get(buy_field::kOrderPrice);
    const std::int64_t qty = item.Get(buy_field::kOrderQty);
    switch (columnId) {
    case 0: return Cell(held ? kHeld : kNew, Qt::AlignLeft, held);
    // Both factors become double before multiplying, which keeps a large order from overflowing an
    // integer: 123400 and 1000 shares give 12.34 * 1000 = "12340.00".
    case 1: return Cell(Fixed2(static_cast<double>(price) * 0.0001 * static_cast<double>(qty)), Qt::AlignRight, held);
    case 2: return Cell(held ? "不能导入" : "可以导入", Qt::AlignLeft, held);
    case 3: return Cell(Security(item), Qt::AlignHCenter, held);
    case 4:
        return Cell(std::string(GetBuyPositionTypeName(item.Get(signal_item_field::kPositionType))), Qt::AlignHCenter,
                    held);
    case 5: return Cell(std::to_string(qty), Qt::AlignRight, held);
    case 6: return Cell(Fixed2(static_cast<double>(price) * 0.0001), Qt::AlignRight, held);
    default: return {};
    }
}

std::string ExtendedLimitText(const STradeSignalItem& item, bool held)
{
    using namespace ext_fall_back_field;
    // Tested first, so a repo order reads "无" even when it is held.
    if (item.IsRepo())
        return "无";
    const int count = item.RawCondCount(ESellCondition::ExtendedFallBack);
    // The text below needs exactly one extended entry. Otherwise a held order is marked
    // unchangeable and a new one has no limit; a held order with one entry still shows its limit.
    if (count != 1)
        return held ? kUnchangeable : "无";
    std::string text;
    for (int i = 0; i < count; ++i) {
        const CConstSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, i);
        const DWORD limit = entry.Get(kTimeEnd);
        // Starts empty, so a time kind without a case adds no text. An end time of 93000 gives
        // "（9:30 前）禁用", the hour without a leading zero.
        char part[64] = "";
        switch (static_cast<ETimeKind>(entry.Get(kTimeKind))) {
        case ETimeKind::WholeDay: std::snprintf(part, sizeof part, "全时段启用"); break;
        case ETimeKind::DisabledBefore:
            std::snprintf(part, sizeof part, "（%u:%02u 前）禁用", limit / 10000, limit / 100 % 100);
            break;
        case ETimeKind::NotDisabledBefore:
            std::snprintf(part, sizeof part, "（%u:%02u 前）不禁用", limit / 10000, limit / 100 % 100);
            break;
        }
        text += (i == 0 ? "" : "\\") + std::string(part);
    }
    return text;
}

SCell SellCell(const STradeSignalItem& item, int columnId, bool held)
{
    switch (columnId) {
    case 0: return Cell(held ? kHeld : kNew, Qt::AlignLeft, held);
    case 1: return Cell(held ? "不能导入" : "可以导入", Qt::AlignLeft, held);
    case 2: return Cell(Security(item), Qt::AlignHCenter, held);
    case 3: {
        // Stock and reverse-repo orders keep their quantity in the same place.
        const std::string qty = std::to_string(item.Get(stock_sell_field::kSellQty));
        // For a held order, quantity and other contents are replaced by the unchangeable mark.
        return Cell(held ? kUnchangeable : qty, Qt::AlignRight, held);
    }
    case 4: return Cell(ExtendedLimitText(item, held), Qt::AlignRight, held);
    case 5: return Cell(held ? kUnchangeable : "导入后查看", Qt::AlignLeft, held);
    default: return {};
    }
}

}  // namespace policy_import
