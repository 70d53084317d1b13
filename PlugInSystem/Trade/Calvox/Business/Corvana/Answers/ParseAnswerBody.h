#pragma once

// Reading a text answer (function code 2015): the body's text from byte 20,
// "FUN=<function>&TBL_OUT=<table>", into the function number and an answer table. Every
// business window parses its answers through the manager, which answers with this.
#include "Platform/Win32Types.h"

#include <string>

class CTextTable;
struct TradeEventRecord;

// False when body or table is null, when the text has no pair, no "FUN" (function left as it
// was), a "FUN" with a malformed escape (function emptied) or no "TBL_OUT"; otherwise the
// parser's answer for the table, which append merges into the rows already there (paged
// answers) instead of replacing them. The text must be terminated, as the channel delivers it.
[[nodiscard]] BOOL ParseAnswerBody(const void* body, std::string* function, CTextTable* table, BOOL append);
