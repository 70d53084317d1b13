/*
 * Sorts a login answer into no answer, wrong length, refusal or success, testing in that order so
 * nothing is read before its bytes are known to exist. The records of a success are a view into
 * body, not a copy, so body must outlive the answer.
 */
#include "Channel/Kyvern/Terminal/KyvernLoginAnswer.h"

#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kBadLengthText = "返回的登录数据包长度不正确！";
constexpr const char* kRefusedText = "登录失败，证券系统返回的原因：\r\n ";

}  // namespace

SKyvernLoginAnswer CheckLoginAnswer(std::span<const BYTE> body)
{
    SKyvernLoginAnswer answer;
    if (body.empty())
        return answer;
    if (body.size() < kLoginAnswerHeadSize) {
        answer.errorText = kBadLengthText;
        return answer;
    }
    const DWORD result = le::Get32(body.data());
    const DWORD count = le::Get32(body.data() + 4);
    // A refusal is settled before the count is checked, because reason text follows the head
    // instead of records.
    if (result == 0) {
        const auto reason = body.subspan(kLoginAnswerHeadSize);
        const auto end = std::find(reason.begin(), reason.end(), BYTE{0});
        const std::string_view bytes(reinterpret_cast<const char*>(reason.data()),
                                     static_cast<std::size_t>(end - reason.begin()));
        answer.errorText = kRefusedText + plat::GbkToUtf8(bytes);
        return answer;
    }
    // Worked out in 64 bits so a huge count cannot wrap; two records give 2 × 414 + 8 = 836 bytes.
    const std::uint64_t expected = static_cast<std::uint64_t>(count) * kAccountRecordSize + kLoginAnswerHeadSize;
    if (count > kMaxLoginRecords || body.size() != expected) {
        answer.errorText = kBadLengthText;
        return answer;
    }
    answer.accepted = true;
    answer.recordCount = count;
    answer.records = body.subspan(kLoginAnswerHeadSize);
    return answer;
}
