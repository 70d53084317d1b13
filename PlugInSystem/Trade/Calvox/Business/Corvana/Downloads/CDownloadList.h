#pragma once

// The downloads of one login in the order they were sent: each waits for its answer, which marks
// it done. The post-login driver waits for the head entry, then the next. UI thread only.
#include <cstddef>
#include <deque>
#include <string>

struct SReqInfo {
    unsigned requestId = 0;  // 0 when the send failed, and once done
    std::string name;        // what the status line calls it
    bool done = false;
};

class CDownloadList {
public:
    // Names are cut to this many code-page bytes, never inside a character.
    static constexpr std::size_t kMaxNameBytes = 51;

    void Add(unsigned requestId, const std::string& name);
    // The first entry with this id is done (and forgets the id); nothing when none has it.
    void MarkDone(unsigned requestId);
    void Clear() { m_entries.clear(); }

    [[nodiscard]] bool Empty() const { return m_entries.empty(); }
    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    // Only when not Empty().
    [[nodiscard]] const SReqInfo& Head() const { return m_entries.front(); }
    void PopHead() { m_entries.pop_front(); }
    [[nodiscard]] const std::deque<SReqInfo>& Entries() const { return m_entries; }

private:
    std::deque<SReqInfo> m_entries;
};
