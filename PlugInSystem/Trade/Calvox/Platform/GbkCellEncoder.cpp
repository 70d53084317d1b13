#include "Platform/GbkCellEncoder.h"

#include "Platform/GbkCellDecoder.h"
#include "Platform/GbkCodec.h"
#include "Platform/GbkIconv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr unsigned kCodes = kGbkTableEnd - kGbkTableFirst;

// The code point of a UTF-8 character of two or three bytes (as the decoding table holds them).
unsigned CodePoint(std::string_view utf8)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]) & 0x3Fu; };
    if (utf8.size() == 2)
        return ((static_cast<unsigned char>(utf8[0]) & 0x1Fu) << 6) | byte(1);
    return ((static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
}

class CCodeTable {
public:
    CCodeTable() noexcept
    {
        try {
            Fill();
        } catch (const std::bad_alloc&) {
            std::fill(m_codes.begin(), m_codes.end(), 0);  // every text takes iconv
        }
    }

    [[nodiscard]] const std::uint16_t* Data() const noexcept { return m_codes.data(); }

private:
    // The characters are those GBK decodes to, as iconv decodes them (the decoding table, and
    // the single bytes above ASCII). All of them go through iconv's encoding in one call, each
    // followed by a line feed (a byte no GBK character contains); the pieces between line feeds
    // are iconv's answers, and only those are kept. Should the pieces not line up, the table
    // stays empty and every text goes to iconv.
    void Fill()
    {
        std::vector<unsigned> points;
        std::string utf8;
        std::vector<bool> listed(kCodes, false);
        const auto list = [&](std::string_view character) {
            if (character.size() < 2 || character.size() > 3 || character == "\xEF\xBF\xBD")
                return;
            const unsigned point = CodePoint(character);
            if (point < kGbkTableFirst || point >= kGbkTableEnd || listed[point - kGbkTableFirst])
                return;
            listed[point - kGbkTableFirst] = true;
            points.push_back(point);
            utf8 += character;
            utf8 += '\n';
        };
        const std::uint32_t* pairs = GbkPairUtf8Table();
        for (unsigned i = 0; i < kGbkPairTableSize; ++i) {
            if (pairs[i] == 0)
                continue;
            char bytes[4];
            std::memcpy(bytes, &pairs[i], 4);
            list(std::string_view(bytes, pairs[i] >> 24));
        }
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
            list(plat::detail::GbkToUtf8Iconv(std::string(1, static_cast<char>(byte))));

        const std::string gbk = plat::detail::Utf8ToGbkIconv(utf8);
        std::vector<std::uint16_t> codes(kCodes, 0);
        std::size_t pos = 0;
        for (const unsigned point : points) {
            const std::size_t end = gbk.find('\n', pos);
            if (end == std::string::npos)
                return;
            const std::string_view piece(gbk.data() + pos, end - pos);
            pos = end + 1;
            // A '?' may be iconv's refusal: such a character is left to iconv's road.
            if (piece.empty() || piece.size() > 2 || piece == "?" || piece[0] == '\0')
                continue;
            const auto first = static_cast<unsigned char>(piece[0]);
            codes[point - kGbkTableFirst] = static_cast<std::uint16_t>(
                piece.size() == 2 ? (first << 8) | static_cast<unsigned char>(piece[1]) : first);
        }
        if (pos == gbk.size())
            std::copy(codes.begin(), codes.end(), m_codes.begin());
    }

    std::array<std::uint16_t, kCodes> m_codes{};
};

}  // namespace

const std::uint16_t* Utf8GbkTable() noexcept
{
    static const CCodeTable table;  // built on first use, once per process
    return table.Data();
}

namespace plat {

void AppendUtf8AsGbk(std::string& out, std::string_view utf8)
{
    if (IsAscii(utf8)) {
        out += utf8;
        return;
    }
    const std::size_t before = out.size();
    out.resize(before + utf8.size());
    const std::size_t n = EncodeGbkCell(utf8, Utf8GbkTable(), out.data() + before);
    if (n != kGbkCellNotEncoded) {
        out.resize(before + n);
        return;
    }
    out.resize(before);
    out += detail::Utf8ToGbkIconv(utf8);
}

}  // namespace plat
