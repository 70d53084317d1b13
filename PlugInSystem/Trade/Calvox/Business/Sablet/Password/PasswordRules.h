#pragma once

// The password change's plain rules: what an edit accepts, which new trading passwords are
// worth a second thought, and the two change requests. Passwords pass through here only as
// arguments; nothing is logged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How many characters an edit keeps after a change and the box that says why it kept fewer.
struct SPasswordInputFix {
    std::size_t kept = 0;
    std::string message;  // empty: the text is accepted as it is
};

// Longer than `limit` characters: the first `limit` and the length box; otherwise the
// characters before the first one outside 0-9, a-z, A-Z and the refusal box. The text is the
// edit's UTF-16, so a pasted Chinese character counts as one.
[[nodiscard]] SPasswordInputFix CheckPasswordInput(std::u16string_view text, std::size_t limit);

// Empty; a run whose first and last codes are length - 1 apart (also every single
// character); digits and capitals only; small letters only.
[[nodiscard]] bool IsPasswordTooSimple(std::string_view text);

// "410302" with "newpwd" (the current password is not sent).
[[nodiscard]] std::string TradePasswordRequestText(std::string_view newPassword);
// "410303" with "fundid", "oldfundpwd" and "newfundpwd".
[[nodiscard]] std::string FundPasswordRequestText(std::int64_t fundId, std::string_view oldPassword,
                                                  std::string_view newPassword);
