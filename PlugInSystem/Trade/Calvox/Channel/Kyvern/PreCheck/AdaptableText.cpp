/*
 * Turns a request or answer text into a table of string fields and back, so that a column can be
 * found by its tag and single fields rewritten. The reader copies the fields out of the input, so
 * the result outlives it, and leaves their escapes untouched. The writer puts the fields back byte
 * for byte, which keeps untouched columns as they came.
 */
#include "Channel/Kyvern/PreCheck/AdaptableText.h"

#include "Common/Request/RequestTextEscape.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// An empty text still gives one empty part, and a final separator gives an empty last one: "a;b;"
// splits into "a", "b" and "". The parts are views into text.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

// The first of several equal tags wins.
std::optional<std::size_t> SAdaptableText::TagIndex(std::string_view tag) const
{
    if (rows.empty())
        return std::nullopt;
    const auto it = std::find(rows[0].begin(), rows[0].end(), tag);
    if (it == rows[0].end())
        return std::nullopt;
    return static_cast<std::size_t>(it - rows[0].begin());
}

// The view points into row, so it must not be used after that field is replaced or the row is
// resized.
std::string_view SAdaptableText::Field(const std::vector<std::string>& row, std::size_t index)
{
    return index < row.size() ? std::string_view(row[index]) : std::string_view();
}

void SAdaptableText::SetField(std::vector<std::string>& row, std::size_t index, std::string value)
{
    if (row.size() <= index)
        row.resize(index + 1);
    row[index] = std::move(value);
}

std::optional<SAdaptableText> ReadAdaptableText(std::string_view text, std::string_view tableKey)
{
    std::map<std::string_view, std::string_view, std::less<>> values;
    for (const std::string_view part : Split(text, '&')) {
        if (part.empty())
            continue;
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos)
            values[part.substr(0, eq)] = part.substr(eq + 1);
    }
    const auto fun = values.find("FUN");
    const auto table = values.find(tableKey);
    if (fun == values.end() || table == values.end())
        return std::nullopt;
    SAdaptableText result;
    bool ok = false;
    result.functionNumber = UnescapeText(fun->second, ok);
    if (!ok)
        return std::nullopt;
    for (const std::string_view row : Split(table->second, ';')) {
        if (row.empty())
            continue;
        std::vector<std::string> fields;
        for (const std::string_view field : Split(row, ','))
            fields.emplace_back(field);
        result.rows.push_back(std::move(fields));
    }
    return result;
}

std::string WriteAdaptableText(const SAdaptableText& text, std::string_view tableKey)
{
    std::string out = "FUN=" + text.functionNumber + "&" + std::string(tableKey) + "=";
    for (const auto& row : text.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0)
                line.push_back(',');
            line += row[i];
        }
        // A row of one empty field is dropped here, while two empty fields give "," and are kept.
        if (line.empty())
            continue;
        out += line;
        out.push_back(';');
    }
    return out;
}

long long LeadingInteger(std::string_view field)
{
    // strtoll needs a terminated string, which a view does not promise.
    const std::string text(field);
    return std::strtoll(text.c_str(), nullptr, 10);
}
