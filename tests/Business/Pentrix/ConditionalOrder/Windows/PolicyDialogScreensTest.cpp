// For looking at the windows: with CALVOX_SCREENSHOT_DIR set (under a virtual X server with
// QT_QPA_PLATFORM=xcb), the download progress window, the group settings dialog and the
// market-data client's question and import dialogs are shown
// and saved as "<window>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
// The buy-group dialogs and the prepared buy list show static data.
#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/DpiScale.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The host at the screenshot's dpi, for the plug-in and its shared controls.
struct ScreenshotHost {
    ScreenshotHost()
    {
        host.dpi = ScreenshotDpi();
        // The dpi is set before either pointer is installed, so code that reads it through a
        // global host gets the screenshot's value from the start.
        SetPluginHost(&host);
        SetPentrixHost(&host);
    }
    ~ScreenshotHost()
    {
        // Both pointers are cleared in the destructor body, while the host member is still alive;
        // members are destroyed only after it, so neither global is left pointing at a dead host.
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
    }
    PentrixTestHost host;
};

TEST(PolicyDialogScreens, ProgressAndGroupSettings)
{
    // The skip returns from the test before any host is installed or window made, so an ordinary
    // run leaves the globals untouched.
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenshotHost scope;
    PentrixTestHost& host = scope.host;

    CDlgDownloadProgress progress(nullptr, CDlgDownloadProgress::kOwnerDataManager, nullptr);
    ASSERT_TRUE(progress.Create());
    progress.ShowDownloading();
    progress.SetRange(0, 9);
    // On the range 0 to 9 the bar stands at 4/9, a little under half, so the picture shows both
    // its filled and its empty part.
    progress.SetPos(4);
    progress.SetText("正在下载持仓数据...");
    EXPECT_TRUE(SaveWindowShot(progress, "download-progress", host.dpi));
    // The same window is photographed again with only the text replaced; this longer line shows
    // whether the label has room for a failure message.
    progress.SetText("所需数据未全部下载完成，请重试--数据下载超时！");
    EXPECT_TRUE(SaveWindowShot(progress, "download-progress-failed", host.dpi));
    progress.DestroyWindow();

    ScriptedPresenter presenter;
    CRichesManagerSetting settings;
    // The date is packed as year, month, day and the time as hour, minute, second without a
    // leading zero, so 93005 is 9:30:05.
    settings.Set(settings_field::kResubmitDate, DWORD{20261215});
    settings.Set(settings_field::kResubmitTime, DWORD{93005});
    CDlgGroupSet dialog(nullptr, settings);
    // The callback is registered before DoModal because the picture has to be taken while the
    // modal dialog exists. It ends the dialog itself, as no user is there to close it, and may
    // capture by reference because DoModal runs within this scope.
    presenter.RunNextDialog([&](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        EXPECT_TRUE(SaveWindowShot(d, "group-settings", host.dpi));
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)dialog.DoModal();
}

TEST(PolicyDialogScreens, ClientRequestDialogs)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenshotHost scope;
    PentrixTestHost& host = scope.host;
    ScriptedPresenter presenter;
    // Only arms the presenter for one dialog, so each call must be followed by the DoModal it is
    // meant for. The inner callback runs after this lambda has returned: it therefore copies the
    // name pointer, while the host it refers to belongs to the test and lives on.
    const auto shoot = [&](const char* name) {
        presenter.RunNextDialog([&host, name](CDialog& d) {
            d.ShowWindow(SW_SHOW);
            EXPECT_TRUE(SaveWindowShot(d, name, host.dpi));
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
    };

    CDlgQORBRequestMsg question(nullptr);
    question.SetMessage(2, "  是否授权 行情客户端 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n",
                        "查询信息");
    shoot("client-query-question");
    (void)question.DoModal();
    CDlgQORBRequestMsg notice(nullptr);
    notice.SetMessage(1, "非当前资金账号，请确认资金账号一致性", "错误");
    shoot("client-notice");
    (void)notice.DoModal();

    TempFolder folder;
    // The ini path lies in a temporary folder, so settings on the machine play no part in the
    // picture; the folder is declared first and so outlives the dialog.
    CDlgSignalImport import(nullptr, folder.Path() + "/win.ini");
    import.SetClientName("行情客户端");
    shoot("signal-import");
    (void)import.DoModal();
}

// Every code is in the static data, on the market its first digit gives.
class ScreenLookups final : public IBuyItemLookups {
public:
    bool IsCodeAllowed(std::string_view, bool) const override { return true; }
    // Name and market are chosen separately by prefix. 204001 becomes GC001 on SHHQ, 131810
    // becomes GC001 on SZHQ, 600000 gets the bank's name on SHHQ and 000001 the same name on SZHQ.
    // It returns true for whatever code is asked.
    bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& market) const override
    {
        name = code.starts_with("20") || code.starts_with("13") ? "GC001" : "浦发银行";
        market = code.starts_with('0') || code.starts_with("13") ? MarketWord("SZHQ") : MarketWord("SHHQ");
        return true;
    }
    // Agrees with the preClose of 100000 in ScreenSecurity, where prices are whole numbers of
    // ten-thousandths: 100000 is 10.00.
    float GetPreClosePrice(std::string_view, DWORD) const override { return 10.0f; }
    DWORD CurrentDate() const override { return 20261215; }
    // One day after CurrentDate, and the same day the buy groups below carry as their trade date;
    // change the two together.
    DWORD GetSubmitTradeDate(EGroupKind) const override { return 20261216; }
    bool CanSubmitNow(EGroupKind) const override { return true; }
    SServerTime ServerNow() const override { return {CurrentDate(), 100000}; }
    bool IsTradingDay(DWORD) const override { return true; }
};

// Builds the values of one security with three price steps, in ten-thousandths. A price of 98000
// (9.80) gives a second step of 93000 (9.30) and a third of 88000 (8.80), each for 1000. The lower
// flag only switches the last two steps on or off; their prices and quantities are filled in
// either way.
SEditPolicyValues ScreenSecurity(const char* code, std::int64_t price, bool lower)
{
    SEditPolicyValues values;
    values.market = code[0] == '0' ? "0" : "1";
    values.code = code;
    values.name = "浦发银行";
    values.firstPrice = price;
    values.firstQty = 1000;
    values.preClose = 100000;
    values.secondOn = values.thirdOn = lower;
    values.secondPrice = price - 5000;
    values.secondQty = 1000;
    values.thirdPrice = price - 10000;
    values.thirdQty = 1000;
    return values;
}

// The host at the screenshot's dpi and a manager, installed while it lives.
struct ScreenHost {
    // Member order matters here: scope comes first because the host reference is bound to its
    // member and because both hosts are then installed before the manager is constructed. On the
    // way out the manager pointer is cleared first, then the manager dies, and the hosts are
    // uninstalled last.
    ScreenHost() { SetPentrixManager(&manager); }
    ~ScreenHost() { SetPentrixManager(nullptr); }
    ScreenshotHost scope;
    PentrixTestHost& host = scope.host;
    reqdata_test::ScriptedManager manager;
};

TEST(PolicyDialogScreens, BuyGroupDialogs)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenHost screen;
    PentrixTestHost& host = screen.host;
    ScriptedPresenter presenter;
    ScreenLookups lookups;
    CRichesManagerSetting settings;
    settings.Set(settings_field::kRestrictionOn, BYTE{1});
    settings.Set(settings_field::kRestrictionPercent, 3.0f);

    // One pass for each kind, with the settings and lookups shared. The stock pass has its first
    // security with all three steps on and the second with one; in the repo pass both have only
    // the first step.
    for (const EGroupKind kind : {EGroupKind::Stock, EGroupKind::Repo}) {
        const bool repo = kind == EGroupKind::Repo;
        SPolicyGroup group;
        group.Set(policy_group_field::kGroupNo, 12);
        group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(kind));
        group.Set(policy_group_field::kTradeDate, DWORD{20261216});
        group.Set(policy_group_field::kSignalType, WORD{2});
        group.Set(policy_group_field::kTimeBegin, DWORD{93000});
        group.Set(policy_group_field::kTimeEnd, DWORD{150000});
        (void)AddSecurity(group, ScreenSecurity(repo ? "204001" : "600000", repo ? 21000 : 98000, !repo));
        (void)AddSecurity(group, ScreenSecurity(repo ? "131810" : "000001", repo ? 22000 : 95000, false));
        CCommitPolicyDlg dialog(&group, 0, nullptr);
        // Settings and lookups are handed over before Create, so the dialog already has them when
        // its window is made. Both are passed by address and declared outside the loop, so they
        // outlive every dialog.
        dialog.SetSettings(&settings);
        dialog.SetLookups(&lookups);
        ASSERT_TRUE(dialog.Create());
        EXPECT_TRUE(SaveWindowShot(dialog, repo ? "buy-group-repo" : "buy-group", host.dpi));

        // Repeats the values that went into the group as its first security, so that the editor's
        // picture matches the dialog behind it; only the funds are added.
        SEditPolicyValues values = ScreenSecurity(repo ? "204001" : "600000", repo ? 21000 : 98000, !repo);
        values.funds = 50000;
        CEditPolicyDlg editor(&group, 0, CEditPolicyDlg::kEdit, &dialog);
        editor.SetTradeDate(20261216);
        editor.SetInitialValues(&values);
        editor.SetLookups(&lookups);
        ASSERT_TRUE(editor.Create());
        EXPECT_TRUE(SaveWindowShot(editor, repo ? "buy-item-editor-repo" : "buy-item-editor", host.dpi));
        // The editor was given the dialog as its parent, so it is destroyed first.
        editor.DestroyWindow();
        dialog.DestroyWindow();
    }
}

// The group store of the screenshots, on Tuesday 15 December 2026 at 10:00.
struct ScreenStore : PolicyStoreParts {
    ScreenStore()
    {
        // The clock is set before the store is opened, so that opening already happens on the
        // screenshots' date.
        At(20261215, 100000);
        Open();
        // A fatal assertion leaves only the function it stands in, so a failure inside Open would
        // not stop the test. The flag carries it out, and each test asserts it before touching the
        // store.
        loaded = !::testing::Test::HasFatalFailure();
    }
    bool loaded = false;
};

TEST(PolicyDialogScreens, PreparedBuyList)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenHost screen;
    PentrixTestHost& host = screen.host;
    reqdata_test::ScriptedManager& manager = screen.manager;
    ScreenStore data;
    ASSERT_TRUE(data.loaded);
    CTradeCalendar& calendar = data.calendar;
    CRichesManagerSetting& settings = data.settings;
    CPolicyGroupManager& store = data.store;
    std::string error;
    for (int no = 1; no <= 3; ++no) {
        // Groups 1 and 2 are for the current date and group 3 for the next day, so the list shows
        // both cases. The occupied funds come to 10010, 20020 and 30030, which makes the rows easy
        // to tell apart.
        SPolicyGroup group = ShanghaiGroup(no, no == 3 ? 20261216 : 20261215, 1000 * no);
        group.Set(policy_group_field::kGroupNo, no);
        group.Set(policy_group_field::kOccupiedFunds, 10010.0 * no);
        // A copy, not a reference: the item can be given another code and name and then added
        // without changing the first one.
        STradeSignalItem second = *group.Item(0);
        second.SetText(signal_item_field::kStockCode, "000001");
        second.SetText(signal_item_field::kStockName, "平安银行");
        (void)group.AddItem(second);
        // Runs after the second item is added, so both get the same hours, 9:30 to 14:30.
        for (STradeSignalItem& item : group.Items()) {
            item.Set(signal_item_field::kTimeBegin, DWORD{93000});
            item.Set(signal_item_field::kTimeEnd, DWORD{143000});
        }
        group.Item(0)->SetText(signal_item_field::kStockName, "浦发银行");
        // Group 2 alone gets a server mark on its first item and a server status on the group, so
        // the list shows it beside two groups without them.
        if (no == 2) {
            group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
            group.Set(policy_group_field::kServerGroupStatus, DWORD{10});
        }
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    }
    CalendarLookups lookups{calendar};
    FakeManagerHost view;
    CWidgetWnd manager3054;
    ASSERT_TRUE(manager3054.CreateWidgetWindow(nullptr));
    CPreparePolicyDlg list({&store, &lookups, &calendar, &settings, &view, &manager});
    ASSERT_TRUE(list.Create(&manager3054));
    QWidget* pane = list.GetWidget();
    // Sizes are given for 96 dpi and scaled: at 120 dpi, 1000 by 280 becomes 1250 by 350. The pane
    // is then set to the window's size by hand so that it fills the picture.
    manager3054.GetWidget()->resize(MulDivRound(1000, host.dpi, 96), MulDivRound(280, host.dpi, 96));
    pane->resize(manager3054.GetWidget()->size());
    manager3054.GetWidget()->show();
    EXPECT_TRUE(SaveWindowShot(manager3054, "prepared-buy-list", host.dpi));
    // The list is a child of the window, so it goes before its parent.
    list.DestroyWindow();
    manager3054.DestroyWindow();
}

TEST(PolicyDialogScreens, OneKeyDialog)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenHost screen;
    ScreenStore data;
    ASSERT_TRUE(data.loaded);
    CTradeCalendar& calendar = data.calendar;
    CRichesManagerSetting& settings = data.settings;
    CPolicyGroupManager& store = data.store;
    std::string error;
    SPolicyGroup buy = ShanghaiGroup(1, 20261215, 1000);
    buy.Set(policy_group_field::kGroupNo, 1);
    buy.Set(policy_group_field::kOccupiedFunds, 10000.0);
    buy.Set(policy_group_field::kTimeBegin, DWORD{93000});
    buy.Set(policy_group_field::kTimeEnd, DWORD{143000});
    buy.Item(0)->SetText(signal_item_field::kStockName, "浦发银行");
    ASSERT_TRUE(store.AddPolicyGroup(buy, error)) << error;
    STradeSignalItem sold = SellItem("000001");
    sold.SetText(signal_item_field::kStockName, "平安银行");
    sold.SetText(signal_item_field::kMarket, "0");
    sold.Set(stock_sell_field::kSellQty, std::int64_t{500});
    // In ten-thousandths like the other prices, so a cost of 11.50; the buy date below lies two
    // weeks before the store's clock.
    sold.Set(stock_sell_field::kBuyCostPrice, std::int64_t{115000});
    sold.Set(stock_sell_field::kBuyDate, DWORD{20261201});
    sold.Set(signal_item_field::kTimeBegin, DWORD{93000});
    sold.Set(signal_item_field::kTimeEnd, DWORD{150000});
    // The entry count is set first, because entry 0 filled in below exists only once there is room
    // for one; the assertion stops the test if the count is refused.
    ASSERT_TRUE(sold.SetCondCount(ESellCondition::StopLoss, 1));
    sold.Entry(ESellCondition::StopLoss, 0).Set(cond_entry_field::kEnabled, DWORD{1});
    sold.Entry(ESellCondition::StopLoss, 0).Set(stop_loss_field::kLine, std::int32_t{500});
    SPolicyGroup sell = Group(1, 2, 20261215, {sold});
    sell.Set(policy_group_field::kGroupNo, 2);
    ASSERT_TRUE(store.AddPolicyGroup(sell, error)) << error;
    CalendarLookups lookups{calendar};
    FakeManagerHost view;
    COneKeyCommitDlg dialog(4, nullptr,
                            SOneKeyParts{&store, &lookups, &calendar, &settings, &view, &screen.manager, {}});
    ASSERT_TRUE(dialog.Create());
    // Clicked after Create, since the box does not exist earlier, and before the shot, so that the
    // picture shows the dialog's state after the click.
    dialog.ClickCheckBox(1);
    EXPECT_TRUE(SaveWindowShot(dialog, "one-key-delete", screen.host.dpi));
    dialog.DestroyWindow();
}

}  // namespace
