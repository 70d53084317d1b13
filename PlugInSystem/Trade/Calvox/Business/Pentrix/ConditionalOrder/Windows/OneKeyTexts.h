#pragma once

// The texts of the one-key operations dialog that do not need a window: the full description of
// a group's orders, the progress line of a step and the words of each mode.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <string>

// What the dialog does to its ticked groups.
enum class EOneKeyMode : int { Submit = 0, Restart = 1, Stop = 2, StopAndDelete = 3, Delete = 4 };
inline constexpr int kOneKeyModeCount = 5;

struct SOneKeyModeTexts {
    const char* title;        // null: the dialog's own
    const char* confirm;      // null: the dialog's own
    const char* instruction;  // null: the dialog's own
    const char* empty;        // the tip when nothing is listed
    const char* noneTicked;   // the tip when nothing is ticked
};
[[nodiscard]] const SOneKeyModeTexts& OneKeyModeTexts(EOneKeyMode mode);

// Buy and reverse-repo groups: funds and time window, then every order; a stock sell group:
// every order with its quote modes. Lines are separated by "\r\n"; empty for other groups.
[[nodiscard]] std::string OneKeyGroupDescription(const SPolicyGroup& group, bool concise);

enum class EOneKeyStep { Submitting, Submitted, StoppingAndDeleting, StoppedAndDeleted, Deleting, Deleted };
// "组号：<no>买卖方：<买|卖>" and the step's ending.
[[nodiscard]] std::string OneKeyProgressText(const SPolicyGroup& group, EOneKeyStep step);
