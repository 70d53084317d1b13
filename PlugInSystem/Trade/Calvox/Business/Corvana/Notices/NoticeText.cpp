/*
 * Cuts a notice's text into lines in one forward scan, with AddTrimmed stripping each piece and
 * dropping blank ones.
 */
#include "Business/Corvana/Notices/NoticeText.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

void AddTrimmed(std::vector<std::string>& lines, std::string_view piece)
{
    const std::size_t first = piece.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return;
    const std::size_t last = piece.find_last_not_of(kBlanks);
    lines.emplace_back(piece.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> SplitNoticeLines(std::string_view text)
{
    std::vector<std::string> lines;
    const std::size_t equals = text.find('=');
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        // "a\nb=c\nd" gives "a" and "b=c\nd": the second feed, at 5, lies past the '=' at 3, so
        // the rest is added whole.
        if (feed == std::string_view::npos || (equals != std::string_view::npos && feed > equals)) {
            AddTrimmed(lines, text.substr(start));
            return lines;
        }
        AddTrimmed(lines, text.substr(start, feed - start));
        start = feed + 1;
    }
}
