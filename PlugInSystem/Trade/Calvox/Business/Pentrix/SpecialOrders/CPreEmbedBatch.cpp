/*
 * Tracks the orders of one batch submit from sending to the last answer. Add enters each order
 * under its request id; Accept, Refuse and TimeOut settle one through Answer, which sets the id to
 * 0. That zero is the shared mark: Complete, PendingIds and AcceptedRecords read it to tell
 * settled orders from open ones.
 */
#include "Business/Pentrix/SpecialOrders/CPreEmbedBatch.h"

#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"

#include "Platform/GbkCodec.h"

#include <algorithm>

void CPreEmbedBatch::Add(std::uint32_t requestId, int row, std::uint64_t recordId)
{
    m_items.push_back({requestId, false, row, recordId, {}});
}

SOrderItem* CPreEmbedBatch::Answer(std::uint32_t requestId, bool succeeded, std::string message)
{
    // Settled items carry id 0, so looking up 0 would find one of them and overwrite its result.
    if (requestId == 0)
        return nullptr;
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [requestId](const SOrderItem& i) { return i.requestid == requestId; });
    if (it == m_items.end())
        return nullptr;
    // With the id gone, a second answer finds nothing: an acceptance arriving after a time-out
    // leaves the time-out standing.
    it->requestid = 0;
    it->succeeded = succeeded;
    it->message = std::move(message);
    // Points into m_items, so it holds only until the next Add or Begin.
    return &*it;
}

const SOrderItem* CPreEmbedBatch::Accept(std::uint32_t requestId)
{
    return Answer(requestId, true, {});
}

const SOrderItem* CPreEmbedBatch::Refuse(std::uint32_t requestId, const std::string& gbkText)
{
    return Answer(requestId, false, plat::GbkToUtf8(pre_embed::CutErrorText(gbkText)));
}

const SOrderItem* CPreEmbedBatch::TimeOut(std::uint32_t requestId)
{
    return Answer(requestId, false, "委托请求超时！");
}

bool CPreEmbedBatch::Complete() const
{
    // all_of is true for an empty range, hence the separate test.
    return !m_items.empty() &&
           std::all_of(m_items.begin(), m_items.end(), [](const SOrderItem& i) { return i.requestid == 0; });
}

std::vector<std::uint32_t> CPreEmbedBatch::PendingIds() const
{
    std::vector<std::uint32_t> ids;
    for (const SOrderItem& item : m_items)
        if (item.requestid != 0)
            ids.push_back(item.requestid);
    return ids;
}

std::set<std::uint64_t> CPreEmbedBatch::AcceptedRecords() const
{
    std::set<std::uint64_t> ids;
    for (const SOrderItem& item : m_items)
        if (item.requestid == 0 && item.succeeded)
            ids.insert(item.recordId);
    return ids;
}

std::string CPreEmbedBatch::SummaryText() const
{
    const std::size_t n = m_items.size();
    const std::size_t k = AcceptedRecords().size();
    std::string reason;
    // No break, so the last refusal's text wins: with 3 orders, 2 accepted and 1 refused, n is 3,
    // k is 2 and that refusal's text follows.
    for (const SOrderItem& item : m_items)
        if (!item.succeeded && !item.message.empty())
            reason = item.message;
    std::string text =
        "预埋单交易已提交，总共交易次数" + std::to_string(n) + "，已提交成功次数" + std::to_string(k) + "，\r\n";
    if (k < n)
        text += "证券系统返回的可能原因：" + reason + " \r\n";
    return text + "\r\n是否需要刷新？（点\"确定\"刷新，点\"取消\"不刷新）";
}
