#pragma once

// The stock code table of the three markets, filled by the code-table answers of every login
// and kept until the plug-in goes (entries are added or replaced, never removed). Keys are the
// market word followed by the code ("BJHQ430047"). Every order to the Beijing market and every
// stock name shown with a suffix looks a key up, so the table is hashed; it makes room for an
// answer's entries before it stores them (a login's answers grow it a few times, an empty table
// costs nothing). The entries are kept as they came, each under the key text inside it (no
// second copy of the key). Also the three requests, one per market, with the values the server
// asks to be sent back next time. UI thread only.
#include "Business/Corvana/Downloads/CodeTableRecords.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

class CCodeTable {
public:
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

    [[nodiscard]] bool Contains(std::string_view key) const { return m_entries.contains(key); }
    [[nodiscard]] const CodeEntry* Find(std::string_view key) const;
    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }

    // "-U" when the code of the market ("0"/"2" Shenzhen, "1"/"3" Shanghai, "B" Beijing) is in
    // the table with both suffix flags; "" otherwise, and for any other market without looking.
    [[nodiscard]] const char* NameSuffix(const char* code, std::string_view market) const;

private:
    // Entries hash and compare by their key text; a key text alone finds its entry.
    struct SHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
        std::size_t operator()(const CodeEntry& entry) const noexcept { return (*this)(CodeEntryKey(entry)); }
    };
    struct SSameKey {
        using is_transparent = void;
        static std::string_view Key(std::string_view key) { return key; }
        static std::string_view Key(const CodeEntry& entry) { return CodeEntryKey(entry); }
        template <class A, class B> bool operator()(const A& a, const B& b) const { return Key(a) == Key(b); }
    };

    std::array<SRequestItem, 3> m_items;
    std::unordered_set<CodeEntry, SHash, SSameKey> m_entries;
};
