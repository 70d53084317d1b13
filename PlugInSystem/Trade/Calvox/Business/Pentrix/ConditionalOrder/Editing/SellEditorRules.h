#pragma once

// The sell-condition editor's rules that need no window: its modes and steps, its title, the
// rounding of reference prices to the cent, the execution-state text of a condition entry and
// the minutes an hour of the effective window offers.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class SPolicyGroup;

// The ways the editor is opened. 2, 4, 7 and 8 are never passed.
namespace sell_editor_mode {
inline constexpr int kAdd = 0;
inline constexpr int kModify = 1;
inline constexpr int kView = 3;
inline constexpr int kConfirmSubmit = 5;
inline constexpr int kModifySubmitted = 6;
inline constexpr int kViewLocked = 9;
}  // namespace sell_editor_mode

// The sections, in the order the investor fills them in.
namespace sell_editor_step {
inline constexpr int kKeyInfo = 0;
inline constexpr int kQuoteMode = 1;
inline constexpr int kConditions = 2;
}  // namespace sell_editor_step

// "添加条件单（组号：12）": the mode's text and, for a valid group, its number ("无" for -1 and
// numbers above 9999).
[[nodiscard]] std::string SellEditorTitle(int mode, const SPolicyGroup* group);
// Only adding and modifying edit anything; the quote modes and the conditions are one step.
[[nodiscard]] bool IsSellSectionActive(int mode, int sectionStep, int currentStep);
// Modes in which a change counts as a modification of the group.
[[nodiscard]] bool SellModeTracksChanges(int mode);
// Modes that only look: no Save, no key-information button, Close centred (3 and 9).
[[nodiscard]] bool IsSellViewOnlyMode(int mode);

// A price in currency units scaled by 10,000 and rounded to the cent; 0 unless above 0. The
// value is taken in single precision first, as the stored prices were always computed.
[[nodiscard]] std::int64_t ScaledCentPrice(double value);

// The state of one condition entry for the panels' summary lines. status: the entry's status
// block (its state character at 1, its traded quantity at 4). submitTradeDate: the date a new
// group of the group's kind is submitted for now, absent without the data manager. Empty when
// show is false.
[[nodiscard]] std::string SellExecutionStateText(bool show, std::span<const BYTE> status, const SPolicyGroup& group,
                                                 std::optional<DWORD> submitTradeDate);

// The effective window's hours "9".."15" and, per hour, its minutes: from 30 at 9, only "00" at
// 15, else "00".."59".
[[nodiscard]] std::vector<std::string> EffectiveMinutes(int hour);
