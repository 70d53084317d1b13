// The conditional-order settings file as another release or a damaged disk leaves it.
//
// Input: the 102-byte record held before the read (zero-padded when short), then the file's
// bytes. A recognised "2.0" file leaves the sell defaults clamped; the record written and read
// back must come back the same, and an unrecognised file must leave the record untouched.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "FuzzInput.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    SettingsRecord record{};
    const auto held = input.Bytes(kSettingsRecordSize);
    std::copy(held.begin(), held.end(), record.begin());
    const SettingsRecord before = record;
    const auto file = input.Rest();

    const bool recognised = CRichesManagerSetting::ReadSettingsFile(file, record);
    if (!recognised)
        CALVOX_FUZZ_CHECK(record == before);
    const bool version2 = recognised && file.size() >= 8 && std::memcmp(file.data() + 4, "2.0", 4) == 0;
    if (version2) {
        std::array<BYTE, kSellDefaultsSize> defaults{};
        std::copy_n(record.begin() + settings_field::kSellDefaults, kSellDefaultsSize, defaults.begin());
        const auto clamped = defaults;
        CRichesManagerSetting::ClampSellDefaults(defaults);
        CALVOX_FUZZ_CHECK(defaults == clamped);
    }

    const std::vector<BYTE> written = CRichesManagerSetting::SettingsFileBytes(record);
    CALVOX_FUZZ_CHECK(written.size() == 121);
    SettingsRecord again{};
    CALVOX_FUZZ_CHECK(CRichesManagerSetting::ReadSettingsFile(written, again));
    // The reread clamps the defaults, which a "1.0" or foreign file left as they were held.
    CRichesManagerSetting::ClampSellDefaults(
        std::span(record).subspan<settings_field::kSellDefaults, kSellDefaultsSize>());
    CALVOX_FUZZ_CHECK(again == record);
    return 0;
}
