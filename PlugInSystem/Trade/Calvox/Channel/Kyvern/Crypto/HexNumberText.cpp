/*
 * Converts big-endian magnitudes to signed hex text and back. Both directions drop leading zero
 * bytes, so text that is parsed and written again comes out in one form: upper case, whole bytes,
 * no sign on zero. The two functions share no state.
 */
#include "Channel/Kyvern/Crypto/HexNumberText.h"
#include "Platform/HexDigits.h"

std::string HexTextFromMagnitude(std::span<const BYTE> magnitude, bool negative)
{
    constexpr const char* kDigits = plat::kUpperHexDigits;
    std::size_t first = 0;
    while (first < magnitude.size() && magnitude[first] == 0)
        ++first;
    if (first == magnitude.size())
        return "0";
    std::string text;
    text.reserve(1 + 2 * (magnitude.size() - first));
    if (negative)
        text.push_back('-');
    // Both digits of a byte are written even when the first is 0: the bytes 0A BC give "0ABC", not
    // "ABC", and a shorter text would hash differently.
    for (std::size_t i = first; i < magnitude.size(); ++i) {
        text.push_back(kDigits[magnitude[i] >> 4]);
        text.push_back(kDigits[magnitude[i] & 15]);
    }
    return text;
}

bool ParseHexNumberText(std::string_view text, std::vector<BYTE>& magnitude, bool& negative)
{
    // The outputs are reset first, so a failed parse leaves an empty magnitude and no sign.
    magnitude.clear();
    negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < text.size() && plat::HexDigitValue(text[digits]) >= 0)
        ++digits;
    if (digits == 0) {
        negative = false;
        return false;
    }
    // An odd count puts the first digit alone in the top byte.
    magnitude.reserve((digits + 1) / 2);
    // For "ABC", digits is 3: the top byte becomes 0A and the pairs start at i = 1, which gives 0A
    // BC.
    std::size_t i = 0;
    if (digits % 2 != 0)
        magnitude.push_back(static_cast<BYTE>(plat::HexDigitValue(text[i++])));
    for (; i < digits; i += 2)
        magnitude.push_back(static_cast<BYTE>(plat::HexDigitValue(text[i]) << 4 | plat::HexDigitValue(text[i + 1])));
    std::size_t lead = 0;
    while (lead < magnitude.size() && magnitude[lead] == 0)
        ++lead;
    magnitude.erase(magnitude.begin(), magnitude.begin() + static_cast<std::ptrdiff_t>(lead));
    if (magnitude.empty())
        negative = false;  // "-0" is zero
    return true;
}
