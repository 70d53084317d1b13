#pragma once

// The stored form of a report list's column (Common/Records/SListColItem.h): the user's own
// layouts are kept as 162-byte records (DataListCfgUserSet.dat).
#include "Common/Records/SListColItem.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kListColItemSize = 162;
// Limits of the record's text fields, in stored bytes.
inline constexpr std::size_t kListColTitleBytes = 50;    // code page
inline constexpr std::size_t kListColDefaultBytes = 50;  // code page
inline constexpr std::size_t kListColKeyBytes = 50;      // stored unconverted

// Cuts the texts to what the record holds, so that what is kept in memory is what a saved
// file gives back.
void FitListColItem(SListColItem& item);

// A title, default text or key of exactly 50 bytes fills its field without a terminator.
void WriteListColItem(const SListColItem& item, std::span<BYTE, kListColItemSize> out);
void ReadListColItem(std::span<const BYTE, kListColItemSize> in, SListColItem& out);
