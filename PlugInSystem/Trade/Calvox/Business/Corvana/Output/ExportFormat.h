#pragma once

// The bytes of a list export: a text file of "%-20s" cells under a dashed line, or a CSV
// file, both in the code page (GBK) with CR LF line ends, and the page arithmetic of a
// printed export. Rows whose cells are all empty are never written.
#include <QDate>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What is exported: cells by (row, column) as UTF-8 texts; a list control also gives its
// column titles, which head the file.
struct SExportSource {
    int rowCount = 0;
    int columnCount = 0;
    std::function<std::string(int row, int column)> cell;
    bool hasTitles = false;
    std::vector<std::string> titles;
};

enum class ExportKind { Text, Csv };

inline constexpr std::size_t kExportSeparatorDashes = 103;
inline constexpr std::size_t kExportCellWidth = 20;  // code-page bytes, as "%-20s" counts
inline constexpr int kPortraitLinesPerPage = 60;
inline constexpr int kLandscapeLinesPerPage = 42;

// The lines before the first row.
[[nodiscard]] std::string ExportHead(const SExportSource& source, ExportKind kind);
// Appends the rows [from, to) to out.
void AppendExportRows(const SExportSource& source, ExportKind kind, int from, int to, std::string& out);
// The cells each as "%-20s" in the code page: longer cells are written whole.
[[nodiscard]] std::string PaddedCellLine(const std::vector<std::string>& utf8Cells);
// One CSV cell in the code page: quoted, with doubled quotes, only when it holds a comma, a
// quote or a line break.
[[nodiscard]] std::string CsvCell(std::string_view utf8);
// Printed pages: the rows divided by the lines of a page, rounded up.
[[nodiscard]] int ExportPageCount(int rows, int linesPerPage);
// "<folder>/<yyyyMMdd>_<name><extension>"; a path separator inside the name becomes '_', so
// the file stays in the folder.
[[nodiscard]] std::string DefaultExportPath(const std::string& folder, const QDate& date, std::string_view name,
                                            std::string_view extension);
