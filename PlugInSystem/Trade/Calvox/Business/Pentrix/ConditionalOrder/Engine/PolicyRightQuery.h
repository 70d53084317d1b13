#pragma once

// The question to the brokerage's customer service whether the user holds the conditional-
// order right (request 15001 around the text request "KCRM.15420505"), and the reading of its
// answer.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CTextTable;

inline constexpr WORD kPolicyRightRequestKind = 15001;
// The product code of the conditional-order right.
inline constexpr const char* kPolicyRightProduct = "300094";

// The text request behind a 20-byte head whose first u32 is the text length + 1.
[[nodiscard]] std::vector<BYTE> BuildPolicyRightRequest(std::int64_t customerNumber);

struct SPolicyRightAnswer {
    bool hasRight = false;  // the service answered the right query itself
    std::string text;       // "ErrCode=<code>;<text>" of a refused query
};

// Parses a text answer (its length as u32 at byte 0, the text from byte 20) into a table and
// gives its function name; the manager's ParseAnswer in the program.
using TextAnswerParser = std::function<bool(std::span<const BYTE> buffer, std::string& function, CTextTable& table)>;

// Answer 15001: u32 body length at byte 0, u32 error code at byte 20, the body or the error
// text from byte 24. A length beyond the answer's bytes is a refusal with its own text.
[[nodiscard]] SPolicyRightAnswer ReadPolicyRightAnswer(std::span<const BYTE> answer, const TextAnswerParser& parse,
                                                       CTextTable& table);

// The outcome of the query: true when a row of the table grants the product. Otherwise the
// error text says why, and stays empty when the service only found no record of the user.
[[nodiscard]] bool PolicyRightGranted(const SPolicyRightAnswer& answer, const CTextTable& table, std::string& error);
