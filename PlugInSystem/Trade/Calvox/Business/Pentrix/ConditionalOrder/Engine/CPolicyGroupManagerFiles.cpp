// The group store's files: reading a day's groups and imports, keeping a damaged file aside,
// and writing each changed day's files.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"

#include "Business/Pentrix/ConditionalOrder/Engine/AccountFolder.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Common/Utility/SaveFailure.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace {

std::span<const BYTE> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const BYTE*>(text.data()), text.size()};
}

std::string_view AsChars(std::span<const BYTE> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// None when the file was read; nothing when there is none; else why it was not read.
std::optional<EFileDamage> DamageOf(plat::EReadResult read)
{
    switch (read) {
    case plat::EReadResult::Read: return EFileDamage::None;
    case plat::EReadResult::Missing: return std::nullopt;
    case plat::EReadResult::TooLarge: return EFileDamage::TooLarge;
    case plat::EReadResult::Failed: break;
    }
    return EFileDamage::Unreadable;
}

// A group as the investor knows it: by its number, or by its id when it has none.
std::string GroupName(const SPolicyGroup& group)
{
    const std::optional<int> number = group.GroupNo();
    return number ? "组号" + std::to_string(*number) : "编号" + std::to_string(group.Get(policy_group_field::kGroupId));
}

}  // namespace

std::string SStoreLoad::Message() const
{
    std::string text;
    for (const SKeptAsideFile& file : keptAside) {
        if (!text.empty())
            text += "\r\n\r\n";
        text += std::string("条件单文件无法完整读取（") + DamageText(file.damage) + "）：\r\n" + file.path + "\r\n";
        text += file.keptAs.empty() ? "该文件无法另存，这一日的条件单不会写入文件。"
                                    : "原文件已原样保留为：\r\n" + file.keptAs + "\r\n其他日期的条件单不受影响。";
    }
    return text;
}

SStoreLoad CPolicyGroupManager::LoadForAccount(std::int64_t fundId)
{
    if (!m_view)
        return {};
    Clear();
    m_accountFolder = ConditionalOrderAccountFolder(fundId);
    if (!m_accountFolder.empty())
        (void)CreateFolderTree(m_accountFolder);
    return Load();
}

SStoreLoad CPolicyGroupManager::Reload()
{
    if (!m_view)
        return {};
    Clear();
    return Load();
}

void CPolicyGroupManager::Clear()
{
    (void)SaveIfChanged();
    m_heldChanges.clear();
    m_takenBack.clear();
    m_groups.clear();
    m_imports.clear();
    m_readDates.clear();
    m_changed = false;
}

SStoreLoad CPolicyGroupManager::Load()
{
    (void)SaveIfChanged();
    // What a window changed meanwhile is read again from the files, as it stands there.
    m_heldChanges.clear();
    m_takenBack.clear();
    m_notes.clear();
    // The groups held are read over by the files of this load rather than freed and made again.
    m_spareGroups = std::exchange(m_groups, {});
    m_imports.clear();
    m_readDates.clear();
    m_blockedDates.clear();
    m_changed = false;
    m_shownNumbers.Load(m_accountFolder.empty() ? std::string() : m_accountFolder + "PolicyGroupNumbers.ini");
    if (m_settings.GetLegacyConverted() == 0)
        ConvertLegacyFile();
    SStoreLoad report;
    report.loaded = true;
    const std::optional<SManagerFilter> filter = m_view ? m_view() : std::nullopt;
    if (filter && m_calendar != nullptr && m_clock != nullptr) {
        // A date is read once, even when two of the dates in use fall on the same day.
        ReadDate(m_calendar->GetSubmitTradeDate(EGroupKind::Any), true);
        ReadDate(m_calendar->GetSubmitTradeDate(EGroupKind::Stock), true);
        const DWORD today = m_clock->Date();
        if (m_calendar->IsTradingDay(today))
            ReadDate(today, true);
        if (filter->history)
            ReadDate(filter->historyDate, false);
    }
    m_spareGroups.clear();
    report.keptAside = std::exchange(m_keptAside, {});
    return report;
}

std::optional<EFileDamage> CPolicyGroupManager::ReadFile(const std::string& path, std::size_t cap, std::string& bytes)
{
    return DamageOf(plat::ReadFileInto(path, bytes, cap));
}

std::optional<EFileDamage> CPolicyGroupManager::ReadGroups(const std::string& path,
                                                           std::vector<std::unique_ptr<SPolicyGroup>>& groups)
{
    std::optional<EFileDamage> damage = DamageOf(m_groupFile.Open(path, m_groupFileCap));
    if (damage != EFileDamage::None)
        return damage;
    (void)ReadGroupFile(m_groupFile, groups, m_spareGroups, false, &*damage);
    // A file that fails to read to its end, or grows past the cap meanwhile, gives no group.
    if (const auto read = m_groupFile.Finish(); read != plat::EReadResult::Read) {
        for (std::unique_ptr<SPolicyGroup>& group : groups)
            m_spareGroups.push_back(std::move(group));
        groups.clear();
        damage = DamageOf(read);
    }
    return damage;
}

void CPolicyGroupManager::KeepAside(const std::string& path, EFileDamage damage, DWORD tradeDate)
{
    SKeptAsideFile file{path, {}, damage};
    if (!plat::KeepFileAside(path, DamageSuffix(damage), &file.keptAs)) {
        // Left where it is, the file would be written over by the next save of its date.
        m_blockedDates.insert(tradeDate);
        file.keptAs.clear();
        if (!m_toldOf.insert(path).second)
            return;
    }
    m_keptAside.push_back(std::move(file));
}

void CPolicyGroupManager::ReadDate(DWORD tradeDate, bool withImports)
{
    if (m_accountFolder.empty() || !m_readDates.insert(tradeDate).second)
        return;
    // Groups already held for the date (added before its file was read) win over the file's.
    std::set<GroupKey> held;
    for (const auto& group : m_groups)
        if (group->Get(policy_group_field::kTradeDate) == tradeDate)
            held.insert({group->Get(policy_group_field::kGroupId), tradeDate});
    const std::string groupPath = GroupFilePath(m_accountFolder, tradeDate);
    std::vector<std::unique_ptr<SPolicyGroup>> groups;
    std::optional<EFileDamage> damage = ReadGroups(groupPath, groups);
    for (std::unique_ptr<SPolicyGroup>& group : groups)
        (held.contains({group->Get(policy_group_field::kGroupId), tradeDate}) ? m_spareGroups : m_groups)
            .push_back(std::move(group));
    if (damage.has_value() && *damage != EFileDamage::None)
        KeepAside(groupPath, *damage, tradeDate);
    if (!withImports)
        return;
    const std::string importPath = ImportFilePath(m_accountFolder, tradeDate);
    std::string importBytes;
    damage = ReadFile(importPath, m_importFileCap, importBytes);
    if (damage == EFileDamage::None) {
        // A cut file gives its whole records: they are kept, and the file is kept aside.
        std::vector<SPolicyGroupImportRecord> records;
        (void)ReadImportFile(AsBytes(importBytes), records, &*damage);
        // A later record of a key replaces an earlier one of the file; a record held before the
        // file was read (as a group held is) wins over the file's.
        std::map<GroupKey, SPolicyGroupImportRecord> fromFile;
        for (SPolicyGroupImportRecord& record : records)
            fromFile.insert_or_assign({record.head.groupId, record.head.tradeDate}, std::move(record));
        for (auto& [key, record] : fromFile)
            m_imports.try_emplace(key, std::move(record));
    }
    if (damage.has_value() && *damage != EFileDamage::None)
        KeepAside(importPath, *damage, tradeDate);
}

void CPolicyGroupManager::Changed()
{
    m_changed = true;
    if (m_saveHolds == 0)
        (void)SaveOrTell();
}

bool CPolicyGroupManager::ChangedByCaller(EHeldChange kind, const SPolicyGroup& group,
                                          std::initializer_list<DWORD> dates, std::string& errorText,
                                          std::function<void()> takeBack)
{
    m_changed = true;
    if (m_saveHolds > 0) {
        m_heldChanges.push_back({kind, std::vector<DWORD>(dates), GroupName(group), std::move(takeBack)});
        return true;
    }
    if (Save())
        return true;
    for (const DWORD date : dates)
        if (const auto failed = m_failedDates.find(date); failed != m_failedDates.end()) {
            if (kind == EHeldChange::Listed) {
                std::map<EHeldChange, std::vector<std::string>> groups{{kind, {GroupName(group)}}};
                TellHeldFailure(groups, {failed->second});
                return true;
            }
            errorText = failed->second;
            takeBack();
            return false;
        }
    // The change is on disk; what another date's files failed is the store's own to tell.
    TellFailure();
    return true;
}

void CPolicyGroupManager::SaveHeld()
{
    std::vector<SHeldChange> changes = std::exchange(m_heldChanges, {});
    if (!m_changed || Save())
        return;
    // Each change goes back that needs a date whose files were not written, the last made first,
    // so that each finds the store as it left it.
    std::map<EHeldChange, std::vector<std::string>> groups;
    std::set<std::string> failures;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const auto failed = std::find_if(change->dates.begin(), change->dates.end(),
                                         [this](DWORD date) { return m_failedDates.contains(date); });
        if (failed == change->dates.end())
            continue;
        // The server's groups stay as the server lists them: only the file lacks them.
        if (change->kind != EHeldChange::Listed)
            change->takeBack();
        groups[change->kind].insert(groups[change->kind].begin(), change->group);
        failures.insert(m_failedDates.at(*failed));
    }
    if (groups.empty()) {
        TellFailure();
        return;
    }
    TellHeldFailure(groups, failures);
}

void CPolicyGroupManager::TellHeldFailure(const std::map<EHeldChange, std::vector<std::string>>& groups,
                                          const std::set<std::string>& failures)
{
    // As a single deletion's notice: what did not change, what is listed but not on disk, then
    // each file and why.
    static constexpr std::pair<EHeldChange, const char*> kLines[] = {
        {EHeldChange::Delete, "未能删除，仍然保留："},
        {EHeldChange::Add, "未能添加："},
        {EHeldChange::Modify, "未能修改，仍为修改前的内容："},
        {EHeldChange::Listed, "服务器上的条件单已列出，但未能保存到文件："},
    };
    const bool takenBack = groups.size() > (groups.contains(EHeldChange::Listed) ? 1u : 0u);
    std::string text = takenBack ? "条件单的修改无法写入文件，已经撤销。\r\n" : "";
    for (const auto& [kind, line] : kLines) {
        const auto names = groups.find(kind);
        if (names == groups.end())
            continue;
        text += line;
        for (std::size_t i = 0; i < names->second.size(); ++i)
            text += (i == 0 ? "" : "、") + names->second[i];
        text += "\r\n";
    }
    for (const std::string& failure : failures)
        text += failure + "\r\n";
    text.resize(text.size() - 2);
    // The groups kept stay unsaved: this notice told their failure, the store's own need not.
    if (groups.contains(EHeldChange::Listed))
        m_failureTold = true;
    if (m_saveFailureNotice)
        m_saveFailureNotice(text);
}

void CPolicyGroupManager::Forget(const SPolicyGroup* group)
{
    const auto held =
        std::find_if(m_groups.begin(), m_groups.end(), [group](const auto& stored) { return stored.get() == group; });
    if (held == m_groups.end())
        return;
    (*held)->Set(policy_group_field::kDeleted, 1);
    m_takenBack.push_back(std::move(*held));
    m_groups.erase(held);
}

bool CPolicyGroupManager::SaveIfChanged()
{
    return !m_changed || SaveOrTell();
}

bool CPolicyGroupManager::SaveOrTell()
{
    if (Save())
        return true;
    TellFailure();
    return false;
}

void CPolicyGroupManager::TellFailure()
{
    if (m_saveFailureNotice && !m_failureTold) {
        m_failureTold = true;
        m_saveFailureNotice(m_saveFailureText);
    }
}

bool CPolicyGroupManager::SaveFailed(std::string reason, std::string boxText)
{
    m_saveError = std::move(reason);
    m_saveFailureText = std::move(boxText);
    std::fprintf(stderr, "conditional-order store: %s\n", m_saveError.c_str());
    return false;
}

bool CPolicyGroupManager::Save()
{
    m_failedDates.clear();
    if (m_accountFolder.empty())
        return true;
    if (!FolderExists(m_accountFolder)) {
        std::string boxText = ::SaveFailureText("条件单", {m_accountFolder, ENOENT, {}});
        for (const auto& group : m_groups)
            m_failedDates.try_emplace(group->Get(policy_group_field::kTradeDate), boxText);
        return SaveFailed("the folder " + m_accountFolder + " is not there; nothing was saved", std::move(boxText));
    }
    // Only the numbers shown: a failed write leaves them to the next save and fails no group.
    (void)m_shownNumbers.Save();
    std::map<DWORD, std::vector<const SPolicyGroup*>> byDate;
    for (const auto& group : m_groups)
        byDate[group->Get(policy_group_field::kTradeDate)].push_back(group.get());
    // A date held only from memory so far: its files are read (or kept aside) first, so that
    // writing it loses none of their groups.
    std::vector<DWORD> unread;
    for (const auto& [date, groups] : byDate)
        if (!m_readDates.contains(date))
            unread.push_back(date);
    if (!unread.empty()) {
        for (const DWORD date : unread)
            ReadDate(date, true);
        m_spareGroups.clear();
        byDate.clear();
        for (const auto& group : m_groups)
            byDate[group->Get(policy_group_field::kTradeDate)].push_back(group.get());
    }
    // The first failure is logged and told; every date that failed is kept with its box text.
    std::string failure;
    std::string boxText;
    for (const auto& [date, groups] : byDate) {
        std::string reason;
        if (m_blockedDates.contains(date)) {
            reason = "the damaged file of " + std::to_string(date) + " could not be kept aside; that date is not saved";
            m_failedDates[date] = "条件单未能保存。\r\n文件：" + GroupFilePath(m_accountFolder, date) +
                                  "\r\n原因：该文件无法完整读取，也无法另存，这一日的条件单不会写入文件";
        } else if (!WriteDate(date, groups)) {
            reason = "the files of " + std::to_string(date) + " could not be written: " + m_saveError;
            m_failedDates[date] = ::SaveFailureText("条件单", m_writeFailure);
        } else {
            continue;
        }
        if (failure.empty()) {
            failure = std::move(reason);
            boxText = m_failedDates[date];
        }
    }
    if (!failure.empty())
        return SaveFailed(std::move(failure), std::move(boxText));
    m_changed = false;
    m_heldChanges.clear();
    m_failureTold = false;
    m_saveError.clear();
    m_saveFailureText.clear();
    return true;
}

bool CPolicyGroupManager::WriteDate(DWORD tradeDate, std::span<const SPolicyGroup* const> groups)
{
    if (groups.empty())
        return false;
    const std::string month = MonthFolder(m_accountFolder, tradeDate);
    errno = 0;
    if (!CreateFolderTree(month)) {
        m_writeFailure = {month, errno != 0 ? errno : ENOENT, "no month folder"};
        m_saveError = m_writeFailure.detail;
        return false;
    }
    const bool groupsWritten = WriteGroups(GroupFilePath(m_accountFolder, tradeDate), groups);
    std::vector<const SPolicyGroupImportRecord*> records;
    for (const auto& [key, record] : m_imports)
        if (key.second == tradeDate)
            records.push_back(&record);
    if (records.empty())
        return groupsWritten;
    // The group file's failure is the one told, when both fail.
    const plat::SWriteFailure groupFailure = m_writeFailure;
    const bool importsWritten = WriteBytes(ImportFilePath(m_accountFolder, tradeDate), ImportFileBytes(records));
    if (!groupsWritten) {
        m_writeFailure = groupFailure;
        m_saveError = groupFailure.detail;
    }
    return groupsWritten && importsWritten;
}

bool CPolicyGroupManager::WriteBytes(const std::string& path, std::span<const BYTE> bytes)
{
    return Written(plat::WriteFileAtomic(path, AsChars(bytes), m_writeFailure, m_writeOptions));
}

bool CPolicyGroupManager::WriteGroups(const std::string& path, std::span<const SPolicyGroup* const> groups)
{
    const auto write = [this, groups](plat::CAtomicFile& file, std::string* error) {
        return PutGroupFileBytes(groups, kGroupFilePieceBytes, m_writeBuffer,
                                 [&](std::span<const BYTE> piece) { return file.Write(AsChars(piece), error); });
    };
    return Written(plat::WriteFileAtomicInPieces(path, write, m_writeFailure, m_writeOptions));
}

bool CPolicyGroupManager::Written(bool written)
{
    if (!written)
        m_saveError = m_writeFailure.detail;
    return written;
}

void CPolicyGroupManager::ConvertLegacyFile()
{
    std::string bytes;
    const std::string path = LegacyGroupFilePath(m_accountFolder);
    if (m_accountFolder.empty() || !FileExists(path) || !plat::ReadWholeFile(path, bytes, kMaxGroupFileBytes))
        return;
    std::vector<SPolicyGroup> legacy;
    if (!ReadGroupFile(AsBytes(bytes), legacy, true) || legacy.empty())
        return;
    // Records cut short by the end of the file hold no date to file them under.
    std::map<DWORD, std::vector<const SPolicyGroup*>> byDate;
    for (const SPolicyGroup& group : legacy)
        if (IsPolicyGroupValid(&group))
            byDate[group.Get(policy_group_field::kTradeDate)].push_back(&group);
    bool written = true;
    for (auto& [date, groups] : byDate) {
        // The date file's groups come first and win over the old file's copy of the same group.
        std::vector<SPolicyGroup> stored;
        const std::string datePath = GroupFilePath(m_accountFolder, date);
        std::string dateBytes;
        if (FileExists(datePath) && plat::ReadWholeFile(datePath, dateBytes, kMaxGroupFileBytes) &&
            !ReadGroupFile(AsBytes(dateBytes), stored, true)) {
            written = false;  // a damaged date file is left for the load to report
            continue;
        }
        std::set<GroupKey> held;
        std::vector<const SPolicyGroup*> merged;
        for (const SPolicyGroup& group : stored) {
            held.insert({group.Get(policy_group_field::kGroupId), date});
            merged.push_back(&group);
        }
        for (const SPolicyGroup* group : groups)
            if (!held.contains({group->Get(policy_group_field::kGroupId), date}))
                merged.push_back(group);
        written = CreateFolderTree(MonthFolder(m_accountFolder, date)) && WriteGroups(datePath, merged) && written;
    }
    if (written)
        m_settings.SetLegacyConverted(1);
}
