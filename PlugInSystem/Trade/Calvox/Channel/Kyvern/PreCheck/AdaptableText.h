#pragma once

// Request and answer texts as the order adaptation reads and rewrites them: the function
// number and the table, nothing else. Texts are the wire's code-page bytes; the escapes are
// ASCII, so they read the same in the code page.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kTableIn = "TBL_IN";    // requests
inline constexpr std::string_view kTableOut = "TBL_OUT";  // answers

struct SAdaptableText {
    std::string functionNumber;                  // unescaped
    std::vector<std::vector<std::string>> rows;  // row 0: the tags; fields as they stand

    // The position of tag in row 0, or nothing.
    [[nodiscard]] std::optional<std::size_t> TagIndex(std::string_view tag) const;
    // The row's field at index; empty when the row is shorter.
    [[nodiscard]] static std::string_view Field(const std::vector<std::string>& row, std::size_t index);
    // Sets the field, widening the row with empty fields when it is shorter.
    static void SetField(std::vector<std::string>& row, std::size_t index, std::string value);
};

// Parts at '&' (empty parts skipped), each key and value at its first '=' (a later equal key
// wins); "FUN" unescaped, the table at tableKey split at ';' into rows (empty rows, such as
// the one after the final ';', skipped) and each row at ',' into fields (empty fields kept).
// Nothing when there is no "FUN", its escape is bad, or there is no table.
[[nodiscard]] std::optional<SAdaptableText> ReadAdaptableText(std::string_view text, std::string_view tableKey);

// "FUN=" number "&" tableKey "=" then every non-empty row followed by ';'.
[[nodiscard]] std::string WriteAdaptableText(const SAdaptableText& text, std::string_view tableKey);

// The leading integer of a field as the system's number reader takes it: blanks, a sign,
// digits, anything after them ignored; 0 when there are none; saturated beyond 64 bits.
[[nodiscard]] long long LeadingInteger(std::string_view field);
