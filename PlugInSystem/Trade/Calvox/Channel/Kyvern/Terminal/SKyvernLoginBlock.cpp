/*
 * Copies a caller's login values into bounded strings and wipes the secret ones when they are
 * replaced or destroyed.
 */
#include "Channel/Kyvern/Terminal/SKyvernLoginBlock.h"

#include "Common/Utility/SecureWipe.h"
#include "Platform/GbkCodec.h"

#include <cstring>
#include <string_view>

namespace {

// Straight into the stored string, so no temporary copy of a password is left behind.
void AssignBounded(std::string& out, const char* text, std::size_t maxBytes)
{
    // Needs a non-null text, which FromCaller ensures. With a bound of 20, a three-byte character
    // starting at byte 18 is dropped whole.
    const std::string_view view(text);
    out.assign(view.data(), plat::Utf8PrefixLength(view, maxBytes));
}

}  // namespace

SKyvernLoginBlock::~SKyvernLoginBlock()
{
    SecureWipe(password.data(), password.size());
    SecureWipe(verificationCode.data(), verificationCode.size());
}

bool SKyvernLoginBlock::FromCaller(const char* loginKind, const char* loginMarket, const char* account,
                                   const char* password, int reserved, const char* verificationCode,
                                   const char* verificationId, const void* block16, SKyvernLoginBlock& out)
{
    // Refused before out is touched, so an earlier login stays intact.
    if (loginKind == nullptr || loginMarket == nullptr || account == nullptr || password == nullptr ||
        verificationCode == nullptr || block16 == nullptr)
        return false;
    // Wiped before assigning, since a shorter text would leave the old tail in the buffer and a
    // longer one may move to new memory. The arguments must therefore not point into out's own
    // strings.
    SecureWipe(out.password.data(), out.password.size());
    SecureWipe(out.verificationCode.data(), out.verificationCode.size());
    AssignBounded(out.loginKind, loginKind, kMaxLoginKind);
    AssignBounded(out.account, account, kMaxAccount);
    AssignBounded(out.password, password, kMaxPassword);
    AssignBounded(out.loginMarket, loginMarket, kMaxLoginMarket);
    out.reserved = reserved;
    AssignBounded(out.verificationCode, verificationCode, kMaxVerificationCode);
    // Reads 16 bytes whatever the caller passed, so block16 must point to at least that many.
    std::memcpy(out.block16.data(), block16, out.block16.size());
    AssignBounded(out.verificationId, verificationId != nullptr ? verificationId : "", kMaxVerificationId);
    return true;
}
