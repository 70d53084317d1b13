#pragma once

// Links today's trade records to the conditional orders that placed them (FillDealSignals), a
// block of records at a time, so that a list's builder links each block while it is still in the
// cache of the core that wrote it. The group store is asked for a group's period only through the
// sources' callback, on the thread that owns them: a block linked on another thread keeps its
// status links for that thread to finish.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Trades and the status records that link them, left for the sources' thread.
using CStatusLinks = std::vector<std::pair<STradeDealItem*, const std::array<BYTE, 198>*>>;

class CDealLinker {
public:
    using Keep = CStatusLinks;

    // The sources outlive the linker; their records are indexed once, by the first thread that
    // links a block (the others wait for it).
    explicit CDealLinker(const SDealSignalSources& sources);
    ~CDealLinker();
    CDealLinker(const CDealLinker&) = delete;
    CDealLinker& operator=(const CDealLinker&) = delete;

    // any thread, the sources unchanged meanwhile
    // Links each trade of the block: through its execution record, else through the first status
    // record of its order that can link it, whose signal is put at once when keep is null and is
    // otherwise added to keep for Finish.
    void operator()(std::span<STradeDealItem> records, CStatusLinks* keep) const;

    // the sources' thread
    void Finish(const CStatusLinks& kept) const;

    struct SIndexes;

private:
    enum class EState { kNone, kBuilding, kReady, kFailed };

    // any thread
    [[nodiscard]] const SIndexes& Indexes() const;

    const SDealSignalSources& m_sources;
    // Built by the first thread to link, published by m_state (kReady, or kFailed with the
    // failure, which the others then throw as well).
    mutable std::unique_ptr<const SIndexes> m_indexes;
    mutable std::exception_ptr m_failure;
    mutable std::atomic<EState> m_state{EState::kNone};
};
