/*
 * Works out what a bank request needs before it is sent. ReadBankRules copies the answer's table
 * into rule records, LookUpPasswordNeeds finds the rule for a bank, kind and currency, and
 * CheckBankForm takes such needs with the form's input and gives back request fields or a refusal.
 * The currency functions translate between names, money types and list positions.
 */
#include "Business/Ostavi/Transfer/BankRules.h"

#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/AsciiCase.h"

#include <cstdlib>

namespace {

// A value of the answer cut to a field of size bytes, its terminator included.
std::string Bounded(const CTextTable& table, int row, const char* column, std::size_t size)
{
    const char* value = table.GetValue(row, column);
    std::string text = value != nullptr ? value : "";
    // size must be at least 1. A size of 2 keeps one byte, the other being the terminator's.
    if (text.size() > size - 1)
        text.resize(size - 1);
    return text;
}

}  // namespace

std::vector<STransferBankInfo> ReadBankRules(const CTextTable& answer)
{
    std::vector<STransferBankInfo> rules;
    for (int row = 1; row < answer.GetRowCount(); ++row) {
        // Unlike the other fields the bank code is not cut, so LookUpPasswordNeeds compares it
        // whole.
        const char* bankcode = answer.GetValue(row, "bankcode");
        rules.push_back({
            .orgid = Bounded(answer, row, "orgid", STransferBankInfo::kOrgIdSize),
            .bankcode = bankcode != nullptr ? bankcode : "",
            .moneytype = Bounded(answer, row, "moneytype", STransferBankInfo::kFlagSize),
            .sourcetype = Bounded(answer, row, "sourcetype", STransferBankInfo::kFlagSize),
            .banktrantype = Bounded(answer, row, "banktrantype", STransferBankInfo::kFlagSize),
            .fundpwdflag = Bounded(answer, row, "fundpwdflag", STransferBankInfo::kFlagSize),
            .bankpwdflag = Bounded(answer, row, "bankpwdflag", STransferBankInfo::kFlagSize),
        });
    }
    return rules;
}

SPasswordNeeds LookUpPasswordNeeds(const std::vector<STransferBankInfo>& rules, std::string_view bankcode, char kind,
                                   std::string_view moneytype)
{
    const std::string money(moneytype.substr(0, 1));
    for (const STransferBankInfo& rule : rules) {
        if (rule.bankcode != bankcode || rule.banktrantype != std::string(1, kind) || rule.moneytype != money)
            continue;
        if (rule.sourcetype != "0" && rule.sourcetype != "2")
            continue;
        // The first matching rule decides. Any flag but "0" asks for the password, an empty one
        // too: bankpwdflag "0" with fundpwdflag "1" needs the fund password only.
        return {.bank = rule.bankpwdflag != "0", .fund = rule.fundpwdflag != "0"};
    }
    return {};
}

std::optional<std::string> MoneyTypeOfCurrency(std::string_view currencyText)
{
    static constexpr const char* kNames[] = {"人民币", "港币", "美元"};
    // The position in kNames is the money type's digit, so 美元 at 2 gives "2".
    for (int i = 0; i < 3; ++i)
        if (plat::EqualsNoCase(currencyText, kNames[i]))
            return std::string(1, static_cast<char>('0' + i));
    return std::nullopt;
}

int CurrencyIndexOfMoneyType(std::string_view moneytype)
{
    if (moneytype.starts_with('1'))
        return 1;
    if (moneytype.starts_with('2'))
        return 2;
    // An unknown or empty money type falls back to 人民币, position 0.
    return 0;
}

SBankFormCheck CheckBankForm(const SBankFormInput& input)
{
    SBankFormCheck check;
    // The checks stop at the first failure, so their order decides which refusal is reported.
    const std::optional<std::string> moneytype = MoneyTypeOfCurrency(input.currencyText);
    if (!moneytype) {
        check.refusal = kCurrencyRefusal;
        return check;
    }
    check.moneytype = *moneytype;
    // No bank chosen is refused: a request without a bank code would go to no bank.
    check.bankcode = input.bankText.substr(0, input.bankText.find(' '));
    // The code is the text up to the first space, or the whole text without one; a leading space
    // therefore gives an empty code and is refused.
    if (check.bankcode.empty()) {
        check.refusal = kBankRefusal;
        return check;
    }
    if (input.needs.bank && input.bankPasswordEmpty) {
        check.refusal = kBankPasswordRefusal;
        return check;
    }
    if (input.needs.fund && input.fundPasswordEmpty) {
        check.refusal = kFundPasswordRefusal;
        return check;
    }
    // A form that is no transfer passes here with moneytype and bankcode set; direction and amount
    // are not looked at.
    if (!input.transfer)
        return check;
    if (input.direction != 0 && input.direction != 1) {
        check.refusal = kDirectionRefusal;
        return check;
    }
    check.banktrantype = input.direction == 0 ? "1" : "2";
    // The amount must be a plain number of yuan and fen above 0 as a whole (the edit takes a
    // minus sign, and "-500" would otherwise go out as a transfer); the request and the
    // confirmation carry it printed from the number read.
    const std::optional<order_numbers::SOrderNumber> amount =
        order_numbers::ParseNumber(input.amount, order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    if (!amount || amount->units <= 0)
        check.refusal = kAmountRefusal;
    else
        check.amount = amount->Text();
    return check;
}
