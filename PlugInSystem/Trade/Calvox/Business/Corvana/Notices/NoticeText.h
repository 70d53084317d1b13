#pragma once

// The lines of a pop-up notice: the text is cut at its line feeds up to its first '=' (from
// there on the rest stays one piece, line feeds and all), each piece loses its leading and
// trailing blanks (spaces, tabs, CR, LF), and empty pieces go.
#include <string>
#include <string_view>
#include <vector>

[[nodiscard]] std::vector<std::string> SplitNoticeLines(std::string_view text);
