#pragma once

// Texts inside fixed-size record fields: code-page bytes, zero-terminated, zero-padded.
#include "Platform/Win32Types.h"

#include <span>
#include <string>
#include <string_view>

// Writes text (UTF-8) into field in the code page, cut at a character boundary to the field's
// size minus one so a terminator always follows; the rest of the field becomes zero.
void PutRecordText(std::span<BYTE> field, std::string_view text);

// Like PutRecordText, but the text may fill the whole field without a terminator (the login
// body's password field).
void PutRecordTextUnterminated(std::span<BYTE> field, std::string_view text);

// The field's text up to its terminator or the field's end, as UTF-8.
[[nodiscard]] std::string GetRecordText(std::span<const BYTE> field);
// The same as a view: the field's own bytes when they are ASCII (as codes, markets and ids
// are), else the text converted into storage. Inline and in one pass: readers of many records
// take it for a field of each.
[[nodiscard]] inline std::string_view RecordTextView(std::span<const BYTE> field, std::string& storage)
{
    std::size_t length = 0;
    bool ascii = true;
    for (; length < field.size() && field[length] != 0; ++length)
        ascii = ascii && field[length] < 0x80;
    if (ascii)
        return {reinterpret_cast<const char*>(field.data()), length};
    storage = GetRecordText(field);
    return storage;
}
