#pragma once

// The rules of the customer forms that need no window: the checks of the contact data the
// investor types, the fund company's list item and the shareholder codes an account opening
// names. Texts are UTF-8; lengths are counted in code-page bytes, as the counter counts them.
#include <string>
#include <string_view>

class SAccountInfo;

namespace customer_rules {

// The telephone: 7 to 11 characters, digits only. Null when it passes, else the refusal.
[[nodiscard]] const char* CheckPhone(std::string_view phone);
// The postcode: exactly 6 characters, digits only. Null when it passes, else the refusal.
[[nodiscard]] const char* CheckPostcode(std::string_view postcode);
// The e-mail address: at least 5 characters; a letter or a digit 1-9 first; then letters,
// digits, '_', '-', '.' and '@' only; exactly one '@' with 1 to 3 dots after it; no dot at the
// end and none beside the '@'.
[[nodiscard]] bool IsValidEmail(std::string_view email);

// The company list's item: the code left-aligned in 8 characters (cut to 8), the name from
// character 8 on, cut to 91 bytes, the whole within the list's 100-byte item. Cuts never split
// a character.
[[nodiscard]] std::string FundCompanyItemText(std::string_view code, std::string_view name);
// The company code an item names (its first 8 characters read as a number; 0 for none).
[[nodiscard]] int FundCompanyItemCode(std::string_view item);

// The Shanghai shareholder code (the last login record of market '1') and the Shenzhen one (the
// first of market '0'); empty when the account has none.
struct SShareholderCodes {
    std::string shanghai;
    std::string shenzhen;
};
[[nodiscard]] SShareholderCodes ShareholderCodes(const SAccountInfo& account);

// text cut to at most maxBytes code-page bytes without splitting a character.
[[nodiscard]] std::string CutToBytes(std::string_view text, std::size_t maxBytes);

}  // namespace customer_rules
