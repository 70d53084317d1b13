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
    std::size_t stored = 0;
    CodeEntry entry;
    for (std::size_t offset = 0; offset < answer.entries.size(); offset += kCodeEntrySize) {
        std::memcpy(entry.data(), answer.entries.data() + offset, kCodeEntrySize);
        if (CodeEntryValue(entry) < kMinListedValue)
            continue;
        ++stored;
        std::uint32_t& slot = m_slots[SlotOf(CodeEntryKey(entry))];
        if (slot != 0) {
            // A changed entry of a known key takes the known one's place.
            m_entries[slot - 1] = entry;
            continue;
        }
        m_entries.push_back(entry);
        slot = static_cast<std::uint32_t>(m_entries.size());
        if (m_entries.size() * 2 > m_slots.size())
            Grow();
    }
    return stored;
}

std::size_t CCodeTable::SlotOf(std::string_view key) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(key)&mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = m_slots[at];
        if (slot == 0 || CodeEntryKey(m_entries[slot - 1]) == key)
            return at;
    }
}

void CCodeTable::Grow()
{
    std::vector<std::uint32_t> grown(m_slots.size() * 2, 0);
    const std::size_t mask = grown.size() - 1;
    for (std::uint32_t place = 1; place <= m_entries.size(); ++place) {
        std::size_t at = std::hash<std::string_view>{}(CodeEntryKey(m_entries[place - 1])) & mask;
        while (grown[at] != 0)
            at = (at + 1) & mask;
        grown[at] = place;
    }
    m_slots = std::move(grown);
}

const CodeEntry* CCodeTable::Find(std::string_view key) const
{
    const std::uint32_t slot = m_slots[SlotOf(key)];
    return slot != 0 ? &m_entries[slot - 1] : nullptr;
}

const char* CCodeTable::NameSuffix(const char* code, std::string_view market) const
{
    const char* word = MarketWord(market);
    if (word == nullptr || code == nullptr)
        return kNoSuffix;
    const CodeEntry* entry = Find(std::string(word) + code);
    return entry != nullptr && CodeEntryHasSuffixFlags(*entry) ? kSuffix : kNoSuffix;
}
