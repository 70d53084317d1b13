/*
 * Runs the modal dialog that asks for the kind of product, first for the value it returns and then
 * for its layout at two dpi settings. The presenter takes a callback before DoModal; the callback
 * plays the user inside the modal loop and ends the dialog, after which the result is read.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"

#include "support/DpiHostScope.h"
#include "support/ScriptedPresenter.h"
#include "support/WholeControls.h"

#include <QCoreApplication>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

TEST(ProductChoice, StartsOnStocksAndTakesTheClickedProduct)
{
    ScriptedPresenter presenter;
    struct Case {
        int clicked;  // 0: none
        int value;
    };
    // Value 0 stands for stocks, which is also the result when nothing is clicked, and 1 for the
    // repo.
    for (const Case& c : {Case{0, 0}, Case{CDlgStkTypeChoose::kRepoId, 1}, Case{CDlgStkTypeChoose::kStockId, 0}}) {
        CDlgStkTypeChoose dialog(nullptr);
        presenter.RunNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "请选择");
            EXPECT_TRUE(qobject_cast<QRadioButton*>(d.GetDlgItem(CDlgStkTypeChoose::kStockId))->isChecked());
            // Stocks are checked from the start, so the repo is clicked first; otherwise the click
            // on stocks would change nothing and prove nothing.
            if (c.clicked == CDlgStkTypeChoose::kStockId)
                qobject_cast<QRadioButton*>(d.GetDlgItem(CDlgStkTypeChoose::kRepoId))->click();
            if (c.clicked != 0)
                qobject_cast<QRadioButton*>(d.GetDlgItem(c.clicked))->click();
            d.EndDialog(IDOK);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Value(), c.value) << c.clicked;
    }
}

// The dialog is laid out at the program's dpi as a whole: its text, margins and the radio buttons'
// marks grow together, every control shows whole, and the box keeps that size (ctest's
// PentrixTextOnAScaledScreen looks once more on a screen that Qt scales by 1.25).
class ProductChoiceAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(ProductChoiceAtDpi, ScalesItsMarginsAndMarksWithItsText)
{
    const int dpi = GetParam();
    // The dpi is set before the dialog is built, so that construction and layout both see it.
    DpiHostScope host(dpi);
    ScriptedPresenter presenter;
    CDlgStkTypeChoose dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        QWidget* widget = d.GetWidget();
        widget->show();
        QCoreApplication::processEvents();
        // Integer division drops the fraction: at 120 dpi the margin of 11 becomes 13 (13.75) and
        // the mark of 14 becomes 17 (17.5).
        EXPECT_EQ(widget->layout()->contentsMargins().left(), 11 * dpi / 96);
        for (const int id : {CDlgStkTypeChoose::kStockId, CDlgStkTypeChoose::kRepoId}) {
            auto* radio = qobject_cast<QRadioButton*>(d.GetDlgItem(id));
            QStyleOptionButton option;
            option.initFrom(radio);
            const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            EXPECT_EQ(mark.width(), 14 * dpi / 96) << id;
            EXPECT_EQ(mark.height(), 14 * dpi / 96) << id;
        }
        for (const std::string& cut : CutOrCoveredControls(*widget))
            ADD_FAILURE() << cut;
        // Equal minimum and maximum sizes are how Qt marks a window as fixed.
        EXPECT_EQ(widget->minimumSize(), widget->maximumSize()) << "a window manager would frame it to be resized";
        EXPECT_EQ(widget->size(), widget->minimumSize());
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(ProductChoice, ProductChoiceAtDpi, ::testing::Values(96, 120),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

}  // namespace
