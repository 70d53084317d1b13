#pragma once

// The texts other programs of the same user (the market-data client above all) hand the
// trading view as copy data: the address of the client's link server, an order command for the
// flash-order or convertible-bond dialog or the cancel window, or a business window to open by
// menu path. Pure functions over UTF-8 text; the view acts on the result.
#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"

#include <optional>
#include <string>
#include <string_view>

enum class CopyDataKind {
    Ignored,          // none of the kinds, or a link address of another broker
    LinkEndpoint,     // address holds the link server's address
    FlashCommand,     // for the stock plug-in's flash-order dialogs
    CancelCommand,    // "cancelorder" / "cancelallorder"
    WindowSelection,  // menuPath names the window
};

struct SCopyDataCommand {
    CopyDataKind kind = CopyDataKind::Ignored;
    SZeltAddress address;  // LinkEndpoint
    std::string menuPath;  // WindowSelection
};

// The text of a copy-data block: the bytes up to the first NUL, from the code page to UTF-8.
[[nodiscard]] std::string CopyDataText(std::string_view block);

// Tested in the order link endpoint, order command, window selection: a text that looks like
// an endpoint is never taken as anything else, even when its broker is not ours.
[[nodiscard]] SCopyDataCommand ClassifyCopyData(std::string_view text);

// The cancel window's item data for a cancel command: mode in bits 0-3 (1 for "cancelorder",
// 2 for "cancelallorder"), the six-digit code as a number in bits 4-23. Nothing unless the
// second field holds exactly six digits.
[[nodiscard]] std::optional<int> CancelItemData(std::string_view command);
// The security code a put-back command names: its second field when that has exactly six
// characters (what the put-back window takes as its code), else nothing.
[[nodiscard]] std::optional<std::string> SellBackCode(std::string_view command);
