#include "Business/Pentrix/ConditionalOrder/Engine/ShownGroupNumbers.h"

#include "Platform/ProfileFile.h"

#include <cstdio>
#include <cstdlib>

void CShownGroupNumbers::Load(std::string file)
{
    m_file = std::move(file);
    m_numbers.clear();
    if (m_file.empty())
        return;
    for (const std::string& section : plat::GetProfileSectionNames(m_file)) {
        const auto date = static_cast<DWORD>(std::strtoul(section.c_str(), nullptr, 10));
        for (const std::string& key : plat::GetProfileKeys(m_file, section)) {
            unsigned direction = 0;
            unsigned kind = 0;
            int number = 0;
            const std::string value = plat::GetProfileString(m_file, section, key, "");
            if (date == 0 || std::sscanf(value.c_str(), "%u,%u,%d", &direction, &kind, &number) != 3)
                continue;
            m_numbers[{date, static_cast<std::int32_t>(std::strtol(key.c_str(), nullptr, 10))}] =
                SNumber{static_cast<WORD>(direction), static_cast<BYTE>(kind), number};
        }
    }
}

void CShownGroupNumbers::Remember(std::int32_t groupId, DWORD tradeDate, const SNumber& number)
{
    SNumber& kept = m_numbers[{tradeDate, groupId}];
    if (kept.direction == number.direction && kept.kind == number.kind && kept.number == number.number)
        return;
    kept = number;
    if (m_file.empty())
        return;
    char value[48];
    std::snprintf(value, sizeof value, "%u,%u,%d", static_cast<unsigned>(number.direction),
                  static_cast<unsigned>(number.kind), number.number);
    (void)plat::WriteProfileString(m_file, std::to_string(tradeDate), std::to_string(groupId), value);
}

std::optional<int> CShownGroupNumbers::Find(std::int32_t groupId, DWORD tradeDate, WORD direction) const
{
    const auto found = m_numbers.find({tradeDate, groupId});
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
