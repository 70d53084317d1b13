/*
 * Keeps group numbers in a map ordered by trade date and then group id, and mirrors it in a
 * sectioned text file. Load replaces the map and settles the path; Remember and Forget edit the
 * map and raise m_changed; Save writes only while that flag is up and a path is set. Load has to
 * come first, since it discards whatever was held before.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/ShownGroupNumbers.h"

#include "Platform/FileIo.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// A year of groups of every direction is a few hundred kilobytes.
constexpr std::size_t kFileCap = 4u << 20;

}  // namespace

void CShownGroupNumbers::Load(std::string file)
{
    m_file = std::move(file);
    m_numbers.clear();
    m_changed = false;
    if (m_file.empty())
        return;
    std::string text;
    switch (plat::ReadFileInto(m_file, text, kFileCap)) {
    case plat::EReadResult::Read: break;
    case plat::EReadResult::Missing: return;
    case plat::EReadResult::TooLarge:
    case plat::EReadResult::Failed:
        std::fprintf(stderr, "conditional-order store: %s cannot be read whole; its numbers are not written\n",
                     m_file.c_str());
        // With the path emptied, every later Save returns early with true, which is what keeps the
        // unread file from being overwritten.
        m_file.clear();
        return;
    }
    std::istringstream lines(text);
    std::string line;
    DWORD date = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // A header without a leading number gives 0, and the lines under it are then skipped
            // until a header with a usable date.
            date = static_cast<DWORD>(std::strtoul(line.c_str() + 1, nullptr, 10));
            continue;
        }
        long groupId = 0;
        unsigned direction = 0;
        unsigned kind = 0;
        int number = 0;
        // All four values must parse: "12=1,2,5" is group 12, direction 1, kind 2, number 5. A
        // repeated key takes the later line.
        if (date != 0 && std::sscanf(line.c_str(), "%ld=%u,%u,%d", &groupId, &direction, &kind, &number) == 4)
            m_numbers[{date, static_cast<std::int32_t>(groupId)}] =
                SNumber{static_cast<WORD>(direction), static_cast<BYTE>(kind), number};
    }
}

void CShownGroupNumbers::Remember(std::int32_t groupId, DWORD tradeDate, const SNumber& number)
{
    SNumber& kept = m_numbers[{tradeDate, groupId}];
    if (kept.direction == number.direction && kept.kind == number.kind && kept.number == number.number)
        return;
    kept = number;
    m_changed = true;
}

void CShownGroupNumbers::Forget(std::int32_t groupId, DWORD tradeDate)
{
    // The erase stands on the left because || would skip it if m_changed were tested first and
    // already true.
    m_changed = m_numbers.erase({tradeDate, groupId}) > 0 || m_changed;
}

bool CShownGroupNumbers::Save()
{
    if (!m_changed || m_file.empty())
        return true;
    std::string text;
    DWORD section = 0;
    // The map's order puts a date's groups side by side, so one header per date is enough.
    for (const auto& [key, number] : m_numbers) {
        if (key.first != section) {
            section = key.first;
            text += "[" + std::to_string(section) + "]\r\n";
        }
        text += std::to_string(key.second) + "=" + std::to_string(number.direction) + "," +
                std::to_string(number.kind) + "," + std::to_string(number.number) + "\r\n";
    }
    if (!plat::WriteFileAtomic(m_file, text))
        return false;
    m_changed = false;
    return true;
}

std::optional<int> CShownGroupNumbers::Find(std::int32_t groupId, DWORD tradeDate, WORD direction) const
{
    const auto found = m_numbers.find({tradeDate, groupId});
    // Group id and date alone do not settle a match; an entry kept under another direction is
    // treated as not found.
    if (found == m_numbers.end() || found->second.direction != direction)
        return std::nullopt;
    return found->second.number;
}

void CShownGroupNumbers::ForEach(
    const std::function<void(DWORD tradeDate, std::int32_t groupId, const SNumber& number)>& visit) const
{
    for (const auto& [key, number] : m_numbers)
        visit(key.first, key.second, number);
}
