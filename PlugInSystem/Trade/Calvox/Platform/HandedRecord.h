#pragma once

// A record handed from one deliverable to a window of another through a 32-bit item number,
// where a call carries only an int (the item of OpenBusinessFunction): the sender hands the
// record over and passes its number, the receiver takes it once. The kind text guards against a
// number read as the wrong kind of record. Records nobody takes are dropped, oldest first, once
// kHandedRecordLimit are waiting, so a receiver that never comes costs nothing lasting.
// any thread
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <memory>

namespace plat {

inline constexpr std::size_t kHandedRecordLimit = 64;

// A number never 0 and never negative; 0 when record is null or kind is null.
[[nodiscard]] PLATFORM_API int HandOverRecord(const char* kind, std::shared_ptr<const void> record);
// The record and its removal; null for an unknown number, one already taken or another kind.
[[nodiscard]] PLATFORM_API std::shared_ptr<const void> TakeHandedRecord(const char* kind, int number);

}  // namespace plat
