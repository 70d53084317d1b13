#pragma once

// Links today's trade records to the conditional orders that placed them (FillDealSignals), a
// block of records at a time, so that a list's builder links each block while it is still in the
// cache of the core that wrote it. The group store is asked for a group's period only through the
// sources' callback, on the thread that owns them: a block linked on another thread keeps its
// status links for that thread to finish.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Trades and the status records that link them, left for the sources' thread.
using CStatusLinks = std::vector<std::pair<STradeDealItem*, const std::array<BYTE, 198>*>>;

class CDealLinker {
public:
    struct SIndexes;
    // What a thread other than the sources' links with: its own indexes of the records, and the
    // status links it leaves for Finish.
    struct SKeep {
        SKeep();
        ~SKeep();
        SKeep(SKeep&&) noexcept;
        SKeep& operator=(SKeep&&) noexcept;

        CStatusLinks statusLinks;
        std::unique_ptr<const SIndexes> indexes;  // made at its first block
    };
    using Keep = SKeep;

    // The sources outlive the linker. Each thread that links indexes their records itself, at
    // its first block: reading indexes another core had built fetched every slot from that
    // core's cache, and the link of a list of 10,000 trades took twice as long.
    explicit CDealLinker(const SDealSignalSources& sources);
    ~CDealLinker();
    CDealLinker(const CDealLinker&) = delete;
    CDealLinker& operator=(const CDealLinker&) = delete;

    // The sources unchanged meanwhile; keep null on the sources' thread, else the calling
    // thread's own.
    // Links each trade of the block: through its execution record, else through the first status
    // record of its order that can link it, whose signal is put at once when keep is null and is
    // otherwise added to keep for Finish.
    void operator()(std::span<STradeDealItem> records, SKeep* keep) const;

    // the sources' thread
    void Finish(const SKeep& kept) const;

private:
    [[nodiscard]] std::unique_ptr<const SIndexes> MakeIndexes() const;

    const SDealSignalSources& m_sources;
    mutable std::unique_ptr<const SIndexes> m_indexes;  // the sources' thread's, made at its first block
};
