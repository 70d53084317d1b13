#include "Business/Corvana/TradeView/TradeViewSettings.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"

#include <string_view>

namespace {

constexpr std::string_view kSection = "CTradeView";
constexpr std::string_view kLeftWidthKey = "LeftWndWidth";
constexpr std::string_view kLockMinuteKey = "LockMinute";
constexpr int kDefaultLeftWidthAt96 = 170;
// Narrower than this the tree is useless; wider than the upper bound no screen shows it.
constexpr int kMinimumLeftWidthAt96 = 30;
constexpr int kMaximumLeftWidthAt96 = 10'000;
constexpr int kDefaultLockMinutes = 30;
constexpr int kMaximumLockMinutes = 24 * 60;
constexpr std::string_view kDealSection = "DealReport";
constexpr std::string_view kCursorKey = "poststr";
// The cursor was read into a 260-byte buffer.
constexpr std::size_t kCursorBytes = 260;

}  // namespace

std::string TradeViewProfilePath()
{
    return plat::UserConfigFolder() + "win.ini";
}

int DefaultTreeWidth(int dpi)
{
    return ScaleByDpi(kDefaultLeftWidthAt96, dpi);
}

STradeViewSettings ReadTradeViewSettings(const std::string& profile, int dpi)
{
    STradeViewSettings s;
    const int defaultWidth = DefaultTreeWidth(dpi);
    // A missing key reads as -1, out of range like any other unusable value.
    s.leftWidth = plat::GetProfileInt(profile, kSection, kLeftWidthKey, -1);
    s.leftWidthKept =
        s.leftWidth > ScaleByDpi(kMinimumLeftWidthAt96, dpi) && s.leftWidth <= ScaleByDpi(kMaximumLeftWidthAt96, dpi);
    if (!s.leftWidthKept)
        s.leftWidth = defaultWidth;
    // Read as unsigned, as it is written: a negative text is a huge number, out of range.
    const auto minutes =
        static_cast<unsigned>(plat::GetProfileInt(profile, kSection, kLockMinuteKey, kDefaultLockMinutes));
    s.lockMinutes = minutes >= 1 && minutes <= kMaximumLockMinutes ? minutes : kDefaultLockMinutes;
    return s;
}

void WriteTradeViewSettings(const std::string& profile, const STradeViewSettings& settings)
{
    (void)plat::WriteProfileString(profile, kSection, kLeftWidthKey, std::to_string(settings.leftWidth));
    (void)plat::WriteProfileString(profile, kSection, kLockMinuteKey, std::to_string(settings.lockMinutes));
}

std::string ReadTradeCursor(const std::string& profile)
{
    // The profile speaks UTF-8; the limit counts code-page bytes, never splitting a character.
    return plat::GbkToUtf8(
        plat::Utf8ToGbkCut(plat::GetProfileString(profile, kDealSection, kCursorKey, ""), kCursorBytes - 1));
}
