/*
 * Cuts texts by their width in GBK bytes: each function converts its UTF-8 input to GBK, cuts it
 * there at lengths given by GbkPrefixLength, and converts the pieces back to UTF-8.
 */
#include "Common/Controls/HelpBalloonText.h"

#include "Platform/GbkCodec.h"

namespace {

constexpr std::size_t kOneLineTitleBytes = 100;
constexpr std::string_view kParagraphEnd = "ENDING";
constexpr std::size_t kMaxParagraphs = 30;
constexpr std::string_view kIndent = "    ";

}  // namespace

SHelpTitleLines SplitHelpTitle(std::string_view title)
{
    const std::string gbk = plat::Utf8ToGbk(title);
    if (gbk.size() <= kOneLineTitleBytes)
        return {std::string(title), {}};
    // For a title of 120 bytes the cut is at most 59. The size is above 100 here, so the
    // subtraction cannot wrap around.
    const std::size_t cut = plat::GbkPrefixLength(gbk, gbk.size() / 2 - 1);
    return {plat::GbkToUtf8(std::string_view(gbk).substr(0, cut)), plat::GbkToUtf8(std::string_view(gbk).substr(cut))};
}

std::vector<std::string> WrapHelpBody(std::string_view body, int wrapBytes)
{
    std::vector<std::string> lines;
    if (body.substr(0, kParagraphEnd.size()) == kParagraphEnd)
        return lines;
    const std::size_t width = wrapBytes > 1 ? static_cast<std::size_t>(wrapBytes) : 2;  // room for one character
    std::size_t paragraphs = 0;
    for (std::size_t end = body.find(kParagraphEnd); end != std::string_view::npos && paragraphs < kMaxParagraphs;
         end = body.find(kParagraphEnd), ++paragraphs) {
        // The indent counts towards the first line's width: with wrapBytes 20, that line has room
        // for 16 bytes of text.
        std::string gbk = plat::Utf8ToGbk(std::string(kIndent) + std::string(body.substr(0, end)));
        body.remove_prefix(end + kParagraphEnd.size());
        std::string_view rest = gbk;
        // Each pass must take at least one byte or the loop would not end, hence the lower limit
        // of 2 on width.
        while (!rest.empty()) {
            const std::size_t take = plat::GbkPrefixLength(rest, width);
            lines.push_back(plat::GbkToUtf8(rest.substr(0, take)));
            rest.remove_prefix(take);
        }
    }
    return lines;
}
