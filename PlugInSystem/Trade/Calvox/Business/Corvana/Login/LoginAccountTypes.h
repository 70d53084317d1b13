#pragma once

// The account types of the login dialog's list and the login record made from the dialog's
// fields. The two "三板" currency types share the character '7'.
#include "Business/Corvana/Accounts/SLoginParam.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct SLoginAccountType {
    const char* text;
    char typeCharacter;
};

inline constexpr std::array<SLoginAccountType, 8> kLoginAccountTypes{{
    {"资金帐号", 'Z'},
    {"深A股东", '0'},
    {"沪A股东", '1'},
    {"深B股东", '2'},
    {"沪B股东", '3'},
    {"三板A股", '6'},
    {"三板美元", '7'},
    {"三板港币", '7'},
}};

// The trade kinds and the safety modes the dialog shows (the user changes neither).
inline constexpr std::array<const char*, 2> kLoginTradeKinds{"股票交易", "信用交易"};
inline constexpr std::array<const char*, 5> kLoginSafetyModes{"简易方式", "认证口令", "CA认证", "OTP认证", "UKEY认证"};

struct SLoginFields {
    int accountTypeIndex = -1;  // -1: no entry picked
    char typeCharacter = 0;     // the picked entry's character
    std::string account;        // as typed
    std::string password;
    std::string verificationCode;
    std::string verificationId;  // the held record's id
};

// The login record: login kind 'Z' and an empty market for index 0, else the type character as
// both; the account trimmed of blanks at both ends (it may fill its 65 bytes); the password cut
// to 30 bytes, the code to 10, the id to 20. Nothing without an account type.
[[nodiscard]] std::optional<SLoginParam> MakeLoginParam(const SLoginFields& fields);

// Text without its leading and trailing blanks (spaces, tabs, line ends).
[[nodiscard]] std::string_view TrimmedText(std::string_view text);
