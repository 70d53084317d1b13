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
    using Reader = std::function<plat::EReadResult(const std::string& path, std::string& bytes)>;
    // The largest book read; a larger file is not read and is kept as it is.
    static constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;

    // The folder of an account's book, or nothing when the account text cannot name exactly
    // one folder below "InfoCustom" ('/', '\', ':', "..", control characters, empty).
    static std::optional<std::string> AccountFolder(const std::string& appDir, const std::string& accountText);
    // The book every window of that account shares, loaded on first use; null for a refused
    // account text.
    static std::shared_ptr<CPreEmbedBook> ForAccount(const std::string& appDir, const std::string& accountText);

    explicit CPreEmbedBook(std::string folder, Reader reader = {}, plat::AtomicWriteOptions writeOptions = {});

    const std::string& FilePath() const { return m_path; }
    // Reads the file again. A missing file is an empty book. A file that cannot be read (larger
    // than kMaxFileBytes, or unreadable) keeps the records held and withholds every save until a
    // read succeeds or the book is changed, so a passing read error never wipes the file. A file
    // whose last record is cut short gives its whole records. Neither is ever written over: the
    // save that replaces it first renames it aside, as it was, to "YMD.dat.<why>" ("too-large",
    // "unreadable", "cut-short"; or "-2" and on), once the new file is complete; until then it
    // stays where it is, so that a save that fails leaves the records where the next load finds
    // them again.
    bool Load();
    bool ReadFailed() const { return m_readFailed; }
    // What the book has to tell the user, once: a file it could not read whole (at the load), and
    // where such a file was kept (at the save that replaced it). Empty after it was taken, and
    // when there is nothing to tell. Every window of the account shares the book, so the first to
    // take it tells it.
    std::string TakeNotice() { return std::exchange(m_notice, {}); }
    // Writes through a temporary file renamed over the old one (the old file stays on failure,
    // the file and the reason then in failure when given). A file not read whole is kept aside
    // first; when that rename fails, nothing is written.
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
    // The file at m_path renamed aside before the temporary file is renamed over it: true when it
    // was (keptAs its name) or there is no regular file to keep; false, with errno, when the
    // rename failed.
    bool KeepUnreadFileAside(std::string& keptAs) const;

    std::string m_path;
    Reader m_reader;
    plat::AtomicWriteOptions m_writeOptions;
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    bool m_readFailed = false;
    // Why the file at m_path was not read whole, as the suffix it is kept aside under before a
    // save replaces it; empty when it was read whole (or is not there).
    std::string m_unread;
    std::string m_notice;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextToken = 1;
};
