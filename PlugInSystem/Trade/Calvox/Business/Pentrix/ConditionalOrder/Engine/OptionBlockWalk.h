#pragma once

// Stepping through the option blocks of one policy record. Every reader walks the same way: a
// block's length comes from its own head, so a reader steps over a type it does not know.
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <vector>

struct SOptionBlock {
    WORD type = 0;
    BYTE role = 0;
    std::span<const BYTE> body;  // as long as the head says
};

// The block that starts at offset in a run NextOptionBlock has already stepped through, so its
// head and body lie inside options: a reader that checked a run once reads its blocks again
// from where they start without checking them twice.
[[nodiscard]] inline SOptionBlock OptionBlockAt(std::span<const BYTE> options, std::size_t offset)
{
    const std::span<const BYTE> head = options.subspan(offset, kOptionHeadSize);
    return {GetField(head, option_head_field::kType), GetField(head, option_head_field::kRole),
            options.subspan(offset + kOptionHeadSize, GetField(head, option_head_field::kBodyLength))};
}

// The block that starts at offset, offset then past it; false (both left alone) when fewer than
// 6 bytes remain for a head or the body would end past options. Inline: a reader steps through
// a record's blocks without building a list of them.
[[nodiscard]] inline bool NextOptionBlock(std::span<const BYTE> options, std::size_t& offset, SOptionBlock& block)
{
    if (options.size() - offset < kOptionHeadSize)
        return false;
    const std::span<const BYTE> head = options.subspan(offset, kOptionHeadSize);
    const std::size_t bodyLength = GetField(head, option_head_field::kBodyLength);
    if (options.size() - offset - kOptionHeadSize < bodyLength)
        return false;
    block = OptionBlockAt(options, offset);
    offset += kOptionHeadSize + bodyLength;
    return true;
}

// The announced number of blocks from options, whose size is the announced total length.
// False when fewer than 6 bytes remain for a head or a block would end past the total; out
// then holds the blocks before the bad one. Bytes after the last block are left alone.
[[nodiscard]] bool WalkOptionBlocks(std::span<const BYTE> options, std::size_t blockCount,
                                    std::vector<SOptionBlock>& out);
