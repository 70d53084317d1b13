#pragma once

// In-place conversion between the code page of our files and peers (GBK) and UTF-8, for the
// few places that hand text across that border themselves (web-service bodies, page texts).
#include <string>

void AnsiToUtf8(std::string& text);
void Utf8ToAnsi(std::string& text);
