#pragma once

// The stock code table of the three markets, filled by the code-table answers of every login
// and kept until the plug-in goes (entries are added or replaced, never removed). Keys are the
// market word followed by the code ("BJHQ430047"). Every order to the Beijing market and every
// stock name shown with a suffix looks a key up. The entries are kept as they came, one after
// another in blocks of a fixed size (an entry never moves), and found through an open-addressed
// index of their positions hashed by the key text inside them (no second copy of the key; each
// entry's hash is kept beside, so that a probe reads an entry only when its hash matches). A
// login stores 20,000 entries at once: the index is sized for a whole answer before it is read
// (it doubles when half full), each entry's key is measured and hashed once, a word at a time
// where it lies in the answer, and the index slots of the entries a few places ahead are
// fetched while one is stored, so that the slots' loads overlap instead of each entry waiting
// for its own. Also the three requests, one per market, with the values the server asks to be
// sent back next time. UI thread only.
#include "Business/Corvana/Downloads/CodeTableRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCodeTable {
public:
    // Index slots at the start; an answer with more entries sizes the index for them first.
    static constexpr std::size_t kInitialSlots = std::size_t{1} << 12;

    // One market's request: its id while outstanding, and what the last answer said.
    struct SRequestItem {
        unsigned requestId = 0;
        bool answered = false;
        std::string market;
        WORD kind = kCodeTableKind;
        CodeTableValues values{};
    };

    CCodeTable();

    [[nodiscard]] std::array<SRequestItem, 3>& Items() { return m_items; }
    [[nodiscard]] const std::array<SRequestItem, 3>& Items() const { return m_items; }

    // An answer to one of the items' requests: the item is cleared and marked answered, takes
    // the values to send back, and a code table's listed entries are stored. Answers to other
    // ids are read all the same (the server's table is the server's table). How many entries
    // were stored.
    std::size_t TakeAnswer(unsigned requestId, std::span<const BYTE> body);

    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    [[nodiscard]] const CodeEntry* Find(std::string_view key) const;
    [[nodiscard]] std::size_t Size() const { return m_size; }

    // "-U" when the code of the market ("0"/"2" Shenzhen, "1"/"3" Shanghai, "B" Beijing) is in
    // the table with both suffix flags; "" otherwise, and for any other market without looking.
    [[nodiscard]] const char* NameSuffix(const char* code, std::string_view market) const;

private:
    static constexpr std::size_t kBlockEntries = 1024;

    struct SKey {
        std::uint32_t length = 0;
        std::uint32_t hash = 0;
    };

    // key: at most kKeyBytes long.
    [[nodiscard]] static std::uint32_t HashOf(std::string_view key);
    // The key of the entry at entry, read from its field in place.
    [[nodiscard]] static SKey KeyOfEntry(const BYTE* entry);
    [[nodiscard]] CodeEntry& EntryAt(std::uint32_t place)
    {
        return m_blocks[place / kBlockEntries][place % kBlockEntries];
    }
    [[nodiscard]] const CodeEntry& EntryAt(std::uint32_t place) const
    {
        return m_blocks[place / kBlockEntries][place % kBlockEntries];
    }
    // The slot of the key (whose hash is given): the one holding its entry, or the empty one
    // where it would go.
    [[nodiscard]] std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
    // Stores one entry read from an answer, whose key is given.
    void Store(const BYTE* bytes, SKey key);
    // Makes the index hold entries entries at half load at most.
    void Reserve(std::size_t entries);
    void Rebuild(std::size_t size);

    std::array<SRequestItem, 3> m_items;
    std::vector<std::unique_ptr<CodeEntry[]>> m_blocks;  // kBlockEntries entries each
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_hashes;  // each entry's key's, by place
    std::vector<std::uint32_t> m_slots;   // 0 empty, else 1 + the entry's place; a power of two long
};
