/*
 * Keeps one entry per submitted request and turns the batch into a single summary. Accept, Refuse
 * and TimeOut go through Settle, which finds the entry by its id and zeroes that id, so a second
 * answer for it finds nothing; TakeEvent picks one of the three from a channel record. The batch
 * is complete once it has entries and their ids are all 0, and m_reported then holds back a
 * repeated summary until Add or Clear resets it.
 */
#include "Common/TradeHelpers/CMultiRequestList.h"

#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/GbkCodec.h"

#include <algorithm>

namespace {

// The format's "%d" in turn take the numbers and its first "%s" the text; the reason is put in
// as it stands, never read as a format.
std::string FillSummary(const std::string& format, std::size_t count, std::size_t successes, const std::string& reason)
{
    std::string text;
    const std::string numbers[] = {std::to_string(count), std::to_string(successes)};
    std::size_t nextNumber = 0;
    bool reasonUsed = false;
    // With counts 3 and 2, "%d sent, %d done: %s" becomes "3 sent, 2 done: " and the reason. A
    // third "%d", a second "%s" or a lone '%' is copied unchanged.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == 'd' && nextNumber < 2) {
                text += numbers[nextNumber++];
                ++i;
                continue;
            }
            if (kind == 's' && !reasonUsed) {
                text += reason;
                reasonUsed = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

}  // namespace

void CMultiRequestList::Clear()
{
    m_items.clear();
    m_reported = false;
}

void CMultiRequestList::Add(std::uint32_t requestId)
{
    // An id of 0 enters as already settled without success: it does not hold up completion, yet it
    // makes the summary use the format with a reason.
    m_items.push_back({requestId, 0, {}});
    m_reported = false;
}

SMultiRequestItem* CMultiRequestList::Settle(std::uint32_t requestId)
{
    // Settled entries hold 0, so a search for 0 would hit one of them and overwrite its outcome.
    if (requestId == 0)
        return nullptr;
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [requestId](const SMultiRequestItem& item) { return item.requestId == requestId; });
    if (it == m_items.end())
        return nullptr;
    // The returned pointer leads into m_items, so it must not be kept across an Add or Clear.
    it->requestId = 0;
    return &*it;
}

bool CMultiRequestList::Accept(std::uint32_t requestId)
{
    SMultiRequestItem* item = Settle(requestId);
    if (item != nullptr)
        item->succeeded = 1;
    return item != nullptr;
}

bool CMultiRequestList::Refuse(std::uint32_t requestId, const std::string& gbkText)
{
    SMultiRequestItem* item = Settle(requestId);
    if (item != nullptr) {
        const std::string_view gbk(gbkText);
        // The cut comes before the conversion because the limit counts GBK bytes, and the same
        // text has another length in UTF-8.
        item->reason = plat::GbkToUtf8(gbk.substr(0, plat::GbkPrefixLength(gbk, SMultiRequestItem::kMaxReasonBytes)));
    }
    return item != nullptr;
}

bool CMultiRequestList::TimeOut(std::uint32_t requestId)
{
    SMultiRequestItem* item = Settle(requestId);
    if (item != nullptr)
        item->reason = m_texts.timeoutReason;
    return item != nullptr;
}

bool CMultiRequestList::TakeEvent(const TradeEventRecord& record)
{
    if (record.event == KyvernEventTimeout)
        return TimeOut(record.requestId);
    if (record.event != KyvernEventAnswer)
        return false;
    if (record.functionCode == RequestKindTextTable)
        return Accept(record.requestId);
    // Refuse takes GBK, so the decoded reason is encoded again and meets the same length limit.
    if (record.functionCode == RequestKindErrorText)
        return Refuse(record.requestId, plat::Utf8ToGbk(ErrorReasonText(record)));
    return false;
}

bool CMultiRequestList::Complete() const
{
    return !m_items.empty() && std::all_of(m_items.begin(), m_items.end(),
                                           [](const SMultiRequestItem& item) { return item.requestId == 0; });
}

std::vector<std::uint32_t> CMultiRequestList::PendingIds() const
{
    std::vector<std::uint32_t> ids;
    for (const SMultiRequestItem& item : m_items)
        if (item.requestId != 0)
            ids.push_back(item.requestId);
    return ids;
}

std::string CMultiRequestList::SummaryText() const
{
    std::size_t successes = 0;
    std::string reason;
    // A later entry's reason replaces an earlier one; the order is that of adding, not of the
    // answers' arrival.
    for (const SMultiRequestItem& item : m_items) {
        if (item.requestId == 0 && item.succeeded == 1)
            ++successes;
        else if (!item.reason.empty())
            reason = item.reason;
    }
    const std::string& format = successes < m_items.size() ? m_texts.summaryWithReason : m_texts.summaryAllSuccess;
    return FillSummary(format, m_items.size(), successes, reason);
}

std::optional<std::string> CMultiRequestList::TakeSummary()
{
    if (m_reported || !Complete())
        return std::nullopt;
    m_reported = true;
    return SummaryText();
}
