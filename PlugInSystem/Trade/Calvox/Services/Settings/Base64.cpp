/*
 * Turns bytes into Base64 text and back. Base64Encode does the encoding, and Base64EncodeText
 * breaks its flat result into lines. Base64Decode classes each character through a table made at
 * compile time, gathers four sextets into a 24-bit group and emits three bytes from it. Two flags
 * carry the padding state across skipped white space. Each call replaces what out held, and the
 * functions share no mutable state.
 */
#include "Services/Settings/Base64.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Line length of the text form, as mail and PEM-style texts expect.
constexpr std::size_t kTextLineLength = 72;

// Negative, so that none of these can be taken for a sextet, 0 to 63.
constexpr int kNotInAlphabet = -1;
constexpr int kSkipped = -2;
constexpr int kPad = -3;

// Built at compile time: nothing to fill on first use, so any thread may decode at any time.
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    // Zero is the value of 'A', so the zero-initialised table must be overwritten before the
    // alphabet goes in.
    for (int& v : table)
        v = kNotInAlphabet;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table[' '] = table['\t'] = table['\r'] = table['\n'] = kSkipped;
    table['='] = kPad;
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

int Base64Encode(const BYTE* data, std::size_t length, std::string* out)
{
    out->clear();
    out->reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // For example, 4D 61 6E gives the sextets 19, 22, 5 and 46: TWFu.
        const unsigned v = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
        out->push_back(kAlphabet[(v >> 18) & 63]);
        out->push_back(kAlphabet[(v >> 12) & 63]);
        out->push_back(kAlphabet[(v >> 6) & 63]);
        out->push_back(kAlphabet[v & 63]);
    }
    if (const std::size_t rest = length - i; rest > 0) {
        // Missing bytes count as zero bits: the single byte 4D gives 19 and 16, hence TQ==.
        const unsigned v = (unsigned{data[i]} << 16) | (rest == 2 ? unsigned{data[i + 1]} << 8 : 0u);
        out->push_back(kAlphabet[(v >> 18) & 63]);
        out->push_back(kAlphabet[(v >> 12) & 63]);
        out->push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out->push_back('=');
    }
    return 1;
}

int Base64FromByteArray(const std::vector<BYTE>& data, std::string* out)
{
    return Base64Encode(data.data(), data.size(), out);
}

int Base64EncodeText(const std::vector<BYTE>& data, std::string* out)
{
    std::string flat;
    Base64Encode(data.data(), data.size(), &flat);
    out->clear();
    out->reserve(flat.size() + flat.size() / kTextLineLength * 2);
    for (std::size_t pos = 0; pos < flat.size(); pos += kTextLineLength) {
        const std::size_t n = std::min(kTextLineLength, flat.size() - pos);
        out->append(flat, pos, n);
        // A last line of exactly 72 characters gets its line end too; a shorter one does not.
        if (n == kTextLineLength)
            out->append("\r\n");
    }
    return 1;
}

int Base64Decode(const char* text, std::size_t length, std::vector<BYTE>* out)
{
    out->clear();
    out->reserve(length / 4 * 3);
    unsigned group = 0;
    int count = 0;            // sextets of the current group
    bool padded = false;      // the last group has ended with its padding
    bool onePadMore = false;  // "xx=" seen: the fourth place must be "=" as well
    auto malformed = [&] {
        out->clear();
        return 0;
    };
    for (std::size_t i = 0; i < length; ++i) {
        const int v = kDecode[static_cast<unsigned char>(text[i])];
        if (v == kSkipped)
            continue;
        // Tested before the character's class, so that a further '=' fails too.
        if (padded)
            return malformed();
        if (onePadMore) {
            if (v != kPad)
                return malformed();
            onePadMore = false;
            padded = true;
            continue;
        }
        if (v == kNotInAlphabet)
            return malformed();
        if (v == kPad) {
            if (count < 2)
                return 0;  // keeps the bytes of the whole groups before
            // Two sextets hold 12 bits: TQ== gives 1232, and shifting out the four spare bits
            // leaves 4D.
            if (count == 2) {
                out->push_back(static_cast<BYTE>(group >> 4));
                onePadMore = true;
            } else {
                out->push_back(static_cast<BYTE>(group >> 10));
                out->push_back(static_cast<BYTE>(group >> 2));
                padded = true;
            }
            // Keeps the end check from taking this group as cut short. Its bits may stay in group,
            // since no sextet is accepted after padding.
            count = 0;
            continue;
        }
        group = (group << 6) | static_cast<unsigned>(v);
        if (++count == 4) {
            out->push_back(static_cast<BYTE>(group >> 16));
            out->push_back(static_cast<BYTE>(group >> 8));
            out->push_back(static_cast<BYTE>(group));
            group = 0;
            count = 0;
        }
    }
    // Padding is required: TQ and TQ= both end here, and bytes already decoded are dropped.
    if (count != 0 || onePadMore)
        return malformed();
    return 1;
}

int Base64DecodeText(std::string_view text, std::vector<BYTE>* out)
{
    return Base64Decode(text.data(), text.size(), out);
}
