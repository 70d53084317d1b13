#pragma once

// The orders of one batch (one per slice) and what their answers said, and the one summary the
// investor sees when the last is answered. Every slice ends answered: accepted, refused with the
// server's reason, or timed out, so a batch always completes. UI thread.
#include <cstdint>
#include <string>
#include <vector>

struct SBatchOrderItem {
    std::uint32_t requestId = 0;  // 0 once answered (or when the send yielded no id)
    int accepted = 0;             // 1 for a table answer
    std::string reason;           // a refused slice's text (UTF-8), cut as the answer allows
};

class CBatchOrderList {
public:
    // Forgets the last batch: a late answer of it matches nothing.
    void Clear() { m_items.clear(); }
    void Add(std::uint32_t requestId) { m_items.push_back({requestId, 0, {}}); }

    // False when the id belongs to no slice of this batch.
    bool Accept(std::uint32_t requestId);
    // gbkText: the answer's error text, kept cut to 511 bytes on a whole character.
    bool Refuse(std::uint32_t requestId, const std::string& gbkText);
    bool TimeOut(std::uint32_t requestId);

    [[nodiscard]] bool Empty() const { return m_items.empty(); }
    // A non-empty batch whose every slice has its answer.
    [[nodiscard]] bool Complete() const;
    // Some slice still waits for its answer.
    [[nodiscard]] bool InFlight() const { return !Empty() && !Complete(); }
    [[nodiscard]] std::vector<std::uint32_t> PendingIds() const;
    [[nodiscard]] const std::vector<SBatchOrderItem>& Items() const { return m_items; }
    // The summary of a complete batch; operation is "买入" or "卖出". The reason shown is the
    // last refused slice's that has one.
    [[nodiscard]] std::string SummaryText(const char* operation) const;

private:
    SBatchOrderItem* Answer(std::uint32_t requestId);

    std::vector<SBatchOrderItem> m_items;
};
