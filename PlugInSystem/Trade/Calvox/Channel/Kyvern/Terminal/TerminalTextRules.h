#pragma once

// Cleaning of the machine's identifiers before they enter the terminal record.
#include <cstddef>
#include <string>
#include <string_view>

// Every run of blanks becomes one blank, leading blanks are dropped, and one trailing blank
// is dropped.
[[nodiscard]] std::string SqueezeBlanks(std::string_view text);

// The rightmost characters of text that fit in maxBytes bytes of the code page: a value
// longer than its field keeps its end (a disk serial's distinguishing digits are there).
[[nodiscard]] std::string KeepRight(std::string_view text, std::size_t maxBytes);

// A volume serial as upper-case hex, left-padded with '0' to a multiple of 4 digits, groups
// of 4 joined by '-' ("1234-ABCD"); empty for 0.
[[nodiscard]] std::string VolumeSerialText(unsigned long long serial);
