#pragma once

// The group files of one account: per trade date a group file ("PolicyGroup-<date>.dat") and
// an import file ("PolicyGroupImport-<date>.dat") in the month folder "<account folder><yyyymm>/",
// and the single group file of the older release ("PolicyGroup.dat" in the account folder).
// All numbers little-endian; every file starts with u32 15 and an 11-byte version text.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImportRecord.h"

#include <span>
#include <string>
#include <vector>

inline constexpr DWORD kMaxGroupsInFile = 10000;

[[nodiscard]] std::string MonthFolder(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string GroupFilePath(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string ImportFilePath(const std::string& accountFolder, DWORD tradeDate);
[[nodiscard]] std::string LegacyGroupFilePath(const std::string& accountFolder);

// Whether a group goes into its file: a valid group with an order of its own (not rebuilt from
// server data), or a stock sell group whose first order has a pending second segment that only
// this client knows. Anything else is rebuilt from the server.
[[nodiscard]] bool PassesSaveTest(const SPolicyGroup& group);

// A group file: version "2020.05.31" (or "2019.05.23", whose orders are converted) and a count
// of 1..10,000 groups; another count reads nothing. A record cut short reads its missing bytes
// as zeros and reading stops at the end of the bytes, whatever the count says. Deleted groups
// are dropped unless kept. False for a bad head (out then holds nothing of the file).
[[nodiscard]] bool ReadGroupFile(std::span<const BYTE> file, std::vector<SPolicyGroup>& out, bool keepDeleted);
// The head, the count of the groups that pass the save test and those groups.
[[nodiscard]] std::vector<BYTE> GroupFileBytes(std::span<const SPolicyGroup* const> groups);

// An import file: version "2019.05.23", a count and the records (92-byte head and its body).
// Records with an empty body are passed over. A count or a body the rest of the file cannot
// hold is refused: false, with the records before it kept in out. False for a bad head.
[[nodiscard]] bool ReadImportFile(std::span<const BYTE> file, std::vector<SPolicyGroupImportRecord>& out);
[[nodiscard]] std::vector<BYTE> ImportFileBytes(std::span<const SPolicyGroupImportRecord* const> records);
