/*
 * Answers document requests from the request text alone, keeping nothing between calls. The same
 * text cut serves both entry points: one tells whether a request belongs here, the other takes
 * service and fund code out of it. The scripted error codes are tested before the service, so they
 * win for whichever service is named.
 */
#include "peers/TradingServer/FundDocumentAnswers.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <cstdint>
#include <string>

namespace peers::trading {
namespace {

constexpr std::size_t kTextAt = 20;

std::string DocumentRequestText(const Bytes& request)
{
    // A request of 20 bytes or fewer has no text; the empty result fails the "FUN=ZEZO." test.
    return request.size() > kTextAt ? FieldText({request.data() + kTextAt, request.size() - kTextAt}) : "";
}

Bytes Answer(std::uint32_t error, const std::string& gbk)
{
    Bytes answer(24, 0);
    PutU32(answer.data(), static_cast<std::uint32_t>(gbk.size()));
    PutU32(answer.data() + 20, error);
    answer.insert(answer.end(), gbk.begin(), gbk.end());
    return answer;
}

}  // namespace

bool IsFundDocumentRequest(const Bytes& request)
{
    return DocumentRequestText(request).rfind("FUN=ZEZO.", 0) == 0;
}

Bytes FundDocumentAnswer(const Bytes& request)
{
    const std::string text = DocumentRequestText(request);
    // Relies on the "FUN=" start that IsFundDocumentRequest tests, as substr throws on a text
    // under four characters. Without an '&' the rest of the text is the service.
    const std::string service = text.substr(4, text.find('&') - 4);
    const std::string code = TableValue(text, "PROD_CODE");
    if (code == kFundDocumentErrorCode)
        return Answer(5, plat::Utf8ToGbk("文档服务暂不可用"));
    if (code == kFundDocumentNoResultCode)
        return Answer(100, plat::Utf8ToGbk("没有查询结果"));
    if (service == "ZEZO.S710069")
        return Answer(0, "FUN=ZEZO.S710069&TBL_OUT=ATT_CON;demo/summary-" + code + ".html;");
    if (service == "ZEZO.710028")
        return Answer(0, "FUN=ZEZO.710028&TBL_OUT=ATT_CON,VERSION;demo/book-" + code + ".html,2.0;");
    if (service == "ZEZO.710013") {
        const bool odd = !code.empty() && ((code.back() - '0') % 2) == 1;
        return Answer(0, std::string("FUN=ZEZO.710013&TBL_OUT=RISK_SHOW_FIRST;") + (odd ? " 1 " : "0") + ";");
    }
    return Answer(1, plat::Utf8ToGbk("未知的服务" + service));
}

}  // namespace peers::trading
