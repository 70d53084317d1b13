/*
 * Works out in advance how each list column gets its text, so that painting a cell needs no lookup
 * by name. Build takes the answer table, the column records and the list's path, and stores for
 * each record its table column, a value rule and a late rule, plus the columns that rules read
 * from elsewhere in the row. The result holds only for that table and those records, so Fits has
 * to be asked before the rules are used, and Build run again when it says no.
 */
#include "Business/Mirelle/FundList/CFundCellIndex.h"

#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Common/Request/CTextTable.h"

#include <string_view>

namespace {

// Pairs a column key with the dictionary that names its codes, whatever the path.
struct SDictionaryKey {
    std::string_view key;
    const char* dictionary;
};

// Keys shown by a dictionary of the central plug-in on every path.
constexpr SDictionaryKey kDictionaryKeys[] = {
    {"orderstatus", "Ewtzt"},     {"sex", "Bkhxb"},         {"investmentperiod", "Ntzqx"}, {"investmenttype", "Ntzpz"},
    {"exincometype", "Bsdxyqsy"}, {"risklevel", "Bkhfxjb"},
};

bool IsOneOf(EFundListPath path, std::initializer_list<EFundListPath> paths)
{
    for (const EFundListPath p : paths)
        if (p == path)
            return true;
    return false;
}

// The first match wins: "status" picks its dictionary by path, then the fixed dictionary keys are
// tried, then the keys with a format of their own. A key that matches nothing keeps Raw, the
// default Build has just set.
void SetValueRule(SFundColumnRule& rule, std::string_view key, EFundListPath path)
{
    using P = EFundListPath;
    if (key == "status") {
        rule.value = EFundValueRule::Dictionary;
        rule.dictionary = path == P::FundAccounts                               ? "Nzhzt"
                          : IsOneOf(path, {P::FundOrders, P::CoolingOffOrders}) ? "Ewtzt"
                                                                                : "Njjzt";
        return;
    }
    for (const SDictionaryKey& entry : kDictionaryKeys)
        if (key == entry.key) {
            rule.value = EFundValueRule::Dictionary;
            rule.dictionary = entry.dictionary;
            return;
        }
    if (key == "ectype" && path == P::EContracts)
        rule.value = EFundValueRule::ContractType;
    else if (key == "opertime" && IsOneOf(path, {P::ExchangeOrders, P::ExchangeOrderHistory, P::FundOrders}))
        rule.value = EFundValueRule::OperTime;
    else if (key == "matchtime" && IsOneOf(path, {P::ExchangeTrades, P::ExchangeTradeHistory}))
        rule.value = EFundValueRule::MatchTime;
    else if (key == "bsflag")
        rule.value = EFundValueRule::BsFlag;
    else if (key == "cancelflag")
        rule.value = EFundValueRule::CancelFlag;
    else if (IsOtcFundFigureKey(key) && IsOneOf(path, {P::FundOrders, P::FundTrades, P::CoolingOffOrders}))
        rule.value = EFundValueRule::OtcFigure;
}

// Chosen independently of the value rule, so a column can carry both: "orderstatus" on the
// ExchangeTrades path has the Dictionary rule and MatchTypeName. The same key can also differ by
// path, as "remark" is MarketName there but Empty on a risk-level path.
EFundLateRule LateRule(std::string_view key, EFundListPath path)
{
    using P = EFundListPath;
    if (key == "taname" && IsOneOf(path, {P::FundOrders, P::CoolingOffOrders, P::FundShares, P::DividendSetting}))
        return EFundLateRule::CompanyName;
    if (key == "nav" && IsOneOf(path, {P::FundShares, P::DividendSetting}))
        return EFundLateRule::NetValue;
    if (key == "statusexplan" && IsOneOf(path, {P::EContractSigning, P::EContractStatus}))
        return EFundLateRule::DealState;
    if (key == "orderstatus" && path == P::ExchangeTrades)
        return EFundLateRule::MatchTypeName;
    if (key == "remark" && path == P::ExchangeTrades)
        return EFundLateRule::MarketName;
    if (IsRiskLevelPath(path)) {
        if (key == "infotype")
            return EFundLateRule::RiskInfoType;
        if (key == "risklevel")
            return EFundLateRule::RiskLevel;
        if (key == "remark")
            return EFundLateRule::Empty;
    }
    return EFundLateRule::None;
}

}  // namespace

void CFundCellIndex::Build(const CTextTable* table, const std::vector<SListColItem>& columns, EFundListPath path)
{
    m_table = table;
    // -1 stands for no table, a count no real table has.
    m_tableColumns = table != nullptr ? table->GetColumnCount() : -1;
    m_path = path;
    const auto columnOf = [table](std::string_view name) {
        return table != nullptr ? table->GetColumnIndex(name) : -1;
    };
    // Resets every rule to its defaults, so nothing from an earlier answer or path survives, and
    // keeps rule i in step with column record i.
    m_rules.assign(columns.size(), {});
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& key = columns[i].key;
        SFundColumnRule& rule = m_rules[i];
        rule.column = columnOf(key);
        SetValueRule(rule, key, path);
        rule.late = LateRule(key, path);
    }
    // Looked up whether or not a listed column shows them, since the rules of other columns read
    // them; -1 marks one the table lacks.
    tacode = columnOf("tacode");
    ofbal = columnOf("ofbal");
    marketvalue = columnOf("marketvalue");
    ofcode = columnOf("ofcode");
    matchtype = columnOf("matchtype");
    market = columnOf("market");
    bsflag = columnOf("bsflag");
    ratingName = columnOf("RATING_LVL_NAME");
    surveyScore = columnOf("SURVEY_SCORE");
}

bool CFundCellIndex::Fits(const CTextTable* table, std::size_t columnRecords) const
{
    // The pointer alone would miss a table whose columns changed in place, so the column count is
    // compared too. The size check keeps Rule() in range: rules built for 8 records do not fit a
    // list of 9. After Forget nothing fits, because a null table is refused first.
    return table != nullptr && table == m_table && table->GetColumnCount() == m_tableColumns &&
           columnRecords == m_rules.size();
}
