#pragma once

// The buy-group dialog's rules as plain functions: its caption, the time windows of a K-line
// period and the one that holds a group's times, the minutes an hour offers, the funds texts
// and the limit-submit price.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SPolicyGroup;
class STradeSignalItem;

namespace commit_policy {

inline constexpr int kMaxItems = 15;
// The hours (hhmmss) a new group starts with: the trading session, to 15:30 for reverse repos.
inline constexpr DWORD kSessionBegin = 93000;
inline constexpr DWORD kSessionEnd = 150000;
inline constexpr DWORD kRepoSessionEnd = 153000;

// Modes of the dialog.
enum Mode : int { kAddMode = 0, kModifyMode = 1, kSubmitMode = 2, kViewMode = 3, kLockedMode = 8 };

[[nodiscard]] std::string ModeText(int mode);
[[nodiscard]] std::string Caption(int mode, std::int32_t groupNo);

// "HH:MM-HH:MM" texts of the period (0 day to 3 thirty minutes); none for another period.
[[nodiscard]] std::vector<std::string> TimeWindows(int period, EGroupKind kind);
// The window that holds the times (hhmmss): the first that does, unless it ends at 15:00,
// when a later one that holds them too may take its place; 0 when none does.
[[nodiscard]] int ContainingWindow(const std::vector<std::string>& windows, DWORD begin, DWORD end);
// The index of the window with the text (letters without case), 0 when none has it.
[[nodiscard]] int WindowIndexOfText(const std::vector<std::string>& windows, std::string_view text);
// The window text's begin and end; false unless it has the 11 characters "HH:MM-HH:MM".
[[nodiscard]] bool SplitWindow(std::string_view text, int& beginHour, int& beginMinute, int& endHour, int& endMinute);
// The minutes an hour offers: 9 from 30, 15 only 00 (repos to 30), others 00 to 59.
[[nodiscard]] std::vector<std::string> Minutes(std::string_view hour, EGroupKind kind);

// Funds in units of 10,000 yuan with the format, every trailing '0' removed and the point with
// them when no digit follows it: 120,000 yuan is "12", 123,450 "12.345", none "0".
[[nodiscard]] std::string FundsInTenThousands(double yuan, const char* format);
[[nodiscard]] std::string ReferenceText(double referenceYuan, EGroupKind kind);

// The price (x10,000) at or under which a first position is not submitted while the day's
// fall reaches the percent; 0 with the restriction off or a percent outside (0, 100].
[[nodiscard]] std::int64_t LimitSubmitPrice(std::int64_t preClose, bool restrictionOn, float percent);

// An order already handed to the server, a first-position order, and an order's stock code.
[[nodiscard]] bool IsSubmitted(const STradeSignalItem& item);
[[nodiscard]] bool IsFirstPosition(const STradeSignalItem& item);
[[nodiscard]] std::string CodeOf(const STradeSignalItem& item);

}  // namespace commit_policy
