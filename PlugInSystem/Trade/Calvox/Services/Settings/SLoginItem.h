#pragma once

// The login dialog's remembered choices, stored in Login.dat as the struct value LoginItem.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kLoginItemSize = 24;

struct SLoginItem {
    std::int32_t nAccountType = 0;      // selection of the account-type list
    std::int32_t bProtectAccount = 0;   // "保护账号"
    std::int32_t bRememberAccount = 0;  // "记住账号": the fund ids are read and written only when set
    std::int32_t nFundIdIndex = 0;      // selection of the fund account list
    std::int32_t nSecurityMode = 0;     // selection of the security-mode list
    // In memory: the store's remembered fund ids, set again after every read.
    std::vector<std::string>* pFundIds = nullptr;
    // The file's 4 bytes at the place of the list pointer carry no meaning; they are kept
    // as read so that a file written back holds what it held.
    std::uint32_t fundIdsOnDisk = 0;
};

void WriteLoginItem(const SLoginItem& item, std::span<BYTE, kLoginItemSize> out);
void ReadLoginItem(std::span<const BYTE, kLoginItemSize> in, SLoginItem& out);
