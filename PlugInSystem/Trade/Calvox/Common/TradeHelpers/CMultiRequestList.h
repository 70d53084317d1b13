#pragma once

// The requests of one batch the investor submitted at once (orders, settings) and what their
// answers said, and the one summary the investor sees when the last is settled. Every request
// is settled once: answered, refused with the server's reason, or timed out. The summary is
// given once per settling of the whole batch; a request added later opens the batch again and
// the next summary counts every request since the last Clear. UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TradeEventRecord;

struct SMultiRequestItem {
    static constexpr std::size_t kMaxReasonBytes = 511;  // GBK bytes, cut on a whole character

    std::uint32_t requestId = 0;  // 0 once settled (or when the send yielded no id)
    int succeeded = 0;            // 1 for an ordinary answer
    std::string reason;           // the refusal's or the time-out's text (UTF-8)
};

// The texts of one kind of batch. The summaries are formats of the batch's counts: "%d" the
// number of requests, then "%d" the successes, and in the first "%s" the reason; nothing else
// of them is read as a format.
struct SMultiRequestTexts {
    std::string timeoutReason;
    std::string summaryWithReason;  // some request did not succeed
    std::string summaryAllSuccess;
};

class CMultiRequestList {
public:
    explicit CMultiRequestList(SMultiRequestTexts texts) : m_texts(std::move(texts)) {}

    // Forgets every request: a late answer of them matches nothing. Cancel the pending ones first.
    void Clear();
    void Add(std::uint32_t requestId);

    // False when the id belongs to no pending request of the batch.
    bool Accept(std::uint32_t requestId);
    // gbkText: the answer's error text, kept cut to 511 bytes on a whole character.
    bool Refuse(std::uint32_t requestId, const std::string& gbkText);
    bool TimeOut(std::uint32_t requestId);
    // An answer (accepted), error answer (refused with its text) or time-out the channel
    // delivered; false when it is none of these or settles no pending request of the batch.
    bool TakeEvent(const TradeEventRecord& record);

    [[nodiscard]] bool Empty() const { return m_items.empty(); }
    // A non-empty batch whose every request is settled.
    [[nodiscard]] bool Complete() const;
    // Some request still waits for its answer.
    [[nodiscard]] bool InFlight() const { return !Empty() && !Complete(); }
    [[nodiscard]] std::vector<std::uint32_t> PendingIds() const;
    [[nodiscard]] const std::vector<SMultiRequestItem>& Items() const { return m_items; }
    // The summary of the batch as it stands: the reason shown is the last one among the
    // requests that did not succeed.
    [[nodiscard]] std::string SummaryText() const;
    // The summary once when the batch has just become complete, nothing otherwise (nor again
    // until a request is added).
    [[nodiscard]] std::optional<std::string> TakeSummary();

private:
    SMultiRequestItem* Settle(std::uint32_t requestId);

    SMultiRequestTexts m_texts;
    std::vector<SMultiRequestItem> m_items;
    bool m_reported = false;
};
