/*
 * Converts the quantity settings to and from their file bytes, builds the path of an account's
 * file, and steps or checks the values edited in the settings dialog. Loading reads the file and
 * then judges each field by itself, so a missing file or a bad field ends in defaults and not in
 * an error. Saving is the reverse path and does report failure. Reader and writer share the same
 * offsets, which have to change together.
 */
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"

#include "Common/Utility/LittleEndian.h"
#include "Platform/FileIo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kModeOffset = 0;
constexpr std::size_t kQuantityOffset = 4;
constexpr std::size_t kRatioOffset = 8;
// Ties the last offset to the record size, so a change to one without the other does not compile.
static_assert(kRatioOffset + 4 == kFlashOrderSettingsSize);

constexpr const char* kFileName = "FlashOrderSetting.dat";
constexpr std::int32_t kFlashQuantityStep = 100;
constexpr std::int32_t kSpunQuantityMinimum = 10;

// When the bytes run out the field is left untouched, which is how a short file keeps the default
// already in it.
bool ReadField(std::span<const BYTE> bytes, std::size_t offset, std::int32_t& field)
{
    if (bytes.size() < offset + 4)
        return false;
    field = static_cast<std::int32_t>(le::Get32(bytes.data() + offset));
    return true;
}

}  // namespace

void WriteFlashOrderSettings(const FlashOrderSettings& settings, std::span<BYTE, kFlashOrderSettingsSize> out)
{
    le::Put32(out.data() + kModeOffset, static_cast<DWORD>(settings.mode));
    le::Put32(out.data() + kQuantityOffset, static_cast<DWORD>(settings.quantity));
    le::Put32(out.data() + kRatioOffset, static_cast<DWORD>(settings.ratio));
}

FlashOrderSettings ReadFlashOrderSettings(std::span<const BYTE> bytes)
{
    const FlashOrderSettings defaults;
    FlashOrderSettings read;
    // The range test runs only for a field that was really read. Mode 1, quantity -5 and ratio 30
    // give mode 1, quantity 0 and ratio 30: one bad field does not discard the others.
    if (ReadField(bytes, kModeOffset, read.mode) && read.mode != 0 && read.mode != 1)
        read.mode = defaults.mode;
    if (ReadField(bytes, kQuantityOffset, read.quantity) && (read.quantity < 0 || read.quantity > kFlashQuantityLimit))
        read.quantity = defaults.quantity;
    if (ReadField(bytes, kRatioOffset, read.ratio) && (read.ratio < 1 || read.ratio > kFlashRatioLimit))
        read.ratio = defaults.ratio;
    return read;
}

std::string FlashOrderSettingsPath(const std::string& programFolder, std::int64_t fundId)
{
    // The fund id is printed as digits only, so no id names another folder.
    if (fundId == 0 || programFolder.empty())
        return {};
    // The check above also guarantees that back() has a character to look at. A folder "/opt/app"
    // and fund id 42 give "/opt/app/UserData/42/FlashOrderSetting.dat".
    std::string folder = programFolder;
    if (folder.back() != '/')
        folder.push_back('/');
    return folder + "UserData/" + std::to_string(fundId) + "/" + kFileName;
}

FlashOrderSettings LoadFlashOrderSettings(const std::string& path)
{
    std::string bytes;
    if (path.empty() || !plat::ReadWholeFile(path, bytes, kFlashOrderSettingsSize * 16))
        return {};
    // Bytes after the first 12 are ignored, so a longer file that was read still loads.
    return ReadFlashOrderSettings(
        std::span(reinterpret_cast<const BYTE*>(bytes.data()), std::min(bytes.size(), kFlashOrderSettingsSize)));
}

bool SaveFlashOrderSettings(const std::string& path, const FlashOrderSettings& settings, plat::SWriteFailure* failure)
{
    plat::SWriteFailure unused;
    // Gives the code below one target to fill, whether or not the caller asked for the reason.
    plat::SWriteFailure& told = failure != nullptr ? *failure : unused;
    if (path.empty()) {
        told = {path, ENOENT, "no settings file for this account"};
        return false;
    }
    std::error_code ec;
    // The error code only keeps this call from throwing. If the folder is still missing, the write
    // below fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::array<BYTE, kFlashOrderSettingsSize> bytes{};
    WriteFlashOrderSettings(settings, bytes);
    return plat::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 told);
}

std::int32_t StepFlashQuantity(std::int32_t quantity, int direction)
{
    // Held in 64 bits so that adding a step near the 32-bit maximum cannot overflow before the
    // clamp. From 50 an up step gives 150, while a down step gives 0, which the clamp lifts to 10.
    std::int64_t stepped = quantity;
    if (direction > 0)
        stepped += kFlashQuantityStep;
    else
        stepped = stepped < kFlashQuantityStep ? 0 : stepped - kFlashQuantityStep;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, kSpunQuantityMinimum, kFlashQuantityLimit));
}

std::int32_t StepFlashRatio(std::int32_t ratio, int direction)
{
    // A down step from 1 reaches 0 and is clamped back to 1, so the arrow simply stops there.
    std::int64_t stepped = ratio;
    if (direction > 0)
        ++stepped;
    else if (stepped != 0)
        --stepped;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, 1, kFlashRatioLimit));
}

const char* FlashSettingsRefusal(const FlashOrderSettings& settings)
{
    // A quantity of 0 is accepted when typed, although the arrows never go below 10.
    if (settings.mode == static_cast<std::int32_t>(EFlashQuantityMode::Fixed) &&
        (settings.quantity < 0 || settings.quantity > kFlashQuantityLimit))
        return "固定股数为 0 ~ 1000000之间的整数！";
    if (settings.mode == static_cast<std::int32_t>(EFlashQuantityMode::Ratio) &&
        (settings.ratio <= 0 || settings.ratio > kFlashRatioLimit))
        return "固定比例为 1 ~ 100之间的整数！";
    return nullptr;
}
