#pragma once

// The texts of the help balloon, cut as the balloon shows them. Widths are bytes of the code
// page (a Chinese character counts two), and a cut never splits a character.
#include <string>
#include <string_view>
#include <vector>

// A title of up to 100 bytes is one line; a longer one is split near its middle (the second
// line starts one byte before it, or earlier at a character boundary).
struct SHelpTitleLines {
    std::string first;
    std::string second;  // empty for a one-line title
};
[[nodiscard]] SHelpTitleLines SplitHelpTitle(std::string_view title);

// The body's lines: paragraphs, each ended by "ENDING" (text after the last marker is not
// shown, nor are paragraphs after the 30th), each indented by four spaces and cut into lines of
// at most wrapBytes bytes. A body that begins with "ENDING" shows nothing.
[[nodiscard]] std::vector<std::string> WrapHelpBody(std::string_view body, int wrapBytes);
