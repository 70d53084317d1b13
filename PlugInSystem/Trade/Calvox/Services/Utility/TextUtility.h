#pragma once

#include <string>
#include <vector>

// Cuts text at every separator and appends each piece, trimmed of blanks on both sides, to
// out unless it is empty.
void SplitToStringArray(const std::string& text, std::vector<std::string>* out, char separator);

// SafeFormat with no limit but the buffer: a text that does not fit leaves the buffer empty
// and gives -1 (it is not cut).
int SafeFormat(char* buffer, int bufferSize, const char* format, ...);
