/*
 * Caps the usable buffer on construction and copies in whole blocks that another cursor wrote,
 * refusing them before anything changes.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"

#include <algorithm>

COptionCursor::COptionCursor(std::span<BYTE> buffer)
    : m_buffer(buffer.first(std::min(buffer.size(), kMaxPolicyOptionBytes)))
{
}

bool COptionCursor::AppendBlocks(std::span<const BYTE> blocks, WORD count)
{
    // Each limit is compared with the room left, so no sum can wrap.
    if (count > kMaxPolicyOptionBlocks - m_blocks || blocks.size() > m_buffer.size() - m_length)
        return false;
    std::copy(blocks.begin(), blocks.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += blocks.size();
    m_blocks = static_cast<WORD>(m_blocks + count);
    return true;
}
