#include "peers/TradingServer/FundOrderSerial.h"

#include "Platform/FileIo.h"
#include "peers/TradingServer/PeerAnswerTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace peers::trading {
namespace {

// The fixtures' lists that number fund orders, and the columns they number them in.
constexpr const char* kFundOrderLists[] = {"410815", "410863", "411808", "411811"};
constexpr const char* kNumberColumns[] = {"sno", "ordersno"};

bool IsFundOrderList(const std::string& key)
{
    return std::any_of(std::begin(kFundOrderLists), std::end(kFundOrderLists), [&](const char* function) {
        const std::string name = function;
        return key == name || key.rfind(name + "@", 0) == 0;
    });
}

}  // namespace

int CFundOrderSerial::FirstPast(const std::map<std::string, std::string>& answers)
{
    int next = kFirstNumber;
    for (const auto& [key, text] : answers) {
        if (!IsFundOrderList(key))
            continue;
        const CPeerAnswerTable table(text);
        for (const char* column : kNumberColumns) {
            if (!table.Has(column))
                continue;
            for (std::size_t row = 0; row < table.RowCount(); ++row)
                next = std::max(next, std::atoi(table.Get(row, column).c_str()) + 1);
        }
    }
    return next;
}

bool CFundOrderSerial::Start(const std::map<std::string, std::string>& answers, const std::string& file,
                             std::string* error)
{
    m_next = FirstPast(answers);
    m_file = file;
    if (file.empty())
        return true;
    std::ifstream in(file);
    if (!in)
        return true;  // nothing handed out yet
    std::stringstream text;
    text << in.rdbuf();
    int last = 0;
    char rest = 0;
    if (std::sscanf(text.str().c_str(), "%d %c", &last, &rest) != 1 || last < 0) {
        if (error != nullptr)
            *error = file + " holds no fund order number";
        return false;
    }
    m_next = std::max(m_next, last + 1);
    return true;
}

int CFundOrderSerial::Next()
{
    const int number = m_next++;
    // Written beside the file and renamed over it; a write that fails leaves the last number kept.
    if (!m_file.empty())
        (void)plat::WriteFileAtomic(m_file, std::to_string(number) + '\n');
    return number;
}

}  // namespace peers::trading
