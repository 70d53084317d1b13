#pragma once

// One column of a report list's layout. Plug-ins get layouts from the settings store; the
// user's own layouts are stored as 162-byte records (DataListCfgUserSet.dat).
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kListColItemSize = 162;
// Limits of the record's text fields, in stored bytes.
inline constexpr std::size_t kListColTitleBytes = 50;    // code page
inline constexpr std::size_t kListColDefaultBytes = 50;  // code page
inline constexpr std::size_t kListColKeyBytes = 50;      // stored unconverted

struct SListColItem {
    std::string title;          // UTF-8; at most 50 code-page bytes
    std::int32_t width = 0;     // pixels at 96 dpi
    std::int32_t format = 0;    // list-column format (alignment)
    std::int32_t sortType = 0;  // sort kind, kept with the header item
    std::string defaultText;    // UTF-8; at most 50 code-page bytes
    std::string key;            // answer column that fills the list column; at most 50 bytes
    bool operator==(const SListColItem&) const = default;
};

// Cuts the texts to what the record holds, so that what is kept in memory is what a saved
// file gives back.
void FitListColItem(SListColItem& item);

// A title, default text or key of exactly 50 bytes fills its field without a terminator.
void WriteListColItem(const SListColItem& item, std::span<BYTE, kListColItemSize> out);
void ReadListColItem(std::span<const BYTE, kListColItemSize> in, SListColItem& out);
