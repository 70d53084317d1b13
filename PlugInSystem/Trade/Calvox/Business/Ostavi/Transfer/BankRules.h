#pragma once

// The rules of the bank forms that need no window: a bank's password rule as the counter
// answers it (410211), which passwords a transfer or a balance query needs, and the form's
// checks in the order the investor meets them, each with its text. Plain functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;

// One row of a 410211 answer. Every field is cut to its size (terminator included) as the
// counter's record holds it, but the bank code, which is kept whole so that a code of five
// characters still finds its rule.
struct STransferBankInfo {
    static constexpr std::size_t kOrgIdSize = 5;
    static constexpr std::size_t kFlagSize = 2;

    std::string orgid;
    std::string bankcode;
    std::string moneytype;
    std::string sourcetype;
    std::string banktrantype;  // '1' bank to securities, '2' securities to bank, '4' balance
    std::string fundpwdflag;   // '0': no fund password
    std::string bankpwdflag;   // '0': no bank password
};

// The rules of rows 1 .. n-1 of a parsed 410211 answer, in row order.
[[nodiscard]] std::vector<STransferBankInfo> ReadBankRules(const CTextTable& answer);

// The transfer kinds of the rules.
inline constexpr char kTransferIn = '1';
inline constexpr char kTransferOut = '2';
inline constexpr char kBalanceQuery = '4';

struct SPasswordNeeds {
    bool bank = true;
    bool fund = true;
    bool operator==(const SPasswordNeeds&) const = default;
};

// The first rule of the bank for the kind, with a source type of '0' or '2' and the money
// type's first character, decides; without one both passwords are needed.
[[nodiscard]] SPasswordNeeds LookUpPasswordNeeds(const std::vector<STransferBankInfo>& rules, std::string_view bankcode,
                                                 char kind, std::string_view moneytype);

// What the form holds when the investor sends.
struct SBankFormInput {
    std::string currencyText;  // the currency box's text
    std::string bankText;      // the bank box's text ("<code> <name>[<currency>]"), empty: none
    SPasswordNeeds needs;
    bool bankPasswordEmpty = true;
    bool fundPasswordEmpty = true;
    // A transfer's: the direction box's index (0 in, 1 out) and the amount as typed.
    bool transfer = false;
    int direction = -1;
    std::string amount;
};

// The checked fields of a request, or the refusal's text.
struct SBankFormCheck {
    std::string refusal;  // empty: the request may go
    std::string moneytype;
    std::string bankcode;
    std::string banktrantype;  // transfers only
    std::string amount;        // a transfer's amount as the request carries it, printed from the number read
};

[[nodiscard]] SBankFormCheck CheckBankForm(const SBankFormInput& input);

// "人民币", "港币", "美元" (letter case ignored) as "0", "1", "2"; nothing for another text.
[[nodiscard]] std::optional<std::string> MoneyTypeOfCurrency(std::string_view currencyText);
// The currency box's index of a bank row's money type: '1' 1, '2' 2, anything else 0.
[[nodiscard]] int CurrencyIndexOfMoneyType(std::string_view moneytype);

inline constexpr const char* kCurrencyRefusal = "请检查输入信息-币种！";
inline constexpr const char* kBankRefusal = "请检查输入信息-银行！";
inline constexpr const char* kBankPasswordRefusal = "请检查输入信息-银行密码！";
inline constexpr const char* kFundPasswordRefusal = "请检查输入信息-资金密码！";
inline constexpr const char* kDirectionRefusal = "请检查输入信息-转账类型！";
inline constexpr const char* kAmountRefusal = "请检查输入信息-转账金额！";
