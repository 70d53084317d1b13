#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

bool IsSafeFolderName(const std::string& text)
{
    if (text.empty() || text == "." || text.find("..") != std::string::npos)
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

bool ReadExisting(const std::string& path, std::string& bytes)
{
    return plat::ReadWholeFile(path, bytes);
}

}  // namespace

std::optional<std::string> CPreEmbedBook::AccountFolder(const std::string& appDir, const std::string& accountText)
{
    if (!IsSafeFolderName(accountText))
        return std::nullopt;
    std::string folder = appDir;
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + "InfoCustom/" + accountText + "/";
}

std::shared_ptr<CPreEmbedBook> CPreEmbedBook::ForAccount(const std::string& appDir, const std::string& accountText)
{
    static std::map<std::string, std::weak_ptr<CPreEmbedBook>> books;
    const std::optional<std::string> folder = AccountFolder(appDir, accountText);
    if (!folder)
        return nullptr;
    if (auto shared = books[*folder].lock())
        return shared;
    auto book = std::make_shared<CPreEmbedBook>(*folder);
    book->Load();
    books[*folder] = book;
    return book;
}

CPreEmbedBook::CPreEmbedBook(std::string folder, Reader reader, plat::AtomicWriteOptions writeOptions)
    : m_path(folder + "YMD.dat"), m_reader(reader ? std::move(reader) : Reader(ReadExisting)),
      m_writeOptions(std::move(writeOptions))
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
}

bool CPreEmbedBook::Load()
{
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec) && !ec) {
        m_entries.clear();
        m_readFailed = false;
        return true;
    }
    std::string bytes;
    if (ec || !m_reader(m_path, bytes)) {
        m_readFailed = true;
        return false;
    }
    m_entries.clear();
    for (std::size_t at = 0; at + pre_embed::kRecordSize <= bytes.size(); at += pre_embed::kRecordSize)
        m_entries.push_back({m_nextId++, pre_embed::Deserialize(bytes.data() + at)});
    m_readFailed = false;
    if (bytes.size() % pre_embed::kRecordSize != 0)
        KeepCutFileAside(m_entries.size());
    return true;
}

void CPreEmbedBook::KeepCutFileAside(std::size_t wholeRecords)
{
    m_loadNotice = "预埋单文件不完整（最后一条记录不全）：\r\n" + m_path + "\r\n";
    std::string keptAs;
    if (plat::KeepFileAside(m_path, "cut-short", &keptAs)) {
        m_loadNotice += "原文件已原样保留为：\r\n" + keptAs + "\r\n其中完整的" + std::to_string(wholeRecords) +
                        "条预埋单已读出，将写入新的文件。";
        return;
    }
    // Left where it is, the file would be written over by the next save.
    m_readFailed = true;
    m_loadNotice += "该文件无法另存，修改预埋单之前不会写入该文件。";
}

CPreEmbedBook::SaveResult CPreEmbedBook::Save(plat::SWriteFailure* failure)
{
    if (m_readFailed)
        return SaveResult::Withheld;
    std::string bytes;
    bytes.reserve(m_entries.size() * pre_embed::kRecordSize);
    for (const Entry& entry : m_entries)
        bytes += pre_embed::Serialize(entry.record);
    plat::SWriteFailure unused;
    return plat::WriteFileAtomic(m_path, bytes, failure != nullptr ? *failure : unused, m_writeOptions)
               ? SaveResult::Saved
               : SaveResult::Failed;
}

CPreEmbedBook::SaveResult CPreEmbedBook::ChangeAndSave(const std::function<void()>& change,
                                                       plat::SWriteFailure* failure)
{
    std::vector<Entry> before = m_entries;
    const bool readFailed = m_readFailed;
    change();
    const SaveResult result = Save(failure);
    if (result == SaveResult::Failed) {
        m_entries = std::move(before);
        m_readFailed = readFailed;
        Notify();
    }
    return result;
}

const CPreEmbedBook::Entry* CPreEmbedBook::Find(std::uint64_t id) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

std::uint64_t CPreEmbedBook::Append(const SPreEmbedRecord& record)
{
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
    const auto listeners = m_listeners;
    for (const auto& listener : listeners)
        listener.second();
}
