/*
 * Keeps one account's settings as a flat byte record and moves it between memory and the account's
 * settings file. LoadForAccount saves the old account, resets the record, settles the new path and
 * then reads the file over the defaults. Setters change fields in the record and write the whole
 * file again through Save, which does nothing without a path. The sell defaults are forced into
 * their limits on reading a 2.0 file, on setting them and on handing them out.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"

#include "Business/Pentrix/ConditionalOrder/Engine/AccountFolder.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Common/Utility/SaveFailure.h"
#include "Platform/AsciiCase.h"
#include "Platform/FileIo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The spelling is part of the file's name on disk; with another one the files already written
// would no longer be found.
constexpr const char* kFileName = "RichesManagerSettting.dat";
constexpr DWORD kHeadLength = 15;
constexpr std::size_t kVersionSize = 11;
// The head is packed without gaps: 4 bytes of head length, 11 of version text up to 15, 4 of
// record length up to 19, then the record.
constexpr std::size_t kLengthAt = 15;
constexpr std::size_t kRecordAt = 19;
constexpr DWORD kVersion1Length = 20;
// Far larger than any settings file; a bigger file is foreign.
constexpr std::size_t kMaxFileBytes = 4096;

// The caller must have checked that the whole head is there. The length is bounded because a
// version filling all 11 bytes has no terminating zero.
std::string_view VersionText(std::span<const BYTE> file)
{
    const char* text = reinterpret_cast<const char*>(file.data() + 4);
    return {text, ::strnlen(text, kVersionSize)};
}

// Low nibble first, as the order's condition-count bytes; the limit of each of the seven.
struct SNibble {
    std::size_t byte;
    bool high;
    int limit;
};
constexpr std::array<SNibble, 7> kCounts{{
    {0, false, 1},  // stop loss
    {0, true, 1},   // take profit
    {1, false, 5},  // fall-back 1
    {1, true, 1},   // extended fall-back
    {2, false, 1},  // overtime
    {2, true, 5},   // fall-back 2
    {3, false, 5},  // fall-back 3
}};

}  // namespace

CRichesManagerSetting::CRichesManagerSetting()
{
    SetDefaults();
}

void CRichesManagerSetting::SetDefaults()
{
    m_record.fill(0);
    Set(settings_field::kResubmitCount, kDefaultResubmitCount);
}

void CRichesManagerSetting::LoadForAccount(std::int64_t fundId)
{
    // The previous account's file is brought up to date before its values are dropped.
    (void)Save();
    SetDefaults();
    const std::string folder = ConditionalOrderAccountFolder(fundId);
    // Cleared before the folder is tried: if that fails, a later Save finds no path instead of
    // writing this account's values into the previous account's file.
    m_path.clear();
    if (folder.empty() || !CreateFolderTree(folder))
        return;
    m_path = folder + kFileName;
    Load();
}

void CRichesManagerSetting::Load()
{
    std::string bytes;
    if (m_path.empty() || !plat::ReadWholeFile(m_path, bytes, kMaxFileBytes))
        return;
    (void)ReadSettingsFile({reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()}, m_record);
}

bool CRichesManagerSetting::Save()
{
    if (m_path.empty())
        return false;
    const std::vector<BYTE> bytes = SettingsFileBytes(m_record);
    plat::SWriteFailure failure;
    if (plat::WriteFileAtomic(m_path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, failure)) {
        // A write that succeeds arms the notice again for the next failure.
        m_failureTold = false;
        return true;
    }
    if (m_saveFailureNotice && !m_failureTold) {
        // Set before the call, so a Save made from within the notice does not tell the user a
        // second time.
        m_failureTold = true;
        m_saveFailureNotice(SaveFailureText("条件单设置", failure));
    }
    return false;
}

bool CRichesManagerSetting::ReadSettingsFile(std::span<const BYTE> file, SettingsRecord& record)
{
    // The size is tested first, so that the head fields are read only from bytes that exist.
    if (file.size() < kRecordAt || GetField(file, RecordField<DWORD>{0}) != kHeadLength)
        return false;
    const std::string_view version = VersionText(file);
    const DWORD length = GetField(file, RecordField<DWORD>{kLengthAt});
    const auto body = file.subspan(kRecordAt);
    if (plat::EqualsNoCase(version, "1.0")) {
        // The 20 bytes end just before the resubmit count, so that count and all later fields keep
        // what the record held. With another length nothing is copied, yet the head still counts
        // as known.
        if (length == kVersion1Length && body.size() >= kVersion1Length)
            std::copy_n(body.begin(), kVersion1Length, record.begin());
        return true;
    }
    if (version != "2.0")
        return false;
    if (length == kSettingsRecordSize && body.size() >= kSettingsRecordSize)
        std::copy_n(body.begin(), kSettingsRecordSize, record.begin());
    ClampSellDefaults(std::span(record).subspan<settings_field::kSellDefaults, kSellDefaultsSize>());
    return true;
}

std::vector<BYTE> CRichesManagerSetting::SettingsFileBytes(const SettingsRecord& record)
{
    // Zero-filled, so the version text is padded with zeros up to the length field.
    std::vector<BYTE> file(kRecordAt + kSettingsRecordSize, 0);
    SetField(std::span(file), RecordField<DWORD>{0}, kHeadLength);
    std::memcpy(file.data() + 4, "2.0", 3);
    SetField(std::span(file), RecordField<DWORD>{kLengthAt}, static_cast<DWORD>(kSettingsRecordSize));
    std::copy(record.begin(), record.end(), file.begin() + kRecordAt);
    return file;
}

void CRichesManagerSetting::ClampSellDefaults(std::span<BYTE, kSellDefaultsSize> defaults)
{
    // The high nibble of the fourth byte is no condition count, so it is neither tested here nor
    // changed below.
    if (defaults[0] == 0 && defaults[1] == 0 && defaults[2] == 0 && (defaults[3] & 0x0F) == 0) {
        // One condition per nibble: 0x11 is one stop loss and one take profit, 0x01 one fall-back
        // 1 without the extended one, 0x11 one overtime and one fall-back 2; the last byte adds
        // one fall-back 3.
        defaults[0] = 0x11;
        defaults[1] = 0x01;
        defaults[2] = 0x11;
        defaults[3] = static_cast<BYTE>((defaults[3] & 0xF0) | 0x01);
    }
    for (const SNibble& nibble : kCounts) {
        BYTE& byte = defaults[nibble.byte];
        const int shift = nibble.high ? 4 : 0;
        const int count = (byte >> shift) & 0x0F;
        // Only the nibble above its limit is replaced. A second byte of 0x27 becomes 0x25 (7 cut
        // to 5) and then 0x15 (2 cut to 1).
        if (count > nibble.limit)
            byte = static_cast<BYTE>((byte & ~(0x0F << shift)) | (nibble.limit << shift));
    }
}

void CRichesManagerSetting::SetImportInfo(int markA, int markB)
{
    Set(settings_field::kImportMark1, markA);
    Set(settings_field::kImportMark2, markB);
    (void)Save();
}

void CRichesManagerSetting::SetTransferInfo(DWORD date, DWORD time)
{
    Set(settings_field::kTransferDate, date);
    Set(settings_field::kTransferTime, time);
    (void)Save();
}

void CRichesManagerSetting::GetTransferInfo(DWORD& date, DWORD& time) const
{
    date = Get(settings_field::kTransferDate);
    time = Get(settings_field::kTransferTime);
}

bool CRichesManagerSetting::SetConciseMode(int mode)
{
    Set(settings_field::kConciseMode, mode);
    return Save();
}

bool CRichesManagerSetting::SetResubmitCount(int count)
{
    // True here means that no save failed, not that the count was taken.
    if (m_clock == nullptr)
        return true;
    const auto low = static_cast<BYTE>(count & 0xFF);
    // 300 has the low byte 44 and becomes 20; 259 has the low byte 3 and stays 3; -1 gives 255 and
    // becomes 20.
    Set(settings_field::kResubmitCount, std::min(low, kMaxResubmitCount));
    const SServerTime now = m_clock->Now();
    Set(settings_field::kResubmitDate, now.date);
    Set(settings_field::kResubmitTime, now.time);
    return Save();
}

void CRichesManagerSetting::GetResubmitTime(DWORD& date, DWORD& time) const
{
    date = Get(settings_field::kResubmitDate);
    time = Get(settings_field::kResubmitTime);
}

void CRichesManagerSetting::GetSubmitRestriction(BYTE& on, float& percent) const
{
    on = Get(settings_field::kRestrictionOn);
    percent = Get(settings_field::kRestrictionPercent);
}

bool CRichesManagerSetting::SetSubmitRestriction(BYTE on, float percent)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(percent >= 0.00001f && percent <= 100.0f))
        return true;
    Set(settings_field::kRestrictionOn, on);
    Set(settings_field::kRestrictionPercent, percent);
    return Save();
}

void CRichesManagerSetting::SetLegacyConverted(BYTE converted)
{
    Set(settings_field::kLegacyConverted, converted);
    (void)Save();
}

// Clamps the record itself, since MutableBytes lets callers write any values into it. The result
// is a view into the record, so later loads and setters show through it; the clamped values are
// not saved here.
std::span<const BYTE, kSellDefaultsSize> CRichesManagerSetting::GetSellDefaults()
{
    const auto defaults = std::span(m_record).subspan<settings_field::kSellDefaults, kSellDefaultsSize>();
    ClampSellDefaults(defaults);
    return defaults;
}

bool CRichesManagerSetting::SetSellDefaults(const std::array<BYTE, kSellDefaultsSize>* defaults)
{
    if (defaults == nullptr)
        return true;
    const auto held = std::span(m_record).subspan<settings_field::kSellDefaults, kSellDefaultsSize>();
    std::copy(defaults->begin(), defaults->end(), held.begin());
    ClampSellDefaults(held);
    return Save();
}

CRichesManagerSetting& CRichesManagerSetting::Process()
{
    static CRichesManagerSetting settings;
    return settings;
}
