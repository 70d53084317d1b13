#pragma once

// The brokerage's document service, reached through the trading server under function 15001:
// a text request that names a service ("FUN=ZEZO.…") in place of a function number, and an
// answer whose head holds the text's length and an error code before an answer table or an
// error text. Both request bases (the order windows' and the OTC fund windows') ask it for a
// fund's summary document, its first-trade risk-disclosure flag and its risk-disclosure book,
// and read its answers here.
#include "Platform/Wait.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;

// The kinds of document, numbered as the request records keep them.
inline constexpr int kDocumentSummary = 1;
inline constexpr int kDocumentFirstTradeFlag = 2;
inline constexpr int kDocumentRiskBook = 3;

struct SDocumentKind {
    int kind;
    const char* serviceId;
    const char* fourthColumn;  // the request's fourth column and its value
    const char* fourthValue;
    const char* valueColumn;  // what the query answers, from the last data row
    const char* timeoutText;  // the query's own 30 s time-out
    const char* failurePrefix;
};

// Null for a kind other than 1, 2 and 3.
[[nodiscard]] const SDocumentKind* FindDocumentKind(int kind);
// The service id of kind 1, 2 or 3; empty otherwise.
[[nodiscard]] std::string GetDocumentServiceId(int kind);

// What the document service issued to this installation: its application id (CUST_CODE) and
// grant key (GRANT_KEY). Deployment settings, never built in; empty when not configured.
struct SDocumentServiceAccess {
    std::string custCode;
    std::string grantKey;
};
[[nodiscard]] SDocumentServiceAccess ReadDocumentServiceAccess();
// The text a query fails with when the installation has no access configured.
inline constexpr const char* kDocumentServiceNotConfiguredText = "基金文档服务未配置！";

// "FUN=<service>&TBL_IN=CUST_CODE,GRANT_KEY,PROD_CODE,<fourth>;<values>;". Holds the grant key:
// it is never logged.
[[nodiscard]] std::string BuildDocumentRequestText(const SDocumentKind& kind, const SDocumentServiceAccess& access,
                                                   std::string_view fundCode);
// The request as sent: u32 text length + 1 at byte 0, zero bytes to 20, the text in the code
// page and a terminator.
[[nodiscard]] std::vector<BYTE> BuildDocumentRequest(std::string_view utf8Text);

// An answer: u32 text length at 0, u32 error code at 20, the text from 24. Incomplete when the
// head is short or the length runs past the bytes received; nothing else is read then.
struct SDocumentAnswer {
    bool complete = false;
    std::uint32_t errorCode = 0;
    std::span<const BYTE> text;
};
[[nodiscard]] SDocumentAnswer ReadDocumentAnswer(std::span<const BYTE> data);
inline constexpr const char* kIncompleteDocumentAnswerText = "文档服务应答不完整";
// The answer's text behind the text-answer head the answer parser reads (length at 0, text
// from 20, a terminator after it).
[[nodiscard]] std::vector<BYTE> WrapDocumentText(std::span<const BYTE> text);
// "ErrCode=<code, unsigned>;<text>" in UTF-8, the code-page text cut at 300 bytes without
// splitting a character; the text ends at its first zero byte.
[[nodiscard]] std::string DocumentErrorText(std::uint32_t errorCode, std::span<const BYTE> text);

// The request of a query of kind about fundCode when it can be sent; otherwise empty with the
// reason in *out: no manager ("corvana 接口为空"), or no service access configured.
[[nodiscard]] std::vector<BYTE> MakeDocumentQuery(const SDocumentKind& kind, bool hasManager, const char* fundCode,
                                                  std::string* out);

// The column's value in the table's last data row; empty without one.
[[nodiscard]] std::string LastRowValue(const CTextTable& table, const char* column);

// FALSE with text in *out.
BOOL FailDocumentQuery(std::string* out, const char* text);

// How a finished query answers, for both request bases: answered, *out is the value column of
// the table's last data row (untouched without one) and TRUE; an error holding "没有查询结果"
// empties *out and is TRUE (the fund has no such document); another error is the kind's prefix
// and the error, FALSE; no answer and no error is FALSE with *out untouched.
BOOL DocumentQueryResult(const SDocumentKind& kind, bool answered, std::string_view error, const CTextTable& table,
                         std::string* out);

// Waits until answered() holds (at most 30 s) but never returns before 100 ms after it began,
// running the thread's messages meanwhile. TimedOut after 30 s; WindowGone when owner went.
[[nodiscard]] plat::WaitOutcome WaitForDocumentAnswer(const std::function<bool()>& answered, HWND owner);
