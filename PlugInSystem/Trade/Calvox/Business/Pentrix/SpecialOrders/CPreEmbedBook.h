#pragma once

// The pre-placed order book of one account: the records of "InfoCustom/<account>/YMD.dat",
// read whole and written whole after every change. Every window of an account holds the same
// book (ForAccount), so two open windows never overwrite each other's changes; each record
// carries an identity that survives inserts and removals, so a batch removes exactly the
// records it sent. UI thread.
#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"

#include "Platform/FileIo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CPreEmbedBook {
public:
    struct Entry {
        std::uint64_t id = 0;
        SPreEmbedRecord record;
    };
    enum class SaveResult { Saved, Withheld, Failed };
    using Reader = std::function<bool(const std::string& path, std::string& bytes)>;

    // The folder of an account's book, or nothing when the account text cannot name exactly
    // one folder below "InfoCustom" ('/', '\', ':', "..", control characters, empty).
    static std::optional<std::string> AccountFolder(const std::string& appDir, const std::string& accountText);
    // The book every window of that account shares, loaded on first use; null for a refused
    // account text.
    static std::shared_ptr<CPreEmbedBook> ForAccount(const std::string& appDir, const std::string& accountText);

    explicit CPreEmbedBook(std::string folder, Reader reader = {}, plat::AtomicWriteOptions writeOptions = {});

    const std::string& FilePath() const { return m_path; }
    // Reads the file again. A missing file is an empty book; a failed read keeps the records
    // and withholds every save until a read succeeds or the book is changed, so a passing
    // read error never wipes the file. A file whose last record is cut short gives its whole
    // records and is renamed aside to "YMD.dat.cut-short" (or "-2" and on), so that the next save
    // writes a new file and the cut one is kept as it was; when even the rename fails, the book
    // is held as after a failed read.
    bool Load();
    bool ReadFailed() const { return m_readFailed; }
    // What the last load has to tell the user (a cut file and where it was kept), once: empty
    // after it was taken, and when there is nothing to tell. Every window of the account shares
    // the book, so the first to take it tells it.
    std::string TakeLoadNotice() { return std::exchange(m_loadNotice, {}); }
    // Writes through a temporary file renamed over the old one (the old file stays on failure,
    // the file and the reason then in failure when given).
    SaveResult Save(plat::SWriteFailure* failure = nullptr);
    // Makes a change (Append, Replace, Remove) and saves it. A change whose save failed is taken
    // back, so that the book holds what its file holds; the listeners hear of both.
    SaveResult ChangeAndSave(const std::function<void()>& change, plat::SWriteFailure* failure = nullptr);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(std::uint64_t id) const;
    std::uint64_t Append(const SPreEmbedRecord& record);
    bool Replace(std::uint64_t id, const SPreEmbedRecord& record);
    // Removes exactly these records; every other keeps its order.
    void Remove(const std::set<std::uint64_t>& ids);

    // Called after every change of the records, by whichever window made it.
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int token);

private:
    void Changed();
    void Notify();
    void KeepCutFileAside(std::size_t wholeRecords);

    std::string m_path;
    Reader m_reader;
    plat::AtomicWriteOptions m_writeOptions;
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    bool m_readFailed = false;
    std::string m_loadNotice;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextToken = 1;
};
