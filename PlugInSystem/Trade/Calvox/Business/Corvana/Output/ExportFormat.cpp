#include "Business/Corvana/Output/ExportFormat.h"

#include "Common/Utility/ZeroByte.h"
#include "Platform/GbkCellEncoder.h"
#include "Platform/GbkCodec.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string ToCodePage(std::string_view utf8)
{
    return plat::IsAscii(utf8) ? std::string(utf8) : plat::Utf8ToGbk(utf8);
}

// Writes a cell of ASCII no wider than the width over the cell of spaces at cell. Its bytes are
// read and written as two or three words, which overlap for lengths between their sizes, so a
// cell takes no loop. False, with nothing written, when the cell is wider or holds another byte.
// Inlined where the cells are written: most cells take this road and nothing else.
[[gnu::always_inline]] inline bool PutAsciiCell(std::string_view utf8, char* cell) noexcept
{
    const char* s = utf8.data();
    const std::size_t n = utf8.size();
    if (n >= 8) {
        if (n > kExportCellWidth)
            return false;
        std::uint64_t head = 0;
        std::uint64_t middle = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, s, 8);
        if (n > 16)
            std::memcpy(&middle, s + 8, 8);
        std::memcpy(&tail, s + n - 8, 8);
        if (((head | middle | tail) & zero_byte::kHighBits) != 0)
            return false;
        std::memcpy(cell, &head, 8);
        if (n > 16)
            std::memcpy(cell + 8, &middle, 8);
        std::memcpy(cell + n - 8, &tail, 8);
        return true;
    }
    if (n >= 4) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 4, 4);
        if (((head | tail) & static_cast<std::uint32_t>(zero_byte::kHighBits)) != 0)
            return false;
        std::memcpy(cell, &head, 4);
        std::memcpy(cell + n - 4, &tail, 4);
        return true;
    }
    if (n == 0)
        return true;
    // One to three bytes: the first, the middle and the last are all of them.
    const char first = s[0];
    const char middle = s[n / 2];
    const char last = s[n - 1];
    if (((static_cast<unsigned char>(first) | static_cast<unsigned char>(middle) | static_cast<unsigned char>(last)) &
         0x80U) != 0)
        return false;
    cell[0] = first;
    cell[n / 2] = middle;
    cell[n - 1] = last;
    return true;
}

// A cell that is not all ASCII, written over the cell of spaces at cell through the code table.
// False when it is wider than the width, or holds a character the table leaves to iconv; the
// bytes at cell are then undefined.
[[gnu::noinline]] bool PutEncodedCell(std::string_view utf8, char* cell, const std::uint16_t* codeTable) noexcept
{
    return utf8.size() <= kExportCellWidth && EncodeGbkCell(utf8, codeTable, cell) != kGbkCellNotEncoded;
}

// Writes a cell over the cell of spaces at cell, whatever it leaves of them being its padding: a
// cell no wider than the width in UTF-8 is no wider in GBK (no character grows). False when it
// is wider, or holds a character the code table leaves to iconv; the bytes at cell are then
// undefined.
[[gnu::always_inline]] inline bool PutCellOverSpaces(std::string_view utf8, char* cell,
                                                     const std::uint16_t* codeTable) noexcept
{
    return PutAsciiCell(utf8, cell) || PutEncodedCell(utf8, cell, codeTable);
}

// A cell the code table cannot write over its spaces (wider than the width, or with a character
// left to iconv): converted by iconv and padded to the width.
void AppendPaddedThroughIconv(std::string& out, std::string_view utf8)
{
    const std::size_t before = out.size();
    plat::AppendUtf8AsGbk(out, utf8);
    const std::size_t written = out.size() - before;
    if (written < kExportCellWidth)
        out.append(kExportCellWidth - written, ' ');
}

void AppendPadded(std::string& out, std::string_view utf8, const std::uint16_t* codeTable)
{
    const std::size_t before = out.size();
    if (utf8.size() <= kExportCellWidth) {
        out.append(kExportCellWidth, ' ');
        if (PutCellOverSpaces(utf8, out.data() + before, codeTable))
            return;
        out.resize(before);
    }
    AppendPaddedThroughIconv(out, utf8);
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
    // was empty. A text row starts as its cells of spaces, and each cell is written over its own
    // while each fits; from a cell that does not, the cells are appended one after another.
    const std::uint16_t* codeTable = Utf8GbkTable();
    const auto columns = static_cast<std::size_t>(source.columnCount);
    for (int row = std::max(from, 0); row < to && row < source.rowCount; ++row) {
        const std::size_t start = out.size();
        bool overSpaces = kind == ExportKind::Text;
        if (overSpaces)
            out.append(columns * kExportCellWidth, ' ');
        bool empty = true;
        for (std::size_t col = 0; col < columns; ++col) {
            const std::string cell = source.cell(row, static_cast<int>(col));
            empty = empty && cell.empty();
            if (overSpaces) {
                const std::size_t at = start + col * kExportCellWidth;
                if (PutCellOverSpaces(cell, out.data() + at, codeTable))
                    continue;
                // The code table already failed this cell: iconv writes it.
                out.resize(at);
                overSpaces = false;
                AppendPaddedThroughIconv(out, cell);
                continue;
            }
            AppendCell(out, col, cell, kind, codeTable);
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
