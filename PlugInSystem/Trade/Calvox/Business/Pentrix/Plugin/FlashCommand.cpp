/*
 * Turns a comma-separated line of word, code and price into one of three records. Too few fields
 * give no result at all, whereas an unknown word gives a record of its own, so the caller can tell
 * the two apart.
 */
#include "Business/Pentrix/Plugin/FlashCommand.h"

#include "Common/Utility/AtoiClamped.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Services/Parser/TextSplitters.h"

#include <vector>

namespace {

constexpr double kPriceUnit = 0.0001;  // the price field counts ten-thousandths of a yuan

// The flag tells which enum the number in choice came from, and so which one it is cast back to.
struct SFlashWord {
    const char* word;
    bool flashOrder;  // else a convertible-bond command
    std::int32_t choice;
};

constexpr SFlashWord kWords[] = {
    {"buy", true, static_cast<std::int32_t>(EFlashOrderSide::Buy)},
    {"sell", true, static_cast<std::int32_t>(EFlashOrderSide::Sell)},
    {"marketbuy", true, static_cast<std::int32_t>(EFlashOrderSide::MarketBuy)},
    {"marketsell", true, static_cast<std::int32_t>(EFlashOrderSide::MarketSell)},
    {"ConvertToStock", false, static_cast<std::int32_t>(EConvertibleBondMode::ConvertToStock)},
    {"SellBack", false, static_cast<std::int32_t>(EConvertibleBondMode::SellBack)},
};

}  // namespace

std::optional<FlashCommand> ParseFlashCommand(std::string_view text)
{
    std::vector<std::string> fields;
    SplitText(fields, text, ',', true, true);
    // Fields after the third are ignored.
    if (fields.size() < 3)
        return std::nullopt;
    const std::string& word = fields[0];
    // The cut falls between characters, so a long code never ends in part of one.
    std::string code = fields[1].substr(0, plat::Utf8PrefixLength(fields[1], order_command_offset::kCodeSize));
    // Single precision, as the dialogs keep prices.
    const auto price = static_cast<float>(AtoiClamped(fields[2]) * kPriceUnit);
    for (const SFlashWord& known : kWords) {
        // Case does not matter: "BUY" and "buy" match the same entry.
        if (!plat::EqualsNoCase(word, known.word))
            continue;
        if (known.flashOrder)
            return SFlashOrderCommand{{}, std::move(code), static_cast<EFlashOrderSide>(known.choice), price};
        return SConvertibleBondCommand{{}, std::move(code), static_cast<EConvertibleBondMode>(known.choice), price};
    }
    return SUnknownFlashCommand{word};
}
