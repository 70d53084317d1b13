#pragma once

// The record of one logged-in fund account, handed to every plug-in by the manager's
// GetCurrentAccount: one block of 2,209 + n × 782 bytes (n login records), laid out as other
// deliverables have always read it. Readers go through the accessors below, which bound every
// read by its field: the 65-byte account text may fill its field without terminator and must
// never run into the password behind it. Texts in the block are code-page bytes; the accessors
// speak UTF-8.
//
// The block holds the trading password, so it is wiped when the record goes. UI thread.
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kAccountInfoHeadSize = 2209;
inline constexpr std::size_t kLoginRecordSize = 782;

namespace account_info_field {
inline constexpr account_field::Field kLoginKind{0, 2};  // 'Z' fund account, or the account-type code
inline constexpr account_field::Field kAccountText{2, 65};
inline constexpr account_field::Field kPassword{67, 31};
inline constexpr std::size_t kRecordCount = 2205;  // i32
}  // namespace account_info_field

// A login record holds the fields of the login answer's record, at these places. The two
// names are wider here than in the answer; they are filled from it as the channel writes them.
inline constexpr SAccountRecordLayout kLoginRecordLayout{
    kLoginRecordSize, {0, 2},    {2, 11},  {13, 21}, 34,        42,       {50, 21},
    {71, 5},          {76, 129}, {205, 9}, {214, 9}, {223, 65}, {288, 33}};
static_assert(288 + 33 <= kLoginRecordSize, "every field lies inside the 782-byte login record");

class SAccountInfo {
public:
    // A zeroed block with recordCount login records (a negative count makes none).
    explicit SAccountInfo(int recordCount);
    ~SAccountInfo();
    SAccountInfo(const SAccountInfo&) = delete;
    SAccountInfo& operator=(const SAccountInfo&) = delete;

    // A record with the head of other (login kind, account text, password, the zero rest), room
    // for recordCount login records, and other's login records in front.
    SAccountInfo(const SAccountInfo& other, int recordCount);

    [[nodiscard]] int RecordCount() const;

    // Head fields.
    [[nodiscard]] std::string LoginKind() const;
    [[nodiscard]] std::string AccountText() const;
    // The account text as stored (code-page bytes up to the terminator or the field's end): the
    // identity of the record in the account list.
    [[nodiscard]] std::string_view AccountTextBytes() const;
    [[nodiscard]] std::string Password() const;
    // Copies the head fields of a login: each bounded by its field; the password keeps a
    // terminator, so at most 30 bytes of it are taken.
    void SetLoginFields(std::span<const BYTE, 2> kind, std::span<const BYTE, 65> account,
                        std::span<const BYTE, 31> password);
    // The password (UTF-8), cut to 30 code-page bytes.
    void SetPassword(std::string_view password);

    // Login records; index out of range: an empty span, a record of zeros, 0.
    [[nodiscard]] std::span<const BYTE> LoginRecordBytes(int index) const;
    [[nodiscard]] SKyvernAccountRecord LoginRecord(int index) const;
    void SetLoginRecord(int index, const SKyvernAccountRecord& record);
    [[nodiscard]] std::int64_t FundAccount(int index) const;
    // Sets the certificate of every login record (UTF-8, cut to 128 code-page bytes).
    void SetCustomerCertOfAll(std::string_view customerCert);

    [[nodiscard]] std::span<const BYTE> Bytes() const { return m_block; }

private:
    [[nodiscard]] std::span<BYTE> RecordSpan(int index);

    std::vector<BYTE> m_block;
};
