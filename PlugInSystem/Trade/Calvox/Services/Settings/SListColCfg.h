#pragma once

// The layout of one report list: its id and its columns in order. Stored as a 24-byte header
// {count, id} followed by the 162-byte column records.
#include "Services/Settings/ListColItemCodec.h"

#include <vector>

inline constexpr std::size_t kListColCfgHeaderSize = 24;
inline constexpr std::size_t kListColIdBytes = 20;  // stored unconverted

struct SListColCfg {
    std::string id;                   // at most 20 bytes; may be empty
    std::vector<SListColItem> items;  // at least one column
    [[nodiscard]] int Count() const { return static_cast<int>(items.size()); }
    bool operator==(const SListColCfg&) const = default;
};

struct SListColCfgHeader {
    std::int32_t count = 0;
    std::string id;
};

void WriteListColCfgHeader(std::int32_t count, std::string_view id, std::span<BYTE, kListColCfgHeaderSize> out);
void ReadListColCfgHeader(std::span<const BYTE, kListColCfgHeaderSize> in, SListColCfgHeader& out);

// The whole block: header and columns.
[[nodiscard]] std::string EncodeListColCfg(const SListColCfg& cfg);
