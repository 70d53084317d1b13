/*
 * Turns the dialog's typed fields into a login record, with a helper that trims blanks.
 */
#include "Business/Corvana/Login/LoginAccountTypes.h"

// The result is a view into text, so it must not outlive the caller's string. For " 12 " the first
// kept position is 1 and the last 2, which gives 2 characters; text of blanks alone gives an empty
// view.
std::string_view TrimmedText(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<SLoginParam> MakeLoginParam(const SLoginFields& fields)
{
    if (fields.accountTypeIndex < 0)
        return std::nullopt;
    SLoginParam param;
    if (fields.accountTypeIndex == 0) {
        // Index 0 ignores typeCharacter and leaves the market unset; index 1 with '0' gives "0" as
        // both kind and market.
        param.SetLoginKind("Z");
    } else {
        const std::string type(1, fields.typeCharacter);
        param.SetLoginKind(type);
        param.SetLoginMarket(type);
    }
    param.SetAccount(TrimmedText(fields.account));
    param.SetPassword(fields.password);
    param.SetVerificationCode(fields.verificationCode);
    param.SetVerificationId(fields.verificationId);
    return param;
}
