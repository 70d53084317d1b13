#include "Business/Corvana/Downloads/CCodeTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNoSuffix = "";
constexpr const char* kSuffix = "-U";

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

CCodeTable::CCodeTable()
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
    m_entries.reserve(m_entries.size() + answer.entries.size() / kCodeEntrySize);
    std::size_t stored = 0;
    CodeEntry entry;
    for (std::size_t offset = 0; offset < answer.entries.size(); offset += kCodeEntrySize) {
        std::memcpy(entry.data(), answer.entries.data() + offset, kCodeEntrySize);
        if (CodeEntryValue(entry) < kMinListedValue)
            continue;
        // A set's entries are fixed: a changed entry of a known key goes in anew.
        if (const auto known = m_entries.find(CodeEntryKey(entry)); known != m_entries.end()) {
            if (*known == entry) {
                ++stored;
                continue;
            }
            m_entries.erase(known);
        }
        m_entries.insert(entry);
        ++stored;
    }
    return stored;
}

const CodeEntry* CCodeTable::Find(std::string_view key) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() ? &*it : nullptr;
}

const char* CCodeTable::NameSuffix(const char* code, std::string_view market) const
{
    const char* word = MarketWord(market);
    if (word == nullptr || code == nullptr)
        return kNoSuffix;
    const CodeEntry* entry = Find(std::string(word) + code);
    return entry != nullptr && CodeEntryHasSuffixFlags(*entry) ? kSuffix : kNoSuffix;
}
