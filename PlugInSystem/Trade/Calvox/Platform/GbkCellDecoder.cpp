#include "Platform/GbkCellDecoder.h"

#include "Platform/GbkIconv.h"

#include <array>
#include <bit>
#include <new>
#include <string>

namespace {

static_assert(std::endian::native == std::endian::little, "the length is read as the high byte");

// The pairs iconv is asked about: leads 0x81-0xFE, trails 0x40-0xFE.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLeads = 0xFE - kFirstLead + 1;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrails = 0xFE - kFirstTrail + 1;
constexpr unsigned kPairs = kLeads * kTrails;

class CPairTable {
public:
    CPairTable() noexcept
    {
        try {
            Fill();
        } catch (const std::bad_alloc&) {
            m_pairs = {};  // without memory for the table every text takes iconv
        }
    }

    [[nodiscard]] const std::uint32_t* Data() const noexcept { return m_pairs.data(); }

private:
    // All pairs go through iconv in one call, each followed by a line feed (a
    // single byte that is never a trail byte); the pieces between line feeds are the pairs'
    // characters. Should the pieces not line up, the table stays empty and every cell goes to
    // iconv.
    void Fill()
    {
        std::string gbk;
        gbk.reserve(kPairs * 3);
        for (unsigned lead = kFirstLead; lead < kFirstLead + kLeads; ++lead) {
            for (unsigned trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
                gbk.push_back(static_cast<char>(lead));
                gbk.push_back(static_cast<char>(trail));
                gbk.push_back('\n');
            }
        }
        const std::string utf8 = plat::detail::GbkToUtf8Iconv(gbk);
        std::size_t pos = 0;
        for (unsigned lead = kFirstLead; lead < kFirstLead + kLeads; ++lead) {
            for (unsigned trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
                const std::size_t end = utf8.find('\n', pos);
                if (end == std::string::npos) {
                    m_pairs = {};
                    return;
                }
                const std::string_view piece(utf8.data() + pos, end - pos);
                pos = end + 1;
                if (trail == 0x7F || piece.size() < 2 || piece.size() > 3 || piece == "\xEF\xBF\xBD")
                    continue;
                unsigned char bytes[4] = {0, 0, 0, static_cast<unsigned char>(piece.size())};
                std::memcpy(bytes, piece.data(), piece.size());
                std::memcpy(&m_pairs[(trail << 8) | lead], bytes, 4);
            }
        }
        if (pos != utf8.size())
            m_pairs = {};
    }

    std::array<std::uint32_t, kGbkPairTableSize> m_pairs{};
};

}  // namespace

const std::uint32_t* GbkPairUtf8Table() noexcept
{
    static const CPairTable table;  // built on first use, once per process
    return table.Data();
}
