// Every dialog of the stock plug-in, at 96 and 120 dpi, built as its own tests build it: its
// natural size fits the smallest screen the program supports (1024×768) and a large one
// (1600×1000), with a window manager's frame and without one, and the presenter opens it
// centred on its owner, inside the screen. On a real X display without a window manager, the
// dialogs of the conditional-order window stay above the main window (ctest's
// PentrixDialogsStackOnXServer).
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgPolicyDetail.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyConfig.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgWXTSUseEasy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPGRightDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Business/Pentrix/Plugin/FlashCommand.h"
#include "Business/Pentrix/SpecialOrders/CConvertibleBondTradeDlg.h"
#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/CProcessDlg.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"
#include "support/DialogScreens.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The plug-in at a dpi with the conditional orders' store, calendar and settings on Tuesday
// 15 December 2026 at 10:00, and a buy group of one Shanghai order.
struct DialogWorld : PolicyStoreParts {
    explicit DialogWorld(int dpi) : plugin(order_view_test::PluginWithRiskTips::kDefaultRiskTips, dpi)
    {
        At(20261215, 100000);
        Open();
        settings.Set(settings_field::kRestrictionOn, BYTE{1});
        settings.Set(settings_field::kRestrictionPercent, 3.0f);
    }

    order_view_test::PluginWithRiskTips plugin;
    CalendarLookups lookups{calendar};
    FakeManagerHost view;
    SPolicyGroup group = ShanghaiGroup(12, 20261216, 1000);
};

template <typename Command> Command ParsedCommand(const char* text)
{
    return std::get<Command>(*ParseFlashCommand(text));
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>(DialogWorld& world, CWnd* owner)> make;
    // A dialog higher than a 1024×768 screen at 120 dpi by design, whether the program lays it
    // out at 120 dpi or Qt scales it (never wider: its lists scroll sideways): the buttons that
    // stay in view as it opens lower there.
    std::vector<int> buttonsOnSmallScreens = {};
    // A dialog of the conditional-order window: its stacking is checked on a real display.
    bool overConditionalOrders = false;
};

void PrintTo(const DialogCase& dialogCase, std::ostream* out)
{
    *out << dialogCase.name;
}

const DialogCase kDialogs[] = {
    // The conditional orders' windows.
    {"buyGroup",
     [](DialogWorld& w, CWnd* owner) {
         auto dialog = std::make_unique<CCommitPolicyDlg>(&w.group, 0, owner);
         dialog->SetSettings(&w.settings);
         dialog->SetLookups(&w.lookups);
         return dialog;
     },
     {CCommitPolicyDlg::kSave, IDOK, IDCANCEL, CCommitPolicyDlg::kView},
     true},
    {"buyItemEditor",
     [](DialogWorld& w, CWnd* owner) {
         auto dialog = std::make_unique<CEditPolicyDlg>(&w.group, 0, CEditPolicyDlg::kAdd, owner);
         dialog->SetTradeDate(20261216);
         dialog->SetLookups(&w.lookups);
         return dialog;
     },
     {},
     true},
    {"oneKey",
     [](DialogWorld& w, CWnd* owner) {
         return std::make_unique<COneKeyCommitDlg>(
             4, owner, SOneKeyParts{&w.store, &w.lookups, &w.calendar, &w.settings, &w.view, &w.plugin.manager, {}});
     },
     {IDOK, IDCANCEL},
     true},
    {"groupSettings",
     [](DialogWorld& w, CWnd* owner) { return std::make_unique<CDlgGroupSet>(owner, w.settings); },
     {},
     true},
    {"groupStatus",
     [](DialogWorld&, CWnd* owner) { return std::make_unique<CDlgPolicyGroupStatus>(owner); },
     {CDlgPolicyGroupStatus::kClose},
     true},
    {"rights", [](DialogWorld&, CWnd* owner) { return std::make_unique<CPGRightDlg>(owner); }, {}, true},
    {"clientQuestion",
     [](DialogWorld&, CWnd* owner) {
         auto dialog = std::make_unique<CDlgQORBRequestMsg>(owner);
         dialog->SetMessage(2, "  是否授权 行情客户端 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n",
                            "查询信息");
         return dialog;
     },
     {},
     true},
    {"signalImport",
     [](DialogWorld& w, CWnd* owner) {
         auto dialog = std::make_unique<CDlgSignalImport>(owner, w.folders.Account() + "win.ini");
         dialog->SetClientName("行情客户端");
         return dialog;
     },
     {},
     true},
    // The sell-condition editor's own dialogs.
    {"sellConditionChooser",
     [](DialogWorld& w, CWnd* owner) { return std::make_unique<CDlgSellPolicyConfig>(nullptr, &w.group, owner); },
     {},
     true},
    {"priceProtection",
     [](DialogWorld& w, CWnd* owner) { return std::make_unique<CPriceProtectSetting>(&w.group, true, owner); },
     {},
     true},
    {"productChoice", [](DialogWorld&, CWnd* owner) { return std::make_unique<CDlgStkTypeChoose>(owner); }, {}, true},
    {"conciseTips", [](DialogWorld&, CWnd* owner) { return std::make_unique<CDlgWXTSUseEasy>(owner); }, {}, true},
    {"conditionDetail",
     [](DialogWorld&, CWnd* owner) { return std::make_unique<CDlgPolicyDetail>(6, owner); },
     {},
     true},
    // The order views' own dialogs, from the shared controls.
    {"orderConfirmation",
     [](DialogWorld&, CWnd* owner) {
         auto dialog = std::make_unique<CTOConfirmDlg>(CTOConfirmDlg::kTemplateId, "", owner);
         dialog->SetContent("证券代码：600000 浦发银行\r\n买入价格：10.50\r\n买入数量：100", "委托确认", 0x0000FF,
                            "确认买入", nullptr);
         return dialog;
     }},
    {"marketChoice", [](DialogWorld&, CWnd* owner) { return std::make_unique<CMarketChooseDlg>(owner); }},
    {"progress", [](DialogWorld&, CWnd* owner) { return std::make_unique<CProcessDlg>(owner); }},
    {"downloadProgress",
     [](DialogWorld&, CWnd* owner) {
         return std::make_unique<CDlgDownloadProgress>(owner, CDlgDownloadProgress::kOwnerDataManager, nullptr);
     }},
    // The special orders.
    {"preEmbed", [](DialogWorld&, CWnd* owner) { return std::make_unique<CDlgPreEmbed>(owner); }},
    {"flashSettings",
     [](DialogWorld&, CWnd* owner) {
         return std::make_unique<CFlashOrderSetDlg>(FlashOrderSettings{1, 300, 60}, owner);
     }},
    {"flashOrder",
     [](DialogWorld&, CWnd* owner) {
         return std::make_unique<CFlashOrderDlg>(ParsedCommand<SFlashOrderCommand>("buy,600000,105000"), owner);
     }},
    {"convertibleBond",
     [](DialogWorld&, CWnd* owner) {
         return std::make_unique<CConvertibleBondTradeDlg>(
             ParsedCommand<SConvertibleBondCommand>("ConvertToStock,123042,1050000"), owner);
     }},
};

class StockDialogsOnScreen : public ::testing::TestWithParam<std::tuple<DialogCase, int>> {};

TEST_P(StockDialogsOnScreen, FitEveryScreenAndOpenCentredOnTheirOwner)
{
    const auto& [dialogCase, dpi] = GetParam();
    if (!TestScreenHoldsEveryDialogScreen())
        GTEST_SKIP() << "runs on a large screen (ctest's PentrixDialogsOnALargeScreen)";
    DialogWorld world(dpi);
    CWidgetWnd owner;
    ShowAsMainWindow(owner);
    std::unique_ptr<CDialog> dialog = dialogCase.make(world, &owner);
    const bool largerThanSmallScreens = !dialogCase.buttonsOnSmallScreens.empty();
    ExpectOpensOverOwnerOnEveryScreen(*dialog, owner, dpi, largerThanSmallScreens ? 1600 : 0,
                                      dialogCase.buttonsOnSmallScreens);
    dialog.reset();
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(StockDialogs, StockDialogsOnScreen,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::Values(96, 120)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param));
                         });

std::vector<DialogCase> ConditionalOrderDialogs()
{
    std::vector<DialogCase> rows;
    for (const DialogCase& row : kDialogs)
        if (row.overConditionalOrders)
            rows.push_back(row);
    return rows;
}

// Without a window manager nothing keeps a dialog above the window it belongs to: opened by the
// program's presenter over the conditional-order window, it shows above the main window, and
// stays there when the main window is brought forward (as the engine's data downloads and the
// market-data client's requests bring it) or raised alone, not only under a window manager's
// care, and takes the keys typed without a click.
class StockDialogsStacking : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StockDialogsStacking, StayAboveTheMainWindow)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    DialogWorld world(96);
    CWidgetWnd mainWindow;
    ShowAsMainWindow(mainWindow);
    // The conditional-order window: a business window in the main window, the dialogs' owner.
    CWidgetWnd ordersWindow;
    ASSERT_TRUE(ordersWindow.CreateWidgetWindow(nullptr, &mainWindow));
    ordersWindow.GetWidget()->setGeometry(QRect(QPoint(0, 0), mainWindow.GetWidget()->size()));
    ordersWindow.GetWidget()->show();
    ASSERT_TRUE(xserver::SettleUntil([&] { return mainWindow.GetWidget()->windowHandle()->isExposed(); }));

    std::unique_ptr<CDialog> dialog = GetParam().make(world, &ordersWindow);
    bool shownAbove = false;
    bool keptAbove = false;
    bool backAbove = false;
    bool keysReached = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* shown = dialog->GetWidget();
        if (shown == nullptr || !shown->isVisible() || !shown->windowHandle()->isExposed())
            return;
        look.stop();
        // The server has done every request before the ones the settling sends.
        (void)xserver::SettleUntil([] { return true; });
        shownAbove = xserver::StandsAbove(shown, mainWindow.GetWidget());
        plat::BringWindowToForeground(mainWindow.GetSafeHwnd());
        (void)xserver::SettleUntil([] { return true; });
        keptAbove = xserver::StandsAbove(shown, mainWindow.GetWidget());
        // The main window raised alone, as the host raises it: the dialog comes back on top by
        // itself and keeps the keyboard, with no click of the investor's.
        mainWindow.GetWidget()->raise();
        backAbove = xserver::SettleUntil([&] { return xserver::StandsAbove(shown, mainWindow.GetWidget()); }, 3000);
        keysReached = xserver::HasKeyboard(shown) && xserver::TypeReaches(shown, QStringLiteral("1"));
        dialog->EndDialog(IDCANCEL);
    });
    look.start(10);
    // The program's presenter, as it runs every dialog.
    plat::SetPresenter(nullptr);
    (void)dialog->DoModal();
    EXPECT_TRUE(shownAbove);
    EXPECT_TRUE(keptAbove);
    EXPECT_TRUE(backAbove);
    EXPECT_TRUE(keysReached);
    dialog.reset();
    ordersWindow.DestroyWindow();
    mainWindow.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(StockDialogs, StockDialogsStacking, ::testing::ValuesIn(ConditionalOrderDialogs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
