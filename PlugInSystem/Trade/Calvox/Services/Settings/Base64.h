#pragma once

// Base64 with the standard alphabet (RFC 4648). The proxy connection encodes its credentials
// with it.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text, padded with '=', without line breaks. Always 1.
int Base64Encode(const BYTE* data, std::size_t length, std::string* out);
int Base64FromByteArray(const std::vector<BYTE>& data, std::string* out);

// The same text with CR LF after every 72 characters (the CR LF not counted). Always 1.
int Base64EncodeText(const std::vector<BYTE>& data, std::string* out);

// Space, tab, CR and LF are skipped. 1 with the bytes when the text ends after a whole group
// or after a last group padded with "=" in its third and fourth or its fourth place; 0 with
// the bytes of the whole groups before it when "=" stands in the first or second place of a
// group; 0 with nothing when a character outside the alphabet occurs, anything follows the
// padding, or the text ends inside a group.
int Base64Decode(const char* text, std::size_t length, std::vector<BYTE>* out);
int Base64DecodeText(std::string_view text, std::vector<BYTE>* out);
