#pragma once

// What the fund cell texts need to know of one answer table, worked out once per answer so
// that a cell painted costs an index and no name: per column record the table column of its
// key and the rules its key takes on its path, and the table columns the rules read beside
// the cell's own.
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Records/SListColItem.h"

#include <cstdint>
#include <vector>

class CTextTable;

// The rule a cell's own value takes when it has one.
enum class EFundValueRule : std::uint8_t {
    Raw,
    Dictionary,
    ContractType,
    OperTime,
    MatchTime,
    BsFlag,
    CancelFlag,
    OtcFigure,  // an amount or shares of an OTC fund order or trade, with two decimals
};
// The rule that may replace the text after it, with or without a value.
enum class EFundLateRule : std::uint8_t {
    None,
    CompanyName,    // "taname" from the row's "tacode"
    NetValue,       // "nav" as marketvalue / ofbal
    DealState,      // "statusexplan" from the deal flag of the row's "ofcode"
    MatchTypeName,  // "orderstatus" from the row's "matchtype"
    MarketName,     // "remark" from the row's "market"
    RiskInfoType,   // "infotype" of a risk-level row
    RiskLevel,      // "risklevel" of a risk-level row
    Empty,          // "remark" of a risk-level row
};

struct SFundColumnRule {
    int column = -1;  // the key's table column, -1 when the table has none
    EFundValueRule value = EFundValueRule::Raw;
    const char* dictionary = nullptr;
    EFundLateRule late = EFundLateRule::None;
};

class CFundCellIndex {
public:
    void Build(const CTextTable* table, const std::vector<SListColItem>& columns, EFundListPath path);
    // Built for this table as it stands (same table, same columns)?
    [[nodiscard]] bool Fits(const CTextTable* table, std::size_t columnRecords) const;
    void Forget() { m_table = nullptr; }

    [[nodiscard]] EFundListPath Path() const { return m_path; }
    [[nodiscard]] const SFundColumnRule& Rule(int column) const { return m_rules[static_cast<std::size_t>(column)]; }

    int tacode = -1;
    int ofbal = -1;
    int marketvalue = -1;
    int ofcode = -1;
    int matchtype = -1;
    int market = -1;
    int bsflag = -1;
    int ratingName = -1;
    int surveyScore = -1;

private:
    const CTextTable* m_table = nullptr;
    int m_tableColumns = -1;
    EFundListPath m_path = EFundListPath::Other;
    std::vector<SFundColumnRule> m_rules;
};
