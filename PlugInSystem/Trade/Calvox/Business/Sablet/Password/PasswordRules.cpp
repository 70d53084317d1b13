/*
 * Judges password texts and builds the two change requests, without any state of its own. The
 * edits use CheckPasswordInput while the user types; the simplicity test and the request builders
 * come into play on submission.
 */
#include "Business/Sablet/Password/PasswordRules.h"

#include "Common/Request/CRequestTable.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsAllowed(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

SPasswordInputFix CheckPasswordInput(std::u16string_view text, std::size_t limit)
{
    // Length is judged first, so a text that is too long is cut without its characters being
    // looked at in this call.
    if (text.size() > limit)
        return {limit, "只允许输入最大长度为：" + std::to_string(limit) + " 的字符。"};
    const auto bad = std::find_if_not(text.begin(), text.end(), IsAllowed);
    if (bad == text.end())
        return {text.size(), {}};
    // The index of the first bad character is also the count of good ones before it: "12-4" keeps
    // 2.
    return {static_cast<std::size_t>(bad - text.begin()), "输入的字符不合法！"};
}

bool IsPasswordTooSimple(std::string_view text)
{
    if (text.empty())
        return true;
    // Only the two ends are compared, in either direction: "123456" and "654321" both give a span
    // of 5, and 5 + 1 equals the length of 6.
    const int span = std::abs(static_cast<unsigned char>(text.back()) - static_cast<unsigned char>(text.front()));
    if (static_cast<std::size_t>(span) + 1 == text.size())
        return true;
    // Digits and capitals count as one class.
    const bool digitsAndCapitals =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    const bool smallOnly = std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return digitsAndCapitals || smallOnly;
}

std::string TradePasswordRequestText(std::string_view newPassword)
{
    CRequestTable request("410302");
    request.AddField("newpwd", newPassword);
    request.EndRow();
    return request.BuildRequestText();
}

std::string FundPasswordRequestText(std::int64_t fundId, std::string_view oldPassword, std::string_view newPassword)
{
    CRequestTable request("410303");
    request.AddField("fundid", std::to_string(fundId));
    request.AddField("oldfundpwd", oldPassword);
    request.AddField("newfundpwd", newPassword);
    request.EndRow();
    return request.BuildRequestText();
}
