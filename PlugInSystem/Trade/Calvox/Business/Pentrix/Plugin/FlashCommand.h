#pragma once

// A flash command as the trading view receives it from other programs: "word,code,price",
// the price an integer in units of 0.0001 ("buy,600000,105000" buys 600000 at 10.5). Runs
// of ',' count as one; further fields are ignored.
#include "Business/Pentrix/Shared/OrderCommandRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A command word that is none of the known ones; the investor is told.
struct SUnknownFlashCommand {
    std::string word;
    bool operator==(const SUnknownFlashCommand&) const = default;
};

using FlashCommand = std::variant<SFlashOrderCommand, SConvertibleBondCommand, SUnknownFlashCommand>;

// "buy", "sell", "marketbuy", "marketsell" give a flash order, "ConvertToStock" and
// "SellBack" a convertible-bond command; words compare without regard to case. Nothing for a
// text with fewer than three fields. The code keeps at most the record's 11 bytes.
[[nodiscard]] std::optional<FlashCommand> ParseFlashCommand(std::string_view text);
