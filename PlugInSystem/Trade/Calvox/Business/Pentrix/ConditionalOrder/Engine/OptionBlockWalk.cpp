#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"

bool WalkOptionBlocks(std::span<const BYTE> options, std::size_t blockCount, std::vector<SOptionBlock>& out)
{
    out.clear();
    std::size_t offset = 0;
    for (std::size_t i = 0; i < blockCount; ++i) {
        if (options.size() - offset < kOptionHeadSize)
            return false;
        const std::span<const BYTE> head = options.subspan(offset, kOptionHeadSize);
        const std::size_t bodyLength = GetField(head, option_head_field::kBodyLength);
        if (options.size() - offset - kOptionHeadSize < bodyLength)
            return false;
        // Written member by member in place: the block is read back as a whole right after.
        SOptionBlock& block = out.emplace_back();
        block.type = GetField(head, option_head_field::kType);
        block.role = GetField(head, option_head_field::kRole);
        block.body = options.subspan(offset + kOptionHeadSize, bodyLength);
        offset += kOptionHeadSize + bodyLength;
    }
    return true;
}
