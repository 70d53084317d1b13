#pragma once

// The printed form of a list export: the export's name centred over page 1, then the rows
// of the page as "%-20s" cells in a small Song face, a fixed number of rows a page. Columns
// that do not fit the page's width side by side go on the pages that follow, each with its
// own runs of columns: every row page is printed once for every run of columns, left to right.
#include "Business/Corvana/Output/ExportFormat.h"

#include <string>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class QRect;

struct SExportPages {
    const SExportSource* source = nullptr;
    std::string name;
    int linesPerPage = kPortraitLinesPerPage;
    // The runs of columns printed side by side, each [first, end), left to right; none: every
    // column in one run (until FitColumns measured them).
    std::vector<std::pair<int, int>> columnRuns;

    // Divides the columns into runs whose cells, in the body face on device, fit width pixels
    // side by side; a column wider than that alone takes a run.
    void FitColumns(const QPaintDevice& device, int width);
    // The row pages times the runs of columns.
    [[nodiscard]] int PageCount() const;
};

// Draws page (from 1) into the printable rectangle; nothing for page 0 or past the last.
void DrawExportPage(QPainter& painter, const QRect& printable, const SExportPages& pages, int page);
// Prints every page on the printer, the columns fitted to its page's width; nothing at all (no
// job) when there is no page. False when the printer could not start.
[[nodiscard]] bool PrintExportPages(QPrinter& printer, const SExportPages& pages);
