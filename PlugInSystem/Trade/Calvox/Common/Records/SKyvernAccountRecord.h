#pragma once

// One account record of the login answer, 414 bytes, as the server sends it: the channel
// library hands the records to its caller unchanged, and the central plug-in builds the login
// records of its accounts from them (the same fields at other places, Common/Records/
// SAccountInfo.h). Texts are zero-terminated code-page texts, integers little-endian.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
    std::string text220;       // four texts the system does not interpret (named after their
    std::string text229;       // places in the answer)
    std::string text238;
    std::string text303;

    bool operator==(const SKyvernAccountRecord&) const = default;
};

namespace account_field {
struct Field {
    std::size_t offset;
    std::size_t size;
};
}  // namespace account_field

// Where a record form keeps the fields of SKyvernAccountRecord.
struct SAccountRecordLayout {
    std::size_t size;
    account_field::Field marketCode;
    account_field::Field shareholderAccount;
    account_field::Field shareholderName;
    std::size_t fundAccount;  // i64
    std::size_t customerId;   // i64
    account_field::Field customerName;
    account_field::Field branchCode;
    account_field::Field customerCert;
    account_field::Field text220;
    account_field::Field text229;
    account_field::Field text238;
    account_field::Field text303;
};

// Offsets and widths of the fields in the answer. The two names end where the next integer
// begins, so they hold at most 16 bytes of text here, whatever the width of the field they are
// copied to.
namespace account_field {
inline constexpr Field kLeadingText{0, 32};  // in the PLRH build: the fund account in decimal
inline constexpr Field kMarketCode{2, 2};
inline constexpr Field kShareholderAccount{4, 11};
inline constexpr Field kShareholderName{15, 17};
inline constexpr std::size_t kFundAccount = 32;
inline constexpr std::size_t kCustomerId = 40;
inline constexpr Field kCustomerName{48, 17};
inline constexpr Field kBranchCode{65, 5};
inline constexpr Field kCustomerCert{82, 129};
inline constexpr Field kText220{220, 9};
inline constexpr Field kText229{229, 9};
inline constexpr Field kText238{238, 65};
inline constexpr Field kText303{303, 33};
}  // namespace account_field

inline constexpr SAccountRecordLayout kAccountRecordLayout{kAccountRecordSize,
                                                           account_field::kMarketCode,
                                                           account_field::kShareholderAccount,
                                                           account_field::kShareholderName,
                                                           account_field::kFundAccount,
                                                           account_field::kCustomerId,
                                                           account_field::kCustomerName,
                                                           account_field::kBranchCode,
                                                           account_field::kCustomerCert,
                                                           account_field::kText220,
                                                           account_field::kText229,
                                                           account_field::kText238,
                                                           account_field::kText303};
static_assert(account_field::kText303.offset + account_field::kText303.size <= kAccountRecordSize,
              "every field lies inside the 414-byte record");

// The fields of a record in the given form; false when fewer than layout.size bytes are given.
// A text without terminator ends at its field's width.
[[nodiscard]] bool ReadAccountFields(const SAccountRecordLayout& layout, std::span<const BYTE> in,
                                     SKyvernAccountRecord& out);
// Writes the fields into a record of the given form (at least layout.size bytes): each text cut
// to its width minus one and terminated; bytes outside the fields are left as they are.
void WriteAccountFields(const SAccountRecordLayout& layout, const SKyvernAccountRecord& record, std::span<BYTE> out);

// False when fewer than 414 bytes are given.
[[nodiscard]] bool ReadAccountRecord(std::span<const BYTE> in, SKyvernAccountRecord& out);
// Each text cut to its width minus one and terminated; the rest of the record zero.
void WriteAccountRecord(const SKyvernAccountRecord& record, std::span<BYTE, kAccountRecordSize> out);
