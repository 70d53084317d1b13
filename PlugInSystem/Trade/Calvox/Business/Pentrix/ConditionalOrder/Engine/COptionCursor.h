#pragma once

// The write position in the option bytes of one policy record. The cursor knows its buffer's
// end and the server's limits, so a block that does not fit is refused whole instead of being
// written past the end.
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>
#include <cstddef>
#include <span>

class COptionCursor {
public:
    // At most the server's 51,200 option bytes of buffer are used.
    explicit COptionCursor(std::span<BYTE> buffer);

    // Appends a zeroed block of the type's size with its head written and gives its body; false
    // (and nothing written) when the block would pass the buffer's end or be the 51st. Inline: a
    // writer of one type gets its block's size as a constant.
    [[nodiscard]] bool AppendBlock(WORD type, BYTE role, std::span<BYTE>& body)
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
    // Appends count whole blocks another cursor wrote (its Written()) as they stand; false (and
    // nothing written) when they would pass the buffer's end or the block limit.
    [[nodiscard]] bool AppendBlocks(std::span<const BYTE> blocks, WORD count);

    [[nodiscard]] std::size_t Length() const { return m_length; }
    [[nodiscard]] WORD BlockCount() const { return m_blocks; }
    [[nodiscard]] std::span<const BYTE> Written() const { return m_buffer.first(m_length); }

private:
    std::span<BYTE> m_buffer;
    std::size_t m_length = 0;
    WORD m_blocks = 0;
};
