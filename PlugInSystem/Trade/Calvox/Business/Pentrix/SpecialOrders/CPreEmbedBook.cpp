/*
 * Keeps an account's pre-placed orders in memory and mirrors them to YMD.dat as fixed-size records
 * laid end to end. ForAccount hands out one shared, loaded book per folder. Append, Replace and
 * Remove change memory and notify listeners; Save writes the whole list, and ChangeAndSave joins
 * the two and rolls back when writing fails. Two states steer saving: m_readFailed withholds it
 * until the book is changed or read again, and a non-empty m_unread makes Save move the old file
 * aside first.
 */
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <system_error>

namespace {

// Accepts only text that stays a single folder level. Any ".." is refused, even inside a name such
// as "a..b".
bool IsSafeFolderName(const std::string& text)
{
    if (text.empty() || text == "." || text.find("..") != std::string::npos)
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

plat::EReadResult ReadExisting(const std::string& path, std::string& bytes)
{
    return plat::ReadFileInto(path, bytes, CPreEmbedBook::kMaxFileBytes);
}

}  // namespace

std::optional<std::string> CPreEmbedBook::AccountFolder(const std::string& appDir, const std::string& accountText)
{
    if (!IsSafeFolderName(accountText))
        return std::nullopt;
    std::string folder = appDir;
    // "app" and "app/" give the same folder text, which ForAccount relies on as its map key.
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + "InfoCustom/" + accountText + "/";
}

std::shared_ptr<CPreEmbedBook> CPreEmbedBook::ForAccount(const std::string& appDir, const std::string& accountText)
{
    // Weak pointers let a book go with its last holder; the next call then builds a new one and
    // reads the file again.
    static std::map<std::string, std::weak_ptr<CPreEmbedBook>> books;
    const std::optional<std::string> folder = AccountFolder(appDir, accountText);
    if (!folder)
        return nullptr;
    if (auto shared = books[*folder].lock())
        return shared;
    auto book = std::make_shared<CPreEmbedBook>(*folder);
    // The result is not needed here: after a failed read the book is still handed out, with its
    // notice set and its saves withheld.
    book->Load();
    books[*folder] = book;
    return book;
}

// The folder must end in '/', since the file name is simply appended. An empty reader falls back
// to ReadExisting. The error code overload keeps a failed folder creation from throwing out of the
// constructor.
CPreEmbedBook::CPreEmbedBook(std::string folder, Reader reader, plat::AtomicWriteOptions writeOptions)
    : m_path(folder + "YMD.dat"), m_reader(reader ? std::move(reader) : Reader(ReadExisting)),
      m_writeOptions(std::move(writeOptions))
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
}

bool CPreEmbedBook::Load()
{
    std::string bytes;
    const plat::EReadResult read = m_reader(m_path, bytes);
    if (read == plat::EReadResult::Missing) {
        m_entries.clear();
        m_readFailed = false;
        m_unread.clear();
        return true;
    }
    // m_entries is left alone here, so a reload that fails keeps the records already held.
    if (read != plat::EReadResult::Read) {
        const bool tooLarge = read == plat::EReadResult::TooLarge;
        m_readFailed = true;
        m_unread = tooLarge ? "too-large" : "unreadable";
        m_notice = std::string("预埋单文件无法读取（") + (tooLarge ? "文件超过256MB" : "读取出错") + "）：\r\n" +
                   m_path + "\r\n修改预埋单之前不会写入该文件；保存修改时，原文件先原样另存，不会被覆盖。";
        return false;
    }
    m_entries.clear();
    // Stops before a partial record: two whole records plus 5 stray bytes give two entries, and
    // the remainder test below reports the tail. m_nextId runs on across loads, so three records
    // with ids 1 to 3 become 4 to 6 after a reload, and an id held from before matches nothing.
    for (std::size_t at = 0; at + pre_embed::kRecordSize <= bytes.size(); at += pre_embed::kRecordSize)
        m_entries.push_back({m_nextId++, pre_embed::Deserialize(bytes.data() + at)});
    m_readFailed = false;
    m_unread.clear();
    if (bytes.size() % pre_embed::kRecordSize != 0) {
        m_unread = "cut-short";
        m_notice = "预埋单文件不完整（最后一条记录不全）：\r\n" + m_path + "\r\n其中完整的" +
                   std::to_string(m_entries.size()) + "条预埋单已读出；保存时，原文件先原样另存，不会被覆盖。";
    }
    return true;
}

bool CPreEmbedBook::KeepUnreadFileAside(std::string& keptAs) const
{
    // Gone, or not a file (which the rename of the new file then refuses): nothing to keep.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    return plat::KeepFileAside(m_path, m_unread, &keptAs);
}

CPreEmbedBook::SaveResult CPreEmbedBook::Save(plat::SWriteFailure* failure)
{
    // The entries in memory do not come from the file as it stands, so writing them now would
    // replace records that were never read.
    if (m_readFailed)
        return SaveResult::Withheld;
    std::string bytes;
    bytes.reserve(m_entries.size() * pre_embed::kRecordSize);
    for (const Entry& entry : m_entries)
        bytes += pre_embed::Serialize(entry.record);
    plat::SWriteFailure unused;
    plat::SWriteFailure& told = failure != nullptr ? *failure : unused;
    // A file not read whole is renamed aside once the new one is complete, just before the new
    // one takes its name.
    plat::AtomicWriteOptions options = m_writeOptions;
    std::string keptAs;
    int asideError = 0;
    // This hook takes the place of the configured one, so it calls that one first. Returning false
    // keeps the new file from taking the name.
    if (!m_unread.empty())
        options.beforeRename = [this, &keptAs, &asideError] {
            if (m_writeOptions.beforeRename && !m_writeOptions.beforeRename())
                return false;
            if (KeepUnreadFileAside(keptAs))
                return true;
            // errno is taken before another call can change it. EIO stands in for 0 because a
            // non-zero asideError is what marks this failure further down.
            asideError = errno != 0 ? errno : EIO;
            return false;
        };
    const bool written = plat::WriteFileAtomic(m_path, bytes, told, options);
    if (!written && !keptAs.empty()) {
        // The new file did not take the name: the old one goes back, for the next load to find.
        (void)std::rename(keptAs.c_str(), m_path.c_str());
        keptAs.clear();
    }
    // Replaces whatever the writer reported, since the cause was the failed move of the old file.
    if (asideError != 0) {
        told.path = m_path;
        told.code = asideError;
        told.detail = "the file not read whole could not be kept aside";
    }
    if (!written) {
        // m_unread stays set, so the next save tries again to move the old file aside.
        if (!m_unread.empty())
            m_notice += (m_notice.empty() ? "" : "\r\n") +
                        std::string("未能完整读取的预埋单文件仍在原处，未作改动：\r\n") + m_path;
        return SaveResult::Failed;
    }
    if (!keptAs.empty())
        m_notice += (m_notice.empty() ? "" : "\r\n") + std::string("原文件已原样保留为：\r\n") + keptAs +
                    "\r\n当前的预埋单已写入新的文件。";
    // The file now holds exactly the entries in memory, so later saves can replace it directly.
    m_unread.clear();
    return SaveResult::Saved;
}

CPreEmbedBook::SaveResult CPreEmbedBook::ChangeAndSave(const std::function<void()>& change,
                                                       plat::SWriteFailure* failure)
{
    // The flag is kept along with the entries because Changed clears it during the change. Without
    // restoring it, a failed save would leave a later plain Save free to write over a file that
    // was never read.
    std::vector<Entry> before = m_entries;
    const bool readFailed = m_readFailed;
    change();
    const SaveResult result = Save(failure);
    if (result == SaveResult::Failed) {
        m_entries = std::move(before);
        m_readFailed = readFailed;
        // Listeners already heard of the change itself; this second call lets them show the
        // restored entries.
        Notify();
    }
    return result;
}

const CPreEmbedBook::Entry* CPreEmbedBook::Find(std::uint64_t id) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    // The pointer goes stale when m_entries changes through Append, Remove, Load or a rollback;
    // keep the id instead.
    return it == m_entries.end() ? nullptr : &*it;
}

std::uint64_t CPreEmbedBook::Append(const SPreEmbedRecord& record)
{
    // Ids are not handed out twice, even when ChangeAndSave takes the append back.
    const std::uint64_t id = m_nextId++;
    m_entries.push_back({id, record});
    Changed();
    return id;
}

bool CPreEmbedBook::Replace(std::uint64_t id, const SPreEmbedRecord& record)
{
    for (Entry& entry : m_entries)
        if (entry.id == id) {
            entry.record = record;
            Changed();
            return true;
        }
    // An unknown id changes nothing and notifies nobody.
    return false;
}

void CPreEmbedBook::Remove(const std::set<std::uint64_t>& ids)
{
    std::erase_if(m_entries, [&ids](const Entry& e) { return ids.count(e.id) != 0; });
    Changed();
}

int CPreEmbedBook::Subscribe(std::function<void()> listener)
{
    m_listeners.emplace_back(m_nextToken, std::move(listener));
    // Tokens only count up, so one already unsubscribed cannot remove a later listener.
    return m_nextToken++;
}

void CPreEmbedBook::Unsubscribe(int token)
{
    std::erase_if(m_listeners, [token](const auto& l) { return l.first == token; });
}

void CPreEmbedBook::Changed()
{
    // The user's change is what the book now holds, whatever an earlier read left unread.
    m_readFailed = false;
    Notify();
}

void CPreEmbedBook::Notify()
{
    // Iterates over a copy because a listener may subscribe or unsubscribe while it runs, which
    // would invalidate the iterators of m_listeners. One removed during a round is still called in
    // that round.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners)
        listener.second();
}
