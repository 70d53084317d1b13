/*
 * Reads the texts of list cells back into numbers, adds them up per chosen column and currency,
 * and shows the result in a label. ReadColumns replaces the remembered columns, and Update passes
 * them to ColumnSumText with the caller's rows and cell texts. No sums are kept between calls, so
 * a change of rows or of chosen columns shows only after another Update.
 */
#include "Common/Controls/List/ColumnSumLine.h"

#include "Common/Interfaces/IListColumnSums.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/InterfaceIds.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A cell's number as the list shows it ("1,234.50"), and how many decimals it shows.
double SumCellNumber(const std::string& text, int& decimals)
{
    // Separators go first so that they neither stop strtod nor disturb the count of decimals:
    // "1,234.50" becomes "1234.50", seven characters with the point at 4, so 2 decimals. A text
    // without a leading number adds 0.
    std::string digits;
    for (char c : text)
        if (c != ',' && c != ' ')
            digits += c;
    const std::size_t point = digits.find('.');
    decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

std::string ColumnSumText(const std::vector<SListColItem>& chosen, const std::vector<SListColItem>& shown, int rows,
                          const std::function<std::string(int row, int column)>& cell, const SumRowRule& rowRule)
{
    // The counted rows, grouped by currency in the order the list first shows each.
    std::vector<std::pair<std::string, std::vector<int>>> groups;
    for (int row = 0; row < rows; ++row) {
        SSumRow kind = rowRule ? rowRule(row) : SSumRow{};
        if (!kind.counts)
            continue;
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == kind.currency; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {std::move(kind.currency), {}});
        group->second.push_back(row);
    }
    // Counted over all counted rows, so either every sum carries a currency name or none does.
    const bool named = groups.size() > 1;
    std::string line;
    for (const SListColItem& column : chosen) {
        // Both key and title must match. The position found in shown, not the one in chosen, is
        // the column number that cell expects.
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const SListColItem& c) {
            return c.key == column.key && c.title == column.title;
        });
        if (found == shown.end())
            continue;
        const int index = static_cast<int>(found - shown.begin());
        std::string sums;
        // Runs once even without groups, so a shown column with no counted rows still reads "0".
        for (std::size_t g = 0; g < std::max<std::size_t>(groups.size(), 1); ++g) {
            double sum = 0.0;
            int decimals = 0;
            if (g < groups.size())
                for (const int row : groups[g].second) {
                    int cellDecimals = 0;
                    sum += SumCellNumber(cell(row, index), cellDecimals);
                    // The most precise cell decides: "1,000.5" and "200.25" give 2 decimals and
                    // the sum "1200.75". The output stops at 6 decimals.
                    decimals = std::max(decimals, cellDecimals);
                }
            char text[64] = {};
            (void)std::snprintf(text, sizeof text, "%.*f", std::min(decimals, 6), sum);
            if (g > 0)
                sums += "，";
            if (named)
                sums += (groups[g].first.empty() ? std::string("未知币种") : groups[g].first) + " ";
            sums += text;
        }
        line += "  " + column.title + "：" + sums;
    }
    return line;
}

CColumnSumLine::CColumnSumLine(QWidget* parent) : m_label(new QLabel(parent))
{
    m_label->setObjectName("sumLine");
    m_label->hide();
}

void CColumnSumLine::ReadColumns(ITradeBusiWndManager* manager, const char* listPath)
{
    const auto* sums = manager != nullptr
                           ? static_cast<const IListColumnSums*>(manager->QueryInterface(InterfaceId::kListColumnSums))
                           : nullptr;
    // Cleared before the query result is used, so a missing manager or interface leaves no columns
    // of an earlier read.
    m_chosen.clear();
    if (sums != nullptr)
        sums->GetSumColumns(listPath, m_chosen);
}

void CColumnSumLine::Update(const std::vector<SListColItem>& shown, int rows,
                            const std::function<std::string(int row, int column)>& cell, const SumRowRule& rowRule)
{
    if (m_label == nullptr)
        return;
    const std::string line = ColumnSumText(m_chosen, shown, rows, cell, rowRule);
    m_label->setText(QString::fromStdString("合计" + line));
    // Tests the sums without the leading word, which is set even when there is nothing to show.
    m_label->setVisible(!line.empty());
}
