/*
 * Moves the four protective-price rows between a sell order's fields and a plain array, and words
 * them for a tip. The kRows table is the one place that ties a row number to its pair of record
 * fields; reading, writing and defaulting all loop over it. The tip reads the rows through
 * ReadProtectSettings and picks its lines by the same numbers.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/PriceProtectRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Platform/GbkCodec.h"

#include <cstdio>

namespace {

struct SRowFields {
    RecordField<BYTE> kind;
    RecordField<float> ratio;
};

// The order is a contract: ProtectTooltipText labels rows 0 and 1 as stop loss and 2 and 3 as take
// profit, so reordering here would put prices under the wrong heading.
constexpr SRowFields kRows[kProtectRowCount] = {
    {stop_loss_method_field::kProtectType, stop_loss_method_field::kProtectRate},
    {stop_loss_method_field::kRepostProtectType, stop_loss_method_field::kRepostProtectRate},
    {take_profit_method_field::kProtectType, take_profit_method_field::kProtectRate},
    {take_profit_method_field::kRepostProtectType, take_profit_method_field::kRepostProtectRate},
};

// The tip's text lives in a fixed buffer of 301 bytes.
constexpr std::size_t kTooltipBytes = 300;

std::string RowText(const SProtectSetting& row)
{
    // Any kind other than kLatestLess, an unset 0 included, reads as the limit-down price.
    if (row.kind != protect_kind::kLatestLess)
        return "跌停价";
    char text[64];
    // A stored ratio of 0.015 prints as 1.50%.
    std::snprintf(text, sizeof text, "最新价下浮%.2f%%", static_cast<double>(row.ratio) * 100.0);
    return text;
}

}  // namespace

std::array<SProtectSetting, kProtectRowCount> ReadProtectSettings(const STradeSignalItem& item)
{
    std::array<SProtectSetting, kProtectRowCount> rows{};
    for (int i = 0; i < kProtectRowCount; ++i)
        rows[i] = {item.Get(kRows[i].kind), item.Get(kRows[i].ratio)};
    return rows;
}

void WriteProtectSettings(STradeSignalItem& item, const std::array<SProtectSetting, kProtectRowCount>& rows)
{
    for (int i = 0; i < kProtectRowCount; ++i) {
        // The ratio is written for every kind, so a limit-down row still carries its ratio through
        // a save and a later read.
        item.Set(kRows[i].kind, rows[i].kind);
        item.Set(kRows[i].ratio, rows[i].ratio);
    }
}

// Only a kind of 0 is replaced and ratios are left alone, so calling it again changes nothing.
void DefaultProtectKinds(STradeSignalItem& item)
{
    for (const SRowFields& row : kRows)
        if (item.Get(row.kind) == 0)
            item.Set(row.kind, protect_kind::kLimitDown);
}

float ProtectRatioOfPercent(double percent)
{
    return static_cast<float>(percent * 0.01);
}

// The length limit counts GBK bytes, where a Chinese character takes two rather than the three of
// UTF-8, so the text is cut in GBK and then converted back.
std::string ProtectTooltipText(const STradeSignalItem& item)
{
    const auto rows = ReadProtectSettings(item);
    const std::string text = "止损：五档即成转限价 保护限价：" + RowText(rows[0]) + "\r\n" +
                             "         撤单重挂          保护限价：" + RowText(rows[1]) + "\r\n\r\n" +
                             "止盈：五档即成转限价 保护限价：" + RowText(rows[2]) + "\r\n" +
                             "         撤单重挂          保护限价：" + RowText(rows[3]) + "\r\n";
    // A damaged ratio can print a long number: keep to the buffer, never inside a character.
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(text, kTooltipBytes));
}
