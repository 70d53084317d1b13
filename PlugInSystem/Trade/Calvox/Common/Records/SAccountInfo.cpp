/*
 * Keeps an account's head and its login records in one flat byte vector and reaches every field by
 * a fixed offset. The constructor sizes the block and stores the record count in it; from then on
 * that stored count decides which indexes RecordSpan accepts, and the login record accessors go
 * through RecordSpan. Count and block size must therefore stay in step.
 */
#include "Common/Records/SAccountInfo.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Common/Utility/SecureWipe.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t BlockSize(int recordCount)
{
    // The clamp comes before the cast, as a negative count would turn into a huge size. Two
    // records give 2209 + 2 × 782 = 3773 bytes.
    return kAccountInfoHeadSize + static_cast<std::size_t>(std::max(recordCount, 0)) * kLoginRecordSize;
}

}  // namespace

SAccountInfo::SAccountInfo(int recordCount) : m_block(BlockSize(recordCount), BYTE{0})
{
    le::Put32(m_block.data() + account_info_field::kRecordCount, static_cast<DWORD>(std::max(recordCount, 0)));
}

SAccountInfo::SAccountInfo(const SAccountInfo& other, int recordCount) : SAccountInfo(recordCount)
{
    // Stops at byte 2205, just before the count, so the new block keeps its own count and not that
    // of other.
    std::memcpy(m_block.data(), other.m_block.data(), account_info_field::kRecordCount);
    // Both blocks are at least a head long, so this cannot underflow. Growing from one record to
    // three copies 782 bytes and leaves the new records zero; shrinking drops the last ones.
    const std::size_t records = std::min(other.m_block.size(), m_block.size()) - kAccountInfoHeadSize;
    std::memcpy(m_block.data() + kAccountInfoHeadSize, other.m_block.data() + kAccountInfoHeadSize, records);
}

SAccountInfo::~SAccountInfo()
{
    SecureWipe(m_block.data(), m_block.size());
}

int SAccountInfo::RecordCount() const
{
    return static_cast<int>(le::Get32(m_block.data() + account_info_field::kRecordCount));
}

std::string SAccountInfo::LoginKind() const
{
    const auto f = account_info_field::kLoginKind;
    return GetRecordText(std::span(m_block).subspan(f.offset, f.size));
}

std::string SAccountInfo::AccountText() const
{
    const auto f = account_info_field::kAccountText;
    return GetRecordText(std::span(m_block).subspan(f.offset, f.size));
}

std::string_view SAccountInfo::AccountTextBytes() const
{
    const auto f = account_info_field::kAccountText;
    const char* text = reinterpret_cast<const char*>(m_block.data() + f.offset);
    // A text that fills the field gives a view of 65 bytes. The view points into the block and
    // must not outlive this object.
    return {text, ::strnlen(text, f.size)};
}

std::string SAccountInfo::Password() const
{
    const auto f = account_info_field::kPassword;
    return GetRecordText(std::span(m_block).subspan(f.offset, f.size));
}

void SAccountInfo::SetLoginFields(std::span<const BYTE, 2> kind, std::span<const BYTE, 65> account,
                                  std::span<const BYTE, 31> password)
{
    using namespace account_info_field;
    std::copy(kind.begin(), kind.end(), m_block.begin() + kLoginKind.offset);
    std::copy(account.begin(), account.end(), m_block.begin() + kAccountText.offset);
    BYTE* field = m_block.data() + kPassword.offset;
    std::fill(field, field + kPassword.size, BYTE{0});
    // Takes 30 of the 31 bytes, so the field's last byte keeps the zero from the fill as
    // terminator.
    std::copy(password.begin(), password.end() - 1, field);
}

void SAccountInfo::SetPassword(std::string_view password)
{
    const auto f = account_info_field::kPassword;
    PutRecordText(std::span(m_block).subspan(f.offset, f.size), password);
}

std::span<BYTE> SAccountInfo::RecordSpan(int index)
{
    if (index < 0 || index >= RecordCount())
        return {};
    // Record 1 starts at 2209 + 782 = 2991.
    return std::span(m_block).subspan(kAccountInfoHeadSize + static_cast<std::size_t>(index) * kLoginRecordSize,
                                      kLoginRecordSize);
}

std::span<const BYTE> SAccountInfo::LoginRecordBytes(int index) const
{
    // The cast only shares the bounds check; RecordSpan changes nothing, and the result is handed
    // out as read-only.
    return const_cast<SAccountInfo*>(this)->RecordSpan(index);
}

SKyvernAccountRecord SAccountInfo::LoginRecord(int index) const
{
    SKyvernAccountRecord record;
    (void)ReadAccountFields(kLoginRecordLayout, LoginRecordBytes(index), record);
    return record;
}

void SAccountInfo::SetLoginRecord(int index, const SKyvernAccountRecord& record)
{
    WriteAccountFields(kLoginRecordLayout, record, RecordSpan(index));
}

std::int64_t SAccountInfo::FundAccount(int index) const
{
    const auto record = LoginRecordBytes(index);
    return record.empty() ? 0 : static_cast<std::int64_t>(le::Get64(record.data() + kLoginRecordLayout.fundAccount));
}

void SAccountInfo::SetCustomerCertOfAll(std::string_view customerCert)
{
    const auto f = kLoginRecordLayout.customerCert;
    for (int i = 0; i < RecordCount(); ++i)
        PutRecordText(RecordSpan(i).subspan(f.offset, f.size), customerCert);
}
