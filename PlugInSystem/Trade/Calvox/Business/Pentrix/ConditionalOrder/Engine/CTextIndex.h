#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

// Short texts (order ids, security names) to values. The slots are single words, half of them
// in use at most, so that the slots of a thousand texts take half the first-level cache and a
// text that is not there (most order ids of a trade list) mostly ends on its first or second
// slot (with a quarter in use, the slots took the whole first-level cache that the rows being
// written use, and 10,000 trades linked to a thousand records took 5 to 8 % longer to build); a
// slot holds the upper half of its text's hash, so that only an equal half compares the texts.
// The keys are views: their texts outlive the index.
template <typename Value> class CTextIndex {
public:
    explicit CTextIndex(std::size_t count = 0)
    {
        m_entries.reserve(count);
        Rehash(count);
    }

    [[nodiscard]] const Value* Find(std::string_view text) const
    {
        if (m_entries.empty())  // as a list without status records is: no text to hash
            return nullptr;
        const std::uint64_t hash = Hash(text);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const std::uint64_t slot = m_slots[at];
            if (slot == kFree)
                return nullptr;
            if (slot >> 32 == hash >> 32) {
                const SEntry& entry = m_entries[static_cast<std::uint32_t>(slot)];
                if (Equal(entry.text, text))
                    return &entry.value;
            }
        }
    }

    // A text not in the index yet.
    void Add(std::string_view text, Value value)
    {
        m_entries.push_back({text, std::move(value)});
        if (2 * m_entries.size() > m_slots.size())
            Rehash(m_entries.size());
        else
            Place(m_entries.size() - 1);
    }

private:
    struct SEntry {
        std::string_view text;
        Value value;
    };
    // The hash's upper half, then the entry's place; an entry's place is below 2^32 - 1, so
    // no slot in use is all ones.
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    void Place(std::size_t entry)
    {
        const std::uint64_t hash = Hash(m_entries[entry].text);
        std::size_t at = hash & m_mask;
        while (m_slots[at] != kFree)
            at = (at + 1) & m_mask;
        m_slots[at] = (hash >> 32 << 32) | entry;
    }

    void Rehash(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, kFree);
        m_mask = size - 1;
        for (std::size_t entry = 0; entry < m_entries.size(); ++entry)
            Place(entry);
    }

    // Eight bytes at a time, each word mixed in by a multiply, the last one to eight bytes read as
    // one more word (the texts have no read-ahead, so in two overlapping halves or three bytes):
    // a few steps for an id or a name, where a byte at a time takes one step per byte.
    static std::uint64_t Hash(std::string_view text)
    {
        const char* p = text.data();
        std::size_t n = text.size();
        std::uint64_t hash = n;
        for (; n > 8; p += 8, n -= 8)
            hash = Mix(hash ^ LoadWord<std::uint64_t>(p));
        std::uint64_t last = 0;
        if (n >= 4)
            last = LoadWord<std::uint32_t>(p) | std::uint64_t{LoadWord<std::uint32_t>(p + n - 4)} << 32;
        else if (n > 0)
            last = LoadWord<std::uint8_t>(p) | LoadWord<std::uint8_t>(p + n / 2) << 8 |
                   LoadWord<std::uint8_t>(p + n - 1) << 16;
        return Mix(hash ^ last);
    }
    static bool Equal(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
    }
    static std::uint64_t Mix(std::uint64_t value)
    {
        const std::uint64_t product = value * 0x9E3779B97F4A7C15;
        return product ^ product >> 32;
    }

    template <typename T> static T LoadWord(const char* p)
    {
        T value{};
        std::memcpy(&value, p, sizeof value);
        return value;
    }

    // Whether n bytes at a and at b, all readable, are equal: for the short texts of ids and names in
    // one or two overlapping words, where a call to memcmp costs more than the compare.
    static bool SameBytes(const char* a, const char* b, std::size_t n)
    {
        if (n > 16)
            return std::memcmp(a, b, n) == 0;
        if (n >= 8)
            return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
                   LoadWord<std::uint64_t>(a + n - 8) == LoadWord<std::uint64_t>(b + n - 8);
        if (n >= 4)
            return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
                   LoadWord<std::uint32_t>(a + n - 4) == LoadWord<std::uint32_t>(b + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    std::vector<SEntry> m_entries;
    std::vector<std::uint64_t> m_slots;  // a power of two of them, probed in turn from the hash
    std::size_t m_mask = 0;
};
