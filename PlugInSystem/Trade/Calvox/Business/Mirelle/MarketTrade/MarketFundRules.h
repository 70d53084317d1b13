#pragma once

// The rules of the on-exchange fund trade view that need no window: what each menu path
// offers, the business flag of each operation, the wording of its amount, the REITs
// parameters' choice of operation, the funds of the security's fund account and the order
// confirmation's text. The view applies them to its controls.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;
class SAccountInfo;

namespace market_fund {

// The operations, as the item data of the operation combo.
enum EOperation : int { kSubscribe = 0, kPurchase = 1, kRedeem = 2, kPublicOffering = 3, kPlacement = 4 };

struct SModeItem {
    const char* text = "";
    int operation = 0;
};

// What a menu path offers: the operation combo's items, its selection and whether the investor
// may change it.
struct SMode {
    std::vector<SModeItem> items;
    int selection = 0;
    bool enabled = false;
    bool reits = false;              // the REITs placement path
    bool realTimeMoney = false;      // the three real-time money-fund paths
    bool realTimeSubscribe = false;  // their subscription path
};

// The six paths of the view; none for another path.
[[nodiscard]] std::optional<SMode> ModeOf(std::string_view path);

// The counter's business flag of an operation and whether its first trade must be checked;
// none outside the five operations.
struct SOrderFlag {
    const char* bsflag = "";
    bool firstTrade = false;
};
[[nodiscard]] std::optional<SOrderFlag> OrderFlagOf(int operation);

// How the amount of an operation is called and counted. amountInYuan: a "508" code (for the
// placements only once the REITs parameters were read) or the real-time subscription path.
struct SAmountWording {
    std::string label;  // "认购份额", "认购金额", "申购份额", "赎回份额"
    std::string unit;   // "份" or "元"
    std::string maximumCaption;
    std::string refusal;  // the quantity check's text
};
[[nodiscard]] SAmountWording AmountWordingOf(int operation, bool amountInYuan);
// Whether the amount is counted in yuan for operation: see SAmountWording.
[[nodiscard]] bool AmountInYuan(int operation, bool code508, bool reitsParams, bool realTimeSubscribe);

// The REITs parameters: the allotment type they choose ("1" placement to original holders,
// "2" public offering, another type changes nothing) and the minimum price per type. usable
// is false when no row qualified.
struct SReitsChoice {
    bool usable = false;
    std::string type;
    std::map<std::string, std::string> minPrices;  // aoaptype -> minprice
};
// The 411091 rows whose window holds serverDate (yyyymmdd; a start or end of 0 is never used):
// the last row's type, and "1" once two rows qualified.
[[nodiscard]] SReitsChoice ChooseReitsFromExpansion(const CTextTable& table, int serverDate);
// The 410205 rows: "busistatus" "0" or "07" chooses "1", "7" chooses "2"; others are skipped.
[[nodiscard]] SReitsChoice ChooseReitsFromAttributes(const CTextTable& table);

// The sum of "fundavl" over the rows of moneytype "0" whose "fundid" is the fund account of the
// first login record of market (case-insensitive), as "%.3f"; "0.000" without such a record.
// Fund accounts are compared as 64-bit numbers.
[[nodiscard]] std::string FundsOfMarket(const CTextTable& funds, const SAccountInfo& account, std::string_view market);

// The confirmation's lines before the REITs note.
struct SConfirmInput {
    std::string operationText;
    bool reitsPath = false;
    std::string code;
    std::string name;
    std::string price;  // the REITs subscription price; empty: no price line
    std::string label;
    std::string quantity;
    std::string unit;
    std::string shareholder;
};
// The text as the confirmation shows it (UTF-8), cut to kConfirmTextBytes in the code page
// without splitting a character.
inline constexpr std::size_t kConfirmTextBytes = 300;
[[nodiscard]] std::string ConfirmText(const SConfirmInput& input, const std::string& reitsNote);

}  // namespace market_fund
