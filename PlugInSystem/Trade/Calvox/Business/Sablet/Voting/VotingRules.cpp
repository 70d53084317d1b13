/*
 * Converts between the answered tables, the delimited texts the pages understand and the values
 * the views send. A vote payload has parts named by keys such as "PTTP:" for ordinary and "LJTP:"
 * for cumulative votes; VoteRefusal checks them against the motion table, and ParseVotePayload
 * splits them into single votes. The other functions build motion rows and account choices and
 * read date ranges. The private helpers pass views into the caller's payload, which must stay
 * alive while they are used.
 */
#include "Business/Sablet/Voting/VotingRules.h"

#include "Business/Sablet/Shared/MarketSecuid.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <QDate>
#include <QString>

#include <map>

namespace {

constexpr std::size_t kAccountEntryLimit = 300;

std::string VotingValue(const CTextTable& table, int row, const char* name)
{
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}

// The text after key up to the next end (to the end of text without one); nothing without key.
std::optional<std::string_view> Between(std::string_view text, std::string_view key, char end)
{
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(at + key.size());
    return rest.substr(0, rest.find(end));
}

std::string_view OrdinaryPart(std::string_view payload)
{
    return Between(payload, "PTTP:", '|').value_or(std::string_view());
}

std::string_view CumulativePart(std::string_view payload)
{
    // Unlike the ordinary part, this one runs to the end of the payload and is not ended by "|".
    // The 5 is the length of "LJTP:".
    const std::size_t at = payload.find("LJTP:");
    return at == std::string_view::npos ? std::string_view() : payload.substr(at + 5);
}

// The vote for motion in a part: the entry is found by its whole number, so motion 1 never
// takes the vote of motion 10.
std::string VoteFor(std::string_view part, const std::string& motion)
{
    // The closing comma makes the match exact. In "vid=10,value=2;&vid=1,value=3;" motion 1 skips
    // the first entry and gets "3".
    const std::string key = "vid=" + motion + ",";
    const std::size_t at = part.find(key);
    if (at == std::string_view::npos)
        return {};
    std::string_view entry = part.substr(at);
    // Cutting at ";" keeps the search for "value=" inside this entry, so a motion without a value
    // cannot pick up the next one's.
    entry = entry.substr(0, entry.find(';'));
    const std::size_t value = entry.find("value=");
    return value == std::string_view::npos ? std::string() : std::string(entry.substr(value + 6));
}

// Keeps the code in front of the first space: "tpsel:123456 Name|" gives "123456". A text that
// begins with a space is returned whole, and a missing key gives an empty text.
std::string Choice(std::string_view payload, std::string_view key)
{
    std::string_view text = Between(payload, key, '|').value_or(std::string_view());
    if (const std::size_t space = text.find(' '); space != std::string_view::npos && space != 0)
        text = text.substr(0, space);
    return std::string(text);
}

// Entries are separated by "&". "vid=1,value=2;&vid=3,value=;" yields one vote, motion 1 with
// value 2; the second entry has no value and is left out.
std::vector<SVote> Votes(std::string_view part)
{
    std::vector<SVote> votes;
    while (!part.empty()) {
        const std::size_t amp = part.find('&');
        const std::string_view entry = part.substr(0, amp);
        part = amp == std::string_view::npos ? std::string_view() : part.substr(amp + 1);
        const std::string_view motion = Between(entry, "vid=", ',').value_or(std::string_view());
        const std::string_view value = Between(entry, "value=", ';').value_or(std::string_view());
        if (!motion.empty() && !value.empty())
            votes.push_back({std::string(motion), std::string(value)});
    }
    return votes;
}

QDate ReadDate(const std::string& text)
{
    const QString value = QString::fromStdString(text).trimmed();
    // Tried in turn until one fits, so "2024-03-05", "2024-3-5", "2024/3/5" and "20240305" give
    // the same day. An impossible day such as 30 February fits none and yields an invalid date.
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(value, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

}  // namespace

// Two passes put the ordinary motions before the cumulative ones, whatever their order in the
// table. Within a kind the order of the rows is kept.
std::vector<SPageCall> MotionPageCalls(const CTextTable& motions)
{
    std::vector<SPageCall> calls;
    for (int row = 1; row < motions.GetRowCount(); ++row)
        if (plat::EqualsNoCase(VotingValue(motions, row, "vtype"), "P"))
            calls.push_back(
                {"addPTTPRow", {VotingValue(motions, row, "vid") + "&" + VotingValue(motions, row, "vinfo")}});
    std::map<std::string, std::string> seatsOfGroup;
    for (int row = 1; row < motions.GetRowCount(); ++row) {
        if (!plat::EqualsNoCase(VotingValue(motions, row, "vtype"), "L"))
            continue;
        const std::string motion = VotingValue(motions, row, "vid");
        const std::size_t dot = motion.find('.');
        // The group is the text before the dot; a cumulative motion without one cannot be placed
        // and is skipped.
        if (dot == std::string::npos || dot == 0)
            continue;
        const std::string group = motion.substr(0, dot);
        std::string seats = VotingValue(motions, row, "vleijino");
        std::string label = "numtext";
        // The ".00" row carries the group's number of seats. If 2.00 has "3", its label shows 3
        // and group 2 remembers it; a following 2.01 with an empty field then takes "3" and keeps
        // the label "numtext".
        if (motion.find(".00") != std::string::npos) {
            label = "当选人数：" + seats;
            seatsOfGroup[group] = seats;
        }
        if (seats.empty()) {
            const auto found = seatsOfGroup.find(group);
            // The lookup sees earlier rows only, so a motion without its own number is left out
            // when its group's ".00" row has not come before it.
            if (found == seatsOfGroup.end())
                continue;
            seats = found->second;
        }
        calls.push_back(
            {"addLJTPRow",
             {motion + "&" + VotingValue(motions, row, "vinfo") + "&" + label + "&" + seats + "&" + group}});
    }
    return calls;
}

// An empty result means the payload may be submitted. Every ordinary motion needs a vote, and the
// missing ones are listed together; for cumulative motions a single vote in any group is enough.
// Missing ordinary votes are reported first.
std::string VoteRefusal(const CTextTable& motions, std::string_view payload)
{
    const std::string_view ordinary = OrdinaryPart(payload);
    const std::string_view cumulative = CumulativePart(payload);
    std::string missing;
    std::string lastGroup;
    bool anyOrdinary = false;
    bool anyCumulative = false;
    bool cumulativeVoted = false;
    for (int row = 1; row < motions.GetRowCount(); ++row) {
        const std::string type = VotingValue(motions, row, "vtype");
        const std::string motion = VotingValue(motions, row, "vid");
        if (plat::EqualsNoCase(type, "P")) {
            anyOrdinary = true;
            if (VoteFor(ordinary, motion).empty())
                missing += motion + ",  ";
        } else if (plat::EqualsNoCase(type, "L")) {
            anyCumulative = true;
            // Overwritten row by row, so the message names the group of the last cumulative motion
            // that has one.
            if (const std::size_t dot = motion.find('.'); dot != std::string::npos && dot != 0)
                lastGroup = motion.substr(0, dot);
            if (!VoteFor(cumulative, motion).empty())
                cumulativeVoted = true;
        }
    }
    if (!missing.empty() && anyOrdinary)
        return "议案：" + missing + "未表决，请表决后再提交！";
    if (anyCumulative && !cumulativeVoted)
        return "议案组：" + lastGroup + " 未表决，请表决后再提交！";
    return {};
}

SVotePayload ParseVotePayload(std::string_view payload)
{
    return {Choice(payload, "tpsel:"), Choice(payload, "gddmsel:"), Votes(OrdinaryPart(payload)),
            Votes(CumulativePart(payload))};
}

std::string BuildAccountChoice(SAccountInfo* account, const std::string& market,
                               const std::function<std::string(char)>& marketName)
{
    if (account == nullptr)
        return {};
    // Starts as the bare account code. When its record is reached below it becomes the full entry
    // with "&", and that sign later tells whether a record was found.
    std::string first = ShareholderCodeOf(account, market.c_str(), 0);
    std::string rest;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        // The emptiness test must come first, because the next one reads the first character of
        // the code.
        if (record.marketCode.empty() || std::string_view("0123B").find(record.marketCode[0]) == std::string_view::npos)
            continue;
        const std::string name = marketName(record.marketCode[0]);
        if (name.empty())
            continue;
        std::string entry = record.shareholderAccount + " " + name;
        entry.resize(plat::Utf8PrefixLength(entry, kAccountEntryLimit));
        // The account of the wanted market leads and the others follow in record order: with A1 in
        // market 0 and B2 in market 1, market "1" gives B2's entry and then A1's.
        if (plat::EqualsNoCase(record.shareholderAccount, first))
            first = entry + "&";
        else
            rest += entry + "&";
    }
    // No record of the market: nothing leads.
    if (first.find('&') == std::string::npos)
        first.clear();
    return first + rest;
}

// An empty market is refused before its first character is read. No manager and an unknown market
// give an empty name too, and BuildAccountChoice skips records without a name.
std::string MarketNameOf(ITradeBusiWndManager* manager, const std::string& market)
{
    std::string name;
    if (manager == nullptr || market.empty() || !manager->GetMarketName(market[0], &name))
        return {};
    return name;
}

std::string AccountChoiceOf(ITradeBusiWndManager& manager, const std::string& market)
{
    return BuildAccountChoice(manager.GetCurrentAccount(), market,
                              [&manager](char code) { return MarketNameOf(&manager, std::string(1, code)); });
}

EVoteDates ParseVoteDates(std::string_view payload, SVoteDates& dates)
{
    // The begin date ends at "&", while the end date runs to the end of the payload; the 8 below
    // is the length of "DateEnd=".
    const std::string begin(Between(payload, "DateBegin=", '&').value_or(std::string_view()));
    const std::size_t endAt = payload.find("DateEnd=");
    const std::string end = endAt == std::string_view::npos ? std::string() : std::string(payload.substr(endAt + 8));
    if (begin.empty() || end.empty())
        return EVoteDates::Missing;
    const QDate from = ReadDate(begin);
    const QDate to = ReadDate(end);
    if (!from.isValid() || !to.isValid())
        return EVoteDates::Invalid;
    // Year, month and day become one number, 5 March 2024 giving 20240305, so the comparison below
    // orders dates. Both fields are filled for a reversed range as well, but stay untouched when a
    // date is missing or invalid. Equal dates are valid and mean a single day.
    dates.begin = static_cast<unsigned>(from.year() * 10000 + from.month() * 100 + from.day());
    dates.end = static_cast<unsigned>(to.year() * 10000 + to.month() * 100 + to.day());
    return dates.end < dates.begin ? EVoteDates::Reversed : EVoteDates::Valid;
}
