// The import dialog's panes: their cells, their rows in the dialog, and (with
// CALVOX_SCREENSHOT_DIR set) a look at the dialog with both panes filled.
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgBuyPolicyImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSellPolicyImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyImportRows.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Utility/PluginGlobals.h"
#include "ImportSignalFixture.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace policy_import;

// Takes the item by value, so the caller's order stays as it was, and returns the copy with one
// enabled entry per pair. The count has to be set before the entries are filled. The entry object
// is a handle into the item: what is set through it is found in the returned copy.
STradeSignalItem WithExtended(STradeSignalItem item, std::initializer_list<std::pair<WORD, DWORD>> entries)
{
    (void)item.SetCondCount(ESellCondition::ExtendedFallBack, static_cast<int>(entries.size()));
    int i = 0;
    for (const auto& [kind, limit] : entries) {
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, i++);
        entry.Set(cond_entry_field::kEnabled, 1);
        entry.Set(ext_fall_back_field::kTimeKind, kind);
        entry.Set(ext_fall_back_field::kTimeEnd, limit);
    }
    return item;
}

TEST(PolicyImportRows, CellsOfNewAndHeldOrders)
{
    // Prices are in ten-thousandths, so 105000 reads as 10.50 and the occupied funds in column 1
    // are 300 × 10.50 = 3150.00.
    const STradeSignalItem buy = import_fixture::BuySignal("600000", 300, 105000);
    const STradeSignalItem sell = import_fixture::SellSignal("000001");
    struct Case {
        bool buyPane;
        int column;
        bool held;
        const char* text;
        int alignment;
    };
    // Each row gives the pane, the column number, whether the order is held, then the expected
    // text and alignment. Being held changes the wording in some columns only: the sell quantity
    // 500 turns into a "cannot change" text, yet it stays right-aligned.
    const Case cases[] = {
        {true, 0, false, "新条件单", Qt::AlignLeft}, {true, 1, false, "3150.00", Qt::AlignRight},
        {true, 2, false, "可以导入", Qt::AlignLeft}, {true, 3, false, "600000 浦发银行", Qt::AlignHCenter},
        {true, 4, false, "首仓", Qt::AlignHCenter},  {true, 5, false, "300", Qt::AlignRight},
        {true, 6, false, "10.50", Qt::AlignRight},   {true, 0, true, "已有条件单", Qt::AlignLeft},
        {true, 2, true, "不能导入", Qt::AlignLeft},  {false, 0, true, "已有条件单", Qt::AlignLeft},
        {false, 1, true, "不能导入", Qt::AlignLeft}, {false, 2, false, "000001 平安银行", Qt::AlignHCenter},
        {false, 3, false, "500", Qt::AlignRight},    {false, 3, true, "不能变更", Qt::AlignRight},
        {false, 4, false, "无", Qt::AlignRight},     {false, 5, false, "导入后查看", Qt::AlignLeft},
        {false, 5, true, "不能变更", Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        const SCell cell = c.buyPane ? BuyCell(buy, c.column, c.held) : SellCell(sell, c.column, c.held);
        EXPECT_EQ(cell.text, c.text) << c.buyPane << "/" << c.column;
        EXPECT_EQ(cell.alignment, c.alignment) << c.buyPane << "/" << c.column;
        // A held order is red in every cell; a new one keeps the grid's colour.
        EXPECT_EQ(cell.ownColour, c.held);
        // The colour is compared only for held orders, as a cell without a colour of its own
        // leaves that value without meaning.
        if (c.held) {
            EXPECT_EQ(ColorFromRef(cell.colour), QColor(255, 0, 0));
        }
    }
}

TEST(PolicyImportRows, ExtendedFallBackLimitText)
{
    const STradeSignalItem sell = import_fixture::SellSignal();
    // Carries the same single entry as the "disabled before" case, so the differing result can
    // come only from the item kind, or from being held, which alone would not give this text.
    STradeSignalItem repo = WithExtended(sell, {{1, 143000}});
    repo.Set(signal_item_field::kItemKind, 1);
    struct Case {
        const char* what;
        STradeSignalItem item;
        bool held;
        const char* text;
    };
    // A limit text needs exactly one entry. Its time is cut to hours and minutes without a leading
    // zero, so 143000 reads 14:30 and 93500 reads 9:35. With two entries the text falls back to
    // "none", or to "cannot change" when the order is held.
    const Case cases[] = {
        {"whole day", WithExtended(sell, {{0, 0}}), false, "全时段启用"},
        {"disabled before", WithExtended(sell, {{1, 143000}}), false, "（14:30 前）禁用"},
        {"not disabled before", WithExtended(sell, {{2, 93500}}), true, "（9:35 前）不禁用"},
        {"two entries", WithExtended(sell, {{1, 143000}, {2, 100000}}), false, "无"},
        {"two entries, held", WithExtended(sell, {{1, 143000}, {2, 100000}}), true, "不能变更"},
        {"none", sell, false, "无"},
        {"reverse repo", repo, true, "无"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedLimitText(c.item, c.held), c.text) << c.what;
}

TEST(PolicyImportRows, ColumnsInTableOrderScaledByDpi)
{
    const auto buy = BuyColumns(96);
    ASSERT_EQ(buy.size(), 7u);
    // The first value is the column number that BuyCell and SellCell take, not the place in the
    // table: the last buy column, at place 6, has number 2. Widths at 96 dpi are unscaled.
    EXPECT_EQ(buy[1], (SGridColItem{1, "占用资金", 100}));
    EXPECT_EQ(buy[6], (SGridColItem{2, "提示", 180}));
    const auto sell = SellColumns(120);
    ASSERT_EQ(sell.size(), 6u);
    // 180 at 96 dpi, scaled by 120/96, gives 225.
    EXPECT_EQ(sell[3], (SGridColItem{4, "扩展回落卖出-限制条件", 225}));
    EXPECT_EQ(sell[2].width, 100);  // 80 at 120 dpi
}

class ImportPanes : public ::testing::Test {
protected:
    ImportPanes()
    {
        // Without screenshots the dpi is fixed at 96, so the checks do not depend on the
        // environment's dpi setting.
        host.dpi = ScreenshotsWanted() ? ScreenshotDpi() : 96;
        SetPluginHost(&host);
        SetPentrixHost(&host);
    }
    ~ImportPanes() override
    {
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
    }
    // Two buy orders (the second held) and one held sell order.
    std::vector<STradeSignalItem> Orders() const
    {
        STradeSignalItem held = import_fixture::BuySignal("600036", 200, 352100);
        held.Set(signal_item_field::kHoldType, 0);
        held.Set(signal_item_field::kPositionType, 2);
        STradeSignalItem odd = import_fixture::BuySignal();
        odd.Set(signal_item_field::kHoldType, 5);
        return {odd, held, WithExtended(import_fixture::SellSignal(), {{1, 143000}})};
    }
    // Stands in for the store's lookup: every code except 600000 counts as held, which leaves the
    // first of the orders as the only new one.
    static bool Held(const STradeSignalItem& item) { return item.Text(signal_item_field::kStockCode) != "600000"; }

    PentrixTestHost host;
    ScriptedPresenter presenter;
    TempFolder folder;
};

TEST_F(ImportPanes, DialogFillsBothPanesAndMarksHeldRows)
{
    // The dialog is given the address of this list, so the list is declared first and outlives it.
    const std::vector<STradeSignalItem> orders = Orders();
    CDlgSignalImport dialog(nullptr, folder.Path() + "/win.ini");
    dialog.SetSignals(&orders);
    dialog.SetHeldTest(&ImportPanes::Held);
    dialog.SetClientName("行情客户端");
    presenter.RunNextDialog([&](CDialog& d) {
        auto* buy = dynamic_cast<CDlgBuyPolicyImport*>(dialog.BuyPane());
        auto* sell = dynamic_cast<CDlgSellPolicyImport*>(dialog.SellPane());
        // A fatal assertion cannot be used in a lambda that returns a value. Missing panes are
        // therefore recorded here and guarded against below, and EndDialog is still reached.
        EXPECT_TRUE(buy && sell);
        if (buy && sell) {
            // Row 0 is the header, so two buy orders make three rows and one sell order makes two.
            EXPECT_EQ(buy->Grid()->GetRowCount(), 3);
            EXPECT_EQ(sell->Grid()->GetRowCount(), 2);
            QString text;
            COLORREF colour = 0;
            int format = 0;
            // The grid is asked by place in the table: place 6 of the buy pane is column number 2,
            // and place 3 of the sell pane below is number 4.
            EXPECT_TRUE(buy->GetCellText(0, 6, &text, &colour, &format));
            EXPECT_EQ(text, QString::fromUtf8("提示"));
            EXPECT_TRUE(buy->GetCellText(2, 6, &text, &colour, &format));
            EXPECT_EQ(text, QString::fromUtf8("不能导入"));
            EXPECT_EQ(colour, kHeldColour);
            // The previous call left the held colour here. An arbitrary 7 replaces it, so that a
            // cell which sets no colour can be told from one that does.
            colour = 7;
            EXPECT_TRUE(buy->GetCellText(1, 6, &text, &colour, &format));
            EXPECT_EQ(text, QString::fromUtf8("可以导入"));
            EXPECT_EQ(colour, 7u) << "a new order keeps the grid's colour";
            EXPECT_TRUE(sell->GetCellText(1, 3, &text, &colour, &format));
            EXPECT_EQ(text, QString::fromUtf8("（14:30 前）禁用"));
            EXPECT_EQ(colour, kHeldColour);
            // The grid sits under the title band.
            EXPECT_GT(buy->GridArea().top(), 0);
            // The grid may overlap the title band by up to 5 pixels.
            EXPECT_GE(buy->GridArea().top(), buy->TitleHeight() - 5);
            if (ScreenshotsWanted()) {
                d.ShowWindow(SW_SHOW);
                EXPECT_TRUE(SaveWindowShot(d, "signal-import-filled", host.dpi));
            }
        }
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ImportPanes, EmptyPaneShowsOneEmptyRow)
{
    CDlgBuyPolicyImport pane(nullptr, {});
    // The header and one blank row. A single order also makes two rows, so the count cannot tell
    // the two states apart; the cell text read at the end does.
    EXPECT_EQ(pane.Grid()->GetRowCount(), 2);
    const std::vector<STradeSignalItem> one{import_fixture::BuySignal()};
    pane.SetItems(&one);
    EXPECT_EQ(pane.Grid()->GetRowCount(), 2);
    EXPECT_FALSE(pane.IsHeld(0)) << "without a store nothing is held";
    QString text;
    COLORREF colour = 0;
    int format = 0;
    EXPECT_TRUE(pane.GetCellText(1, 0, &text, &colour, &format));
    EXPECT_EQ(text, QString::fromUtf8("新条件单"));
}

}  // namespace
