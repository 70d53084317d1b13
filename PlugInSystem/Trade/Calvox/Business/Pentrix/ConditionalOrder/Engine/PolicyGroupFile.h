#pragma once

// The group files of one account: per trade date a group file ("PolicyGroup-<date>.dat") and
// an import file ("PolicyGroupImport-<date>.dat") in the month folder "<account folder><yyyymm>/",
// and the single group file of the older release ("PolicyGroup.dat" in the account folder).
// All numbers little-endian; every file starts with u32 15 and an 11-byte version text.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImportRecord.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {
class CFileWindow;
}

inline constexpr DWORD kMaxGroupsInFile = 10000;
// A group file holds at most that many groups; a larger file is damaged.
inline constexpr std::size_t kMaxGroupFileBytes =
    kMaxGroupsInFile * (kPolicyGroupHeadSize + kMaxGroupItems * kTradeSignalItemSize) + 19;

[[nodiscard]] std::string MonthFolder(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string GroupFilePath(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string ImportFilePath(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string LegacyGroupFilePath(const std::string& accountFolder);

// Whether a group goes into its file: a valid group with an order of its own (not rebuilt from
// server data), a group this client submitted, or a stock sell group whose first order has a
// pending second segment that only this client knows. Anything else is rebuilt from the server.
[[nodiscard]] bool PassesSaveTest(const SPolicyGroup& group);

// Why a file cannot be read whole. The store keeps such a file aside under a name ending in
// the reason's suffix, so that nothing is ever written over it.
enum class EFileDamage {
    None,
    BadHead,        // not a file of this kind or version
    TooManyGroups,  // a count above 10,000
    BadRecord,      // a group header counting no order or more than 15
    CutShort,       // the bytes end inside a record or before the count's last record
    PastCount,      // bytes (more records) after the count's last record
    TooLarge,       // more bytes than the reader takes
    Unreadable,     // the file is there but could not be read
};
[[nodiscard]] const char* DamageSuffix(EFileDamage damage);
// The reason in words, for the message that tells the user a file was kept aside.
[[nodiscard]] const char* DamageText(EFileDamage damage);

// A group file: version "2020.05.31" (or "2019.05.23", whose orders are converted) and a count
// of 0..10,000 groups followed by that many whole records. Deleted groups are dropped unless
// kept. True when the file was read whole; false with the reason in damage when given, out then
// holding the whole records before the damage (nothing for a bad head or count).
[[nodiscard]] bool ReadGroupFile(std::span<const BYTE> file, std::vector<SPolicyGroup>& out, bool keepDeleted,
                                 EFileDamage* damage = nullptr);
// The same into groups on the heap, each record read over a group taken from the back of spare
// (a new one when spare is empty), whose orders' storage is kept where it fits: a file read
// again over its last reading allocates nothing. A record not kept leaves its group in spare.
[[nodiscard]] bool ReadGroupFile(std::span<const BYTE> file, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                                 std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted,
                                 EFileDamage* damage = nullptr);
// The same from an open file, read through its window (the file's reading is then finished by
// the caller, whose result decides whether the groups read count).
[[nodiscard]] bool ReadGroupFile(plat::CFileWindow& file, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                                 std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted,
                                 EFileDamage* damage = nullptr);
// The head, the count of the groups that pass the save test and those groups.
[[nodiscard]] std::vector<BYTE> GroupFileBytes(std::span<const SPolicyGroup* const> groups);
// The size of the pieces the store writes its group files in: a few hundred kilobytes, so
// that writing them takes few system calls and their buffer stays in the processor's cache.
inline constexpr std::size_t kGroupFilePieceBytes = 256 * 1024;
// The same bytes handed to put a piece at a time, each piece whole records of at least
// pieceBytes but the last, made in buffer (cleared first, and reused for every piece): a file
// of many groups is written through a little memory that stays warm, not made whole first.
// False as soon as put returns false.
[[nodiscard]] bool PutGroupFileBytes(std::span<const SPolicyGroup* const> groups, std::size_t pieceBytes,
                                     std::vector<BYTE>& buffer, const std::function<bool(std::span<const BYTE>)>& put);

// An import file: version "2019.05.23", a count and the records (92-byte head and its body).
// Records with an empty body are passed over. The records are read up to the end of the bytes
// and no further: a count or a body the rest of the file cannot hold ends the reading there, the
// complete records before it kept in out. True when the file was read whole; false with the
// reason in damage when given: a bad head (nothing read), cut short (a record cut, or fewer
// records than the count), or bytes past the count's last record (the count's records read, the
// rest not: a count smaller than the records, which the next save would drop).
[[nodiscard]] bool ReadImportFile(std::span<const BYTE> file, std::vector<SPolicyGroupImportRecord>& out,
                                  EFileDamage* damage = nullptr);
[[nodiscard]] std::vector<BYTE> ImportFileBytes(std::span<const SPolicyGroupImportRecord* const> records);
