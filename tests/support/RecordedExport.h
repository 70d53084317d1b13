#pragma once

// What a list handed to the central plug-in's export: its title and its cells, read through the
// window's cell function as the export dialog reads them (a row without any text left out).
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include <string>
#include <vector>

struct RecordedExport {
    std::string name;
    std::vector<std::vector<std::string>> rows;

    int Record(const char* title, int rowCount, int columnCount, ExportCellTextFunction cellText, void* context)
    {
        name = title != nullptr ? title : "";
        rows.clear();
        for (int row = 0; row < rowCount; ++row) {
            std::vector<std::string> cells;
            bool any = false;
            for (int column = 0; column < columnCount; ++column) {
                cells.push_back(cellText(context, row, column));
                any = any || !cells.back().empty();
            }
            if (any)
                rows.push_back(std::move(cells));
        }
        return 1;
    }
};

// The currency names the test managers give: '0' 人民币, '1' 港币, '2' 美元.
inline std::string TestCurrencyName(char currency)
{
    switch (currency) {
    case '0': return "人民币";
    case '1': return "港币";
    case '2': return "美元";
    default: return {};
    }
}
