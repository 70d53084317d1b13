#pragma once

// One account record of the login answer, 414 bytes, as the server sends it; the library
// hands the records to its caller unchanged. Texts are zero-terminated code-page texts,
// integers little-endian.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kAccountRecordSize = 414;

struct SKyvernAccountRecord {
    std::string marketCode;          // one character, the system's market code
    std::string shareholderAccount;  // secuid
    std::string shareholderName;
    std::int64_t fundAccount = 0;  // the key of the account's channel
    std::int64_t customerId = 0;   // custid
    std::string customerName;
    std::string branchCode;    // orgid
    std::string customerCert;  // custcert
    std::string text220;       // four texts the system does not interpret
    std::string text229;
    std::string text238;
    std::string text303;

    bool operator==(const SKyvernAccountRecord&) const = default;
};

// Offsets and widths of the fields. The two names end where the next integer begins, so
// they hold at most 16 bytes of text here, whatever the width of the field they are copied to.
namespace account_field {
struct Field {
    std::size_t offset;
    std::size_t size;
};
inline constexpr Field kLeadingText{0, 32};  // in the PLRH build: the fund account in decimal
inline constexpr Field kMarketCode{2, 2};
inline constexpr Field kShareholderAccount{4, 11};
inline constexpr Field kShareholderName{15, 17};
inline constexpr std::size_t kFundAccount = 32;  // i64
inline constexpr std::size_t kCustomerId = 40;   // i64
inline constexpr Field kCustomerName{48, 17};
inline constexpr Field kBranchCode{65, 5};
inline constexpr Field kCustomerCert{82, 129};
inline constexpr Field kText220{220, 9};
inline constexpr Field kText229{229, 9};
inline constexpr Field kText238{238, 65};
inline constexpr Field kText303{303, 33};
}  // namespace account_field
static_assert(account_field::kText303.offset + account_field::kText303.size <= kAccountRecordSize,
              "every field lies inside the 414-byte record");

// False when fewer than 414 bytes are given.
[[nodiscard]] bool ReadAccountRecord(std::span<const BYTE> in, SKyvernAccountRecord& out);
// Each text cut to its width minus one and terminated; the rest of the record zero.
void WriteAccountRecord(const SKyvernAccountRecord& record, std::span<BYTE, kAccountRecordSize> out);

// The fund account number the lost-channel event carries: in the PLRH build the number
// written at the start of the record, otherwise the integer at offset 32. 0 when fewer than
// 414 bytes are given.
[[nodiscard]] std::int64_t ChannelLostFundAccount(std::span<const BYTE> record, std::string_view brokerId);
