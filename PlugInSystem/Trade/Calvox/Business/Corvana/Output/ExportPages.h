#pragma once

// The printed form of a list export: the export's name centred over page 1, then the rows
// of the page as "%-20s" cells in a small Song face, a fixed number of rows a page.
#include "Business/Corvana/Output/ExportFormat.h"

#include <string>

class QPainter;
class QPrinter;
class QRect;

struct SExportPages {
    const SExportSource* source = nullptr;
    std::string name;
    int linesPerPage = kPortraitLinesPerPage;
    [[nodiscard]] int PageCount() const;
};

// Draws page (from 1) into the printable rectangle; nothing for page 0 or past the last.
void DrawExportPage(QPainter& painter, const QRect& printable, const SExportPages& pages, int page);
// Prints every page on the printer; nothing at all (no job) when there is no page. False when
// the printer could not start.
[[nodiscard]] bool PrintExportPages(QPrinter& printer, const SExportPages& pages);
