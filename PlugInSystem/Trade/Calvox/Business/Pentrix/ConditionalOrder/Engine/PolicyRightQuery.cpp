/*
 * Packs the right query into a binary request, unpacks the binary answer into a text table and
 * judges that table. ReadPolicyRightAnswer comes first and fills both the result and the table;
 * PolicyRightGranted needs that same pair, because the result alone does not say that the product
 * was granted.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyRightQuery.h"

#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kHeadSize = 20;
constexpr std::size_t kErrorCodeAt = 20;
constexpr std::size_t kBodyAt = 24;
constexpr std::string_view kNoResult = "没有查询结果";

std::string ShortAnswerText()
{
    return "ErrCode=-1;条件单权限应答不完整";
}

}  // namespace

std::vector<BYTE> BuildPolicyRightRequest(std::int64_t customerNumber)
{
    CRequestTable table("KCRM.15420505");
    table.BeginRow();
    table.AddField("khbh", std::to_string(customerNumber));
    table.AddField("cpdm", kPolicyRightProduct);
    table.AddField("cxfs", "2");
    table.EndRow();
    const std::string text = table.BuildRequestText();
    // The zero fill supplies the terminator, which the length counts: a text of 100 bytes gives a
    // buffer of 121 and a length of 101.
    std::vector<BYTE> buffer(text.size() + kHeadSize + 1, 0);
    le::Put32(buffer.data(), static_cast<DWORD>(text.size() + 1));
    std::memcpy(buffer.data() + kHeadSize, text.data(), text.size());
    return buffer;
}

SPolicyRightAnswer ReadPolicyRightAnswer(std::span<const BYTE> answer, const TextAnswerParser& parse, CTextTable& table)
{
    SPolicyRightAnswer result;
    // Cleared before any early return, so a refused answer cannot leave the rows of an earlier
    // query behind.
    table.RemoveAll();
    if (answer.size() < kBodyAt)
        return {false, ShortAnswerText()};
    const std::uint64_t length = le::Get32(answer.data());
    // The size check above keeps the subtraction from wrapping: an answer of 30 bytes may announce
    // a body of at most 6.
    if (length > answer.size() - kBodyAt)
        return {false, ShortAnswerText()};
    const std::span<const BYTE> body = answer.subspan(kBodyAt, static_cast<std::size_t>(length));
    const DWORD errorCode = le::Get32(answer.data() + kErrorCodeAt);
    if (errorCode != 0) {
        result.text = "ErrCode=" + std::to_string(errorCode) + ";" + GetRecordText(body);
        return result;
    }
    // The parser wants the text behind the usual 20-byte head, terminated.
    std::vector<BYTE> buffer(kHeadSize + body.size() + 1, 0);
    // Unlike in the request, the length leaves out the terminator: a body of 50 bytes gives a
    // buffer of 71 and a length of 50.
    le::Put32(buffer.data(), static_cast<DWORD>(body.size()));
    std::memcpy(buffer.data() + kHeadSize, body.data(), body.size());
    std::string function;
    if (parse && parse(buffer, function, table))
        result.hasRight = function.find("15420505") != std::string::npos;
    return result;
}

bool PolicyRightGranted(const SPolicyRightAnswer& answer, const CTextTable& table, std::string& error)
{
    error.clear();
    if (answer.hasRight) {
        // An answered query is not yet a grant: some row from 1 on must carry exactly the product
        // code, otherwise the result is false with an empty error.
        for (int row = 1; row < table.GetRowCount(); ++row) {
            const char* product = table.GetValue(row, "cpdm");
            if (product != nullptr && std::string_view(product) == kPolicyRightProduct)
                return true;
        }
        return false;
    }
    // Only the service's own "no record" answer means the right is simply absent; every other
    // failure keeps its text so the user sees why.
    if (!answer.text.empty() && answer.text.find(kNoResult) == std::string::npos)
        error = "查询用户条件单权限失败：" + answer.text;
    return false;
}
