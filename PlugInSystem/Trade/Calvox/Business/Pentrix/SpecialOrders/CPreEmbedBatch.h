#pragma once

// The orders of one batch submit of the pre-placed book and what their answers said. Each
// order keeps the identity of the book record it was sent for, so the accepted records are
// removed exactly, whatever the user checks or filters while answers arrive. A new batch
// forgets the old one: a late answer of an older batch matches nothing. UI thread.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct SOrderItem {
    std::uint32_t requestid = 0;  // 0 once its answer, error or time-out has arrived
    bool succeeded = false;
    int row = -1;  // list row when sent
    std::uint64_t recordId = 0;
    std::string message;  // the server's error text (UTF-8), cut as the answer allows
};

class CPreEmbedBatch {
public:
    void Begin() { m_items.clear(); }
    void Add(std::uint32_t requestId, int row, std::uint64_t recordId);

    // Each returns the answered item, or null when the id belongs to no order of this batch.
    const SOrderItem* Accept(std::uint32_t requestId);
    // gbkText is the answer's error text; it is kept cut to 511 bytes on a whole character.
    const SOrderItem* Refuse(std::uint32_t requestId, const std::string& gbkText);
    const SOrderItem* TimeOut(std::uint32_t requestId);

    // True when every order of a non-empty batch has its answer.
    bool Complete() const;
    const std::vector<SOrderItem>& Items() const { return m_items; }
    std::vector<std::uint32_t> PendingIds() const;
    std::set<std::uint64_t> AcceptedRecords() const;
    // The question shown when the batch is complete (counts and the last refusal's text).
    std::string SummaryText() const;

private:
    SOrderItem* Answer(std::uint32_t requestId, bool succeeded, std::string message);

    std::vector<SOrderItem> m_items;
};
