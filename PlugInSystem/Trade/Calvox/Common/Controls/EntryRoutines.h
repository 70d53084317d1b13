#pragma once

// The entry steps every special order window shares: the code edit's cleaning and look-up, the
// digits-only quantity edits, the shareholder list of the stock markets and the spin arrows'
// stepping. The text rules are plain functions; the widget steps apply them to an edit or a
// combo. UI thread for the widget steps.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ITradeBusiWndManager;
class QComboBox;
class QLineEdit;
class SAccountInfo;

namespace entry_routines {

// The code edit after one change: at most 6 characters, and one non-digit removed per change
// (the write back raises the next change). Empty when the text may stay as it is.
[[nodiscard]] std::optional<std::string> CleanedCodeText(std::string_view text);
// The first non-digit removed; empty when there is none.
[[nodiscard]] std::optional<std::string> StripNonDigitText(std::string_view text);
// Digits only and at most 10 of them (the empty text passes): longer texts overflow the order's
// quantity field.
[[nodiscard]] bool IsPlainQuantityText(std::string_view text);
// The markets whose shareholder accounts trade stocks: '0', '1', '2', '3' and 'B' (the low byte
// of market counts).
[[nodiscard]] bool IsStockAccountMarket(int market);
// One press of a spin arrow (delta > 0 up, else down) on text, in 32-bit arithmetic like the
// fields it steps: down subtracts the step and adds 0.0001, so that a value typed with a
// fraction keeps it. quantityType: the security's type when the edit is a quantity ("W" never
// below 200, "J" below 100). Never negative; kind 1 writes a whole number, kind 2 priceFormat.
[[nodiscard]] std::string StepSpinValue(std::string_view text, double step, int delta, int kind,
                                        const char* priceFormat, std::optional<std::string_view> quantityType);

// The code edit's change: a cut or a removed non-digit is written back (which raises the change
// again); digits only clear the form, and 6 of them are selected and looked up.
void HandleCodeEditChange(QLineEdit* edit, const std::function<void()>& clear,
                          const std::function<void(const std::string&)>& lookUp);
// Removes the first non-digit of the edit's text; false when there was none.
bool StripNonDigitChar(QLineEdit* edit);
// The account's shareholder records of the stock markets the manager can name, as "<market name>
// <account>" with the record's index as item data; the first is selected.
void FillShareholderAccountCombo(QComboBox* combo, ITradeBusiWndManager* manager, SAccountInfo* account);

}  // namespace entry_routines
