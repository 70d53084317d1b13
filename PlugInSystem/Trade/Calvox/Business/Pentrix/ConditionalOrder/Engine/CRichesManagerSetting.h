#pragma once

// The per-account settings of the conditional-order service, kept as the 102-byte record of
// the settings file: resubmit count, buy restriction, default sell conditions, concise mode and
// the bookkeeping of the linked program's data. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CPolicyClock;

inline constexpr std::size_t kSettingsRecordSize = 102;
inline constexpr std::size_t kSellDefaultsSize = 15;
inline constexpr BYTE kDefaultResubmitCount = 5;
inline constexpr BYTE kMaxResubmitCount = 20;

namespace settings_field {
inline constexpr RecordField<DWORD> kImportMark1{0};
inline constexpr RecordField<DWORD> kImportMark2{4};
inline constexpr RecordField<DWORD> kTransferDate{8};
inline constexpr RecordField<DWORD> kTransferTime{12};
inline constexpr RecordField<DWORD> kConciseMode{16};
inline constexpr RecordField<BYTE> kResubmitCount{20};
inline constexpr RecordField<DWORD> kResubmitDate{21};
inline constexpr RecordField<DWORD> kResubmitTime{25};
inline constexpr RecordField<BYTE> kRestrictionOn{29};
inline constexpr RecordField<float> kRestrictionPercent{30};
inline constexpr RecordField<BYTE> kLegacyConverted{34};
inline constexpr std::size_t kSellDefaults = 35;
inline constexpr RecordField<DWORD> kFallBackBoundStyle{39};
}  // namespace settings_field

using SettingsRecord = std::array<BYTE, kSettingsRecordSize>;

class CRichesManagerSetting : public CRecordFields<CRichesManagerSetting> {
public:
    CRichesManagerSetting();

    [[nodiscard]] std::span<const BYTE, kSettingsRecordSize> Bytes() const { return m_record; }
    [[nodiscard]] std::span<BYTE, kSettingsRecordSize> MutableBytes() { return m_record; }

    // The settings of the account now current: the record goes back to its defaults first, so
    // an account without a file never takes over the previous account's values. Fund id 0
    // leaves the defaults and no file.
    void LoadForAccount(std::int64_t fundId);
    // Reads the kept file over the record; a missing or foreign file leaves it as it is.
    void Load();
    // False when there is no file to write or the write failed (the old file then stays); a
    // failed write is told through the notice, once until a write succeeds again.
    bool Save();
    // Tells the user of a write that failed with the text of its box: the open view shows it.
    void SetSaveFailureNotice(std::function<void(const std::string& text)> notice)
    {
        m_saveFailureNotice = std::move(notice);
    }
    [[nodiscard]] const std::string& FilePath() const { return m_path; }

    // Without a server clock (no data manager) the resubmit count cannot be changed.
    void SetServerClock(const CPolicyClock* clock) { m_clock = clock; }

    void SetImportInfo(int markA, int markB);
    void SetTransferInfo(DWORD date, DWORD time);
    void GetTransferInfo(DWORD& date, DWORD& time) const;
    [[nodiscard]] int GetConciseMode() const { return static_cast<int>(Get(settings_field::kConciseMode)); }
    // Each setter saves; false when that failed.
    bool SetConciseMode(int mode);
    [[nodiscard]] BYTE GetResubmitCount() const { return Get(settings_field::kResubmitCount); }
    // Only the low byte counts; above 20 it is 20.
    bool SetResubmitCount(int count);
    void GetResubmitTime(DWORD& date, DWORD& time) const;
    void GetSubmitRestriction(BYTE& on, float& percent) const;
    // Ignored unless 0.00001 <= percent <= 100.
    bool SetSubmitRestriction(BYTE on, float percent);
    [[nodiscard]] BYTE GetLegacyConverted() const { return Get(settings_field::kLegacyConverted); }
    void SetLegacyConverted(BYTE converted);
    // Clamped before they are handed out.
    [[nodiscard]] std::span<const BYTE, kSellDefaultsSize> GetSellDefaults();
    bool SetSellDefaults(const std::array<BYTE, kSellDefaultsSize>* defaults);

    // The file: u32 15, the version in 11 bytes, u32 record length, the record. A "2.0" file
    // of length 102 fills the record, a "1.0" file of length 20 its first 20 bytes; any other
    // file leaves it. True when the head was one of the two versions.
    static bool ReadSettingsFile(std::span<const BYTE> file, SettingsRecord& record);
    [[nodiscard]] static std::vector<BYTE> SettingsFileBytes(const SettingsRecord& record);
    // One stop-loss, take-profit, extended fall-back and overtime condition at most, five of
    // each fall-back kind; none at all becomes one of each but the extended fall-back.
    static void ClampSellDefaults(std::span<BYTE, kSellDefaultsSize> defaults);

    // The settings object of the process.
    [[nodiscard]] static CRichesManagerSetting& Process();

private:
    void SetDefaults();

    SettingsRecord m_record{};
    std::string m_path;
    std::function<void(const std::string&)> m_saveFailureNotice;
    bool m_failureTold = false;
    const CPolicyClock* m_clock = nullptr;
};
