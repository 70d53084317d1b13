#include "Business/Corvana/Output/ExportFormat.h"

#include "Platform/GbkCellEncoder.h"
#include "Platform/GbkCodec.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string ToCodePage(std::string_view utf8)
{
    return plat::IsAscii(utf8) ? std::string(utf8) : plat::Utf8ToGbk(utf8);
}

void AppendPadded(std::string& out, std::string_view utf8, const std::uint16_t* codeTable)
{
    const std::size_t before = out.size();
    // A cell no wider than the width in UTF-8 is no wider in GBK (no character grows): it is
    // written over a cell of spaces, whatever it leaves of them is its padding.
    if (utf8.size() <= kExportCellWidth) {
        out.append(kExportCellWidth, ' ');
        if (EncodeGbkCell(utf8, codeTable, out.data() + before) != kGbkCellNotEncoded)
            return;
        out.resize(before);
    }
    plat::AppendUtf8AsGbk(out, utf8);
    const std::size_t written = out.size() - before;
    if (written < kExportCellWidth)
        out.append(kExportCellWidth - written, ' ');
}

void AppendCsvCell(std::string& out, std::string_view utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        plat::AppendUtf8AsGbk(out, utf8);
        return;
    }
    out += '"';
    for (char c : ToCodePage(utf8)) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendCell(std::string& out, std::size_t column, std::string_view utf8, ExportKind kind,
                const std::uint16_t* codeTable)
{
    if (kind == ExportKind::Text) {
        AppendPadded(out, utf8, codeTable);
        return;
    }
    if (column > 0)
        out += ',';
    AppendCsvCell(out, utf8);
}

void AppendLine(std::string& out, const std::vector<std::string>& cells, ExportKind kind)
{
    const std::uint16_t* codeTable = Utf8GbkTable();
    for (std::size_t i = 0; i < cells.size(); ++i)
        AppendCell(out, i, cells[i], kind, codeTable);
    out += kLineEnd;
}

}  // namespace

std::string ExportHead(const SExportSource& source, ExportKind kind)
{
    std::string out;
    if (kind == ExportKind::Text) {
        out.append(kExportSeparatorDashes, '-');
        out += kLineEnd;
        out += kLineEnd;
    }
    if (source.hasTitles)
        AppendLine(out, source.titles, kind);
    return out;
}

void AppendExportRows(const SExportSource& source, ExportKind kind, int from, int to, std::string& out)
{
    if (!source.cell || source.columnCount <= 0)
        return;
    // Each row is written straight into out as its cells come, and taken back when every cell
    // was empty.
    const std::uint16_t* codeTable = Utf8GbkTable();
    for (int row = std::max(from, 0); row < to && row < source.rowCount; ++row) {
        const std::size_t start = out.size();
        bool empty = true;
        for (int col = 0; col < source.columnCount; ++col) {
            const std::string cell = source.cell(row, col);
            empty = empty && cell.empty();
            AppendCell(out, static_cast<std::size_t>(col), cell, kind, codeTable);
        }
        if (empty)
            out.resize(start);
        else
            out += kLineEnd;
    }
}

std::string PaddedCellLine(const std::vector<std::string>& utf8Cells)
{
    std::string out;
    const std::uint16_t* codeTable = Utf8GbkTable();
    for (const std::string& cell : utf8Cells)
        AppendPadded(out, cell, codeTable);
    return out;
}

std::string CsvCell(std::string_view utf8)
{
    std::string out;
    AppendCsvCell(out, utf8);
    return out;
}

int ExportPageCount(int rows, int linesPerPage)
{
    if (rows <= 0 || linesPerPage <= 0)
        return 0;
    return (rows + linesPerPage - 1) / linesPerPage;
}

std::string DefaultExportPath(const std::string& folder, const QDate& date, std::string_view name,
                              std::string_view extension)
{
    std::string file = date.toString(QStringLiteral("yyyyMMdd")).toStdString();
    file += '_';
    for (char c : name)
        file += (c == '/' || c == '\\') ? '_' : c;
    file += extension;
    if (folder.empty())
        return file;
    return folder.back() == '/' ? folder + file : folder + '/' + file;
}
