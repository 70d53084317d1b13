/*
 * Hands out rising numbers that do not collide with those in the fixtures or those kept in a file.
 * The three kinds differ just in the lists and columns they scan and in their lowest number; the
 * base class does the work. Start should come before the first Next, since without it counting
 * begins at the lowest number and no file is kept.
 */
#include "peers/TradingServer/FundOrderSerial.h"

#include "Platform/FileIo.h"
#include "peers/TradingServer/PeerAnswerTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace peers::trading {
namespace {

bool IsSerialList(const SSerialKind& kind, const std::string& key)
{
    return std::any_of(kind.lists.begin(), kind.lists.end(), [&](const std::string& function) {
        // The "@" keeps the match to whole function numbers: "410815@x" belongs to 410815,
        // "4108150" does not.
        return key == function || key.rfind(function + "@", 0) == 0;
    });
}

SSerialKind FundOrderKind()
{
    return {{"410815", "410863", "411808", "411811"},
            {"sno", "ordersno"},
            CFundOrderSerial::kFirstNumber,
            "fund order number"};
}

SSerialKind StockOrderKind()
{
    return {{"410510"}, {"ordersno", "orderid"}, CStockOrderSerial::kFirstNumber, "stock order number"};
}

SSerialKind FundPlanKind()
{
    return {{"410849"}, {"sno"}, CFundPlanSerial::kFirstNumber, "plan number"};
}

}  // namespace

// m_kind is declared before m_next and so is filled first; swapping the two members would make
// m_next read an unset number.
CPeerSerial::CPeerSerial(SSerialKind kind) : m_kind(std::move(kind)), m_next(m_kind.firstNumber) {}

int CPeerSerial::FirstPast(const SSerialKind& kind, const std::map<std::string, std::string>& answers)
{
    int next = kind.firstNumber;
    for (const auto& [key, text] : answers) {
        if (!IsSerialList(kind, key))
            continue;
        const CPeerAnswerTable table(text);
        for (const std::string& column : kind.columns) {
            if (!table.Has(column))
                continue;
            // A cell of 8005 raises next to 8006. A blank or non-numeric cell reads as 0 and gives
            // 1, which cannot pass a lowest number of 1 or more.
            for (std::size_t row = 0; row < table.RowCount(); ++row)
                next = std::max(next, std::atoi(table.Get(row, column).c_str()) + 1);
        }
    }
    return next;
}

bool CPeerSerial::Start(const std::map<std::string, std::string>& answers, const std::string& file, std::string* error)
{
    m_next = FirstPast(m_kind, answers);
    m_file = file;
    if (file.empty())
        return true;
    std::string text;
    if (!plat::ReadWholeFile(file, text))
        return true;  // nothing handed out yet
    int last = 0;
    char rest = 0;
    // The extra " %c" catches anything after the number: "8005" with its line end converts one
    // item and passes, "8005 x" converts two and is refused, as is an empty file with none.
    if (std::sscanf(text.c_str(), "%d %c", &last, &rest) != 1 || last < 0) {
        if (error != nullptr)
            *error = file + " holds no " + m_kind.numbers;
        return false;
    }
    // The larger one wins, so neither an old file nor fixtures with fewer orders can bring a used
    // number back.
    m_next = std::max(m_next, last + 1);
    return true;
}

int CPeerSerial::Next()
{
    const int number = m_next++;
    // Written beside the file and renamed over it; a write that fails leaves the last number kept.
    if (!m_file.empty())
        (void)plat::WriteFileAtomic(m_file, std::to_string(number) + '\n');
    return number;
}

CFundOrderSerial::CFundOrderSerial() : CPeerSerial(FundOrderKind()) {}

int CFundOrderSerial::FirstPast(const std::map<std::string, std::string>& answers)
{
    return CPeerSerial::FirstPast(FundOrderKind(), answers);
}

CStockOrderSerial::CStockOrderSerial() : CPeerSerial(StockOrderKind()) {}

int CStockOrderSerial::FirstPast(const std::map<std::string, std::string>& answers)
{
    return CPeerSerial::FirstPast(StockOrderKind(), answers);
}

CFundPlanSerial::CFundPlanSerial() : CPeerSerial(FundPlanKind()) {}

int CFundPlanSerial::FirstPast(const std::map<std::string, std::string>& answers)
{
    return CPeerSerial::FirstPast(FundPlanKind(), answers);
}

}  // namespace peers::trading
