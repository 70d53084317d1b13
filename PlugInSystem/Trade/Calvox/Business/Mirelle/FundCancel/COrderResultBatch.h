#pragma once

// The cancel requests of one batch and the one box that reports them once every request has
// answered or timed out: "共提交%d笔撤单，其中成功%d笔，失败%d笔！" when some succeeded, else
// the text of the request that settled last, under "错误". A new batch begins only when the
// last one is settled, so no summary leaves a request out. UI thread.
#include "Business/Mirelle/FundCancel/SOrderResult.h"

#include <optional>
#include <string>
#include <vector>

class CTextTable;
struct TradeEventRecord;

struct SBatchSummary {
    std::string text;
    std::string caption;
    unsigned type = 0;  // the message box's icon and button
};

class COrderResultBatch {
public:
    static constexpr const char* kTimeoutText = "请求超时！";
    static constexpr const char* kNotSentText = "撤单请求未能发出！";
    static constexpr const char* kUnconfirmedText = "证券系统未确认撤单！";

    // Some request still waits for its answer.
    [[nodiscard]] bool InFlight() const;
    // Forgets a settled batch; false (and nothing forgotten) while one is in flight.
    bool Begin();
    // The record of the next request; its id slot is filled by the send. A send that failed
    // leaves the slot 0: NotSent marks it.
    SOrderResult& Add();
    void NotSent(SOrderResult& result);
    // Settles the request the event answers; false when it is none of the batch's. answer: a text
    // answer as read (null when the caller did not read it): the cancel is done only when it has
    // a row that names no error ("syserrid" and "errmsg" both set); a row with that pair is a
    // refusal with its number and text, and no row at all leaves the cancel unconfirmed.
    bool TakeEvent(const TradeEventRecord& record, const CTextTable* answer = nullptr);
    // The summary once the batch has just become settled, nothing otherwise (nor again).
    [[nodiscard]] std::optional<SBatchSummary> TakeSummary();
    [[nodiscard]] std::vector<unsigned> PendingIds() const;
    [[nodiscard]] const std::vector<SOrderResult>& Results() const { return m_results; }

private:
    std::vector<SOrderResult> m_results;
    std::size_t m_lastSettled = 0;
    bool m_reported = true;
};

// "错误代码：<number> <text>" of an error answer (number at byte 4, text from byte 8), cut to
// the record's room.
[[nodiscard]] std::string RefusalText(const TradeEventRecord& record);
