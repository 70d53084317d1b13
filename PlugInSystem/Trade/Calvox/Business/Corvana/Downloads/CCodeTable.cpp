#include "Business/Corvana/Downloads/CCodeTable.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/ZeroByte.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNoSuffix = "";
constexpr const char* kSuffix = "-U";

// A key's hash, its bytes eight at a time as little-endian words, each multiplied and folded,
// its last word (zero past the key's end, all zero when its length is a multiple of eight) and
// its length mixed in at the end, so that the low bits the index uses depend on every byte.
constexpr std::size_t kKeyWords = (code_entry::kKeyBytes + 7) / 8;
constexpr std::uint64_t kHashStart = 0x9E37'79B9'7F4A'7C15ULL;

std::uint64_t HashWord(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * 0xFF51'AFD7'ED55'8CCDULL;
    return h ^ (h >> 32);
}

std::uint32_t HashEnd(std::uint64_t h, std::uint64_t last, std::size_t length)
{
    h = ((h ^ last) * 0xC4CE'B9FE'1A85'EC53ULL) ^ length;
    h ^= h >> 33;
    h *= 0xFF51'AFD7'ED55'8CCDULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// The market word of a market code of the trading server; null for markets without a table.
const char* MarketWord(std::string_view market)
{
    if (market == "0" || market == "2")
        return "SZHQ";
    if (market == "1" || market == "3")
        return "SHHQ";
    if (market == "B")
        return "BJHQ";
    return nullptr;
}

}  // namespace

CCodeTable::CCodeTable() : m_slots(kInitialSlots, 0)
{
    m_items[0].market = "SHHQ";
    m_items[1].market = "SZHQ";
    m_items[2].market = "BJHQ";
}

std::size_t CCodeTable::TakeAnswer(unsigned requestId, std::span<const BYTE> body)
{
    // Id 0 is no request: items that have none outstanding hold it.
    const auto item = requestId == 0 ? m_items.end()
                                     : std::find_if(m_items.begin(), m_items.end(),
                                                    [&](const SRequestItem& i) { return i.requestId == requestId; });
    if (item != m_items.end() && !body.empty()) {
        item->requestId = 0;
        item->answered = true;
    }
    SCodeTableAnswer answer;
    if (!ReadCodeTableAnswer(body, answer) || !answer.hasTable)
        return 0;
    if (item != m_items.end())
        item->values = answer.values;
    if (answer.kind != kCodeTableKind)
        return 0;
    Reserve(m_size + answer.count);
    // Each listed entry's key and hash, a few entries ahead of the one stored, its index slot
    // asked for meanwhile.
    constexpr std::size_t kAhead = 8;
    struct SAhead {
        const BYTE* bytes = nullptr;
        SKey key;
    };
    std::array<SAhead, kAhead> ahead{};
    std::size_t read = 0;
    std::size_t stored = 0;
    const std::size_t count = answer.count;
    const auto look = [&](std::size_t at) {
        SAhead& next = ahead[at % kAhead];
        next.bytes = answer.entries.data() + at * kCodeEntrySize;
        next.key = KeyOfEntry(next.bytes);
        __builtin_prefetch(&m_slots[next.key.hash & (m_slots.size() - 1)]);
    };
    for (; read < count && read < kAhead; ++read)
        look(read);
    for (std::size_t at = 0; at < count; ++at) {
        const SAhead current = ahead[at % kAhead];
        if (read < count)
            look(read++);
        if (static_cast<std::int32_t>(le::Get32(current.bytes + code_entry::kValueOffset)) < kMinListedValue)
            continue;
        ++stored;
        Store(current.bytes, current.key);
    }
    return stored;
}

std::uint32_t CCodeTable::HashOf(std::string_view key)
{
    std::array<std::uint64_t, kKeyWords> words{};
    std::memcpy(words.data(), key.data(), std::min(key.size(), code_entry::kKeyBytes));
    std::uint64_t h = kHashStart;
    const std::size_t whole = key.size() / 8;
    for (std::size_t i = 0; i < whole; ++i)
        h = HashWord(h, words[i]);
    return HashEnd(h, words[whole], key.size());
}

CCodeTable::SKey CCodeTable::KeyOfEntry(const BYTE* entry)
{
    // The field is read a word at a time, and each word hashed as it comes: its last word takes
    // two bytes of the value after it, which are no part of the key. The key ends at the first
    // zero byte.
    constexpr std::uint64_t kLastWordField = ~std::uint64_t{0} >> (8 * (kKeyWords * 8 - code_entry::kKeyBytes));
    const BYTE* field = entry + code_entry::kKeyOffset;
    std::uint64_t h = kHashStart;
    for (std::size_t i = 0;; ++i) {
        const std::uint64_t inField = i == kKeyWords - 1 ? kLastWordField : ~std::uint64_t{0};
        std::uint64_t word = 0;
        std::memcpy(&word, field + 8 * i, 8);
        word &= inField;
        const std::uint64_t zeros = zero_byte::Marks(word) & inField;
        if (zeros != 0) {
            const std::size_t bytes = zero_byte::BytesBefore(zeros);
            const std::size_t length = 8 * i + bytes;
            return {static_cast<std::uint32_t>(length),
                    HashEnd(h, word & ((std::uint64_t{1} << (8 * bytes)) - 1), length)};
        }
        if (i == kKeyWords - 1)
            return {static_cast<std::uint32_t>(code_entry::kKeyBytes), HashEnd(h, word, code_entry::kKeyBytes)};
        h = HashWord(h, word);
    }
}

std::size_t CCodeTable::SlotOf(std::string_view key, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = m_slots[at];
        if (slot == 0)
            return at;
        if (m_hashes[slot - 1] != hash)
            continue;
        // The stored key equals key when its first bytes do and its text ends there.
        const BYTE* stored = EntryAt(slot - 1).data() + code_entry::kKeyOffset;
        if (std::memcmp(stored, key.data(), key.size()) == 0 &&
            (key.size() == code_entry::kKeyBytes || stored[key.size()] == 0))
            return at;
    }
}

void CCodeTable::Store(const BYTE* bytes, SKey key)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes + code_entry::kKeyOffset), key.length);
    std::uint32_t& slot = m_slots[SlotOf(text, key.hash)];
    if (slot != 0) {
        // A changed entry of a known key takes the known one's place.
        std::memcpy(EntryAt(slot - 1).data(), bytes, kCodeEntrySize);
        return;
    }
    if (m_size % kBlockEntries == 0)
        m_blocks.push_back(std::make_unique_for_overwrite<CodeEntry[]>(kBlockEntries));
    std::memcpy(EntryAt(static_cast<std::uint32_t>(m_size)).data(), bytes, kCodeEntrySize);
    m_hashes.push_back(key.hash);
    slot = static_cast<std::uint32_t>(++m_size);
    if (m_size * 2 > m_slots.size())
        Rebuild(m_slots.size() * 2);
}

void CCodeTable::Reserve(std::size_t entries)
{
    std::size_t size = m_slots.size();
    while (entries * 2 > size)
        size *= 2;
    if (size != m_slots.size())
        Rebuild(size);
    m_hashes.reserve(entries);
}

void CCodeTable::Rebuild(std::size_t size)
{
    std::vector<std::uint32_t> index(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t place = 0; place < m_size; ++place) {
        std::size_t at = m_hashes[place] & mask;
        while (index[at] != 0)
            at = (at + 1) & mask;
        index[at] = place + 1;
    }
    m_slots = std::move(index);
}

const CodeEntry* CCodeTable::Find(std::string_view key) const
{
    if (key.size() > code_entry::kKeyBytes || key.find('\0') != std::string_view::npos)
        return nullptr;
    const std::uint32_t slot = m_slots[SlotOf(key, HashOf(key))];
    return slot != 0 ? &EntryAt(slot - 1) : nullptr;
}

const char* CCodeTable::NameSuffix(const char* code, std::string_view market) const
{
    const char* word = MarketWord(market);
    if (word == nullptr || code == nullptr)
        return kNoSuffix;
    const CodeEntry* entry = Find(std::string(word) + code);
    return entry != nullptr && CodeEntryHasSuffixFlags(*entry) ? kSuffix : kNoSuffix;
}
