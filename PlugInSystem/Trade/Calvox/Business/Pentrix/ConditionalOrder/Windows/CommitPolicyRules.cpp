/*
 * Turns a buy group's raw values into what its dialog shows and picks from: caption, time windows,
 * minutes, funds texts and a limit price. The functions keep no state, so they can be called in
 * any order. Windows travel as fixed-width "HH:MM-HH:MM" texts, which the parsing reads by
 * character position, while times to compare are hhmmss numbers. A window is chosen by its index
 * in the list TimeWindows returns, so the order of those lists matters.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Platform/AsciiCase.h"

#include <cmath>
#include <cstdio>

namespace commit_policy {
namespace {

constexpr DWORD kCloseTime = 150000;

// Reads the first five characters unchecked, so the caller must ensure the length: "09:30" gives 9
// * 10000 + 30 * 100 = 93000.
DWORD WindowTime(std::string_view text)
{
    return static_cast<DWORD>(((text[0] - '0') * 10 + (text[1] - '0')) * 10000 +
                              ((text[3] - '0') * 10 + (text[4] - '0')) * 100);
}

bool IsTwoDigits(std::string_view text)
{
    return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
}

}  // namespace

std::string ModeText(int mode)
{
    switch (mode) {
    case kAddMode: return "添加条件单";
    case kModifyMode:
    case kLockedMode: return "修改条件单";
    case kSubmitMode: return "提交条件单";
    case kViewMode: return "查看条件单";
    default: return {};
    }
}

std::string Caption(int mode, std::int32_t groupNo)
{
    const std::string text = ModeText(mode);
    // A negative number, the store's "no number", reads as a large unsigned value here too.
    const auto number = static_cast<std::uint32_t>(groupNo);
    // 10000 is the last number the caption shows; 0 is shown as well.
    if (number >= 10001)
        return text + "（无组号）";
    char caption[96];
    std::snprintf(caption, sizeof caption, "%s（组号：%u）", text.c_str(), number);
    return caption;
}

std::vector<std::string> TimeWindows(int period, EGroupKind kind)
{
    // Windows are sorted by begin, then by end. ContainingWindow depends on this, since the last
    // match it reaches among those ending at 15:00 is then the one that begins latest.
    const bool repo = kind == EGroupKind::Repo;
    switch (period) {
    case 0: return {repo ? "09:30-15:30" : "09:30-15:00"};
    case 1:
        if (repo)
            return {"09:30-11:30", "09:30-15:30", "13:00-15:00", "13:00-15:30"};
        return {"09:30-11:30", "09:30-15:00", "13:00-15:00"};
    case 2:
        if (repo)
            return {"09:30-10:30", "09:30-15:30", "10:30-11:30", "10:30-15:30",
                    "13:00-14:00", "13:00-15:30", "14:00-15:00", "14:00-15:30"};
        return {"09:30-10:30", "09:30-15:00", "10:30-11:30", "10:30-15:00",
                "13:00-14:00", "13:00-15:00", "14:00-15:00"};
    case 3:
        if (repo)
            return {"09:30-10:00", "09:30-15:30", "10:00-10:30", "10:00-15:30", "10:30-11:00", "10:30-15:30",
                    "11:00-11:30", "11:00-15:30", "13:00-13:30", "13:00-15:30", "13:30-14:00", "13:30-15:30",
                    "14:00-14:30", "14:00-15:30", "14:30-15:00", "14:30-15:30"};
        return {"09:30-10:00", "09:30-15:00", "10:00-10:30", "10:00-15:00", "10:30-11:00",
                "10:30-15:00", "11:00-11:30", "11:00-15:00", "13:00-13:30", "13:00-15:00",
                "13:30-14:00", "13:30-15:00", "14:00-14:30", "14:00-15:00", "14:30-15:00"};
    default: return {};
    }
}

int ContainingWindow(const std::vector<std::string>& windows, DWORD begin, DWORD end)
{
    // For stock period 2 and the times 140000 to 150000, the matches are indexes 1, 3, 5 and 6,
    // all ending at 15:00, so the search runs on to 6, "14:00-15:00". For 93000 to 103000, index 0
    // ends earlier and stops the search at once. The result 0 can also mean no match or an empty
    // list.
    int taken = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].size() != 11)
            continue;
        const DWORD start = WindowTime(windows[i]);
        const DWORD stop = WindowTime(std::string_view(windows[i]).substr(6));
        if (begin >= start && stop >= end) {
            taken = static_cast<int>(i);
            if (stop != kCloseTime)
                break;
        }
    }
    return taken;
}

int WindowIndexOfText(const std::vector<std::string>& windows, std::string_view text)
{
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (plat::EqualsNoCase(windows[i], text))
            return static_cast<int>(i);
    return 0;
}

bool SplitWindow(std::string_view text, int& beginHour, int& beginMinute, int& endHour, int& endMinute)
{
    if (text.size() != 11)
        return false;
    const std::string_view parts[] = {text.substr(0, 2), text.substr(3, 2), text.substr(6, 2), text.substr(9, 2)};
    for (std::string_view part : parts)
        if (!IsTwoDigits(part))
            return false;
    // Written only after all four parts have passed, so a false return leaves the caller's values
    // untouched.
    int* out[] = {&beginHour, &beginMinute, &endHour, &endMinute};
    for (int i = 0; i < 4; ++i)
        *out[i] = (parts[i][0] - '0') * 10 + (parts[i][1] - '0');
    return true;
}

std::vector<std::string> Minutes(std::string_view hour, EGroupKind kind)
{
    // The hour is matched as text without a leading zero: "9" gives 30 to 59, "09" the full 60
    // minutes.
    int from = 0, to = 59;
    if (hour == "9")
        from = 30;
    else if (hour == "15")
        to = kind == EGroupKind::Repo ? 30 : 0;
    std::vector<std::string> minutes;
    for (int m = from; m <= to; ++m) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", m);
        minutes.emplace_back(text);
    }
    return minutes;
}

std::string FundsInTenThousands(double yuan, const char* format)
{
    char text[64];
    // The format must take one double and print decimals; with "%.0f", 1,000,000 yuan would print
    // "100" and be stripped to "1".
    std::snprintf(text, sizeof text, format, yuan / 10000.0);
    std::string shown = text;
    while (!shown.empty() && shown.back() == '0')
        shown.pop_back();
    // A whole number ends at its last digit ("12", "0"), never at a bare point.
    if (!shown.empty() && shown.back() == '.')
        shown.pop_back();
    return shown;
}

std::string ReferenceText(double referenceYuan, EGroupKind kind)
{
    char text[96];
    // Repos show four decimals, exact to one yuan. Others round up to the next 100 yuan, so the
    // minimum shown is not too low: 12,345 yuan becomes 124 hundreds, "1.24".
    if (kind == EGroupKind::Repo)
        std::snprintf(text, sizeof text, "参考：不能小于%.4f万", referenceYuan * 0.0001);
    else
        std::snprintf(text, sizeof text, "参考：不能小于%.2f万", std::ceil(referenceYuan * 0.01) * 0.01);
    return text;
}

std::int64_t LimitSubmitPrice(std::int64_t preClose, bool restrictionOn, float percent)
{
    if (!restrictionOn || percent < 0.00001f || percent > 100.0f)
        return 0;
    const auto d =
        static_cast<std::int64_t>((1.0 - static_cast<double>(percent) * 0.01) * static_cast<double>(preClose));
    // Rounds to the nearest 100 units, one cent at this scale: a close of 123400 and 5 percent
    // give about 117230, then 117200, or 11.72 yuan.
    return (d + 50) / 100 * 100;
}

bool IsSubmitted(const STradeSignalItem& item)
{
    return item.IsServerMarked();
}

bool IsFirstPosition(const STradeSignalItem& item)
{
    return item.PositionType() == EPositionType::First;
}

std::string CodeOf(const STradeSignalItem& item)
{
    return item.Text(signal_item_field::kStockCode);
}

}  // namespace commit_policy
