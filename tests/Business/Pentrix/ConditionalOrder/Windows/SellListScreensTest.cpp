// For looking at the sell tab: with CALVOX_SCREENSHOT_DIR set (under a virtual X server with
// QT_QPA_PLATFORM=xcb), the manager dialog's sell tab with the submitted grid over the prepared
// list is shown and saved as "sell-tab-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi.
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellListTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellPaneMakers.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace sell_list_test;
namespace head = policy_group_field;

class SellListScreens : public SellListFixture {
protected:
    // The dpi and both host pointers are in place before the base fixture sets itself up, so
    // whatever it creates already finds the host.
    void SetUp() override
    {
        host.dpi = ScreenshotDpi();
        SetPluginHost(&host);
        SetPentrixHost(&host);
        SellListFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base fixture is taken down while the hosts are still
        // installed.
        SellListFixture::TearDown();
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
    }

    PentrixTestHost host;
    TempFolder folder;
};

TEST_F(SellListScreens, SellTab)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    // Three groups fill the two lists: two submitted ones, the second with an error text, a fail
    // count and a note, and a prepared one for the list below.
    SPolicyGroup running = Submitted(1, 10, 300);
    running.Item(0)->SetText(signal_item_field::kStockName, "浦发银行");
    Add(running);
    SPolicyGroup stopped = Submitted(2, 30);
    stopped.Item(0)->SetText(signal_item_field::kStockCode, "000001");
    stopped.Item(0)->SetText(signal_item_field::kStockName, "平安银行");
    stopped.SetText(head::kLastError, "委托价格超出涨跌幅限制");
    stopped.Set(head::kLastErrorTime, DWORD{101502123});
    stopped.Set(head::kFailCount, BYTE{3});
    Add(stopped);
    // The note is addressed by group id and date, so group 2 has to be in the store first.
    store.SetGroupNote(2, kTue, "服务器停止了该组条件单");
    SPolicyGroup prepared = SellGroup(3);
    prepared.Item(0)->Set(stock_sell_field::kPriceRangeLimit, BYTE{1});
    Add(prepared);

    COrderManagerDlg dialog(folder.Path() + "win.ini");
    // The makers are installed before Create so that the dialog has them when it builds its panes.
    InstallSellPaneMakers(dialog, [this] { return Parts(); }, {});
    ASSERT_TRUE(dialog.Create(&parent));
    dialog.SelectSideTab(false);
    // Given for 96 dpi: at 144 dpi, 1200 by 560 becomes 1800 by 840.
    parent.GetWidget()->resize(MulDivRound(1200, host.dpi, 96), MulDivRound(560, host.dpi, 96));
    dialog.GetWidget()->resize(parent.GetWidget()->size());
    dialog.GetWidget()->show();
    parent.GetWidget()->show();
    EXPECT_TRUE(SaveWindowShot(parent, "sell-tab", host.dpi));
    dialog.DestroyWindow();
}

}  // namespace
