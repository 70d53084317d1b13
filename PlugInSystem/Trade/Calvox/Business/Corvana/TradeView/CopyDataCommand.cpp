#include "Business/Corvana/TradeView/CopyDataCommand.h"

#include "Platform/GbkCodec.h"
#include "Services/Utility/TextUtility.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kIpTag = "IP:";
constexpr std::string_view kPortTag = "PORT:";
constexpr std::string_view kSelectTag = "/selwnd=";
constexpr std::string_view kPageTag = "/pageidx=";
constexpr std::string_view kCancelOne = "cancelorder";
constexpr std::string_view kCancelAll = "cancelallorder";
// Compared with case, as a prefix of the whole text.
constexpr std::array<std::string_view, 8> kCommandWords = {
    "buy", "sell", "marketbuy", "marketsell", "cancelorder", "cancelallorder", "ConvertToStock", "SellBack"};
constexpr std::size_t kCodeDigits = 6;
constexpr int kModeBits = 4;
constexpr int kCancelOneMode = 1;
constexpr int kCancelAllMode = 2;

bool IsLinkEndpoint(std::string_view text)
{
    const std::size_t port = text.find(kPortTag);
    return text.find(kIpTag) != std::string_view::npos && port != std::string_view::npos && port > 0;
}

// A blank or punctuation mark between the path and the page index; never a path's own
// character (a letter, a digit, a back slash or any byte of a multi-byte character).
bool IsSeparator(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !std::isalnum(byte) && c != '\\';
}

// The menu path of a selection: up to "/pageidx=" when one follows, without the one separator
// character written before it. The cut is made at that character itself, so a path ending in
// a multi-byte character is never split.
std::string MenuPathOf(std::string_view text, std::size_t select)
{
    const std::size_t start = select + kSelectTag.size();
    std::string_view path = text.substr(start);
    if (const std::size_t page = path.find(kPageTag); page != std::string_view::npos) {
        path = path.substr(0, page);
        if (!path.empty() && IsSeparator(path.back()))
            path.remove_suffix(1);
    }
    return std::string(path);
}

}  // namespace

std::string CopyDataText(std::string_view block)
{
    if (const std::size_t zero = block.find('\0'); zero != std::string_view::npos)
        block = block.substr(0, zero);
    return plat::IsAscii(block) ? std::string(block) : plat::GbkToUtf8(block);
}

SCopyDataCommand ClassifyCopyData(std::string_view text)
{
    SCopyDataCommand command;
    if (IsLinkEndpoint(text)) {
        if (const auto address = ParseZeltAnnouncement(text)) {
            command.kind = CopyDataKind::LinkEndpoint;
            command.address = *address;
        }
        return command;
    }
    if (std::any_of(kCommandWords.begin(), kCommandWords.end(),
                    [text](std::string_view word) { return text.starts_with(word); })) {
        command.kind = text.starts_with(kCancelOne) || text.starts_with(kCancelAll) ? CopyDataKind::CancelCommand
                                                                                    : CopyDataKind::FlashCommand;
        return command;
    }
    if (const std::size_t select = text.find(kSelectTag); select != std::string_view::npos) {
        command.kind = CopyDataKind::WindowSelection;
        command.menuPath = MenuPathOf(text, select);
    }
    return command;
}

std::optional<int> CancelItemData(std::string_view command)
{
    std::vector<std::string> fields;
    SplitToStringArray(std::string(command), &fields, ',');
    if (fields.size() < 2 || fields[1].size() != kCodeDigits ||
        !std::all_of(fields[1].begin(), fields[1].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int mode = fields[0] == kCancelOne ? kCancelOneMode : kCancelAllMode;
    return std::stoi(fields[1]) << kModeBits | mode;
}

std::optional<std::string> SellBackCode(std::string_view command)
{
    std::vector<std::string> fields;
    SplitToStringArray(std::string(command), &fields, ',');
    if (fields.size() < 2 || fields[1].size() != kCodeDigits)
        return std::nullopt;
    return fields[1];
}
