/*
 * Maps the login choices to and from a record of six 4-byte little-endian integers. The fund ids
 * themselves are not in the record: its last four bytes are only carried through, and neither
 * direction touches the list pointer, so a read leaves it as the caller had it.
 */
#include "Services/Settings/SLoginItem.h"

#include "Services/Settings/RecordFields.h"

namespace {

constexpr std::size_t kAccountTypeOffset = 0;
constexpr std::size_t kProtectOffset = 4;
constexpr std::size_t kRememberOffset = 8;
constexpr std::size_t kFundIdIndexOffset = 12;
constexpr std::size_t kSecurityModeOffset = 16;
constexpr std::size_t kFundIdsOffset = 20;
static_assert(kFundIdsOffset + 4 == kLoginItemSize);

}  // namespace

void WriteLoginItem(const SLoginItem& item, std::span<BYTE, kLoginItemSize> out)
{
    using namespace settings_fields;
    PutInt32(out.data() + kAccountTypeOffset, item.nAccountType);
    PutInt32(out.data() + kProtectOffset, item.bProtectAccount);
    PutInt32(out.data() + kRememberOffset, item.bRememberAccount);
    PutInt32(out.data() + kFundIdIndexOffset, item.nFundIdIndex);
    PutInt32(out.data() + kSecurityModeOffset, item.nSecurityMode);
    // The casts here and in the read keep all 32 bits, so 0xFFFFFFFF is stored as four FF bytes
    // and comes back as the same value.
    PutInt32(out.data() + kFundIdsOffset, static_cast<std::int32_t>(item.fundIdsOnDisk));
}

void ReadLoginItem(std::span<const BYTE, kLoginItemSize> in, SLoginItem& out)
{
    using namespace settings_fields;
    out.nAccountType = GetInt32(in.data() + kAccountTypeOffset);
    out.bProtectAccount = GetInt32(in.data() + kProtectOffset);
    out.bRememberAccount = GetInt32(in.data() + kRememberOffset);
    out.nFundIdIndex = GetInt32(in.data() + kFundIdIndexOffset);
    out.nSecurityMode = GetInt32(in.data() + kSecurityModeOffset);
    out.fundIdsOnDisk = GetUint32(in.data() + kFundIdsOffset);
}
