/*
 * Keeps one record for each order of a batch and turns their answers, in whatever order they come,
 * into one summary. Accept, Refuse and TimeOut go through Answer, which finds the waiting order by
 * its request id and marks it answered. The ids have to be added first; once Complete is true,
 * SummaryText gives the final counts.
 */
#include "Business/Pentrix/SpecialOrders/CBatchOrderList.h"

#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"
#include "Platform/GbkCodec.h"

#include <algorithm>

SBatchOrderItem* CBatchOrderList::Answer(std::uint32_t requestId)
{
    // 0 marks an answered order, so a search for it would hand back a finished one.
    if (requestId == 0)
        return nullptr;
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [requestId](const SBatchOrderItem& item) { return item.requestId == requestId; });
    if (it == m_items.end())
        return nullptr;
    // Clearing the id makes a second answer with the same id match nothing.
    it->requestId = 0;
    return &*it;
}

bool CBatchOrderList::Accept(std::uint32_t requestId)
{
    SBatchOrderItem* item = Answer(requestId);
    if (item != nullptr)
        item->accepted = 1;
    return item != nullptr;
}

bool CBatchOrderList::Refuse(std::uint32_t requestId, const std::string& gbkText)
{
    SBatchOrderItem* item = Answer(requestId);
    if (item != nullptr)
        item->reason = plat::GbkToUtf8(pre_embed::CutErrorText(gbkText));
    return item != nullptr;
}

bool CBatchOrderList::TimeOut(std::uint32_t requestId)
{
    SBatchOrderItem* item = Answer(requestId);
    if (item != nullptr)
        item->reason = "委托请求超时！";
    return item != nullptr;
}

bool CBatchOrderList::Complete() const
{
    // all_of is true for an empty list, hence the separate test.
    return !m_items.empty() &&
           std::all_of(m_items.begin(), m_items.end(), [](const SBatchOrderItem& item) { return item.requestId == 0; });
}

std::vector<std::uint32_t> CBatchOrderList::PendingIds() const
{
    std::vector<std::uint32_t> ids;
    for (const SBatchOrderItem& item : m_items)
        if (item.requestId != 0)
            ids.push_back(item.requestId);
    return ids;
}

std::string CBatchOrderList::SummaryText(const char* operation) const
{
    const std::size_t total = m_items.size();
    std::size_t accepted = 0;
    std::string reason;
    // With three orders, two accepted and one refused, the counts are 3 and 2 and the refusal's
    // reason follows.
    for (const SBatchOrderItem& item : m_items) {
        if (item.requestId == 0 && item.accepted == 1)
            ++accepted;
        else if (!item.reason.empty())
            reason = item.reason;
    }
    std::string text = std::string("批量") + operation + "交易已提交，总共交易次数" + std::to_string(total) +
                       "，已提交成功次数" + std::to_string(accepted) + "\r\n";
    if (accepted < total)
        text += "证券系统返回的可能原因：" + reason + " \r\n";
    return text;
}
