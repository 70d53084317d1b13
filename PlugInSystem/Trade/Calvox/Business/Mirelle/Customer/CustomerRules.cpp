/*
 * Holds the stateless checks and text rules behind the customer forms. Texts come in as UTF-8 and
 * are converted to code-page bytes wherever a length or a cut matters, then converted back for the
 * caller. FundCompanyItemText and FundCompanyItemCode are a pair that must agree on kCodeWidth,
 * since one writes the code column and the other reads it.
 */
#include "Business/Mirelle/Customer/CustomerRules.h"

#include "Common/Records/SAccountInfo.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdlib>

namespace customer_rules {
namespace {

constexpr std::size_t kPhoneMin = 7;
constexpr std::size_t kPhoneMax = 11;
constexpr std::size_t kPostcodeLength = 6;
constexpr std::size_t kEmailMin = 5;
constexpr int kEmailMaxDots = 3;
// The company item: the code's 8 characters, the name's 91 bytes and the terminator make the
// list's 100-byte item.
constexpr std::size_t kCodeWidth = 8;
constexpr std::size_t kNameBytes = 91;

bool IsDigit(char c)
{
    // A plain range test also handles bytes above 127, which are negative where char is signed;
    // they are simply no digits.
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllDigits(std::string_view text)
{
    // True for an empty text, so callers have to test the length first.
    return std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

const char* CheckPhone(std::string_view phone)
{
    const std::string bytes = plat::Utf8ToGbk(phone);
    // Four Chinese characters make 8 bytes: they pass the length test and are refused by the digit
    // test.
    if (bytes.size() < kPhoneMin || bytes.size() > kPhoneMax)
        return "电话号码长度不对！";
    if (!AllDigits(bytes))
        return "电话号码只能是数字！";
    return nullptr;
}

const char* CheckPostcode(std::string_view postcode)
{
    const std::string bytes = plat::Utf8ToGbk(postcode);
    if (bytes.size() != kPostcodeLength)
        return "邮政编码长度不正确！";
    if (!AllDigits(bytes))
        return "邮政编码只能是数字！";
    return nullptr;
}

bool IsValidEmail(std::string_view email)
{
    // Any character beyond ASCII fails the character rule, so bytes are enough here.
    if (email.size() < kEmailMin)
        return false;
    const char first = email.front();
    if (!IsLetter(first) && !(IsDigit(first) && first != '0'))
        return false;
    const bool allowed = std::all_of(email.begin() + 1, email.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.' || c == '@';
    });
    // Exactly one '@' must be established before the domain is cut out below; without one, find
    // would return npos and the whole text would count as domain.
    if (!allowed || std::count(email.begin(), email.end(), '@') != 1)
        return false;
    const std::string_view domain = email.substr(email.find('@') + 1);
    const auto dots = std::count(domain.begin(), domain.end(), '.');
    if (dots < 1 || dots > kEmailMaxDots || email.back() == '.')
        return false;
    return email.find("@.") == std::string_view::npos && email.find(".@") == std::string_view::npos;
}

std::string CutToBytes(std::string_view text, std::size_t maxBytes)
{
    const std::string bytes = plat::Utf8ToGbk(text);
    return plat::GbkToUtf8(std::string_view(bytes).substr(0, plat::GbkPrefixLength(bytes, maxBytes)));
}

std::string FundCompanyItemText(std::string_view code, std::string_view name)
{
    std::string item = plat::Utf8ToGbk(code);
    item.resize(plat::GbkPrefixLength(item, kCodeWidth));
    // The first resize cuts and this one pads: "519" gets five blanks. A code cut to 7 bytes to
    // spare a two-byte character is filled up to 8 as well.
    item.resize(kCodeWidth, ' ');
    const std::string nameBytes = plat::Utf8ToGbk(name);
    item.append(nameBytes, 0, plat::GbkPrefixLength(nameBytes, kNameBytes));
    return plat::GbkToUtf8(item);
}

int FundCompanyItemCode(std::string_view item)
{
    // The code's own characters only: a name that begins with a digit is not part of it.
    const std::string code(item.substr(0, std::min(item.size(), kCodeWidth)));
    // Reading stops at the padding: "000051  " gives 51 and a blank column gives 0. Eight digits
    // always fit an int.
    return std::atoi(code.c_str());
}

SShareholderCodes ShareholderCodes(const SAccountInfo& account)
{
    SShareholderCodes codes;
    bool shenzhenFound = false;
    for (int i = 0; i < account.RecordCount(); ++i) {
        const SKyvernAccountRecord record = account.LoginRecord(i);
        if (record.marketCode == "1")
            codes.shanghai = record.shareholderAccount;
        else if (record.marketCode == "0" && !shenzhenFound) {
            codes.shenzhen = record.shareholderAccount;
            // A flag, not a test for an empty code, so a first record with an empty code still
            // shuts out later ones.
            shenzhenFound = true;
        }
    }
    return codes;
}

}  // namespace customer_rules
