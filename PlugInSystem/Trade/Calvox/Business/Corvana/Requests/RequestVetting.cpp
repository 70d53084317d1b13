/*
 * Splits a request's text into key-value pairs to decide whether it may go out and how much it
 * orders. Both entry points look at "FUN" first and then at the one data row of "TBL_IN"; they
 * keep no state and do not change the buffer.
 */
#include "Business/Corvana/Requests/RequestVetting.h"

#include "Business/Corvana/Lookups/CManagerLookups.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Services/Parser/TextSplitters.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kBeijingOrderFunction = "410611";
constexpr std::string_view kOrderFunction = "410411";
constexpr std::string_view kBeijingCodeTable = "BJHQ";

// A missing key and an empty value look alike here. The view points into pairs and must not
// outlive it.
std::string_view ValueOf(const CKeyValueMap& pairs, std::string_view key)
{
    const std::string* value = pairs.Lookup(key);
    return value != nullptr ? *value : std::string_view();
}

// The order's table when it has exactly the title row and one data row.
bool ParseOneRowTable(const CKeyValueMap& pairs, CTextTable& table)
{
    const std::string* text = pairs.Lookup("TBL_IN");
    return text != nullptr && table.Parse(*text) && table.GetRowCount() == 2;
}

std::string Cell(const CTextTable& table, const char* column)
{
    // Row 0 holds the titles, so the data row is row 1.
    const char* value = table.GetValue(1, column);
    return value != nullptr ? value : "";
}

}  // namespace

SVetting VetTextRequest(std::span<const BYTE> buffer, const CodeTableLookup& hasCode)
{
    CKeyValueMap pairs;
    SplitKeyValues(pairs, RequestTextOf(buffer), '&', '=', true);
    if (pairs.IsEmpty())
        return {VettingOutcome::Refused, {}};
    if (!plat::EqualsNoCase(ValueOf(pairs, "FUN"), kBeijingOrderFunction))
        return {VettingOutcome::Accepted, {}};
    // Only a missing table is refused; one that does not parse or has several data rows is
    // accepted just below.
    if (pairs.Lookup("TBL_IN") == nullptr)
        return {VettingOutcome::Refused, {}};
    CTextTable table;
    if (!ParseOneRowTable(pairs, table))
        return {VettingOutcome::Accepted, {}};

    const std::string market = Cell(table, "market");
    const std::string code = Cell(table, "stkcode");
    const std::string flag = Cell(table, "bsflag");
    // The empty test guards market[0].
    if (market.empty() || market[0] != 'B' ||
        !(CManagerLookups::IsBuyOrderFlag(flag.c_str()) || CManagerLookups::IsSellOrderFlag(flag.c_str())))
        return {VettingOutcome::Accepted, {}};
    // Code "430047" is looked up as "BJHQ430047". While no lookup is installed, every order that
    // gets this far ends as UnknownCode.
    if (hasCode && hasCode(std::string(kBeijingCodeTable) + code))
        return {VettingOutcome::Accepted, {}};
    return {VettingOutcome::UnknownCode, "无此证券代码！\r\nstrcode=" + code + " market=" + market};
}

int OrderedQuantity(std::span<const BYTE> buffer)
{
    CKeyValueMap pairs;
    SplitKeyValues(pairs, RequestTextOf(buffer), '&', '=', true);
    const std::string_view function = ValueOf(pairs, "FUN");
    if (!plat::EqualsNoCase(function, kOrderFunction) && !plat::EqualsNoCase(function, kBeijingOrderFunction))
        return 0;
    CTextTable table;
    if (!ParseOneRowTable(pairs, table))
        return 0;
    // atoi reads the leading digits only: "200" gives 200, "100.5" gives 100, and an empty or
    // missing cell gives 0.
    return std::atoi(Cell(table, "qty").c_str());
}
