#pragma once

// How the flash-order dialog fills the quantity when the maximum arrives, kept per fund
// account in "<program folder>UserData/<fund id>/FlashOrderSetting.dat": the 12 bytes below,
// little-endian, nothing else in the file.
//   0 i32 mode (0 a fixed quantity, 1 a ratio of the maximum)  4 i32 quantity  8 i32 ratio (%)
#include "Platform/CAtomicFile.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kFlashOrderSettingsSize = 12;
inline constexpr std::int32_t kFlashQuantityLimit = 1'000'000;
inline constexpr std::int32_t kFlashRatioLimit = 100;

enum class EFlashQuantityMode : std::int32_t { Fixed = 0, Ratio = 1 };

struct FlashOrderSettings {
    std::int32_t mode = 0;
    std::int32_t quantity = 0;
    std::int32_t ratio = 60;
    bool operator==(const FlashOrderSettings&) const = default;
};

void WriteFlashOrderSettings(const FlashOrderSettings& settings, std::span<BYTE, kFlashOrderSettingsSize> out);
// Up to 12 bytes over the defaults (a short file changes only the fields it holds); a field
// outside its range (mode 0 or 1, quantity 0 to 1,000,000, ratio 1 to 100) keeps its default,
// since a damaged file must not size an order.
[[nodiscard]] FlashOrderSettings ReadFlashOrderSettings(std::span<const BYTE> bytes);

// The file of a fund account under the program folder (ending with '/'); empty for fund id 0.
[[nodiscard]] std::string FlashOrderSettingsPath(const std::string& programFolder, std::int64_t fundId);
// The defaults when there is no path or no readable file.
[[nodiscard]] FlashOrderSettings LoadFlashOrderSettings(const std::string& path);
// Creates the folders and writes the file crash-safe; false, with the file and the reason in
// failure when given, when it could not be written.
bool SaveFlashOrderSettings(const std::string& path, const FlashOrderSettings& settings,
                            plat::SWriteFailure* failure = nullptr);

// The settings dialog's spin arrows (direction +1 or -1): the quantity in hundreds, held
// between 10 and 1,000,000; the ratio in ones, held between 1 and 100.
[[nodiscard]] std::int32_t StepFlashQuantity(std::int32_t quantity, int direction);
[[nodiscard]] std::int32_t StepFlashRatio(std::int32_t ratio, int direction);
// What the settings dialog's OK refuses, or null: only the chosen mode's field is checked.
[[nodiscard]] const char* FlashSettingsRefusal(const FlashOrderSettings& settings);
