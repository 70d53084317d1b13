#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"

#include "support/ScriptedPresenter.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(ProductChoice, StartsOnStocksAndTakesTheClickedProduct)
{
    ScriptedPresenter presenter;
    struct Case {
        int clicked;  // 0: none
        int value;
    };
    for (const Case& c : {Case{0, 0}, Case{CDlgStkTypeChoose::kRepoId, 1}, Case{CDlgStkTypeChoose::kStockId, 0}}) {
        CDlgStkTypeChoose dialog(nullptr);
        presenter.RunNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "请选择");
            EXPECT_TRUE(qobject_cast<QRadioButton*>(d.GetDlgItem(CDlgStkTypeChoose::kStockId))->isChecked());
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

}  // namespace
