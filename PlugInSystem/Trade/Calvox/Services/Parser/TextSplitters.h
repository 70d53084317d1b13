#pragma once

// Splitting of answer and request texts into parts and key/value pairs. The parts keep their
// escapes; a reader unescapes the values it uses.
#include "Common/Request/CMapT.h"

#include <string>
#include <string_view>
#include <vector>

// Key → value texts of an answer ("FUN", "TBL_OUT", ...).
using CKeyValueMap = CMapT<std::string, std::string_view, std::string, std::string_view, FHaskKey<std::string_view>>;

// Appends the parts of text between separators. A part is skipped when it is empty and
// skipEmpty is set; the part after the last separator also when it is empty and
// dropTrailingEmpty is set. An empty text gives one empty part unless skipEmpty is set.
void SplitText(std::vector<std::string>& parts, std::string_view text, char separator, bool skipEmpty,
               bool dropTrailingEmpty);

// The same, cutting at any character of separators.
void SplitTextAny(std::vector<std::string>& parts, std::string_view text, std::string_view separators, bool skipEmpty,
                  bool dropTrailingEmpty);

// Cuts at separators outside brackets: open adds a level, close removes one, and only a
// separator at level 0 cuts (after a close without an open, none does until an open). With
// trim every part is trimmed of blanks and empty parts are dropped; without it every part
// between separators is kept and the last one only when not empty.
void SplitOutsideBrackets(std::vector<std::string>& parts, std::string_view text, char separator, char open, char close,
                          bool trim);

// Splits text into parts at partSeparator (empty parts skipped) and enters each part that holds
// keySeparator as map[key] = value, split at its first keySeparator; a later equal key wins.
// With sizeMap an empty map first gets a bucket count fitting the number of parts.
void SplitKeyValues(CKeyValueMap& map, std::string_view text, char partSeparator, char keySeparator, bool sizeMap);
