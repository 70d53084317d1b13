#pragma once

// Cutting a text at a separator into the pieces between.
#include <string>
#include <string_view>
#include <vector>

// Appends the pieces of text between separators to *out. With skipEmpty, empty pieces are left
// out. The piece after the last separator is appended when it is not empty, or when neither
// flag is set; an empty text appends one empty piece unless skipEmpty is set.
void SplitString(std::vector<std::string>* out, std::string_view text, char separator, bool skipEmpty, bool noTail);
