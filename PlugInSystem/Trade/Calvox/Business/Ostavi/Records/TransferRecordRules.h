#pragma once

// The rules of the transfer record list that need no window: which rows the currency box lets
// through and how a cell of a record reads. Plain functions.
#include <functional>
#include <string>
#include <string_view>

// The currency box's item (0 人民币, 1 港币, 2 美元, 3 所有币种; -1 none) against a row's
// "moneytype": 所有币种 passes every row, a row without a money type too; a currency passes the
// rows whose money type starts with its code; no choice at all passes nothing.
[[nodiscard]] bool RecordPassesCurrency(int currencyItem, std::string_view moneytype);

// The record kind of a balance query ("banktrantype"; '1' and '2' are transfers in and out).
inline constexpr std::string_view kBalanceQueryKind = "4";

// A record's cell: "opertime" as hh:mm:ss, "banktranid" through the dictionary (mapped),
// "status" as its state text, any other field as it stands; an empty value stays empty.
// "fundeffect" (发生金额) is the money the record moved: a balance query (kind, the record's
// "banktrantype", kBalanceQueryKind) moved none, whatever the counter wrote there (the balance
// it answered, as the query's own answer carries it in that field), so it reads "0.00".
[[nodiscard]] std::string TransferCellValue(std::string_view field, std::string_view value,
                                            const std::function<std::string(const std::string&)>& mapped,
                                            std::string_view kind = {});

// Whether a record moved money, and so enters the list's sums: a transfer (not a balance query,
// kBalanceQueryKind) whose "status" is 成功 or 调整为成功. A record without a status or a kind
// counts as the list shows it.
[[nodiscard]] bool RecordMovedMoney(std::string_view banktrantype, std::string_view status);
