#pragma once

// Turns the table text of an answer (GBK bytes, rows ended by ';', fields separated by ',',
// titles first, values escaped) into one block of unescaped UTF-8 cell texts and a grid of
// offsets into it. CTextTable installs the result.
#include "Common/Request/CNoInitAllocator.h"
#include "Common/Request/CTextBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parser's error texts, shown to users and logged by callers as they stand.
inline constexpr char kErrorColumnCountDiffers[] = "每行的列数量必须一致";
inline constexpr char kErrorMissingRowEnd[] = "字符串最后一个字符必须是行结束符';'";
inline constexpr char kErrorBadEscape[] = "转义字符编码错";
inline constexpr char kErrorEmptyTitle[] = "列标题不能为空";
inline constexpr char kErrorOutOfMemory[] = "分配内存失败";

// Cell offsets are 32-bit and a block may grow to several times the text when GBK becomes
// UTF-8; a text this long is far beyond any answer the channel delivers and is refused as too
// large.
inline constexpr std::size_t kMaxAnswerTableBytes = std::size_t{1} << 28;

struct SAnswerTableTokens {
    CTextBlock block;
    CCellOffsets cells;  // rows × columns offsets into block, row 0 the titles
    int columns = 0;
    int rows = 0;  // title row included; 0 for an empty text
};

// Tokenizes text, which ends at its first NUL like the C text it comes from. An empty text gives
// no rows and succeeds. On failure error (when given) receives the reason and out is empty.
[[nodiscard]] bool TokenizeAnswerTable(std::string_view text, SAnswerTableTokens& out, std::string* error);

// Lets tests run the 16-byte path on processors that would take the 32-byte one.
void AllowWideAnswerTokenizer(bool allowed) noexcept;
