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

// The next size bytes of the file, zero-padded where the file ends first.
std::span<const BYTE> Padded(std::span<const BYTE> rest, std::size_t size, std::vector<BYTE>& buffer)
{
    if (rest.size() >= size)
        return rest.first(size);
    buffer.assign(size, 0);
    std::copy(rest.begin(), rest.end(), buffer.begin());
    return buffer;
}

// One group record at the front of rest; consumed is what the file gave of it.
SPolicyGroup ReadGroupRecord(std::span<const BYTE> rest, bool legacy, std::size_t& consumed)
{
    std::vector<BYTE> buffer;
    SPolicyGroup group;
    const auto head = Padded(rest, kPolicyGroupHeadSize, buffer);
    std::copy(head.begin(), head.end(), group.MutableBytes().begin());
    std::size_t taken = kPolicyGroupHeadSize;
    const std::size_t count = group.ItemCount();
    if (count < 1 || count > kMaxGroupItems) {
        group.Set(policy_group_field::kItemCount, 0);
    } else {
        const std::size_t itemSize = legacy ? kLegacySignalItemSize : kTradeSignalItemSize;
        std::vector<STradeSignalItem> items(count);
        for (STradeSignalItem& item : items) {
            const auto bytes = Padded(rest.subspan(std::min(taken, rest.size())), itemSize, buffer);
            if (legacy)
                (void)ReadLegacySignalItem(bytes, item);
            else
                (void)item.Read(bytes);
            taken += itemSize;
        }
        (void)group.SetItems(std::move(items));
    }
    consumed = std::min(taken, rest.size());
    return group;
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

bool ReadGroupFile(std::span<const BYTE> file, std::vector<SPolicyGroup>& out, bool keepDeleted)
{
    const auto head = HeadOf(file);
    const std::string_view version = VersionText(head);
    if (GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        (version != kCurrentVersion && version != kLegacyVersion))
        return false;
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    if (count < 1 || count > kMaxGroupsInFile)
        return true;
    const bool legacy = version == kLegacyVersion;
    std::size_t at = kRecordsAt;
    for (DWORD i = 0; i < count && at < file.size(); ++i) {
        std::size_t consumed = 0;
        SPolicyGroup group = ReadGroupRecord(file.subspan(at), legacy, consumed);
        at += consumed;
        if (keepDeleted || group.Get(policy_group_field::kDeleted) == 0)
            out.push_back(std::move(group));
    }
    return true;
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
    if (GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        !plat::EqualsNoCase(VersionText(head), kLegacyVersion))
        return false;
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    auto rest = file.subspan(std::min(file.size(), kRecordsAt));
    if (count > rest.size() / kPolicyGroupImportHeadSize)
        return false;
    for (DWORD i = 0; i < count; ++i) {
        SPolicyGroupImportRecord record;
        if (!ReadPolicyGroupImportHead(rest, record.head))
            return false;
        rest = rest.subspan(kPolicyGroupImportHeadSize);
        if (record.head.bodyLength > rest.size())
            return false;
        if (record.head.bodyLength == 0)
            continue;
        record.body.assign(rest.begin(), rest.begin() + record.head.bodyLength);
        rest = rest.subspan(record.head.bodyLength);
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
