/*
 * Reads and writes an account's group files and import files, which share a 19-byte head (length,
 * version text, record count) followed by records of varying length. Group files are read through
 * a window, so one template serves both bytes in memory and a file on disk. Reading stops at the
 * first damage, keeps what was read before it and reports the kind. Writing a group file drops the
 * groups that fail PassesSaveTest and hands the bytes on in pieces. The version text decides the
 * order size on reading; group files are written in the current version only.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"
#include "Platform/AsciiCase.h"
#include "Platform/CFileWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The stored length covers its own 4 bytes and the 11 of the version text, but not the count,
// which starts right after it at 15.
constexpr DWORD kHeadLength = 15;
// Ten characters and a closing zero.
constexpr std::size_t kVersionSize = 11;
constexpr std::size_t kCountAt = 15;
constexpr std::size_t kRecordsAt = 19;
constexpr std::string_view kCurrentVersion = "2020.05.31";
constexpr std::string_view kLegacyVersion = "2019.05.23";

// Needs at least 15 bytes, which callers ensure by passing the padded array from HeadOf. The
// result points into that array, so the array must outlive it. A text without a closing zero ends
// after 11 characters and then matches neither version.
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

// The vector must be empty: resize would cut longer content down to 19 bytes, and the head is
// written at the front. The zero fill also supplies the zero after the version text.
void AppendHead(std::vector<BYTE>& out, std::string_view version, DWORD count)
{
    out.resize(kRecordsAt, 0);
    SetField(std::span(out), RecordField<DWORD>{0}, kHeadLength);
    std::copy(version.begin(), version.end(), out.begin() + 4);
    SetField(std::span(out), RecordField<DWORD>{kCountAt}, count);
}

// A file's bytes in memory, looked at as a file window looks at a file.
class CSpanWindow {
public:
    explicit CSpanWindow(std::span<const BYTE> bytes) : m_rest(bytes) {}
    // Near the end this gives fewer bytes than asked for instead of failing; callers compare the
    // size to notice a cut-off file.
    std::span<const BYTE> Peek(std::size_t n) const { return m_rest.first(std::min(n, m_rest.size())); }
    void Skip(std::size_t n) { m_rest = m_rest.subspan(std::min(n, m_rest.size())); }

private:
    std::span<const BYTE> m_rest;
};

// The group record next in window, read over group (its orders' storage reused when it fits, at
// most twice as large) and passed over. A header whose count lies outside 1..15 gives BadRecord,
// a record the bytes end inside CutShort.
template <class Window> EFileDamage ReadGroupRecord(Window& window, bool legacy, SPolicyGroup& group)
{
    // The head is looked at alone first, because the order count in it decides how long the whole
    // record is.
    const std::span<const BYTE> head = window.Peek(kPolicyGroupHeadSize);
    if (head.size() < kPolicyGroupHeadSize)
        return EFileDamage::CutShort;
    // The header is overwritten before the checks, so after a failure the group holds a partly
    // read record and must not be used.
    std::copy_n(head.begin(), kPolicyGroupHeadSize, group.MutableBytes().begin());
    const std::size_t count = group.ItemCount();
    if (count < 1 || count > kMaxGroupItems)
        return EFileDamage::BadRecord;
    const std::size_t itemSize = legacy ? kLegacySignalItemSize : kTradeSignalItemSize;
    const std::size_t length = kPolicyGroupHeadSize + count * itemSize;
    // Nothing has been skipped yet, so this view starts at the record's header again.
    const std::span<const BYTE> record = window.Peek(length);
    if (record.size() < length)
        return EFileDamage::CutShort;
    std::vector<STradeSignalItem> items = group.TakeItems();
    items.clear();
    // With room for 15 orders and 3 to read, 15 > 6 and the storage is let go; with 8 to read, 15
    // is within 16 and it is reused.
    if (items.capacity() > 2 * count)
        items = {};
    items.reserve(count);
    for (std::size_t at = kPolicyGroupHeadSize; at < length; at += itemSize) {
        const auto bytes = record.subspan(at, itemSize);
        if (legacy)
            (void)ReadLegacySignalItem(bytes, items.emplace_back());
        else
            items.emplace_back(bytes.first<kTradeSignalItemSize>());
    }
    (void)group.SetItems(std::move(items));
    // Reached only for a whole record, so after damage the window still stands at the start of the
    // bad one.
    window.Skip(length);
    return EFileDamage::None;
}

// Sets the caller's variable on success too, so an old value cannot be taken for new damage. A
// null damage is allowed.
bool Report(EFileDamage found, EFileDamage* damage)
{
    if (damage != nullptr)
        *damage = found;
    return found == EFileDamage::None;
}

// Disabled entries do not count, even with the second segment set.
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

// Integer division drops the day: 20200531 gives "202005/". The account folder must already end in
// a separator.
std::string MonthFolder(const std::string& accountFolder, DWORD tradeDate)
{
    return accountFolder + std::to_string(tradeDate / 100) + "/";
}

// For 20200531 the path ends in "202005/PolicyGroup-20200531.dat".
std::string GroupFilePath(const std::string& accountFolder, DWORD tradeDate)
{
    return MonthFolder(accountFolder, tradeDate) + "PolicyGroup-" + std::to_string(tradeDate) + ".dat";
}

std::string ImportFilePath(const std::string& accountFolder, DWORD tradeDate)
{
    return MonthFolder(accountFolder, tradeDate) + "PolicyGroupImport-" + std::to_string(tradeDate) + ".dat";
}

// This one file carries no date and lies directly in the account folder, not in a month folder.
std::string LegacyGroupFilePath(const std::string& accountFolder)
{
    return accountFolder + "PolicyGroup.dat";
}

// Validity comes first, since the later tests read orders and front() needs at least one. After
// that any single reason is enough to keep the group: an order without the server mark, a local
// submission, or a stock sell group whose first order has an enabled second segment outstanding.
bool PassesSaveTest(const SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group))
        return false;
    const auto items = group.Items();
    if (std::any_of(items.begin(), items.end(), [](const STradeSignalItem& item) { return !item.IsServerMarked(); }))
        return true;
    // A group this client submitted is the investor's: it stays on disk whether or not the
    // server lists it later.
    if (group.Get(policy_group_field::kLocalSubmission) != static_cast<BYTE>(ELocalSubmission::None))
        return true;
    return !group.IsBuy() && group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Stock) &&
           HasPendingSecondSegment(items.front());
}

// The switch has no default, so a compiler can warn when a new kind of damage is left out; the
// last return catches values outside the enumeration.
const char* DamageSuffix(EFileDamage damage)
{
    switch (damage) {
    case EFileDamage::None: return "";
    case EFileDamage::BadHead: return "bad-head";
    case EFileDamage::TooManyGroups: return "too-many-groups";
    case EFileDamage::BadRecord: return "bad-record";
    case EFileDamage::CutShort: return "cut-short";
    case EFileDamage::PastCount: return "past-count";
    case EFileDamage::TooLarge: return "too-large";
    case EFileDamage::Unreadable: return "unreadable";
    }
    return "damaged";
}

// The 10000 is part of the text and does not follow kMaxGroupsInFile, so a change of that constant
// has to be carried over here.
const char* DamageText(EFileDamage damage)
{
    switch (damage) {
    case EFileDamage::None: return "";
    case EFileDamage::BadHead: return "文件头损坏";
    case EFileDamage::TooManyGroups: return "条件单组数超过10000";
    case EFileDamage::BadRecord: return "条件单组记录损坏";
    case EFileDamage::CutShort: return "文件不完整";
    case EFileDamage::PastCount: return "文件头所记的条数之后还有记录";
    case EFileDamage::TooLarge: return "文件过大";
    case EFileDamage::Unreadable: return "文件无法读取";
    }
    return "文件损坏";
}

namespace {

// Objects come from spare, are read over in place and move to out only when kept, so storage is
// recycled between records and between calls.
template <class Window>
bool ReadGroups(Window& window, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted, EFileDamage* damage)
{
    const std::span<const BYTE> front = window.Peek(kRecordsAt);
    const auto head = HeadOf(front);
    const std::string_view version = VersionText(head);
    // The size is tested on the real bytes because HeadOf pads with zeros. An empty file is a
    // BadHead, while 17 bytes with a good length and version are CutShort below.
    if (front.size() < kHeadLength || GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        (version != kCurrentVersion && version != kLegacyVersion))
        return Report(EFileDamage::BadHead, damage);
    if (front.size() < kRecordsAt)
        return Report(EFileDamage::CutShort, damage);
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
    if (count > kMaxGroupsInFile)
        return Report(EFileDamage::TooManyGroups, damage);
    const bool legacy = version == kLegacyVersion;
    window.Skip(kRecordsAt);
    out.reserve(out.size() + count);
    for (DWORD i = 0; i < count; ++i) {
        if (spare.empty())
            spare.push_back(std::make_unique<SPolicyGroup>());
        SPolicyGroup& group = *spare.back();
        const EFileDamage found = ReadGroupRecord(window, legacy, group);
        // The failed object stays in spare, where a later read overwrites it.
        if (found != EFileDamage::None)
            return Report(found, damage);
        // A deleted group that is not wanted stays at the back of spare, and the next record is
        // read over it.
        if (keepDeleted || group.Get(policy_group_field::kDeleted) == 0) {
            out.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    return Report(EFileDamage::None, damage);
}

}  // namespace

bool ReadGroupFile(std::span<const BYTE> file, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                   std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted, EFileDamage* damage)
{
    CSpanWindow window(file);
    return ReadGroups(window, out, spare, keepDeleted, damage);
}

bool ReadGroupFile(plat::CFileWindow& file, std::vector<std::unique_ptr<SPolicyGroup>>& out,
                   std::vector<std::unique_ptr<SPolicyGroup>>& spare, bool keepDeleted, EFileDamage* damage)
{
    return ReadGroups(file, out, spare, keepDeleted, damage);
}

// For callers that hold groups by value. Groups read before any damage are moved to out as well,
// so a false result can still come with new entries.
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
    // Room for one order per group; larger groups make the vector grow.
    out.reserve(kRecordsAt + groups.size() * (kPolicyGroupHeadSize + kTradeSignalItemSize));
    (void)PutGroupFileBytes(groups, SIZE_MAX, out, [](std::span<const BYTE>) { return true; });
    return out;
}

// The save test runs once for the count and again for the records, so the groups must not change
// in between. Pieces end only at group borders and may exceed pieceBytes: with a limit of 1000 and
// groups of 600 bytes, the first piece is 19 + 600 + 600 = 1219. When put fails, writing stops at
// once and whatever it took earlier is an incomplete file.
bool PutGroupFileBytes(std::span<const SPolicyGroup* const> groups, std::size_t pieceBytes, std::vector<BYTE>& buffer,
                       const std::function<bool(std::span<const BYTE>)>& put)
{
    const auto passes = [](const SPolicyGroup* group) { return group != nullptr && PassesSaveTest(*group); };
    buffer.clear();
    // The count stands before the records, so it is known before the first piece goes.
    AppendHead(buffer, kCurrentVersion, static_cast<DWORD>(std::ranges::count_if(groups, passes)));
    for (const SPolicyGroup* group : groups) {
        if (!passes(group))
            continue;
        AppendPolicyGroup(*group, buffer);
        if (buffer.size() >= pieceBytes) {
            if (!put(buffer))
                return false;
            buffer.clear();
        }
    }
    // The buffer is empty here only if the last group filled a piece. Without any passing group
    // the bare head still goes out, with count 0.
    return buffer.empty() || put(buffer);
}

bool ReadImportFile(std::span<const BYTE> file, std::vector<SPolicyGroupImportRecord>& out, EFileDamage* damage)
{
    const auto head = HeadOf(file);
    if (file.size() < kRecordsAt || GetField(std::span<const BYTE>(head), RecordField<DWORD>{0}) != kHeadLength ||
        !plat::EqualsNoCase(VersionText(head), kLegacyVersion))
        return Report(EFileDamage::BadHead, damage);
    const DWORD count = GetField(std::span<const BYTE>(head), RecordField<DWORD>{kCountAt});
    auto rest = file.subspan(kRecordsAt);
    // The count needs no limit here: nothing is reserved from it, and the loop ends with CutShort
    // as soon as the bytes run out.
    for (DWORD i = 0; i < count; ++i) {
        SPolicyGroupImportRecord record;
        if (!ReadPolicyGroupImportHead(rest, record.head))
            return Report(EFileDamage::CutShort, damage);
        const auto body = rest.subspan(kPolicyGroupImportHeadSize);
        // Must come before the subspan below, which has no defined result past the end.
        if (record.head.bodyLength > body.size())
            return Report(EFileDamage::CutShort, damage);
        rest = body.subspan(record.head.bodyLength);
        // A record without a body uses up one of the count but is not handed out.
        if (record.head.bodyLength == 0)
            continue;
        record.body.assign(body.begin(), body.begin() + record.head.bodyLength);
        out.push_back(std::move(record));
    }
    // Leftover bytes give PastCount and false, though out already holds all the counted records
    // that have a body.
    return Report(rest.empty() ? EFileDamage::None : EFileDamage::PastCount, damage);
}

// Writes the older version text because ReadImportFile accepts no other. No record is filtered
// out, so the count is the span's size and the pointers must not be null.
std::vector<BYTE> ImportFileBytes(std::span<const SPolicyGroupImportRecord* const> records)
{
    std::vector<BYTE> out;
    AppendHead(out, kLegacyVersion, static_cast<DWORD>(records.size()));
    for (const SPolicyGroupImportRecord* record : records) {
        std::array<BYTE, kPolicyGroupImportHeadSize> head{};
        SPolicyGroupImportHead written = record->head;
        // The length is taken from the body itself, on a copy of the head, so an outdated
        // bodyLength cannot shift the records that follow.
        written.bodyLength = static_cast<DWORD>(record->body.size());
        WritePolicyGroupImportHead(written, head);
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), record->body.begin(), record->body.end());
    }
    return out;
}
