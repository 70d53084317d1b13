/*
 * Drives the flash order settings dialog through its own controls and checks what it shows,
 * refuses and gives back. The fixture hands a script to the presenter before DoModal is called;
 * the script types into the fields and closes the dialog, and the modal result comes back through
 * Run. The settings are read from the dialog object only after it has closed.
 */
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "support/ScriptedPresenter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using FlashSetDlg = CFlashOrderSetDlg;

template <class T> T* Control(CDialog& dialog, int id)
{
    return dynamic_cast<T*>(dialog.GetDlgItem(id));
}

class FlashOrderSet : public ::testing::Test {
protected:
    int Run(CFlashOrderSetDlg& dialog, std::function<void(CDialog&)> script)
    {
        // Gives -1 while the script has left the dialog open, otherwise the result that closed it.
        // A script has to end with an accepted OK, a Cancel or EndDialog for Run to return a real
        // result.
        presenter.RunNextDialog([script](CDialog& d) {
            script(d);
            return d.IsModalRunning() ? -1 : d.GetModalResult();
        });
        return dialog.DoModal();
    }
    static void Type(CDialog& d, int id, const char* text)
    {
        Control<QLineEdit>(d, id)->clear();
        QTest::keyClicks(Control<QLineEdit>(d, id), text);
    }
    static void Ok(CDialog& d) { Control<QPushButton>(d, IDOK)->click(); }

    ScriptedPresenter presenter;
};

TEST_F(FlashOrderSet, ShowsTheValuesAndGivesBackWhatWasEdited)
{
    CFlashOrderSetDlg dialog(FlashOrderSettings{1, 300, 60});
    const int result = Run(dialog, [](CDialog& d) {
        EXPECT_TRUE(Control<QRadioButton>(d, FlashSetDlg::kRatioMode)->isChecked());
        EXPECT_EQ(d.GetDlgItemText(FlashSetDlg::kQuantity), "300");
        EXPECT_EQ(d.GetDlgItemText(FlashSetDlg::kRatio), "60");
        Control<QRadioButton>(d, FlashSetDlg::kFixed)->click();
        // A letter typed goes again; a quantity of 0 is a fixed quantity too.
        Type(d, FlashSetDlg::kQuantity, "0x");
        EXPECT_EQ(d.GetDlgItemText(FlashSetDlg::kQuantity), "0");
        Ok(d);
    });
    EXPECT_EQ(result, IDOK);
    // The first figure is the mode: 1 selected the ratio button above, and the click on the fixed
    // button made it 0. The ratio of 60 survives the change of mode.
    EXPECT_EQ(dialog.Settings(), (FlashOrderSettings{0, 0, 60}));
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(FlashOrderSet, SpinningTheQuantityDownFromFiftyGivesTheMinimum)
{
    CFlashOrderSetDlg dialog(FlashOrderSettings{0, 50, 100});
    (void)Run(dialog, [](CDialog& d) {
        // One step down from 50 lands on 10; the ratio already stands at 100 and a step up leaves
        // it there.
        Control<COrderSpin>(d, FlashSetDlg::kQuantitySpin)->Step(-1);
        EXPECT_EQ(d.GetDlgItemText(FlashSetDlg::kQuantity), "10");
        Control<COrderSpin>(d, FlashSetDlg::kRatioSpin)->Step(+1);
        EXPECT_EQ(d.GetDlgItemText(FlashSetDlg::kRatio), "100");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(FlashOrderSet, OkRefusesARatioOfTheRatioModeOutsideItsRange)
{
    CFlashOrderSetDlg dialog(FlashOrderSettings{1, 0, 60});
    // Queued before the dialog runs, because the box opens inside the OK click. 101 is refused and
    // the dialog stays open; 100 is the highest ratio taken.
    presenter.AnswerNextBox(IDOK);
    const int result = Run(dialog, [](CDialog& d) {
        Type(d, FlashSetDlg::kRatio, "101");
        Ok(d);
        EXPECT_TRUE(d.IsModalRunning());
        Type(d, FlashSetDlg::kRatio, "100");
        Ok(d);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "固定比例为 1 ~ 100之间的整数！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_EQ(dialog.Settings().ratio, 100);
}

TEST_F(FlashOrderSet, CancelChangesNothing)
{
    CFlashOrderSetDlg dialog(FlashOrderSettings{0, 400, 60});
    const int result = Run(dialog, [](CDialog& d) {
        Type(d, FlashSetDlg::kQuantity, "1234");
        Control<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.Settings(), (FlashOrderSettings{0, 400, 60}));
}

}  // namespace
