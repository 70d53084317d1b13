/*
 * Remembers what customers submit and writes it into later query answers, so that a query reflects
 * earlier requests. Accept stores a change under the account and returns the answer; Apply takes a
 * prepared answer and patches it from the stored records. Neither takes a lock.
 */
#include "peers/TradingServer/FundCustomerBook.h"

#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerServices.h"

namespace peers::trading {

namespace {

// The fields of a change that the record answer shows.
constexpr const char* kChangedColumns[] = {"telno", "postid", "email", "addr"};

}  // namespace

// Openings and signings draw their sno from the same counter: if m_next is 5, an opening gets 5
// and the signing after it 6. An empty result means the function is not one this book accepts.
std::optional<std::string> CFundCustomerBook::Accept(const std::string& account, const std::string& function,
                                                     const std::string& requestGbk)
{
    if (function == "410813") {
        ++m_openings;
        return "FUN=410813&TBL_OUT=sno;" + std::to_string(m_next++) + ";";
    }
    if (function == "410320") {
        // All four columns are overwritten at each change, so the latest request decides the whole
        // record.
        for (const char* column : kChangedColumns)
            m_records[account][column] = TableValue(requestGbk, column);
        // The counter's own words, in the code page.
        return "FUN=410320&TBL_OUT=msgok;\xD0\xDE\xB8\xC4\xB3\xC9\xB9\xA6;";
    }
    if (function == "410886") {
        const std::string code = TableValue(requestGbk, "fundcode");
        m_signed[account].insert(code);
        return "FUN=410886&TBL_OUT=sno,fundcode;" + std::to_string(m_next++) + "," + code + ";";
    }
    return std::nullopt;
}

std::string CFundCustomerBook::Apply(const std::string& account, const std::string& function,
                                     std::string answerGbk) const
{
    // Only the two functions' answers are read: every other answer passes as it came, unparsed.
    if (function == "410321") {
        const auto record = m_records.find(account);
        if (record == m_records.end())
            return answerGbk;
        CPeerAnswerTable table(answerGbk);
        // The stored values go into row 0, so an answer without rows is returned unchanged.
        if (table.RowCount() == 0)
            return answerGbk;
        for (const auto& [column, value] : record->second)
            (void)table.Set(0, column, value);
        return table.Text();
    }
    if (function == "410888") {
        const auto signedCodes = m_signed.find(account);
        if (signedCodes == m_signed.end())
            return answerGbk;
        CPeerAnswerTable table(answerGbk);
        for (const std::string& code : signedCodes->second) {
            // A signed fund already listed keeps its row and only has dealflag changed; one that
            // is missing gets a new row first. Either way it ends with dealflag "0".
            std::size_t row = table.Find("fundcode", code);
            if (row == CPeerAnswerTable::npos) {
                row = table.AddRow();
                (void)table.Set(row, "fundcode", code);
                (void)table.Set(row, "ectype", "1");
                (void)table.Set(row, "signdate", "{today}");
            }
            (void)table.Set(row, "dealflag", "0");
        }
        return table.Text();
    }
    return answerGbk;
}

}  // namespace peers::trading
