/*
 * Decides which records the list shows, which enter its sums and how their cells read, from text
 * values alone.
 */
#include "Business/Ostavi/Records/TransferRecordRules.h"

#include "Business/Ostavi/Shared/BankTexts.h"
#include "Common/TradeHelpers/QueryRowRules.h"

bool RecordPassesCurrency(int currencyItem, std::string_view moneytype)
{
    if (currencyItem < 0 || currencyItem > kAllCurrenciesItem)
        return false;
    return PassesCurrency(CurrencyOfItem(currencyItem), moneytype);
}

bool RecordMovedMoney(std::string_view banktrantype, std::string_view status)
{
    constexpr std::string_view kMovedStates = "27";  // 成功, 调整为成功
    if (banktrantype == kBalanceQueryKind)
        return false;
    // Only the first character counts: "2" and "7" are in the set, "3" (失败) is not.
    return status.empty() || kMovedStates.find(status.front()) != std::string_view::npos;
}

std::string TransferCellValue(std::string_view field, std::string_view value,
                              const std::function<std::string(const std::string&)>& mapped, std::string_view kind)
{
    // Comes before the empty test, so a balance query reads "0.00" even when the field is empty.
    if (field == "fundeffect" && kind == kBalanceQueryKind)
        return "0.00";
    if (value.empty())
        return {};
    if (field == "opertime")
        return FormatMatchTime(value);
    if (field == "banktranid")
        return mapped ? mapped(std::string(value)) : std::string(value);
    // value[0] exists because empty values left above.
    if (field == "status")
        return TransferStatusText(value[0]);
    return std::string(value);
}
