/*
 * Recognises and answers the static-data requests of kinds 5 and 6 and the right query, laying out
 * bytes by hand at fixed offsets. A static request is echoed into a 45-byte head, checked for its
 * market and for the tag the requester already holds, and otherwise followed by one record per
 * code, fixed codes first and generated ones after. Both kinds walk the same code list, so ids and
 * order agree between them for the same extraCodes. Nothing is kept between calls.
 */
#include "peers/TradingServer/PolicyStaticData.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace peers::trading {
namespace {

constexpr std::size_t kHeadSize = 45;
constexpr std::size_t kCodeRecordSize = 48;
constexpr std::size_t kOpeningRecordSize = 20;
constexpr std::uint16_t kOpeningKind = 5;
constexpr std::uint16_t kCodeKind = 6;
constexpr std::uint32_t kKept = 99'999'999;
constexpr std::uint8_t kTag[16] = {'P', 'E', 'E', 'R', '-', 'S', 'T', 'A', 'T', 'I', 'C', '-', 'T', 'A', 'G', 0};

// code and name are borrowed pointers, so their text must outlive the record: literals do, and
// generated codes are held by a separate vector.
struct SStaticCode {
    std::uint32_t id;
    const char* code;
    const char* name;
    std::uint32_t value;
    std::uint8_t riskByte;  // byte 47: bits 28 and 29 of the u32 at 44 are 0x10 and 0x20
    float preClose;
};

const std::vector<SStaticCode>& FixedCodes(bool shanghai)
{
    static const std::vector<SStaticCode> sh{{1, "600000", "浦发银行", kKept, 0, 10.25f},
                                             {2, "600001", "门槛以下", kKept - 1, 0, 5.0f},
                                             {3, "600002", "风险警示", kKept + 1, 0x10, 3.1f},
                                             {4, "204001", "GC001", kKept, 0, 100.0f},
                                             {5, "601688", "N新上市", kKept, 0, 8.8f}};
    static const std::vector<SStaticCode> sz{{101, "000001", "平安银行", kKept, 0, 11.5f},
                                             {102, "000002", "门槛以下", kKept - 1, 0, 7.0f},
                                             {103, "300750", "宁德时代", kKept, 0x20, 180.0f}};
    return shanghai ? sh : sz;
}

}  // namespace

bool IsPolicyStaticRequest(const Bytes& request)
{
    if (request.size() < 6)
        return false;
    const auto kind = static_cast<std::uint16_t>(request[4] | request[5] << 8);
    return kind == kOpeningKind || kind == kCodeKind;
}

Bytes PolicyStaticAnswer(const Bytes& request, std::uint32_t extraCodes,
                         const std::map<std::string, SPeerQuote>& quotes, std::uint32_t date)
{
    // Starts as zeros, so a return before the flag at 6 is set means no content. An unknown market
    // gets its first six bytes back without date or tag.
    Bytes answer(kHeadSize, 0);
    if (request.size() < 6)
        return answer;
    std::memcpy(answer.data(), request.data(), 6);
    const std::string market(reinterpret_cast<const char*>(request.data()), 4);
    const bool shanghai = market == "SHHQ";
    if (!shanghai && market != "SZHQ")
        return answer;
    PutU32(answer.data() + 13, date);
    std::memcpy(answer.data() + 17, kTag, sizeof kTag);
    // The request carries its date at 6 and its tag at 10 to 25, hence the 26 bytes. Both must
    // match, or the whole table is sent.
    if (request.size() >= 26 && GetU32(request.data() + 6) == date &&
        std::memcmp(request.data() + 10, kTag, sizeof kTag) == 0)
        return answer;
    answer[6] = 1;
    std::vector<SStaticCode> codes = FixedCodes(shanghai);
    // Sized once before the loop, because codes keeps c_str() pointers into these strings and a
    // growing vector could move them.
    std::vector<std::string> generated(extraCodes);
    for (std::uint32_t i = 0; i < extraCodes; ++i) {
        // With i = 5 this gives 603005 for Shanghai and, padded to six digits, 002005 for
        // Shenzhen.
        generated[i] = std::to_string((shanghai ? 603000 : 2000) + i);
        generated[i].insert(0, 6 - generated[i].size(), '0');
        codes.push_back({1000 + i + (shanghai ? 0 : 500000), generated[i].c_str(), "生成样本", kKept, 0, 9.99f});
    }
    const bool codeTable = answer[4] == kCodeKind;
    PutU32(answer.data() + 9, static_cast<std::uint32_t>(codes.size()));
    for (const SStaticCode& c : codes) {
        Bytes record(codeTable ? kCodeRecordSize : kOpeningRecordSize, 0);
        PutU32(record.data(), c.id);
        if (codeTable) {
            std::memcpy(record.data() + 4, market.data(), 4);
            std::memcpy(record.data() + 8, c.code, std::strlen(c.code));
            const std::string name = plat::Utf8ToGbk(c.name);
            // At most 20 GBK bytes are copied, so the name ends at byte 40, clear of the value at
            // 42.
            std::memcpy(record.data() + 21, name.data(), std::min<std::size_t>(name.size(), 20));
            PutU32(record.data() + 42, c.value);
            // A single byte is written because the value fills 42 to 45 and so shares the low half
            // of the u32 at 44.
            record[47] = c.riskByte;
        } else {
            const auto quote = quotes.find(c.code);
            const float preClose = quote != quotes.end() ? quote->second.previousClose : c.preClose;
            std::memcpy(record.data() + 4, &preClose, 4);
        }
        answer.insert(answer.end(), record.begin(), record.end());
    }
    return answer;
}

Bytes PolicyRightAnswer(const Bytes& request, RightScript script)
{
    const std::string text = request.size() > 20 ? FieldText({request.data() + 20, request.size() - 20}) : "";
    std::string body;
    std::uint32_t error = 0;
    switch (script) {
    case RightScript::Granted:
        body = "FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;" + TableValue(text, "khbh") + ",300094;";
        break;
    case RightScript::Refused:
        error = 1;
        body = plat::Utf8ToGbk("客户未开通条件单权限");
        break;
    case RightScript::NoResult:
        error = 100;
        body = plat::Utf8ToGbk("没有查询结果");
        break;
    case RightScript::ErrorCode5:
        error = 5;
        body = plat::Utf8ToGbk("客户状态不正常");
        break;
    }
    Bytes answer(24, 0);
    // The length counts bytes after the conversion to GBK, not characters, and leaves out the
    // 24-byte head.
    PutU32(answer.data(), static_cast<std::uint32_t>(body.size()));
    PutU32(answer.data() + 20, error);
    answer.insert(answer.end(), body.begin(), body.end());
    return answer;
}

}  // namespace peers::trading
