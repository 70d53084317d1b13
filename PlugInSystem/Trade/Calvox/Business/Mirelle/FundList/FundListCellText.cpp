/*
 * Turns a list position into display text for painting and export. The three window functions
 * start with CellSource, which settles titles and invalid positions and otherwise hands back the
 * table, column record and manager. The generic list then starts from the column's default text,
 * replaces it with the converted answer value, and lets a late rule that draws on other columns
 * have the last word. The signing and investment plan views follow shorter paths with their own
 * rules. The column rules come from the view's CellIndex, so they must match the table being read.
 */
#include "Business/Mirelle/FundList/FundListCellText.h"

#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Business/Mirelle/FundList/IFundDataOutput.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/QueryRowRules.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The risk-level lists show their one answer row as two list rows.
constexpr int kRiskLevelRows = 2;

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// False for an empty text too, so a caller may parse whatever passes.
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string HhMmSs(long hours, long minutes, long seconds)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", hours, minutes, seconds);
    return text;
}

// hhmmss or hhmmssxx as hh:mm:ss; any other text (a time already written with colons among
// them) as it stands.
std::string OperTimeText(std::string_view value)
{
    if (!AllDigits(value))
        return std::string(value);
    // "093005" becomes 93005, which splits into 9, 30 and 5 and prints as 09:30:05, the padding
    // restoring the lost zero. "14302599" splits into 14, 30 and 25; the last two digits are
    // dropped.
    const long n = std::strtol(std::string(value).c_str(), nullptr, 10);
    if (value.size() == 6)
        return HhMmSs(n / 10000, n % 10000 / 100, n % 100);
    if (value.size() == 8)
        return HhMmSs(n / 1000000, n % 1000000 / 10000, n % 10000 / 100);
    return std::string(value);
}

std::string ContractTypeText(const char* value)
{
    switch (std::atoi(value)) {
    case 1: return "电子合同";
    case 2: return "纸质合同";
    case 3: return "证券业务电子签名约定书";
    default: return value;
    }
}

// The value must not be null: several rules hand it to atoi or a string constructor. Callers
// convert only after a null check and otherwise keep the default text.
std::string ValueText(const SFundColumnRule& rule, const char* value, ITradeBusiWndManager& manager)
{
    switch (rule.value) {
    case EFundValueRule::Raw: break;
    case EFundValueRule::Dictionary: return Text(manager.GetDictItemName(rule.dictionary, value));
    case EFundValueRule::ContractType: return ContractTypeText(value);
    case EFundValueRule::OperTime: return OperTimeText(value);
    case EFundValueRule::MatchTime:
        // Only six plain digits reach FormatMatchTime; any other text is shown as it came.
        return std::string_view(value).size() == 6 && AllDigits(value) ? FormatMatchTime(value) : std::string(value);
    case EFundValueRule::BsFlag: return Text(manager.GetBsFlagName(value));
    case EFundValueRule::CancelFlag: return plat::EqualsNoCase(value, "T") ? "撤单" : "正常";
    case EFundValueRule::OtcFigure: return OtcFundFigureText(value);
    }
    return value;
}

// The late rule's text over what the cell holds so far.
void ApplyLateRule(const IFundDataOutput& view, const CFundCellIndex& index, const SFundColumnRule& rule,
                   const CTextTable& table, int row, ITradeBusiWndManager& manager, std::string& result)
{
    const auto at = [&table, row](int column) { return table.GetValueAt(row, column); };
    // Company name, net value, deal state and match type leave the text so far alone when their
    // source gives nothing. The market name, risk and Empty rules can blank the cell.
    switch (rule.late) {
    case EFundLateRule::None: return;
    case EFundLateRule::CompanyName:
        if (const char* code = at(index.tacode))
            result = view.GetFundCompanyName(code);
        return;
    case EFundLateRule::NetValue: {
        const char* shares = at(index.ofbal);
        const double ofbal = shares != nullptr ? std::atof(shares) : 0.0;
        // Keeps a holding of zero out of the division. A market value of 1234.5 over 1000 shares
        // shows 1.2345; a missing market value counts as 0.
        if (ofbal > 0.00001) {
            const char* value = at(index.marketvalue);
            char text[64];
            std::snprintf(text, sizeof text, "%.4f", (value != nullptr ? std::atof(value) : 0.0) / ofbal);
            result = text;
        }
        return;
    }
    case EFundLateRule::DealState:
        if (const char* state = DealStateText(ListViewDealFlags(), at(index.ofcode)))
            result = state;
        return;
    case EFundLateRule::MatchTypeName:
        if (const char* type = at(index.matchtype))
            result = GetMatchTypeName(type[0]);
        return;
    case EFundLateRule::MarketName:
        if (const char* market = at(index.market)) {
            std::string name;
            // A failed lookup empties the cell instead of leaving the raw market code in it.
            result = manager.GetMarketName(market[0], &name) ? name : std::string();
        }
        return;
    case EFundLateRule::RiskInfoType:
        result = row == 1 ? "当前风险评价类型" : row == 2 ? "当前风险评价得分" : "";
        return;
    case EFundLateRule::RiskLevel:
        // Both list rows read answer row 1, turning two of its columns into two lines: the rating
        // name above, the survey score below.
        result = row == 1   ? Text(table.GetValueAt(1, index.ratingName))
                 : row == 2 ? Text(table.GetValueAt(1, index.surveyScore))
                            : std::string();
        return;
    case EFundLateRule::Empty: result.clear(); return;
    }
}

// What every converter checks first. Row 0 gives the column's title; a data row gives its
// table and column record only within the answer (extraRows more rows for the risk-level
// lists) and with the manager at hand.
struct SCellSource {
    std::string header;
    const CTextTable* table = nullptr;
    const SListColItem* item = nullptr;
    ITradeBusiWndManager* manager = nullptr;
};

// A null item tells the caller to return the header at once; that is the title for row 0 and an
// empty text for a refused position. The pointers are borrowed from the view and the manager, for
// use within the current call.
SCellSource CellSource(const IFundDataOutput* view, int row, int col, int lastRow = 0)
{
    SCellSource source;
    if (view == nullptr)
        return source;
    const std::vector<SListColItem>& columns = view->GetColumnItems();
    if (col < 0 || col >= static_cast<int>(columns.size()))
        return source;
    // Answered before the table and manager are looked at, so titles show even when no answer has
    // arrived.
    if (row == 0) {
        source.header = columns[static_cast<std::size_t>(col)].title;
        return source;
    }
    const CTextTable* table = view->GetDataTable();
    ITradeBusiWndManager* manager = PluginManager();
    // lastRow lets rows beyond the answer through. With a title row and one data row GetRowCount
    // is 2, so row 2 passes when lastRow is 2 and row 3 is refused; the default 0 admits no extra
    // row.
    if (table == nullptr || manager == nullptr || row < 1 || (row >= table->GetRowCount() && row > lastRow))
        return source;
    source.table = table;
    source.item = &columns[static_cast<std::size_t>(col)];
    source.manager = manager;
    return source;
}

}  // namespace

// A missing balance or nav means no result, while a missing cost counts as 0 and makes the whole
// value the gain.
std::optional<double> FundHoldingProfit(const CTextTable& shares, int row)
{
    const char* balance = shares.GetValue(row, "ofbal");
    const char* nav = shares.GetValue(row, "nav");
    if (balance == nullptr || nav == nullptr)
        return std::nullopt;
    const char* cost = shares.GetValue(row, "currentcost");
    return std::atof(balance) * (std::atof(nav) - (cost != nullptr ? std::atof(cost) : 0.0));
}

std::string FundHoldingProfitText(double profit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", profit);
    // No "-0.00" for a loss that rounds away.
    return std::string(text) == "-0.00" ? "0.00" : text;
}

std::string GetFundListCellText(const IFundDataOutput* view, int row, int col)
{
    // The risk-level lists always show two rows, whatever their answer holds.
    const bool riskLevel = view != nullptr && row > 0 && IsRiskLevelPath(view->CellIndex().Path());
    const SCellSource source = CellSource(view, row, col, riskLevel ? kRiskLevelRows : 0);
    if (source.item == nullptr)
        return source.header;
    const CFundCellIndex& index = view->CellIndex();
    const SFundColumnRule& rule = index.Rule(col);
    // Worked out ahead of the column rules, so the computed gain replaces a figure the answer may
    // carry; without a balance or nav the cell falls through to the usual path.
    if (source.item->key == "totalprofitqty")
        if (const std::optional<double> profit = FundHoldingProfit(*source.table, row))
            return FundHoldingProfitText(*profit);
    // The order matters: the default survives only if the answer has no value, and the late rule
    // must see the result of both.
    std::string result = source.item->defaultText;
    if (const char* value = source.table->GetValueAt(row, rule.column))
        result = ValueText(rule, value, *source.manager);
    ApplyLateRule(*view, index, rule, *source.table, row, *source.manager, result);
    return result;
}

bool IsOtcFundFigureKey(std::string_view key)
{
    return key == "orderamt" || key == "orderqty" || key == "matchamt" || key == "matchqty";
}

std::string OtcFundFigureText(const char* value)
{
    if (value == nullptr)
        return {};
    char* end = nullptr;
    const double figure = std::strtod(value, &end);
    // Refuses text with no number at its start or with anything after it: "100" becomes "100.00",
    // but "12.5abc" and an empty text stay as they are.
    if (end == value || *end != '\0')
        return value;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", figure);
    return text;
}

std::string FundListExportCell(void* context, int row, int col)
{
    // The context must have been made from an IFundDataOutput pointer; a void pointer taken from a
    // derived window class would not be adjusted to that base.
    return GetFundListCellText(static_cast<const IFundDataOutput*>(context), row, col);
}

std::string GetMatchTypeName(char matchType)
{
    switch (matchType) {
    case '1': return "撤单成交";
    case '2': return "废单";
    case '3': return "内部撤单";
    case '4': return "撤单废单";
    default: return "普通成交";
    }
}

std::string GetECSignCellText(const IFundDataOutput* output, int row, int col)
{
    const SCellSource source = CellSource(output, row, col);
    if (source.item == nullptr)
        return source.header;
    const CFundCellIndex& index = output->CellIndex();
    const SFundColumnRule& rule = index.Rule(col);
    std::string result = source.item->defaultText;
    // Only dictionary columns are translated here; "orderstatus" and the columns under other value
    // rules keep the raw value.
    if (const char* value = source.table->GetValueAt(row, rule.column))
        result = rule.value == EFundValueRule::Dictionary && source.item->key != "orderstatus"
                     ? Text(source.manager->GetDictItemName(rule.dictionary, value))
                     : std::string(value);
    // Reads the signing view's own flags, unlike ApplyLateRule, which uses the generic list's; an
    // unknown state leaves the text above.
    if (rule.late == EFundLateRule::DealState)
        if (const char* state = DealStateText(SigningViewDealFlags(), source.table->GetValueAt(row, index.ofcode)))
            result = state;
    return result;
}

std::string GetFundAIPCellText(const IFundDataOutput* view, const IFundPlanNames* names, int row, int col)
{
    const SCellSource source = CellSource(view, row, col);
    if (source.item == nullptr)
        return source.header;
    const std::string& key = source.item->key;
    const CFundCellIndex& index = view->CellIndex();
    const CTextTable& table = *source.table;
    // A value in the answer wins; the name lookups further down run only for a column without one.
    if (const char* value = table.GetValueAt(row, index.Rule(col).column)) {
        if (key == "actionmode") {
            constexpr const char* kModes[] = {"每月", "每季", "每天", "每周"};
            const int mode = std::atoi(value);
            // The code is an index, so 1 gives "每季"; the range check keeps a code such as 4 from
            // reading past the array.
            return mode >= 0 && mode < 4 ? kModes[mode] : "未知";
        }
        if (key == "dealflag") {
            constexpr const char* kFlags[] = {"未处理", "处理成功", "处理失败"};
            const int flag = std::atoi(value);
            return flag >= 0 && flag < 3 ? kFlags[flag] : "未知";
        }
        return value;
    }
    // These names are found through the row's tacode or ofcode, which may be null and is passed on
    // as such.
    if (key == "taname")
        return view->GetFundCompanyName(table.GetValueAt(row, index.tacode));
    if (names != nullptr && key == "taacc")
        return names->TaAccountOf(table.GetValueAt(row, index.tacode));
    if (names != nullptr && key == "ofname")
        return names->FundNameOf(table.GetValueAt(row, index.ofcode));
    return source.item->defaultText;
}

// The first match ends the search even when its value is null, which then gives an empty text.
std::string LookUpInTable(const CTextTable& table, const char* keyColumn, const char* code, const char* valueColumn)
{
    if (code == nullptr)
        return {};
    const int key = table.GetColumnIndex(keyColumn);
    const int value = table.GetColumnIndex(valueColumn);
    for (int row = 1; row < table.GetRowCount(); ++row) {
        const char* candidate = table.GetValueAt(row, key);
        if (candidate != nullptr && plat::EqualsNoCase(candidate, code))
            return Text(table.GetValueAt(row, value));
    }
    return {};
}
