// The bond windows' display helpers: the price edit typed into as the investor does, the amount
// line, the names of the name column and the market choice.
#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Business/Lumeno/Display/BondPriceEdit.h"
#include "Business/Lumeno/LumenoTestKit.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Platform/Widgets/CDialog.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QTest>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace lumeno_test;

// The edit at (9, 3) holding text with the caret at caret: what typing keys leaves.
std::string TypeInto(const char* text, int caret, const char* keys, int maxLength = 9, int decimals = 3)
{
    lumeno::CPriceEdit edit;
    // The format goes in first, so the keys sent below are filtered by the limits of the case and
    // not by the edit's own defaults.
    edit.SetFormat(maxLength, decimals);
    edit.setText(text);
    // The caret is placed after setText because QLineEdit moves it to the end when its text is
    // set.
    edit.setCursorPosition(caret);
    // keyClicks sends the characters one at a time, so each is judged against the text left by
    // those before it: in ".5" after "12.3" the point is refused first, then the 5 still goes in.
    QTest::keyClicks(&edit, keys);
    return edit.text().toStdString();
}

TEST(BondPriceEdit, FiltersTypedCharactersByLengthDecimalsAndPoint)
{
    EXPECT_EQ(TypeInto("12.345", 6, "6"), "12.345");   // the decimals are full
    // Six of the nine places are used, and the three decimals limit what follows the point, not
    // what stands before it.
    EXPECT_EQ(TypeInto("12.345", 0, "9"), "912.345");  // before the point a digit goes in
    EXPECT_EQ(TypeInto("12.3", 4, ".5"), "12.35");     // a second point is dropped
    EXPECT_EQ(TypeInto("", 0, "1a2-b"), "12");         // letters and signs are dropped
    // Nine characters are the whole length, so the tenth is refused although no point or decimal
    // is involved.
    EXPECT_EQ(TypeInto("123456789", 9, "0"), "123456789");
    // Five of eight places are used here, so it is the limit of two decimals that stops the digit.
    EXPECT_EQ(TypeInto("12.34", 5, "5", 8, 2), "12.34");

    // An edit without SetFormat starts at 9 and 3, the same values TypeInto takes by default.
    lumeno::CPriceEdit edit;
    EXPECT_EQ(edit.MaxLength(), 9);
    EXPECT_EQ(edit.Decimals(), 3);
    edit.setText("12.345");
    edit.setCursorPosition(6);
    // Deleting has to work while the decimals are full, or a full price could not be corrected.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().toStdString(), "12.34");
}

TEST(BondPriceEdit, AcceptsWhatReplacesASelectionAndShanghaiHasEightAndTwo)
{
    // The whole text selected in a full edit: a digit replaces it.
    EXPECT_TRUE(lumeno::AcceptsPriceCharacter("123456789", 0, 9, '1', 9, 3));
    // This 8 is a number and not the character '8': a control code has to pass the filter too.
    EXPECT_TRUE(lumeno::AcceptsPriceCharacter("1.234", 0, 0, 8, 9, 3));
    EXPECT_EQ(lumeno::PriceEditFormatOfMarket('1').maxLength, 8);
    EXPECT_EQ(lumeno::PriceEditFormatOfMarket('3').decimals, 2);
    EXPECT_EQ(lumeno::PriceEditFormatOfMarket('0').maxLength, 9);
    EXPECT_EQ(lumeno::PriceEditFormatOfMarket('0').decimals, 3);
}

struct SAmountCase {
    const char* name;
    int quantity;
    double price;
    // Selects the wording as well: the cases with 10 read 张 and the one with 100 reads 股.
    int unit;
    const char* text;  // null: FALSE and the text untouched
    // Without it a quantity in units of 10 is valued at 100 apiece, whatever the price; with it
    // the price counts.
    bool atPrice = false;
};

// Worked amounts: 5 bonds give 5 x 100 = 500.00 although the price is 99.5, while 10 at their
// price give 10 x 118.31 = 1183.10. From 150 x 100 = 15000 the text changes to 1.50万, and 100 x
// 118.31 = 11831 is shown as 1.18万.
const SAmountCase kAmounts[] = {
    {"fiveBonds", 5, 99.5, 10, "5张\t金额：500.00元"},
    {"bondsInTenThousands", 150, 99.5, 10, "150张\t金额：1.50万元"},
    {"shares", 300, 12.34, 100, "300股\t金额：3702.00元"},
    {"bondsAtPrice", 10, 118.31, 10, "10张\t金额：1183.10元", true},
    {"bondsAtPriceInTenThousands", 100, 118.31, 10, "100张\t金额：1.18万元", true},
    {"noQuantity", 0, 100, 10, nullptr},
    {"priceNotANumber", 5, std::numeric_limits<double>::quiet_NaN(), 10, nullptr},
    {"negativePrice", 5, -1, 100, nullptr},
};

class BondAmountText : public ::testing::TestWithParam<SAmountCase> {};

TEST_P(BondAmountText, FollowsTheTable)
{
    // A marker no case produces, so a refused input that still wrote to the text would show.
    std::string text = "untouched";
    const BOOL ok = lumeno::FormatOrderAmountText(GetParam().quantity, GetParam().price, &text, GetParam().unit,
                                                  GetParam().atPrice);
    EXPECT_EQ(ok != FALSE, GetParam().text != nullptr);
    EXPECT_EQ(text, GetParam().text != nullptr ? GetParam().text : "untouched");
}

// The name field becomes part of the test name, so it must be unique and hold just letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, BondAmountText, ::testing::ValuesIn(kAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BondNameColumn, TakesTheFullNameOrTheNameWithItsSuffix)
{
    CTextTable table;
    // The table is parsed from GBK while the expected names are UTF-8, so the conversion is
    // covered as well.
    ASSERT_TRUE(table.Parse(plat::Utf8ToGbk("stkcode,market,stkname,stkfullname;"
                                            "019547,1,国债,24国债01;128001,0,转债,;131990,0,,;")));
    LumenoTestManager manager;
    std::map<int, std::string> names;
    // Row 0 is the heading. Row 1 has a full name, row 2 falls back to the short one, row 3 has
    // neither and row 7 lies beyond the table; the last two must leave no entry.
    const int rows[] = {1, 2, 3, 7};
    lumeno::FillSecurityNameColumn(table, rows, names, &manager);
    EXPECT_EQ(names, (std::map<int, std::string>{{1, "24国债01(质)"}, {2, "转债"}}));
    // Cleared so that the entry of the first call cannot satisfy the check after the second.
    names.clear();
    // Without a manager the name comes without its suffix.
    lumeno::FillSecurityNameColumn(table, rows, names, nullptr);
    EXPECT_EQ(names[1], "24国债01");
}

TEST(BondMarketChoice, ShenzhenForOkAndShanghaiOtherwise)
{
    EXPECT_EQ(lumeno::MarketOfChoice(IDOK), '0');
    EXPECT_EQ(lumeno::MarketOfChoice(IDCANCEL), '1');
    EXPECT_EQ(lumeno::MarketOfChoice(0), '1');

    ScriptedPresenter presenter;
    int templateId = 0;
    // The script is queued before ChooseMarket, which does not return until the dialog has ended.
    // It returns 0, which is not IDOK, so the '0' expected below has to come from the click.
    presenter.RunNextDialog([&templateId](CDialog& dialog) {
        // Read inside the script, while the dialog is still open, and checked after it has gone.
        templateId = static_cast<CMarketChooseDlg&>(dialog).TemplateId();
        static_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
        return 0;
    });
    EXPECT_EQ(lumeno::ChooseMarket(nullptr), '0');
    EXPECT_EQ(templateId, 1013);
    presenter.RunNextDialog([](CDialog& dialog) {
        static_cast<QAbstractButton*>(dialog.GetDlgItem(IDCANCEL))->click();
        return 0;
    });
    EXPECT_EQ(lumeno::ChooseMarket(nullptr), '1');
}

}  // namespace
