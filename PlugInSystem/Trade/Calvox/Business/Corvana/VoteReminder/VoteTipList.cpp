/*
 * Lays the reminder's records out as padded, tab-separated text lines. FormatVoteTipList first
 * finds the widest company, then pads each line to it, measuring in code-page bytes throughout.
 */
#include "Business/Corvana/VoteReminder/VoteTipList.h"

#include "Platform/GbkCodec.h"

#include <algorithm>

namespace {

constexpr std::size_t kCodeColumns = 8;
constexpr std::size_t kDateColumns = 8;

// The title "公司名称" counts as 8 columns, two per character in GBK, though it takes 12 bytes in
// UTF-8.
std::size_t CodePageWidth(const std::string& text)
{
    return plat::IsAscii(text) ? text.size() : plat::Utf8ToGbk(text).size();
}

void AppendPadded(std::string& out, const std::string& text, std::size_t width)
{
    out += text;
    const std::size_t used = CodePageWidth(text);
    if (used < width)
        out.append(width - used, ' ');
}

}  // namespace

SVoteTipRecord VoteTipTitleRecord()
{
    return {"公司名称", "股票代码", "召开时间", ""};
}

std::string FormatVoteTipList(const std::vector<SVoteTipRecord>& records)
{
    // Starting from the title's width keeps the column at least 8 wide, even for a list without
    // the title record.
    std::size_t widest = CodePageWidth(VoteTipTitleRecord().company);
    for (const SVoteTipRecord& record : records)
        widest = std::max(widest, CodePageWidth(record.company));
    std::string text;
    for (const SVoteTipRecord& record : records) {
        text += ' ';
        AppendPadded(text, record.company, widest);
        text += '\t';
        AppendPadded(text, record.voteCode, kCodeColumns);
        text += '\t';
        AppendPadded(text, record.beginDate, kDateColumns);
        text += "\r\n";
    }
    return text;
}
