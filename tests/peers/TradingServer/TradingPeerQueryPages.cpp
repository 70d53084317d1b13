/*
 * Cuts one page out of a fixture's whole answer. QueryPage splits the request's and the answer's
 * tables into rows, finds the columns by their titles and rebuilds the answer from its own head,
 * its titles row and the rows chosen. No state is kept between calls: the cursor in the request
 * alone tells where a page starts.
 */
#include "peers/TradingServer/TradingPeerQueryPages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace peers::trading {

namespace {

// Today's trades, trade history, delivery notes, today's fund flows and the statement.
constexpr std::array<const char*, 5> kPagedFunctions = {"410512", "411513", "411520", "410523", "411525"};

// A separator at the end adds no part, so "a;b;" gives two, while an empty part between separators
// is kept and the later columns stay in place.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            if (start < text.size())
                parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The rows of a table text ("titles;row;row;"), titles first.
std::vector<std::string> TableRows(const std::string& text, const char* marker)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return {};
    return Split(text.substr(at + std::string(marker).size()), ';');
}

std::optional<std::size_t> ColumnOf(const std::string& titles, const std::string& name)
{
    const std::vector<std::string> names = Split(titles, ',');
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

// Split drops an empty last cell, so a row can be shorter than its titles; the column then reads
// as empty.
std::string Cell(const std::string& row, std::size_t column)
{
    const std::vector<std::string> cells = Split(row, ',');
    return column < cells.size() ? cells[column] : std::string();
}

}  // namespace

std::optional<std::string> QueryPage(const std::string& function, const std::string& requestText,
                                     const std::string& answerText)
{
    if (std::find(kPagedFunctions.begin(), kPagedFunctions.end(), function) == kPagedFunctions.end())
        return std::nullopt;
    const std::vector<std::string> request = TableRows(requestText, "&TBL_IN=");
    const std::vector<std::string> answer = TableRows(answerText, "&TBL_OUT=");
    if (request.size() < 2 || answer.empty())
        return std::nullopt;
    const std::optional<std::size_t> countColumn = ColumnOf(request[0], "count");
    const std::optional<std::size_t> cursorColumn = ColumnOf(request[0], "poststr");
    const std::optional<std::size_t> answerCursor = ColumnOf(answer[0], "poststr");
    if (!countColumn || !answerCursor)
        return std::nullopt;
    // A negative count and text that is no number both become 0, which gives the titles without
    // rows.
    const long count = std::max(0L, std::strtol(Cell(request[1], *countColumn).c_str(), nullptr, 10));
    const std::string cursor = cursorColumn ? Cell(request[1], *cursorColumn) : std::string();

    std::size_t first = 1;
    if (!cursor.empty()) {
        // Starts past the last row, so a cursor that no row holds leaves the page empty.
        first = answer.size();
        for (std::size_t row = 1; row < answer.size(); ++row)
            if (Cell(answer[row], *answerCursor) == cursor) {
                first = row + 1;
                break;
            }
    }
    std::string page = answerText.substr(0, answerText.find("&TBL_OUT=")) + "&TBL_OUT=" + answer[0] + ";";
    // With 250 rows and the cursor on row 200, first is 201 and the page ends at row 250 with 50
    // rows, though 100 were asked for.
    for (std::size_t row = first; row < answer.size() && row < first + static_cast<std::size_t>(count); ++row)
        page += answer[row] + ";";
    return page;
}

}  // namespace peers::trading
