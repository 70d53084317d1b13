#pragma once

// The checks the buy-group dialog runs before it saves a group or confirms a submission, and
// the header and order values a passing check writes into the group. They read what the
// dialog's controls hold (SBuyGroupForm) and show each refusal in a box owned by the dialog.
// UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <optional>
#include <string>

class CRichesManagerSetting;
class IBuyItemLookups;
class SPolicyGroup;

// The dialog's controls as the checks read them.
struct SBuyGroupForm {
    HWND owner = kNullHwnd;       // the dialog: every box belongs to it
    int mode = 0;                 // the dialog's mode
    bool allPeriods = false;      // the list that opened the dialog shows all periods
    std::string shanghaiAccount;  // the combos' texts, "A123456789(沪)"
    std::string shenzhenAccount;
    std::string funds;          // units of 10,000 yuan
    std::optional<DWORD> date;  // yyyymmdd; nothing when the picker holds no date
    int period = -1;            // the period combo's index, -1 for none
    bool timeCombos = true;
    DWORD begin = 0, end = 0;  // hhmm00
    std::string windowText;    // "HH:MM-HH:MM"
};

// What the checks read besides the form: the data manager's lookups (null: none) and the
// account's settings (null: none, no restriction and no resubmits).
struct SBuyGroupCheckContext {
    const IBuyItemLookups* lookups = nullptr;
    const CRichesManagerSetting* settings = nullptr;
};

// Every check in order; the first that fails shows its text and answers false (the group keeps
// what was written before it). On success the header and every order carry the form's values.
[[nodiscard]] bool ValidateGroup(SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context);
// The chosen date against the submit date and the calendar; a refused date is set back to the
// submit date in the form. Without lookups or a date it refuses without a text.
[[nodiscard]] bool CheckChosenTradeDate(const SPolicyGroup& group, SBuyGroupForm& form,
                                        const SBuyGroupCheckContext& context);
// A stock group dated after the submit date: the previous closes must be confirmed on the day.
void WarnFutureDate(const SPolicyGroup& group, const SBuyGroupForm& form, const SBuyGroupCheckContext& context);
[[nodiscard]] bool CheckCanSubmit(HWND owner, const IBuyItemLookups* lookups, EGroupKind kind);
// The group's trade date must be the submit date of its kind; a box tells otherwise.
[[nodiscard]] bool CheckSubmitDate(HWND owner, const SPolicyGroup& group, const IBuyItemLookups& lookups);
// The dialog's 确认提交: submitting open and the group dated for today's submissions.
[[nodiscard]] bool ConfirmSubmission(HWND owner, const SPolicyGroup& group, const IBuyItemLookups* lookups);
