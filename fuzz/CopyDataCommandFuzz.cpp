// The copy-data texts other programs hand the trading view: the block read up to its first NUL
// and out of the code page, classified as the link's address, an order command or a window
// selection, and a cancel command's item data.
//
// Input: the copy-data block as another process sends it.
#include "Business/Corvana/TradeView/CopyDataCommand.h"
#include "FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = CopyDataText(CFuzzInput::Text({data, size}));
    CALVOX_FUZZ_CHECK(text.find('\0') == std::string::npos);

    const SCopyDataCommand command = ClassifyCopyData(text);
    switch (command.kind) {
    case CopyDataKind::LinkEndpoint:
        CALVOX_FUZZ_CHECK(text.find("IP:") != std::string::npos);
        CALVOX_FUZZ_CHECK(command.address.port >= 0 && command.address.port <= 99'999);
        break;
    case CopyDataKind::WindowSelection: {
        // The path is a piece of the text after the tag, never more.
        const std::size_t tag = text.find("/selwnd=");
        CALVOX_FUZZ_CHECK(tag != std::string::npos);
        CALVOX_FUZZ_CHECK(text.compare(tag + 8, command.menuPath.size(), command.menuPath) == 0);
        break;
    }
    case CopyDataKind::FlashCommand:
    case CopyDataKind::CancelCommand: CALVOX_FUZZ_CHECK(command.menuPath.empty()); break;
    case CopyDataKind::Ignored: break;
    }

    // Mode 1 or 2 in the low bits, a code of at most six digits above them, nothing higher.
    if (const auto itemData = CancelItemData(text)) {
        CALVOX_FUZZ_CHECK((*itemData & 0xF) == 1 || (*itemData & 0xF) == 2);
        CALVOX_FUZZ_CHECK((*itemData >> 4) <= 999'999);
    }
    return 0;
}
