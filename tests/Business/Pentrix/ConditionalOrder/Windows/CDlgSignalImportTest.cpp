/*
 * Checks the signal import dialog: the arithmetic of its two panes, the split of the orders into
 * buys and sells, and the splitter height that outlives the dialog. The layout tests call free
 * functions with sizes and a dpi. The dialog tests use Run, which opens the dialog over a profile
 * file in a temporary folder, so two runs within one test share what was stored.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"

#include "Platform/ProfileFile.h"
#include "support/DpiHostScope.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SignalImportLayout, StoredHeightIsKeptOnlyInsideItsBounds)
{
    struct Case {
        int stored, dpi, height;
    };
    // The lower bound is exclusive and grows with the dpi: 30 at 96 dpi, 37.5 rounded to 38 at
    // 120. The upper one still admits 1000. A height outside gives the default, 300 at 96 dpi and
    // 300 * 120 / 96 = 375 at 120.
    for (const Case c : {Case{20, 96, 300}, Case{30, 96, 300}, Case{31, 96, 31}, Case{1000, 96, 1000},
                         Case{1001, 96, 300}, Case{20, 120, 375}, Case{38, 120, 375}, Case{39, 120, 39}})
        EXPECT_EQ(CheckedBuyPaneHeight(c.stored, c.dpi), c.height) << c.stored << " at " << c.dpi;
}

TEST(SignalImportLayout, PanesShareTheClientAroundTheSplitter)
{
    const SSignalImportLayout wide = LayOutSignalImport(QSize(640, 520), QSize(90, 25), 300, 96);
    // Centred at (640 - 90) / 2 = 275, with 5 px left below it: 520 - 25 - 5 = 490.
    EXPECT_EQ(wide.button, QRect(275, 490, 90, 25));
    EXPECT_EQ(wide.buyPane, QRect(0, 30, 640, 298));    // ends 2 px above the line at 330
    EXPECT_EQ(wide.sellPane, QRect(0, 332, 640, 153));  // to the button's height + 10 px above the bottom
    EXPECT_EQ(wide.splitter, QRect(0, 328, 640, 157));
    // Too little room for the stored height: the buy pane takes a third of the client.
    const SSignalImportLayout low = LayOutSignalImport(QSize(640, 400), QSize(90, 25), 300, 96);
    // 400 / 3 = 133, less the 2 px gap above the line, leaves 131.
    EXPECT_EQ(low.buyPane, QRect(0, 30, 640, 131));
    // At 120 dpi the units grow: 38 px from the top, 2.5 px gaps rounded to 3.
    const SSignalImportLayout scaled = LayOutSignalImport(QSize(800, 650), QSize(112, 31), 375, 120);
    EXPECT_EQ(scaled.buyPane.top(), 38);
    // QRect::bottom() is the last row inside the pane, hence the extra 1; the 6 px are two gaps of
    // 3.
    EXPECT_EQ(scaled.sellPane.top() - scaled.buyPane.bottom() - 1, 6);
}

class SignalImportDialog : public ::testing::Test {
protected:
    int Run(std::function<void(CDlgSignalImport&)> script, const std::vector<STradeSignalItem>* orders = nullptr)
    {
        CDlgSignalImport dialog(nullptr, profile);
        dialog.SetSignals(orders);
        presenter.RunNextDialog([script, &dialog](CDialog& d) {
            script(dialog);
            return d.IsModalRunning() ? -1 : d.GetModalResult();
        });
        return dialog.DoModal();
    }

    DpiHostScope dpi{96};
    ScriptedPresenter presenter;
    TempFolder folder;
    // Built from folder, so it has to be declared after it.
    std::string profile = folder.Path() + "/win.ini";
};

TEST_F(SignalImportDialog, SplitsTheOrdersAndImportsOnItsButton)
{
    // The order at index 1 keeps its default and counts as a sell; index 2 gets a signal id to
    // show that the buys keep their order.
    std::vector<STradeSignalItem> orders(3);
    orders[0].Set(signal_item_field::kIsBuy, 1);
    orders[2].Set(signal_item_field::kIsBuy, 1);
    orders[2].Set(signal_item_field::kSignalId, 7);
    const int result = Run(
        [](CDlgSignalImport& d) {
            EXPECT_EQ(CDlgSignalImport::Open(), &d);
            EXPECT_EQ(d.GetWidget()->windowTitle(), QString::fromUtf8("导入提示"));
            ASSERT_EQ(d.BuySignals().size(), 2u);
            EXPECT_EQ(d.BuySignals()[1].Get(signal_item_field::kSignalId), 7);
            EXPECT_EQ(d.SellSignals().size(), 1u);
            EXPECT_EQ(d.GetDlgItem(CDlgSignalImport::kBuyPaneId), d.BuyPane());
            EXPECT_GE(d.GetWidget()->minimumWidth(), 460);
            qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSignalImport::kImportId))->click();
        },
        &orders);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CDlgSignalImport::Open(), nullptr);
}

TEST_F(SignalImportDialog, DraggedSplitterHeightIsStoredForTheNextOpening)
{
    ASSERT_TRUE(plat::WriteProfileString(profile, "CDlgSignalImport", "TopWndHeight", "20"));
    (void)Run([](CDlgSignalImport& d) {
        EXPECT_EQ(d.BuyPaneHeight(), 300);  // 20 is no height: the default
        QWidget* ground = d.BuyPane()->parentWidget();
        // A point between the two panes, which is where the ground widget itself gets the mouse
        // and a drag can start.
        const int gap = (d.BuyPane()->geometry().bottom() + d.SellPane()->geometry().top()) / 2;
        QTest::mousePress(ground, Qt::LeftButton, {}, QPoint(100, gap));
        QTest::mouseMove(ground, QPoint(100, 250));
        QTest::mouseRelease(ground, Qt::LeftButton, {}, QPoint(100, 250));
        EXPECT_EQ(d.BuyPane()->geometry().bottom() + 1, 250);
        EXPECT_EQ(d.SellPane()->geometry().top(), 254);  // dpi / 24 below the line
        // A drag that reaches no allowed height is not taken.
        QTest::mousePress(ground, Qt::LeftButton, {}, QPoint(100, 252));
        // From the top at 30 px, a line near 40 would leave a height of about 12, below the bound
        // of 30.
        QTest::mouseMove(ground, QPoint(100, 40));
        QTest::mouseRelease(ground, Qt::LeftButton, {}, QPoint(100, 40));
        EXPECT_EQ(d.BuyPane()->geometry().bottom() + 1, 250);
        d.EndDialog(IDCANCEL);
    });
    // The stored height runs from the top of the buy pane to the line, not to the pane's end: the
    // pane ends at 250, the line lies 2 px lower at 252, and 252 - 30 = 222.
    EXPECT_EQ(plat::GetProfileInt(profile, "CDlgSignalImport", "TopWndHeight", 0), 222);
    (void)Run([](CDlgSignalImport& d) {
        EXPECT_EQ(d.BuyPaneHeight(), 222);
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
