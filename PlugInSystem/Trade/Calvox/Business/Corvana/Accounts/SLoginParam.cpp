/*
 * Writes the login's texts into one fixed byte array and wipes it on destruction. Each setter
 * takes its place and width from the getter of the same field, so the layout is stated once, in
 * the header.
 */
#include "Business/Corvana/Accounts/SLoginParam.h"

#include "Common/Utility/RecordText.h"
#include "Common/Utility/SecureWipe.h"

namespace {

// The field must be a view into bytes, since its distance from the start becomes the offset:
// Password() yields offset 69 and 31 writable bytes.
std::span<BYTE> Writable(std::array<BYTE, kLoginParamSize>& bytes, std::span<const BYTE> field)
{
    return std::span<BYTE>(bytes.data() + (field.data() - bytes.data()), field.size());
}

}  // namespace

SLoginParam::~SLoginParam()
{
    SecureWipe(m_bytes.data(), m_bytes.size());
}

void SLoginParam::SetLoginKind(std::string_view kind)
{
    PutRecordText(Writable(m_bytes, LoginKind()), kind);
}

void SLoginParam::SetLoginMarket(std::string_view market)
{
    PutRecordText(Writable(m_bytes, LoginMarket()), market);
}

void SLoginParam::SetAccount(std::string_view account)
{
    PutRecordTextUnterminated(Writable(m_bytes, Account()), account);
}

void SLoginParam::SetPassword(std::string_view password)
{
    PutRecordText(Writable(m_bytes, Password()), password);
}

void SLoginParam::SetVerificationCode(std::string_view code)
{
    PutRecordText(Writable(m_bytes, VerificationCode()), code);
}

void SLoginParam::SetVerificationId(std::string_view id)
{
    PutRecordText(Writable(m_bytes, VerificationId()), id);
}
