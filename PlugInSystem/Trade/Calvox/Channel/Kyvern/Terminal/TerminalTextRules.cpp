/*
 * Squeezes, cuts and formats identifier texts in independent functions without shared state;
 * squeezing before cutting keeps surplus blanks from using up a field's width.
 */
#include "Channel/Kyvern/Terminal/TerminalTextRules.h"

#include "Platform/GbkCodec.h"
#include "Platform/HexDigits.h"

std::string SqueezeBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string KeepRight(std::string_view text, std::size_t maxBytes)
{
    // ASCII takes one byte per character in the code page too, so the cut needs no conversion.
    if (plat::IsAscii(text))
        return std::string(text.size() > maxBytes ? text.substr(text.size() - maxBytes) : text);
    // Drop whole characters from the front until the code-page form fits.
    while (!text.empty() && plat::Utf8ToGbk(text).size() > maxBytes) {
        // Skips the continuation bytes (10xxxxxx), so that the rest still starts on a whole UTF-8
        // character.
        std::size_t next = 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xc0) == 0x80)
            ++next;
        text.remove_prefix(next);
    }
    return std::string(text);
}

std::string VolumeSerialText(unsigned long long serial)
{
    if (serial == 0)
        return {};
    constexpr const char* kDigits = plat::kUpperHexDigits;
    std::string hex;
    for (; serial != 0; serial >>= 4)
        hex.insert(hex.begin(), kDigits[serial & 15]);
    // Five digits need (4 - 1) % 4 = 3 zeros, so 0x12345 gives "0001-2345"; the outer % 4 turns 4
    // into 0 when the length already fits.
    hex.insert(0, (4 - hex.size() % 4) % 4, '0');
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        if (i != 0)
            out.push_back('-');
        out.append(hex, i, 4);
    }
    return out;
}
