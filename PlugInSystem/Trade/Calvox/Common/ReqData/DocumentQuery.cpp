/*
 * Turns a document kind and a fund code into a service request, and the service's bytes back into
 * a text or an error. MakeDocumentQuery checks what must be in place, then chains the access
 * settings, the request text and the byte buffer. ReadDocumentAnswer splits an answer into code
 * and text, which WrapDocumentText or DocumentErrorText converts further. Between the two,
 * WaitForDocumentAnswer keeps the thread's messages running, and DocumentQueryResult settles the
 * caller's return value and output text. The functions share only the constant table of kinds.
 */
#include "Common/ReqData/DocumentQuery.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/RequestTextEscape.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kHeadSize = 20;
constexpr std::size_t kErrorCodeAt = 20;
constexpr std::size_t kTextAt = 24;
// The error line is built in a 301-byte buffer.
constexpr std::size_t kErrorTextBytes = 300;
constexpr std::uint32_t kWaitLimitMs = 30'000;
// An answer is taken no sooner than this after the query began.
constexpr std::uint64_t kMinimumWaitMs = 100;
constexpr std::string_view kNoResult = "没有查询结果";

constexpr std::array<SDocumentKind, 3> kKinds{{
    {kDocumentSummary, "ZEZO.S710069", "TYPE_ID", "3131", "ATT_CON", "查询基金概要信息超时！",
     "查询基金概要信息失败："},
    {kDocumentFirstTradeFlag, "ZEZO.710013", "PROD_TYPE", "4,5,6,7,50", "RISK_SHOW_FIRST",
     "查询基金首次风险提示信息超时！", "查询基金首次风险揭示标识失败："},
    {kDocumentRiskBook, "ZEZO.710028", "TYPE_ID", "3010", "ATT_CON", "查询基金产品附件信息超时！",
     "查询基金产品附件信息失败："},
}};

}  // namespace

// The pointer leads into the constant table, so it stays valid and nobody frees it.
// CReqData::QueryDocument dereferences it unchecked, so a kind passed there needs an entry in
// kKinds.
const SDocumentKind* FindDocumentKind(int kind)
{
    for (const SDocumentKind& entry : kKinds)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

std::string GetDocumentServiceId(int kind)
{
    const SDocumentKind* entry = FindDocumentKind(kind);
    return entry != nullptr ? entry->serviceId : "";
}

SDocumentServiceAccess ReadDocumentServiceAccess()
{
    const CDeploymentSettings settings = CDeploymentSettings::ForProgram();
    return {settings.GetString("FundDocumentService", "ApplicationId"),
            settings.GetString("FundDocumentService", "GrantKey")};
}

std::string BuildDocumentRequestText(const SDocumentKind& kind, const SDocumentServiceAccess& access,
                                     std::string_view fundCode)
{
    std::string text = "FUN=";
    text += kind.serviceId;
    text += "&TBL_IN=CUST_CODE,GRANT_KEY,PROD_CODE,";
    text += kind.fourthColumn;
    // The semicolon ends the column names; the values follow in the same order. For kind 3 and
    // code 000001 the text ends "PROD_CODE,TYPE_ID;<custCode>,<grantKey>,000001,3010;".
    text += ';';
    // The settings and the code are escaped, so none of them can add a column or a row; the
    // kind's own value is the service's list as it stands.
    text += EscapeText(access.custCode) + ',' + EscapeText(access.grantKey) + ',';
    text += EscapeText(fundCode);
    text += ',';
    text += kind.fourthValue;
    text += ';';
    return text;
}

std::vector<BYTE> BuildDocumentRequest(std::string_view utf8Text)
{
    const std::string gbk = plat::Utf8ToGbk(utf8Text);
    // The zero fill supplies both the unused head bytes and the terminator. A 5-byte text gives 26
    // bytes, with 6 stored at byte 0.
    std::vector<BYTE> buffer(kHeadSize + gbk.size() + 1, 0);
    le::Put32(buffer.data(), static_cast<DWORD>(gbk.size() + 1));
    std::memcpy(buffer.data() + kHeadSize, gbk.data(), gbk.size());
    return buffer;
}

SDocumentAnswer ReadDocumentAnswer(std::span<const BYTE> data)
{
    // This check must come first: with fewer than 24 bytes the unsigned subtraction below would
    // wrap. With 30 bytes received, 6 are left for text, so a stated length of 7 is incomplete.
    if (data.size() < kTextAt)
        return {};
    const std::uint64_t length = le::Get32(data.data());
    if (length > data.size() - kTextAt)
        return {};
    // The text is a view into the caller's buffer, which must outlive the answer.
    return {true, le::Get32(data.data() + kErrorCodeAt), data.subspan(kTextAt, static_cast<std::size_t>(length))};
}

std::vector<BYTE> WrapDocumentText(std::span<const BYTE> text)
{
    std::vector<BYTE> buffer(kTextAnswerTextOffset + text.size() + 1, 0);
    // Unlike the request's length, this one leaves out the terminator.
    le::Put32(buffer.data(), static_cast<DWORD>(text.size()));
    if (!text.empty())
        std::memcpy(buffer.data() + kTextAnswerTextOffset, text.data(), text.size());
    return buffer;
}

std::string DocumentErrorText(std::uint32_t errorCode, std::span<const BYTE> text)
{
    const auto* chars = reinterpret_cast<const char*>(text.data());
    std::string gbk = "ErrCode=" + std::to_string(errorCode) + ";";
    // The received text need not hold a zero byte, so the search is bounded by its size.
    gbk.append(chars, text.empty() ? 0 : ::strnlen(chars, text.size()));
    // The cut comes before the conversion because the limit counts code-page bytes, the "ErrCode="
    // part included.
    return plat::GbkToUtf8(std::string_view(gbk).substr(0, plat::GbkPrefixLength(gbk, kErrorTextBytes)));
}

std::vector<BYTE> MakeDocumentQuery(const SDocumentKind& kind, bool hasManager, const char* fundCode, std::string* out)
{
    const char* refusal = nullptr;
    SDocumentServiceAccess access;
    if (!hasManager) {
        refusal = "corvana 接口为空";
    } else {
        access = ReadDocumentServiceAccess();
        if (access.custCode.empty() || access.grantKey.empty())
            refusal = kDocumentServiceNotConfiguredText;
    }
    if (refusal != nullptr) {
        (void)FailDocumentQuery(out, refusal);
        return {};
    }
    // A null code is sent as an empty PROD_CODE. A built request has at least its head and
    // terminator, so an empty vector can only mean refusal.
    return BuildDocumentRequest(BuildDocumentRequestText(kind, access, fundCode != nullptr ? fundCode : ""));
}

std::string LastRowValue(const CTextTable& table, const char* column)
{
    const int last = table.GetRowCount() - 1;
    // Row 0 does not count as data: a table with one row gives last = 0 and an empty result.
    const char* value = last >= 1 ? table.GetValue(last, column) : nullptr;
    return value != nullptr ? value : "";
}

BOOL FailDocumentQuery(std::string* out, const char* text)
{
    if (out != nullptr)
        *out = text;
    return FALSE;
}

BOOL DocumentQueryResult(const SDocumentKind& kind, bool answered, std::string_view error, const CTextTable& table,
                         std::string* out)
{
    if (answered) {
        const int last = table.GetRowCount() - 1;
        if (last >= 1 && out != nullptr) {
            const char* value = table.GetValue(last, kind.valueColumn);
            *out = value != nullptr ? value : "";
        }
        return TRUE;
    }
    if (error.empty())
        return FALSE;
    // This text arrives as an error but counts as a successful, empty result, so it is tested
    // before the failure prefix is added.
    if (error.find(kNoResult) != std::string_view::npos) {
        if (out != nullptr)
            out->clear();
        return TRUE;
    }
    if (out != nullptr)
        *out = std::string(kind.failurePrefix) + std::string(error);
    return FALSE;
}

plat::WaitOutcome WaitForDocumentAnswer(const std::function<bool()>& answered, HWND owner)
{
    const std::uint64_t start = plat::Clock().TickMs();
    const plat::WaitOutcome outcome = plat::PumpUntil(answered, kWaitLimitMs, owner);
    if (outcome != plat::WaitOutcome::Done)
        return outcome;
    // An early answer is taken only once the minimum has passed; the thread runs meanwhile.
    const std::uint64_t elapsed = plat::Clock().TickMs() - start;
    if (elapsed >= kMinimumWaitMs)
        return outcome;
    // The condition never holds, so this wait normally ends by timing out, which is reported as
    // Done. An answer after 30 ms waits another 70 ms.
    const plat::WaitOutcome rest =
        plat::PumpUntil([] { return false; }, static_cast<std::uint32_t>(kMinimumWaitMs - elapsed), owner);
    return rest == plat::WaitOutcome::WindowGone ? rest : plat::WaitOutcome::Done;
}
