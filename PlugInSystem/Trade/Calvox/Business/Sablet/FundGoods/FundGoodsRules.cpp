/*
 * Works out what the funds band and the holdings list show, from table texts and plain numbers
 * without touching a window. MakeFundBandTexts joins a funds row with the max-draw and holdings
 * rows of its currency, and PlaceBandTexts wraps the resulting columns. In the tables read here
 * data starts at row 1, and amounts are parsed from text on each call, so no state is kept.
 */
#include "Business/Sablet/FundGoods/FundGoodsRules.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMinBandColumn = 5;    // sp
constexpr int kMaxBandColumn = 200;  // sp
constexpr int kBandColumnElse = 50;  // sp
constexpr float kFloatEpsilon = 1.1920929e-7F;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Copied into a string because atof needs a terminated text. Text that does not start with a
// number counts as 0.
double Number(std::string_view text)
{
    return std::atof(std::string(text).c_str());
}

}  // namespace

std::vector<int> ShownFundRows(const CTextTable& funds, std::optional<std::int64_t> fundNumber)
{
    std::vector<int> rows;
    const int count = funds.GetRowCount();
    // Two rows are the heading and a single funds row, which is shown even without an account.
    if (count == 2)
        return {1};
    if (!fundNumber)
        return rows;
    for (int row = 1; row < count; ++row)
        if (std::atoll(std::string(TableText(funds, row, "fundid")).c_str()) == *fundNumber)
            rows.push_back(row);
    if (rows.empty())
        for (int row = 1; row < count; ++row)
            rows.push_back(row);
    return rows;
}

SCurrencySums CurrencySums(const CTextTable& holdings, std::string_view moneytype)
{
    SCurrencySums sums;
    // Rows flagged "1" and "0" with market values 1000 and 500 and profits 20 and -5 give a
    // reference value of 1000 but a profit of 15.
    for (int row = 1; row < holdings.GetRowCount(); ++row) {
        if (!plat::EqualsNoCase(TableText(holdings, row, "moneytype"), moneytype))
            continue;
        if (TableText(holdings, row, "mtkcalflag") == "1")
            sums.referenceValue += Number(TableText(holdings, row, "mktval"));
        sums.profit += Number(TableText(holdings, row, "proincome"));
    }
    return sums;
}

std::string FormatCurrencyAmount(double value, std::string_view moneytype)
{
    return Format(moneytype == "2" ? "%.3f" : "%.2f", value);
}

FundBandTexts MakeFundBandTexts(const CTextTable& funds, int row, const CTextTable& maxDraw, const CTextTable& holdings,
                                const std::string& currencyName)
{
    const std::string moneytype(TableText(funds, row, "moneytype"));
    // Stays empty when no max-draw row has this currency, so the label then stands without an
    // amount.
    std::string drawable;
    for (int r = 1; r < maxDraw.GetRowCount(); ++r) {
        if (plat::EqualsNoCase(TableText(maxDraw, r, "moneytype"), moneytype)) {
            drawable = TableText(maxDraw, r, "maxdraw");
            break;
        }
    }
    const SCurrencySums sums = CurrencySums(holdings, moneytype);
    return {currencyName + "：",
            "余额：" + std::string(TableText(funds, row, "fundbal")),
            "可用：" + std::string(TableText(funds, row, "fundavl")),
            "可取：" + drawable,
            "参考市值：" + FormatCurrencyAmount(sums.referenceValue, moneytype),
            "资产：" + std::string(TableText(funds, row, "marketvalue")),
            "盈亏：" + FormatCurrencyAmount(sums.profit, moneytype)};
}

int BandColumnWidth(std::optional<int> widest, int dpi)
{
    // Both limits are themselves accepted; a width outside them is replaced by the default, not
    // clamped to the nearer limit.
    if (!widest || *widest < ScaleByDpi(kMinBandColumn, dpi) || *widest > ScaleByDpi(kMaxBandColumn, dpi))
        return ScaleByDpi(kBandColumnElse, dpi);
    return *widest;
}

// With seven widths of 50, a gap of 10 and a room of 200, columns start at 10, 70 and 130; the
// fourth would end at 240, so it opens a new row. The line takes three rows.
SBandPlaces PlaceBandTexts(const std::array<int, kBandTextCount>& widths, int gap, int room)
{
    SBandPlaces places;
    int row = 0;
    int left = gap;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // The first test keeps a column already at the left edge from wrapping again, which would
        // leave an empty row above an overwide one.
        if (left > gap && left + widths[k] > room) {
            ++row;
            left = gap;
        }
        places.row[k] = row;
        places.left[k] = left;
        left += widths[k] + gap;
    }
    places.rows = row + 1;
    return places;
}

const char* FundJumpPath(EFundJump jump, std::string_view viewPath)
{
    // Any path other than the bond one is treated as the stock path.
    const bool bond = viewPath == kFundGoodsBondPath;
    switch (jump) {
    case EFundJump::Buy: return bond ? "\\债券\\债券买入" : "\\股票\\买入";
    case EFundJump::Sell: return bond ? "\\债券\\债券卖出" : "\\股票\\卖出";
    case EFundJump::ConditionalSell: return bond ? nullptr : "\\股票\\条件下单";
    }
    return nullptr;
}

bool IsListedHoldingMarket(std::string_view market)
{
    // Just the first character is looked at, and the empty test must come before it is read.
    return !market.empty() && std::string_view("01235BS").find(market[0]) != std::string_view::npos;
}

COLORREF HoldingRowColour(std::string_view proincome)
{
    // Empty or non-numeric income counts as 0 and so gives black.
    const auto income = static_cast<float>(Number(proincome));
    if (income > kFloatEpsilon)
        return kRed;
    if (income < -kFloatEpsilon)
        return kBlue;
    return kBlack;
}

std::string IncomePercentText(std::string_view profitprice, std::string_view lastprice)
{
    const double profit = Number(profitprice);
    if (profit <= 0.0)
        return "-- --";
    // A profit price of 10 and a last price of 11.5 give 0.15, shown as "15.00". The check above
    // also keeps the division from meeting zero.
    return Format("%0.2f", (Number(lastprice) - profit) / profit * 10000 * 0.01);
}

// Signs, spaces and exponents are refused, although atof would accept them. ".5" and "5." pass;
// "." and an empty text fail for want of a digit.
bool IsDecimalText(std::string_view text)
{
    int digits = 0;
    int points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits >= 1 && points <= 1;
}
