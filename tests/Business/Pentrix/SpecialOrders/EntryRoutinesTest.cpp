/*
 * Checks the shared entry helpers on their own, without an order view: cleaning of a code text,
 * the change handler of a code edit, quantity and market tests, spin arithmetic and the filling of
 * the shareholder combo. Most are plain functions fed from tables of cases. The code edit handler
 * is tried on a real QLineEdit connected to its textChanged signal, and the combo is filled from
 * the records of a test manager.
 */
#include "Common/Controls/EntryRoutines.h"

#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace entry_routines;

TEST(EntryRoutines, CodeTextIsCutThenStrippedOneCharacterAtATime)
{
    struct Case {
        const char* text;
        std::optional<std::string> cleaned;
    };
    // No value means the text can stay as it is. One call removes only the first character that is
    // not a digit, so "12a4b6" still holds its "b" afterwards and needs another pass.
    const Case cases[] = {
        {"1234567", "123456"},    {"12a4b6", "124b6"}, {"12 45", "1245"},
        {"123456", std::nullopt}, {"", std::nullopt},  {"ab", "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanedCodeText(c.text), c.cleaned) << c.text;
}

TEST(EntryRoutines, CodeEditClearsAlwaysAndLooksUpSixDigitsOnly)
{
    QLineEdit edit;
    std::vector<std::string> steps;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] {
        HandleCodeEditChange(
            &edit, [&] { steps.emplace_back("clear"); }, [&](const std::string& code) { steps.push_back(code); });
    });
    edit.setText("11x30017");  // cut to 6, then the letter goes, leaving five digits
    EXPECT_EQ(edit.text(), "11300");
    // Rewriting the text adds no second clear, and five digits start no lookup.
    EXPECT_EQ(steps, (std::vector<std::string>{"clear"}));
    edit.setText("113001");
    // The list still holds the first clear. The full code adds another clear and then the lookup,
    // in that order, so old data is gone before the new code is asked for.
    EXPECT_EQ(steps, (std::vector<std::string>{"clear", "clear", "113001"}));
    EXPECT_EQ(edit.selectedText(), "113001");
}

TEST(EntryRoutines, PlainQuantityTextIsAtMostTenDigits)
{
    struct Case {
        const char* text;
        bool plain;
    };
    // The length counts, not the value: "00000000001" equals 1 but has eleven digits and is
    // refused. Empty text passes, so callers must test for it separately.
    const Case cases[] = {
        {"", true},      {"0", true},  {"1234567890", true}, {"12345678901", false}, {"00000000001", false},
        {"12.5", false}, {"-1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainQuantityText(c.text), c.plain) << c.text;
}

TEST(EntryRoutines, StockAccountMarketsCompareTheLowByte)
{
    // 0x100 | '1' is 0x131; its low byte 0x31 is '1', so it still counts as that market.
    for (const int market : std::initializer_list<int>{'0', '1', '2', '3', 'B', 0x100 | '1'})
        EXPECT_TRUE(IsStockAccountMarket(market)) << market;
    for (const int market : std::initializer_list<int>{'4', '5', '6', 'A', 'b', 0})
        EXPECT_FALSE(IsStockAccountMarket(market)) << market;
}

TEST(EntryRoutines, SpinStepsKeepTheTypeMinimumsAndNeverGoNegative)
{
    struct Case {
        const char* text;
        double step;
        int delta;
        int kind;
        std::optional<std::string_view> quantityType;
        const char* result;
    };
    // Kind 1 steps a quantity, kind 2 a price. 5 - 10 stops at 0. For type W, 100 - 100 is raised
    // to 200, and empty text counts as 0, so 0 + 1 also gives 200. For type J, 150 - 100 = 50 is
    // raised to 100. Without a type there is no minimum and 100 - 100 stays 0.
    const Case cases[] = {
        {"10", 10, 1, 1, "0", "20"},
        {"5", 10, -1, 1, "0", "0"},
        {"100", 100, -1, 1, "W", "200"},
        {"150", 100, -1, 1, "J", "100"},
        {"", 1, 1, 1, "W", "200"},
        {"100", 100, -1, 1, std::nullopt, "0"},
        {"10.50", 0.01, -1, 2, std::nullopt, "10.49"},
        {"0.005", 0.01, -1, 2, std::nullopt, "0.00"},
        {"10.555", 0.001, 1, 2, std::nullopt, "10.556"},
    };
    // Quantity rows are passed "%.2f" as well, yet their results have no decimals: the format
    // matters for prices only.
    for (const Case& c : cases)
        EXPECT_EQ(StepSpinValue(c.text, c.step, c.delta, c.kind, c.kind == 2 && c.step < 0.01 ? "%.3f" : "%.2f",
                                c.quantityType),
                  c.result)
            << c.text << " " << c.delta;
}

TEST(EntryRoutines, ShareholderComboListsTheNamedStockMarketsWithTheirRecordIndex)
{
    order_view_test::OrderViewManager manager;  // records: Shanghai, Shenzhen, Beijing, market 6
    QComboBox combo;
    combo.addItem("old");
    FillShareholderAccountCombo(&combo, &manager, manager.GetCurrentAccount());
    // "old" is gone and the record of market 6 is skipped, which leaves three of the four.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "沪A A123456789");
    EXPECT_EQ(combo.itemText(2), "北京 B000000001");
    EXPECT_EQ(combo.itemData(2).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    FillShareholderAccountCombo(&combo, &manager, nullptr);
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
