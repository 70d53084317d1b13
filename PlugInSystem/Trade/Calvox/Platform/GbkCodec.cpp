#include "Platform/GbkCodec.h"

#include "Platform/GbkCellDecoder.h"
#include "Platform/GbkCellEncoder.h"
#include "Platform/GbkIconv.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// A double-byte GBK character starts with 0x81..0xFE; the trail byte is 0x40..0xFE except 0x7F.
bool IsGbkLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsGbkTrail(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// iconv_open is costly and an iconv_t is not thread-safe, so every thread keeps its own pair.
// "GBK" in glibc is the code page (CP936) we read and write, including its single-byte 0x80 (€).
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    [[nodiscard]] bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible. Returns the number of input bytes consumed; stops at the
    // first byte sequence that cannot be converted (or that is incomplete at the end).
    std::size_t Convert(const char* in, std::size_t inLen, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        char* src = const_cast<char*>(in);
        std::size_t left = inLen;
        char buffer[1024];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            break;  // EILSEQ or EINVAL: the caller handles the offending bytes
        }
        return inLen - left;
    }

private:
    iconv_t m_cd;
};

Converter& GbkToUtf8Converter()
{
    thread_local Converter converter("UTF-8", "GBK");
    return converter;
}

Converter& Utf8ToGbkConverter()
{
    thread_local Converter converter("GBK", "UTF-8");
    return converter;
}

// A UTF-8 sequence at a position: its length, and whether it is a whole valid character.
// An invalid one is as long as its longest well-formed beginning (at least one byte), so a
// truncated character counts as one bad character, and a stray byte as one.
struct Utf8Sequence {
    std::size_t length = 1;
    bool valid = false;
};

Utf8Sequence ScanUtf8(std::string_view text, std::size_t pos)
{
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80)
        return {1, true};
    std::size_t need = 0;
    unsigned char low = 0x80;   // the allowed range of the second byte rules out overlong
    unsigned char high = 0xBF;  // forms, surrogates and code points above U+10FFFF
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    std::size_t have = 1;
    while (have < need && pos + have < text.size()) {
        const auto t = static_cast<unsigned char>(text[pos + have]);
        const bool ok = have == 1 ? (t >= low && t <= high) : (t >= 0x80 && t <= 0xBF);
        if (!ok)
            break;
        ++have;
    }
    return {have, have == need};
}

}  // namespace

bool IsUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Sequence seq = ScanUtf8(text, pos);
        if (!seq.valid)
            return false;
        pos += seq.length;
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    // Eight bytes at a time: answer texts are long and mostly ASCII, and this check decides
    // whether they need iconv at all.
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    for (; left > 0; ++p, --left) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

std::string GbkToUtf8(std::string_view gbk)
{
    if (IsAscii(gbk))
        return std::string(gbk);
    std::string fast(GbkCellDecodeRoom(gbk.size()), '\0');
    const std::size_t n = DecodeGbkCell(gbk, GbkPairUtf8Table(), fast.data());
    if (n != kGbkCellNotDecoded) {
        fast.resize(n);
        return fast;
    }
    return detail::GbkToUtf8Iconv(gbk);
}

std::string detail::GbkToUtf8Iconv(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    Converter& converter = GbkToUtf8Converter();
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        if (converter.Valid())
            pos += converter.Convert(gbk.data() + pos, gbk.size() - pos, out);
        if (pos >= gbk.size())
            break;
        // An invalid or truncated sequence: one replacement character for the lead byte and,
        // when the next byte is a well-formed trail, for that pair together (a pair that has
        // the GBK shape but no mapping is one character that we cannot show).
        const auto c = static_cast<unsigned char>(gbk[pos]);
        if (!converter.Valid() && c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++pos;
            continue;
        }
        out += kReplacementUtf8;
        if (IsGbkLead(c) && pos + 1 < gbk.size() && IsGbkTrail(static_cast<unsigned char>(gbk[pos + 1])))
            pos += 2;
        else
            pos += 1;
    }
    return out;
}

std::string Utf8ToGbk(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string fast(utf8.size(), '\0');
    const std::size_t n = EncodeGbkCell(utf8, Utf8GbkTable(), fast.data());
    if (n != kGbkCellNotEncoded) {
        fast.resize(n);
        return fast;
    }
    return detail::Utf8ToGbkIconv(utf8);
}

std::string detail::Utf8ToGbkIconv(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    Converter& converter = Utf8ToGbkConverter();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (converter.Valid())
            pos += converter.Convert(utf8.data() + pos, utf8.size() - pos, out);
        if (pos >= utf8.size())
            break;
        // A character GBK cannot hold, or invalid UTF-8: one '?' for the whole character (or
        // for the single bad byte).
        const Utf8Sequence seq = ScanUtf8(utf8, pos);
        if (!converter.Valid() && seq.valid && seq.length == 1) {
            out.push_back(utf8[pos]);
            ++pos;
            continue;
        }
        out.push_back('?');
        pos += seq.length;
    }
    return out;
}

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes)
{
    // Walk from the start: only a forward scan knows whether a byte is a lead or a trail.
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        const auto c = static_cast<unsigned char>(gbk[pos]);
        const std::size_t len =
            (IsGbkLead(c) && pos + 1 < gbk.size() && IsGbkTrail(static_cast<unsigned char>(gbk[pos + 1]))) ? 2 : 1;
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return pos;
}

std::string Utf8ToGbkCut(std::string_view utf8, std::size_t maxBytes)
{
    std::string gbk = Utf8ToGbk(utf8);
    gbk.resize(GbkPrefixLength(gbk, maxBytes));
    return gbk;
}

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t len = ScanUtf8(utf8, pos).length;
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return pos;
}

}  // namespace plat
