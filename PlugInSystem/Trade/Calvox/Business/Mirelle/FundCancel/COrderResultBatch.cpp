/*
 * Tracks one batch of cancel requests from sending to the single report. Begin empties the
 * records, Add makes one per request and the caller stores the request's id in it; TakeEvent finds
 * the record by that id and settles it, while NotSent settles one that never left. A nonzero id is
 * the only sign of a request still waiting, so settling means setting it to 0. Once none waits,
 * TakeSummary gives its result a single time.
 */
#include "Business/Mirelle/FundCancel/COrderResultBatch.h"

#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"
#include "Platform/Win32Types.h"

#include <algorithm>

bool COrderResultBatch::InFlight() const
{
    return std::any_of(m_results.begin(), m_results.end(), [](const SOrderResult& r) { return r.requestId != 0; });
}

// Arms the next summary by clearing m_reported, which starts out true so that a batch never begun
// reports nothing.
bool COrderResultBatch::Begin()
{
    if (InFlight())
        return false;
    m_results.clear();
    m_lastSettled = 0;
    m_reported = false;
    return true;
}

SOrderResult& COrderResultBatch::Add()
{
    // A later Add may move the record: the send writes its id at once, and the record is found
    // by that id afterwards.
    m_results.emplace_back();
    return m_results.back();
}

void COrderResultBatch::NotSent(SOrderResult& result)
{
    result.requestId = 0;
    result.success = 0;
    result.text = kNotSentText;
    // The index comes from pointer distance, so result must be the reference Add returned, with no
    // later Add in between that could have moved the records.
    m_lastSettled = static_cast<std::size_t>(&result - m_results.data());
}

namespace {

// Why a text answer does not confirm its cancel; empty when it does.
std::string Unconfirmed(const CTextTable& answer)
{
    // Row 0 is not data, so fewer than two rows means the answer holds no result row.
    if (answer.GetRowCount() < 2)
        return COrderResultBatch::kUnconfirmedText;
    const char* number = answer.GetValue(1, "syserrid");
    const char* text = answer.GetValue(1, "errmsg");
    // An error needs both fields filled and a number other than "0": "0" with a text still
    // confirms, and so does a number with an empty text.
    if (number == nullptr || text == nullptr || *number == '\0' || *text == '\0' || std::string_view(number) == "0")
        return {};
    const std::string gbk = plat::Utf8ToGbk(std::string("错误代码：") + number + " " + text);
    // The limit is counted in GBK bytes, at most 259 plus the terminator, so the text is cut in
    // that encoding and then turned back to UTF-8.
    return plat::GbkToUtf8(std::string_view(gbk).substr(0, plat::GbkPrefixLength(gbk, SOrderResult::kTextBytes - 1)));
}

}  // namespace

bool COrderResultBatch::TakeEvent(const TradeEventRecord& record, const CTextTable* answer)
{
    // Settled records carry id 0, so without this check an event with id 0 would match one of them
    // and overwrite its outcome.
    if (record.requestId == 0)
        return false;
    const auto found = std::find_if(m_results.begin(), m_results.end(),
                                    [&](const SOrderResult& r) { return r.requestId == record.requestId; });
    if (found == m_results.end())
        return false;
    found->requestId = 0;
    found->success = 0;
    found->text.clear();
    if (record.event == KyvernEventAnswer && record.functionCode == RequestKindErrorText)
        found->text = RefusalText(record);
    else if (record.event == KyvernEventAnswer && answer != nullptr)
        found->text = Unconfirmed(*answer);
    else if (record.event == KyvernEventTimeout)
        found->text = kTimeoutText;
    // An empty text stands for success here, so the text has to be worked out first. A timeout
    // never gets this far and keeps success at 0.
    if (record.event == KyvernEventAnswer && record.functionCode != RequestKindErrorText)
        found->success = found->text.empty() ? 1 : 0;
    m_lastSettled = static_cast<std::size_t>(found - m_results.begin());
    return true;
}

std::optional<SBatchSummary> COrderResultBatch::TakeSummary()
{
    if (m_reported || m_results.empty() || InFlight())
        return std::nullopt;
    m_reported = true;
    const auto successes = static_cast<int>(
        std::count_if(m_results.begin(), m_results.end(), [](const SOrderResult& r) { return r.success == 1; }));
    const int total = static_cast<int>(m_results.size());
    // m_results is not empty here, so m_lastSettled names a real record. With 3 requests and 2
    // successes the other branch reports 3, 2 and 1.
    if (successes == 0)
        return SBatchSummary{m_results[m_lastSettled].text, "错误", MB_OK | MB_ICONERROR};
    return SBatchSummary{"共提交" + std::to_string(total) + "笔撤单，其中成功" + std::to_string(successes) +
                             "笔，失败" + std::to_string(total - successes) + "笔！",
                         "提示", MB_OK | MB_ICONINFORMATION};
}

std::vector<unsigned> COrderResultBatch::PendingIds() const
{
    std::vector<unsigned> ids;
    for (const SOrderResult& result : m_results)
        if (result.requestId != 0)
            ids.push_back(result.requestId);
    return ids;
}

std::string RefusalText(const TradeEventRecord& record)
{
    std::uint32_t number = 0;
    // The four bytes of the number must lie wholly inside the data; a shorter or missing answer is
    // reported with number 0.
    if (record.data != nullptr && record.dataLength >= static_cast<std::int32_t>(kErrorAnswerNumberOffset + 4))
        number = le::Get32(record.data + kErrorAnswerNumberOffset);
    const std::string gbk = plat::Utf8ToGbk("错误代码：" + std::to_string(number) + " " + ErrorReasonText(record));
    return plat::GbkToUtf8(std::string_view(gbk).substr(0, plat::GbkPrefixLength(gbk, SOrderResult::kTextBytes - 1)));
}
