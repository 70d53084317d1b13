#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr DWORD kHeadLength = 15;
constexpr std::size_t kVersionSize = 11;
constexpr std::size_t kCountAt = 15;
constexpr std::size_t kRecordsAt = 19;
constexpr std::string_view kCurrentVersion = "2020.05.31";
constexpr std::string_view kLegacyVersion = "2019.05.23";

std::string_view VersionText(std::span<const BYTE> file)
{
    const char* text = reinterpret_cast<const char*>(file.data() + 4);
    return {text, ::strnlen(text, kVersionSize)};
}

// A missing byte of a short head reads as zero, as a read into a zeroed buffer does.
std::array<BYTE, kRecordsAt> HeadOf(std::span<const BYTE> file)
{
    std::array<BYTE, kRecordsAt> head{};
    std::copy_n(file.begin(), std::min(file.size(), head.size()), head.begin());
    return head;
}

void AppendHead(std::vector<BYTE>& out, std::string_view version, DWORD count)
{
    out.resize(kRecordsAt, 0);
    SetField(std::span(out), RecordField<DWORD>{0}, kHeadLength);
    std::copy(version.begin(), version.end(), out.begin() + 4);
    SetField(std::span(out), RecordField<DWORD>{kCountAt}, count);
}

// One whole group record at the front of rest, read over group (its orders' storage reused when
// it fits, at most twice as large); consumed is its length. A header whose count lies outside
// 1..15 gives BadRecord, a record the bytes end inside CutShort.
EFileDamage ReadGroupRecord(std::span<const BYTE> rest, bool legacy, SPolicyGroup& group, std::size_t& consumed)
{
    if (rest.size() < kPolicyGroupHeadSize)
        return EFileDamage::CutShort;
    std::copy_n(rest.begin(), kPolicyGroupHeadSize, group.MutableBytes().begin());
    const std::size_t count = group.ItemCount();
    if (count < 1 || count > kMaxGroupItems)
        return EFileDamage::BadRecord;
    const std::size_t itemSize = legacy ? kLegacySignalItemSize : kTradeSignalItemSize;
    consumed = kPolicyGroupHeadSize + count * itemSize;
    if (rest.size() < consumed)
        return EFileDamage::CutShort;
    std::vector<STradeSignalItem> items = group.TakeItems();
    items.clear();
    if (items.capacity() > 2 * count)
        items = {};
    items.reserve(count);
    for (std::size_t at = kPolicyGroupHeadSize; at < consumed; at += itemSize) {
        const auto bytes = rest.subspan(at, itemSize);
        if (legacy)
            (void)ReadLegacySignalItem(bytes, items.emplace_back());
        else
            items.emplace_back(bytes.first<kTradeSignalItemSize>());
    }
    (void)group.SetItems(std::move(items));
    return EFileDamage::None;
}

bool Report(EFileDamage found, EFileDamage* damage)
{
    if (damage != nullptr)
        *damage = found;
    return found == EFileDamage::None;
}

bool HasPendingSecondSegment(const STradeSignalItem& item)
{
    const int count = item.CondCount(ESellCondition::ExtendedFallBack);
    for (int i = 0; i < count; ++i) {
        const CConstSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, i);
        if (entry.Enabled() && entry.Get(ext_fall_back_field::kSecondSegment) != 0)
            return true;
    }
    return false;
}

}  // namespace

std::string MonthFolder(const std::string& accountFolder, DWORD tradeDate)
{
    return accountFolder + std::to_string(tradeDate / 100) + "/";
}

std::string GroupFilePath(const std::string& accountFolder, DWORD tradeDate)
{
    return MonthFolder(accountFolder, tradeDate) + "PolicyGroup-" + std::to_string(tradeDate) + ".dat";
}

std::string ImportFilePath(const std::string& accountFolder, DWORD tradeDate)
{
    return MonthFolder(accountFolder, tradeDate) + "PolicyGroupImport-" + std::to_string(tradeDate) + ".dat";
}

std::string LegacyGroupFilePath(const std::string& accountFolder)
{
    return accountFolder + "PolicyGroup.dat";
}

bool PassesSaveTest(const SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group))
        return false;
    const auto items = group.Items();
    if (std::any_of(items.begin(), items.end(), [](const STradeSignalItem& item) { return !item.IsServerMarked(); }))
        return true;
    return !group.IsBuy() && group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Stock) &&
           HasPendingSecondSegment(items.front());
}

const char* DamageSuffix(EFileDamage damage)
{
    switch (damage) {
    case EFileDamage::None: return "";
    case EFileDamage::BadHead: return "bad-head";
    case EFileDamage::TooManyGroups: return "too-many-groups";
    case EFileDamage::BadRecord: return "bad-record";
    case EFileDamage::CutShort: return "cut-short";
    case EFileDamage::TooLarge: return "too-large";
    case EFileDamage::Unreadable: return "unreadable";
    }
    return "damaged";
}

const char* DamageText(EFileDamage damage)
{
    switch (damage) {
    case EFileDamage::None: return "";
    case EFileDamage::BadHead: return "文件头损坏";
    case EFileDamage::TooManyGroups: return "条件单组数超过10000";
    case EFileDamage::BadRecord: return "条件单组记录损坏";
    case EFileDamage::CutShort: return "文件不完整";
    case EFileDamage::TooLarge: return "文件过大";
    case EFileDamage::Unreadable: return "文件无法读取";
    }
    return "文件损坏";
}

bool ReadGroupFile(std::span<const BYTE> file, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                   std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted, EFileDamage* damage)
{
    const auto head = HeadOf(file);
    const std::string_view version = VersionText(head);
    if (file.size() < kHeadLength || GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        (version != kCurrentVersion && version != kLegacyVersion))
        return Report(EFileDamage::BadHead, damage);
    if (file.size() < kRecordsAt)
        return Report(EFileDamage::CutShort, damage);
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    if (count > kMaxGroupsInFile)
        return Report(EFileDamage::TooManyGroups, damage);
    const bool legacy = version == kLegacyVersion;
    // Room for every record the bytes can hold, and no more than the count.
    out.reserve(out.size() + std::min<std::size_t>(count, (file.size() - kRecordsAt) / kPolicyGroupHeadSize));
    std::size_t at = kRecordsAt;
    for (DWORD i = 0; i < count; ++i) {
        if (spare.empty())
            spare.push_back(std::make_unique<SPolicyGroup>());
        SPolicyGroup& group = *spare.back();
        std::size_t consumed = 0;
        const EFileDamage found = ReadGroupRecord(file.subspan(at), legacy, group, consumed);
        if (found != EFileDamage::None)
            return Report(found, damage);
        at += consumed;
        if (keepDeleted || group.Get(policy_group_field::kDeleted) == 0) {
            out.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    return Report(EFileDamage::None, damage);
}

bool ReadGroupFile(std::span<const BYTE> file, std::vector<SPolicyGroup>& out, bool keepDeleted, EFileDamage* damage)
{
    std::vector<std::unique_ptr<SPolicyGroup>> read;
    std::vector<std::unique_ptr<SPolicyGroup>> spare;
    const bool whole = ReadGroupFile(file, read, spare, keepDeleted, damage);
    out.reserve(out.size() + read.size());
    for (std::unique_ptr<SPolicyGroup>& group : read)
        out.push_back(std::move(*group));
    return whole;
}

std::vector<BYTE> GroupFileBytes(std::span<const SPolicyGroup* const> groups)
{
    std::vector<BYTE> out;
    out.reserve(kRecordsAt + groups.size() * (kPolicyGroupHeadSize + kTradeSignalItemSize));
    AppendHead(out, kCurrentVersion, 0);
    DWORD written = 0;
    for (const SPolicyGroup* group : groups) {
        if (group == nullptr || !PassesSaveTest(*group))
            continue;
        AppendPolicyGroup(*group, out);
        ++written;
    }
    SetField(std::span(out), RecordField<DWORD>{kCountAt}, written);
    return out;
}

bool ReadImportFile(std::span<const BYTE> file, std::vector<SPolicyGroupImportRecord>& out)
{
    const auto head = HeadOf(file);
    if (file.size() < kRecordsAt || GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        !plat::EqualsNoCase(VersionText(head), kLegacyVersion))
        return false;
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    auto rest = file.subspan(kRecordsAt);
    for (DWORD i = 0; i < count; ++i) {
        SPolicyGroupImportRecord record;
        if (!ReadPolicyGroupImportHead(rest, record.head))
            break;
        const auto body = rest.subspan(kPolicyGroupImportHeadSize);
        if (record.head.bodyLength > body.size())
            break;
        rest = body.subspan(record.head.bodyLength);
        if (record.head.bodyLength == 0)
            continue;
        record.body.assign(body.begin(), body.begin() + record.head.bodyLength);
        out.push_back(std::move(record));
    }
    return true;
}

std::vector<BYTE> ImportFileBytes(std::span<const SPolicyGroupImportRecord* const> records)
{
    std::vector<BYTE> out;
    AppendHead(out, kLegacyVersion, static_cast<DWORD>(records.size()));
    for (const SPolicyGroupImportRecord* record : records) {
        std::array<BYTE, kPolicyGroupImportHeadSize> head{};
        SPolicyGroupImportHead written = record->head;
        written.bodyLength = static_cast<DWORD>(record->body.size());
        WritePolicyGroupImportHead(written, head);
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), record->body.begin(), record->body.end());
    }
    return out;
}
