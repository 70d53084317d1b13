/*
 * Finds a key without copying it; null when absent.
 */
#include "Services/Settings/CININode.h"

const std::string* CININode::Find(std::string_view key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}
