#pragma once

// Stepping through the option blocks of one policy record. Every reader walks the same way: a
// block's length comes from its own head, so a reader steps over a type it does not know.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <vector>

struct SOptionBlock {
    WORD type = 0;
    BYTE role = 0;
    std::span<const BYTE> body;  // as long as the head says
};

// The announced number of blocks from options, whose size is the announced total length.
// False when fewer than 6 bytes remain for a head or a block would end past the total; out
// then holds the blocks before the bad one. Bytes after the last block are left alone.
[[nodiscard]] bool WalkOptionBlocks(std::span<const BYTE> options, std::size_t blockCount,
                                    std::vector<SOptionBlock>& out);
