#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>

COptionCursor::COptionCursor(std::span<BYTE> buffer)
    : m_buffer(buffer.first(std::min(buffer.size(), kMaxPolicyOptionBytes)))
{
}

std::optional<std::span<BYTE>> COptionCursor::AppendBlock(WORD type, BYTE role)
{
    const std::size_t size = GetOptionBlockSize(type);
    if (m_blocks >= kMaxPolicyOptionBlocks || size > m_buffer.size() - m_length)
        return std::nullopt;
    const std::span<BYTE> block = m_buffer.subspan(m_length, size);
    std::fill(block.begin(), block.end(), BYTE{0});
    SetField(block, option_head_field::kType, type);
    SetField(block, option_head_field::kBodyLength, static_cast<WORD>(GetOptionBodyLength(type)));
    SetField(block, option_head_field::kRole, role);
    m_length += size;
    ++m_blocks;
    return block.subspan(kOptionHeadSize);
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
