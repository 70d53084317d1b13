/*
 * Lists a record's option blocks, whose bodies are views into options and so last only as long as
 * those bytes do.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"

bool WalkOptionBlocks(std::span<const BYTE> options, std::size_t blockCount, std::vector<SOptionBlock>& out)
{
    out.clear();
    std::size_t offset = 0;
    SOptionBlock block;
    for (std::size_t i = 0; i < blockCount; ++i) {
        if (!NextOptionBlock(options, offset, block))
            return false;
        out.push_back(block);
    }
    return true;
}
