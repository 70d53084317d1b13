#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>

COptionCursor::COptionCursor(std::span<BYTE> buffer)
    : m_buffer(buffer.first(std::min(buffer.size(), kMaxPolicyOptionBytes)))
{
}

bool COptionCursor::AppendBlock(WORD type, BYTE role, std::span<BYTE>& body)
{
    const std::size_t bodyLength = GetOptionBodyLength(type);
    const std::size_t size = kOptionHeadSize + bodyLength;
    if (m_blocks >= kMaxPolicyOptionBlocks || size > m_buffer.size() - m_length)
        return false;
    const std::span<BYTE> block = m_buffer.subspan(m_length, size);
    std::fill(block.begin(), block.end(), BYTE{0});
    SetField(block, option_head_field::kType, type);
    SetField(block, option_head_field::kBodyLength, static_cast<WORD>(bodyLength));
    SetField(block, option_head_field::kRole, role);
    m_length += size;
    ++m_blocks;
    body = block.subspan(kOptionHeadSize);
    return true;
}

bool COptionCursor::AppendBlocks(std::span<const BYTE> blocks, WORD count)
{
    if (count > kMaxPolicyOptionBlocks - m_blocks || blocks.size() > m_buffer.size() - m_length)
        return false;
    std::copy(blocks.begin(), blocks.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += blocks.size();
    m_blocks = static_cast<WORD>(m_blocks + count);
    return true;
}
