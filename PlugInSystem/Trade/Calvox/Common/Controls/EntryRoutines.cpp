/*
 * Cleans what is typed into code and quantity edits, steps spin values and fills the shareholder
 * list. The text functions decide what a text should become, and the widget functions write it
 * back. A write back raises the edit's change signal again, so a text with several faults is
 * cleaned over several nested changes until it may stay.
 */
#include "Common/Controls/EntryRoutines.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace entry_routines {

namespace {

constexpr std::size_t kCodeLength = 6;
constexpr std::size_t kQuantityDigits = 10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> CleanedCodeText(std::string_view text)
{
    // The length is cut before digits are checked: "12a4567" first becomes "12a456", and the
    // change this raises makes it "12456".
    if (text.size() > kCodeLength)
        return std::string(text.substr(0, kCodeLength));
    return StripNonDigitText(text);
}

std::optional<std::string> StripNonDigitText(std::string_view text)
{
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return !IsDigit(c); });
    if (bad == text.end())
        return std::nullopt;
    std::string cleaned(text);
    cleaned.erase(static_cast<std::size_t>(bad - text.begin()), 1);
    return cleaned;
}

bool IsPlainQuantityText(std::string_view text)
{
    return text.size() <= kQuantityDigits && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsStockAccountMarket(int market)
{
    // The bits above the low byte are dropped, so 0x130 counts as '0'.
    const char low = static_cast<char>(market & 0xFF);
    return low == '0' || low == '1' || low == '2' || low == '3' || low == 'B';
}

std::string StepSpinValue(std::string_view text, double step, int delta, int kind, const char* priceFormat,
                          std::optional<std::string_view> quantityType)
{
    // Text that is no number, the empty text included, counts as 0.
    const auto current = static_cast<float>(std::atof(std::string(text).c_str()));
    const auto stepF = static_cast<float>(step);
    // Stepping 10.50 down by 0.01 gives about 10.4901, printed as 10.49. For whole numbers the
    // small addition keeps a float just under the result from being truncated to one less.
    float value = delta > 0 ? current + stepF : current - stepF + 0.0001f;
    // The minimum holds for steps in both directions: an empty "W" quantity stepped up by 100
    // becomes 200.
    if (quantityType && *quantityType == "W" && value < 200)
        value = 200;
    else if (quantityType && *quantityType == "J" && value < 100)
        value = 100;
    if (value < 0)
        value = 0;
    char buffer[64];
    // The limit is compared in double because a float cannot hold 2147483647 exactly, and
    // converting a larger value to int is undefined.
    if (kind == 1)
        // A field of ten digits holds more than an int: the step stops at the largest.
        std::snprintf(buffer, sizeof buffer, "%d",
                      static_cast<int>(std::min(static_cast<double>(value), 2147483647.0)));
    else
        std::snprintf(buffer, sizeof buffer, priceFormat != nullptr ? priceFormat : "%.2f", static_cast<double>(value));
    return buffer;
}

void HandleCodeEditChange(QLineEdit* edit, const std::function<void()>& clear,
                          const std::function<void(const std::string&)>& lookUp)
{
    if (edit == nullptr)
        return;
    const std::string text = edit->text().toStdString();
    if (const std::optional<std::string> cleaned = CleanedCodeText(text)) {
        // The nested change has already handled the cleaned text when this returns, so going on
        // here would work with the outdated one.
        edit->setText(QString::fromStdString(*cleaned));
        return;
    }
    // The form is cleared on each accepted change, also below 6 digits, so results of an earlier
    // code do not stay beside a partly typed one.
    clear();
    if (text.size() == kCodeLength) {
        edit->selectAll();
        lookUp(text);
    }
}

bool StripNonDigitChar(QLineEdit* edit)
{
    const std::optional<std::string> stripped = StripNonDigitText(edit->text().toStdString());
    if (stripped)
        edit->setText(QString::fromStdString(*stripped));
    return stripped.has_value();
}

void FillShareholderAccountCombo(QComboBox* combo, ITradeBusiWndManager* manager, SAccountInfo* account)
{
    if (combo == nullptr)
        return;
    // Clearing comes before the other null checks, so a missing manager or account leaves an empty
    // list, not the old one.
    combo->clear();
    if (manager == nullptr || account == nullptr)
        return;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        const std::string& market = record.marketCode;
        std::string marketName;
        // The length test must come first, as market[0] stands for the whole code only when it has
        // one character.
        if (market.size() != 1 || !IsStockAccountMarket(market[0]) || !manager->GetMarketName(market[0], &marketName))
            continue;
        // Skipped records make the combo's positions differ from the record indexes, so the index
        // travels as item data.
        combo->addItem(QString::fromStdString(marketName + " " + record.shareholderAccount), i);
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace entry_routines
