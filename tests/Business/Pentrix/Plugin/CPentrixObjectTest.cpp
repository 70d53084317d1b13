/*
 * Drives the stock plug-in's object through a test host and a recording manager, then checks what
 * it registers, which dialogs its commands open and where the bridge's packets go. The fixture's
 * tests make the object with or without Initialize, act on it, and read the results from the
 * manager's calls, the dialog log and the scripted message boxes. Object, host and manager are
 * also reachable through process-wide pointers, so the fixture clears these after each test. The
 * order matters: host settings such as the dpi or the folder must be in place before Initialize.
 */
#include "Business/Pentrix/Plugin/CPentrixObject.h"

#include "Business/Pentrix/FakeConditionalOrderView.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/WindowMessages.h"
#include "support/HexBytes.h"
#include "support/ScriptedPresenter.h"
#include "support/StubCommandItem.h"
#include "support/TempFolder.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>

namespace {

// A modeless dialog as the factories make it: a plain dialog whose busy state the test sets.
class FakeOrderDialog final : public CDialog, public IOrderCommandDialog {
public:
    explicit FakeOrderDialog(CWnd* parent) : CDialog(parent) {}
    CDialog& Dialog() override { return *this; }
    // The object asks this before a new command may replace the dialog; false stands for an OK
    // step still running.
    bool IsIdle() const override { return idle; }
    bool idle = true;

protected:
    bool OnInitDialog() override
    {
        // A fixed even size, so that the dialog can share its centre exactly with the main window,
        // whose sides are even too.
        MoveWindow(0, 0, 200, 100);
        return true;
    }
};

// What the fake factories were asked for, and the dialogs they made.
struct DialogLog {
    std::vector<SFlashOrderCommand> flashOrders;
    std::vector<SConvertibleBondCommand> bonds;
    // One entry for each dialog made, of either kind, in the order of the commands.
    std::vector<CWnd*> parents;
    // Only borrowed: the dialog itself goes to the plug-in's object, so this pointer must not be
    // used once the dialog has been replaced or closed.
    FakeOrderDialog* lastFlashOrder = nullptr;
    FakeOrderDialog* lastBond = nullptr;
};

// Fixture that holds the host, the manager and the object under test. Making the object is left to
// each test, because many must change the host first.
class PentrixPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the manager and the main window have to exist before Initialize, which returns
        // FALSE when either is not offered.
        host.manager = &manager;
        host.CreateMainWindow();
    }
    void TearDown() override
    {
        // A test that uninitialises the object itself must set the pointer to null afterwards, or
        // it would be uninitialised a second time here.
        if (object != nullptr)
            object->Uninitialize();
        // The host and the manager are members of the fixture and die with it, so the process-wide
        // pointers must not keep pointing at them into the next test. Uninitialize comes first,
        // while they are still set.
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        SetPluginHost(nullptr);
    }

    // Stops short of Initialize, for the tests that look at refusals or at the state before it.
    CPentrixObject& Make(SPentrixDialogFactories factories = {})
    {
        object = new CPentrixObject(std::move(factories));
        return *object;
    }
    CPentrixObject& MakeInitialised(SPentrixDialogFactories factories = {})
    {
        Make(std::move(factories));
        // EXPECT and not ASSERT, because gtest's fatal macros return without a value and so cannot
        // stand in a function that returns a reference.
        EXPECT_EQ(object->Initialize(&host), TRUE);
        return *object;
    }
    // Factories that log the command and the parent and then make a real, if plain, dialog. The
    // lambdas hold the fixture's pointer, so the object must be done with them before the fixture
    // ends.
    SPentrixDialogFactories FakeFactories()
    {
        return {[this](const SFlashOrderCommand& command, CWnd* parent) {
                    log.flashOrders.push_back(command);
                    log.parents.push_back(parent);
                    auto dialog = std::make_unique<FakeOrderDialog>(parent);
                    // Taken before the move on the next line, which leaves the local pointer
                    // empty.
                    log.lastFlashOrder = dialog.get();
                    return std::unique_ptr<IOrderCommandDialog>(std::move(dialog));
                },
                [this](const SConvertibleBondCommand& command, CWnd* parent) {
                    log.bonds.push_back(command);
                    log.parents.push_back(parent);
                    auto dialog = std::make_unique<FakeOrderDialog>(parent);
                    log.lastBond = dialog.get();
                    return std::unique_ptr<IOrderCommandDialog>(std::move(dialog));
                }};
    }
    void ExpectBox(const char* text)
    {
        // Counts every box since the test began, so this helper fits only a test's first box; a
        // later one has to be checked by its index.
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, text);
        EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
        EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);
        EXPECT_EQ(presenter.Boxes()[0].owner, host.GetMainHwnd());
    }

    ScriptedPresenter presenter;
    PentrixTestManager manager;
    PentrixTestHost host;
    DialogLog log;
    CPentrixObject* object = nullptr;
};

// --- the object and its interfaces ---

TEST(PentrixPluginObject, MadeOnlyForKindOneAndAKnownId)
{
    // Each refusal spoils one argument and keeps the other at 1, so it is clear which of the two
    // was turned down.
    EXPECT_EQ(CPentrixObject::GetPluginObject(0, 1), nullptr);
    EXPECT_EQ(CPentrixObject::GetPluginObject(2, 1), nullptr);
    EXPECT_EQ(CPentrixObject::GetPluginObject(1, 2), nullptr);
    EXPECT_EQ(CPentrixObject::GetPluginObject(1, 5622), nullptr);

    auto* plugin = static_cast<IPlugin*>(CPentrixObject::GetPluginObject(1, 1));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->QueryInterface(0), plugin);
    EXPECT_EQ(plugin->QueryInterface(1), plugin);
    // The downcast starts from IPlugin, since with several interface bases the address of a base
    // can differ from that of the whole object. The comparisons below rely on the same conversions
    // to get the right address for each interface.
    auto* object = static_cast<CPentrixObject*>(plugin);
    EXPECT_EQ(plugin->QueryInterface(3), static_cast<ICommandItemProvider*>(object));
    EXPECT_EQ(plugin->QueryInterface(91), static_cast<IPluginRegularDLL*>(object));
    EXPECT_EQ(plugin->QueryInterface(5634), static_cast<ITrade2ZeltClientManager2*>(object));
    // Two ids name one and the same interface.
    EXPECT_EQ(plugin->QueryInterface(5637), plugin->QueryInterface(5634));
    // Ids right beside the known ones, such as 2 between 1 and 3 or 5635 after 5634, must give
    // null and not the nearest interface.
    for (const int id : {2, 5, 6, 9, 5621, 5622, 5635, -1})
        EXPECT_EQ(plugin->QueryInterface(id), nullptr) << id;
    // Every part answers the same queries.
    EXPECT_EQ(static_cast<ICommandItemProvider*>(object)->QueryInterface(1), plugin);
    EXPECT_EQ(static_cast<ITrade2ZeltClientManager2*>(object)->QueryInterface(91), plugin->QueryInterface(91));

    EXPECT_EQ(plugin->Reserved(), 0);
    // The list ends with a 0; its one event is the one that adds the menu item in the OnHostEvent
    // test.
    EXPECT_EQ(plugin->GetEventList()[0], 80000);
    EXPECT_EQ(plugin->GetEventList()[1], 0);
    // No fixture stands behind this test, so it has to end the object itself.
    plugin->Uninitialize();
}

// One way for Initialize to fail: in each row exactly one of the three flags is false.
struct RefusalCase {
    const char* name;
    bool host;
    bool frame;
    bool manager;
};

const RefusalCase kRefusals[] = {
    {"withoutHost", false, true, true},
    {"withoutMainFrame", true, false, true},
    {"withoutManager", true, true, false},
};

class PentrixInitialize : public PentrixPlugin, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal must come before any registration and before the icons are made, yet after the object
// and the host have been stored.
TEST_P(PentrixInitialize, RefusesAndRegistersNothing)
{
    const RefusalCase& c = GetParam();
    host.offerFrame = c.frame;
    host.manager = c.manager ? &manager : nullptr;
    Make();
    EXPECT_EQ(object->Initialize(c.host ? &host : nullptr), FALSE);
    EXPECT_TRUE(manager.calls.empty());
    // The object and the host are known before any check.
    EXPECT_EQ(PentrixObject(), object);
    EXPECT_EQ(PentrixHost(), c.host ? &host : nullptr);
    EXPECT_EQ(object->GetIcon(kFirstIconSet[0]), nullptr);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Pentrix, PentrixInitialize, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PentrixPlugin, InitializeMakesTheSharedResourcesAndRegisters)
{
    // Set before Initialize, as the font sizes expected below are those for 120 dpi, 1.25 times
    // the usual 96.
    host.dpi = 120;
    MakeInitialised();
    EXPECT_EQ(PentrixManager(), &manager);
    // The windows that are built, in table order, then the flash-order interface.
    EXPECT_EQ(manager.calls,
              (std::vector<std::string>{"register:\\股票\\买入", "register:\\股票\\市价买入",
                                        "register:\\股票\\批量委托\\单账户批量买入", "register:\\股票\\卖出",
                                        "register:\\股票\\市价卖出", "register:\\股票\\批量委托\\单账户批量卖出",
                                        "register:\\股票\\对买对卖", "register:\\股票\\盘后定价委托\\盘后固定价格买入",
                                        "register:\\股票\\盘后定价委托\\盘后固定价格卖出", "register:\\股票\\预埋单",
                                        "register:\\股票\\预受要约\\要约申报", "register:\\股票\\预受要约\\要约解除",
                                        "register:\\股票\\其他业务\\权证行权", "register:\\股票\\其他业务\\转股回售",
                                        "register:\\股票\\条件下单", "flashOrderDlg"}));
    EXPECT_EQ(manager.flashOrderDlg, static_cast<IFlashOrerDlg*>(object));
    EXPECT_EQ(object->GetFont(EPentrixFont::Normal).pixelSize(), 15);
    EXPECT_EQ(object->GetFont(EPentrixFont::LargeBold).pixelSize(), 17);
    EXPECT_EQ(object->GetListFont().pixelSize(), 17);
    EXPECT_EQ(object->GetListFont().weight(), QFont::Medium);
    EXPECT_EQ(object->GetListFont().family().toStdString(), "宋体");
    for (const auto* set : {&kFirstIconSet, &kSecondIconSet}) {
        for (const int id : *set) {
            ASSERT_NE(object->GetIcon(id), nullptr) << id;
            EXPECT_FALSE(object->GetIcon(id)->isNull()) << id;
        }
    }
    // Ids outside both sets give null, not an empty icon, so callers can tell the two apart.
    EXPECT_EQ(object->GetIcon(3062), nullptr);
    EXPECT_EQ(object->GetIcon(3071), nullptr);

    object->Uninitialize();
    // Keeps TearDown from uninitialising the object again.
    object = nullptr;
    EXPECT_EQ(PentrixObject(), nullptr);
}

// A prototype the registration table makes; the manager only keeps the pointer.
ITradeBusiWnd* const kPrototypeA = reinterpret_cast<ITradeBusiWnd*>(0x1000);
// Differs from the first only so that the order can be checked; neither address may ever be
// dereferenced.
ITradeBusiWnd* const kPrototypeB = reinterpret_cast<ITradeBusiWnd*>(0x2000);

// Which release flag each made prototype was given.
std::vector<bool> g_releaseFlags;

TEST_F(PentrixPlugin, RegistersTheWindowsThatCanBeMadeInTableOrder)
{
    MakeInitialised();
    // Initialize has already registered the real table. Only the calls are cleared; its prototypes
    // stay in the manager's list, as their windows still have to be closed at the end.
    manager.calls.clear();
    g_releaseFlags.clear();
    // Four rows for the four outcomes: made, no maker at all, a maker that returns null, and made
    // with the release flag set. One bad row must not stop the rows after it.
    const SBusinessWindowEntry table[] = {
        {"\\A",
         [](const char*, bool release) {
             g_releaseFlags.push_back(release);
             return kPrototypeA;
         }},
        {"\\not built", nullptr},
        {"\\fails",
         [](const char*, bool release) -> ITradeBusiWnd* {
             g_releaseFlags.push_back(release);
             return nullptr;
         }},
        {"\\B",
         [](const char*, bool release) {
             g_releaseFlags.push_back(release);
             return kPrototypeB;
         },
         0, true},
    };
    object->RegisterBusinessWindows(table);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"register:\\A", "register:\\B", "flashOrderDlg"}));
    // Looks at the last two only, because the prototypes from Initialize stand in front of them.
    EXPECT_EQ(std::vector<ITradeBusiWnd*>(manager.prototypes.end() - 2, manager.prototypes.end()),
              (std::vector<ITradeBusiWnd*>{kPrototypeA, kPrototypeB}));
    // They are no windows: the manager must not close them.
    manager.prototypes.resize(manager.prototypes.size() - 2);
    // Three flags for four rows: the row without a maker calls nothing, while the failing one is
    // still called and given its false.
    EXPECT_EQ(g_releaseFlags, (std::vector<bool>{false, false, true}));

    manager.calls.clear();
    // Without a manager the whole pass is silent, so even the flash-order interface is not
    // registered.
    SetPentrixManager(nullptr);
    object->RegisterBusinessWindows(table);
    EXPECT_TRUE(manager.calls.empty());
}

TEST(PentrixBusinessWindowTable, OffersTheFifteenPathsInOrderWithTheOfferReleaseFlagged)
{
    struct Expected {
        const char* path;
        int formId;
    };
    // The same paths, in the same order, are listed in the Initialize test; a change to the table
    // has to be made in both places.
    const Expected expected[] = {
        {"\\股票\\买入", 1001},
        {"\\股票\\市价买入", 1009},
        {"\\股票\\批量委托\\单账户批量买入", 2009},
        {"\\股票\\卖出", 3001},
        {"\\股票\\市价卖出", 3002},
        {"\\股票\\批量委托\\单账户批量卖出", 3005},
        {"\\股票\\对买对卖", 1010},
        {"\\股票\\盘后定价委托\\盘后固定价格买入", 3082},
        {"\\股票\\盘后定价委托\\盘后固定价格卖出", 3083},
        {"\\股票\\预埋单", 1016},
        {"\\股票\\预受要约\\要约申报", 1026},
        {"\\股票\\预受要约\\要约解除", 1026},
        {"\\股票\\其他业务\\权证行权", 1003},
        {"\\股票\\其他业务\\转股回售", 1027},
        {"\\股票\\条件下单", 3042},
    };
    const auto table = BusinessWindowTable();
    // Fatal on purpose: with more rows than expected, the loop would read past the end of the
    // array.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].menuPath, expected[i].path);
        EXPECT_EQ(table[i].formId, expected[i].formId);
        // Index 11, counted from 0, is the twelfth path. It shares form id 1026 with the row
        // before it, so the flag and the path are what tell the two apart.
        EXPECT_EQ(table[i].flag, i == 11);
    }
}

TEST_F(PentrixPlugin, RiskTipSettingsAreReadAtInitializeAndAgainWhileIncomplete)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Settings"));
    const std::string file = folder.File("Settings/RiskTipInfo.ini");
    // Leaves out two of the four keys, which makes the settings incomplete. The unnamed stream
    // closes at the end of the statement, so the text is on disk before the object reads it.
    std::ofstream(file) << "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=3\n";
    host.appDir = folder.Path();
    MakeInitialised();
    EXPECT_EQ(object->GetRiskTipSettings().bookType, "1");
    EXPECT_FALSE(object->GetRiskTipSettings().Complete());
    EXPECT_EQ(object->GetFundRiskTipSettings().tmpHtmlPath, folder.File("Settings/tmp.html"));

    // The post-login downloads bring the complete file.
    std::ofstream(file) << "[RiskTip]\nRiskTipBookType=2\nRiskTipBookVersion=3\nIsOpenRiskTipBook=1\nRiskTips=read\n";
    // Nothing but the getter is called after the file changed, so the getter itself must read
    // again while the settings are incomplete.
    EXPECT_EQ(object->GetRiskTipSettings().bookType, "2");
    EXPECT_EQ(object->GetRiskTipSettings().riskTips, "read\n");

    // Complete settings are not read again.
    std::ofstream(file) << "[RiskTip]\n";
    EXPECT_EQ(object->GetRiskTipSettings().bookType, "2");
}

// --- the menu item ---

class RecordingMenu final : public StubCommandItem {
public:
    ~RecordingMenu() = default;
    // Keeps the item and its owner for the test; the null result means that the plug-in must not
    // count on getting a sub-item back.
    ICommandItem* AddSubItem(SCommandItemInfo info, ICommandItemProvider* owner) override
    {
        added.push_back(info);
        owners.push_back(owner);
        return nullptr;
    }
    int GetId() override { return id; }

    std::vector<SCommandItemInfo> added;
    std::vector<ICommandItemProvider*> owners;
    int id = 0;
};

TEST_F(PentrixPlugin, MainFrameEventAddsTheFlashOrderTestItem)
{
    RecordingMenu menu;
    manager.menuItem = &menu;
    MakeInitialised();
    manager.calls.clear();

    object->OnHostEvent(80001);
    EXPECT_TRUE(manager.calls.empty());
    // The event the object names in its event list; its neighbour 80001 above must do nothing.
    object->OnHostEvent(80000);
    EXPECT_EQ(manager.calls, std::vector<std::string>{"menu:0"});
    ASSERT_EQ(menu.added.size(), 1u);
    EXPECT_EQ(menu.owners[0], static_cast<ICommandItemProvider*>(object));
    SCommandItemInfo expected;
    // Copies the text without its closing null onto a default record. Comparing all the bytes then
    // shows that the plug-in sets the text and leaves everything else at its default.
    std::memcpy(expected.bytes.data() + kCommandItemTextOffset, "闪电下单测试", std::strlen("闪电下单测试"));
    EXPECT_EQ(ToHex(menu.added[0].bytes), ToHex(expected.bytes));

    // Without a menu, or without the manager, nothing is added.
    manager.menuItem = nullptr;
    object->OnHostEvent(80000);
    SetPentrixManager(nullptr);
    object->OnHostEvent(80000);
    EXPECT_EQ(menu.added.size(), 1u);
}

TEST_F(PentrixPlugin, TheTestItemOpensTheConvertibleBondDialog)
{
    MakeInitialised(FakeFactories());
    RecordingMenu item;
    // Neither a null item nor one with another id may open a dialog; only id 0 does.
    object->ExecuteCommandItem(nullptr);
    item.id = 7;
    object->ExecuteCommandItem(&item);
    EXPECT_TRUE(log.bonds.empty());
    item.id = 0;
    object->ExecuteCommandItem(&item);
    EXPECT_EQ(log.bonds,
              (std::vector<SConvertibleBondCommand>{{"", "123042", EConvertibleBondMode::ConvertToStock, 105.0f}}));
}

// --- flash commands ---

TEST_F(PentrixPlugin, FlashCommandsOpenTheirDialogs)
{
    MakeInitialised(FakeFactories());
    // A command is word, code and price, with the price in ten-thousandths: 105000 becomes 10.5
    // and 1050000 becomes 105. The word's case does not matter, as "BUY" here and "buy" elsewhere
    // give the same side.
    object->ExecuteFlashCommand("BUY,600000,105000");
    object->ExecuteFlashCommand("SellBack,123042,1050000");
    EXPECT_EQ(log.flashOrders, (std::vector<SFlashOrderCommand>{{"", "600000", EFlashOrderSide::Buy, 10.5f}}));
    EXPECT_EQ(log.bonds,
              (std::vector<SConvertibleBondCommand>{{"", "123042", EConvertibleBondMode::SellBack, 105.0f}}));
    // Both over the main window.
    EXPECT_EQ(log.parents, (std::vector<CWnd*>{&host.mainWindow, &host.mainWindow}));
    ASSERT_NE(log.lastFlashOrder, nullptr);
    EXPECT_EQ(object->GetFlashOrderHwnd(), log.lastFlashOrder->GetSafeHwnd());
    EXPECT_TRUE(log.lastFlashOrder->IsWindowVisible());
    EXPECT_TRUE(log.lastBond->IsWindowVisible());
    // Centred on the main window (100, 100, 800 × 600).
    const QRect placed = log.lastFlashOrder->GetWidget()->frameGeometry();
    // Without frame borders the main window covers x 100 to 899 and the dialog 400 to 599; QRect
    // rounds both centres down to 499. In y, 100 to 699 and 350 to 449 both give 399.
    EXPECT_EQ(placed.center(), host.mainWindow.GetWidget()->frameGeometry().center());
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(PentrixPlugin, FlashCommandsThatAreNoCommandsAreIgnored)
{
    MakeInitialised(FakeFactories());
    // Only two parts, so it is dropped silently; a full command with an unknown word gets a box
    // instead.
    object->ExecuteFlashCommand("buy,600000");
    object->ExecuteFlashCommand(nullptr);
    EXPECT_TRUE(log.flashOrders.empty());
    EXPECT_EQ(object->GetFlashOrderHwnd(), kNullHwnd);

    // Without the host nothing happens at all, not even a box.
    SetPentrixHost(nullptr);
    object->ExecuteFlashCommand("hold,600000,105000");
    object->ExecuteFlashCommand("buy,600000,105000");
    EXPECT_TRUE(log.flashOrders.empty());
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(PentrixPlugin, UnknownCommandWordIsReported)
{
    MakeInitialised(FakeFactories());
    // Queued beforehand, because the box opens and is answered inside the command call.
    presenter.AnswerNextBox(IDOK);
    object->ExecuteFlashCommand("hold,600000,105000");
    ExpectBox("未知的闪电下单命令！");
    EXPECT_TRUE(log.flashOrders.empty());
}

TEST_F(PentrixPlugin, ADialogNotInThisBuildIsReportedAsNotCreated)
{
    // Default factories are empty, which stands for a build without these dialogs.
    MakeInitialised();
    presenter.AnswerNextBox(IDOK);
    object->ExecuteFlashCommand("buy,600000,105000");
    ExpectBox("创建闪电下单窗体失败！");
    EXPECT_EQ(object->GetFlashOrderHwnd(), kNullHwnd);

    presenter.AnswerNextBox(IDOK);
    object->ExecuteFlashCommand("ConvertToStock,123042,1050000");
    // The second box in this test, so ExpectBox, which wants exactly one, cannot be used.
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, "创建可转债交易窗体失败！");
}

TEST_F(PentrixPlugin, ADialogThatCannotBeAllocatedIsReported)
{
    SPentrixDialogFactories factories;
    factories.flashOrder = [](const SFlashOrderCommand&, CWnd*) -> std::unique_ptr<IOrderCommandDialog> {
        // The object has to catch this itself and report it with a text of its own, different from
        // the one for a dialog that was not created.
        throw std::bad_alloc();
    };
    MakeInitialised(std::move(factories));
    presenter.AnswerNextBox(IDOK);
    object->ExecuteFlashCommand("buy,600000,105000");
    ExpectBox("分配闪电下单内存失败");
}

TEST_F(PentrixPlugin, ABusyDialogKeepsItsCommandAnIdleOneIsReplaced)
{
    MakeInitialised(FakeFactories());
    object->ExecuteFlashCommand("buy,600000,105000");
    FakeOrderDialog* first = log.lastFlashOrder;
    // The handle is kept because the dialog's pointer is no longer valid once the dialog has been
    // replaced.
    const HWND firstWindow = first->GetSafeHwnd();

    // The OK step is running: the second command is dropped.
    first->idle = false;
    object->ExecuteFlashCommand("sell,600001,1");
    EXPECT_EQ(log.flashOrders.size(), 1u);
    EXPECT_EQ(object->GetFlashOrderHwnd(), firstWindow);

    // Idle again: the dialog is rebuilt for the new command.
    first->idle = true;
    object->ExecuteFlashCommand("sell,600001,1");
    ASSERT_EQ(log.flashOrders.size(), 2u);
    EXPECT_EQ(log.flashOrders[1].code, "600001");
    EXPECT_FALSE(plat::IsWindow(firstWindow));
    EXPECT_NE(object->GetFlashOrderHwnd(), kNullHwnd);

    // A dialog whose window is gone is replaced whatever it says about itself.
    log.lastFlashOrder->idle = false;
    // Destroys the window but not the dialog object, which still says it is busy; the missing
    // window must win, or no later command would ever get through.
    log.lastFlashOrder->DestroyWindow();
    EXPECT_EQ(object->GetFlashOrderHwnd(), kNullHwnd);
    object->ExecuteFlashCommand("marketbuy,600002,1");
    EXPECT_EQ(log.flashOrders.size(), 3u);

    // The convertible-bond dialog follows the same rule on its own.
    object->ExecuteFlashCommand("ConvertToStock,123042,1");
    log.lastBond->idle = false;
    object->ExecuteFlashCommand("SellBack,123042,1");
    EXPECT_EQ(log.bonds.size(), 1u);
}

TEST_F(PentrixPlugin, UninitializeClosesTheDialogs)
{
    MakeInitialised(FakeFactories());
    object->ExecuteFlashCommand("buy,600000,105000");
    object->ExecuteFlashCommand("ConvertToStock,123042,1");
    // Both handles are read first, since the logged pointers cannot be used after Uninitialize.
    const HWND flashOrder = log.lastFlashOrder->GetSafeHwnd();
    const HWND bond = log.lastBond->GetSafeHwnd();
    object->Uninitialize();
    object = nullptr;
    EXPECT_FALSE(plat::IsWindow(flashOrder));
    EXPECT_FALSE(plat::IsWindow(bond));
}

// --- the bridge's window work ---

constexpr std::uint32_t kIdLow = 7;
// Differs from the low half, so that swapped halves would show.
constexpr std::uint32_t kIdHigh = 9;
constexpr const char* kOpenConditionalOrders = "open:\\股票\\条件下单:0";

TEST_F(PentrixPlugin, BridgeOpensTheConditionalOrderViewWhenItIsNotOpen)
{
    MakeInitialised();
    manager.calls.clear();
    // A minimised main window must be restored as well, or the view would open out of sight.
    host.mainWindow.ShowWindow(SW_MINIMIZE);
    std::array<BYTE, 512> reply{};
    EXPECT_EQ(object->PostQueryNotice(kIdLow, kIdHigh, 0, reply.data()), 1);
    EXPECT_EQ(manager.calls, std::vector<std::string>{kOpenConditionalOrders});
    EXPECT_FALSE(host.mainWindow.GetWidget()->isMinimized());
    EXPECT_EQ(reply, (std::array<BYTE, 512>{}));

    // With the view open (and its window made) the packet goes to it and nothing is opened.
    FakeConditionalOrderView view;
    // The view counts as open only with a window of its own; being set on the object is not
    // enough.
    ASSERT_TRUE(view.window.CreateMessageWindow());
    object->SetConditionalOrderView(&view);
    manager.calls.clear();
    EXPECT_EQ(object->PostValueNotice(kIdLow, kIdHigh, 0, 0x55, reply.data()), 1);
    EXPECT_TRUE(manager.calls.empty());
    ASSERT_EQ(view.queued.size(), 1u);
    EXPECT_EQ(view.queued[0].idLow, kIdLow);
    EXPECT_EQ(view.queued[0].idHigh, kIdHigh);
    // Numbers are little-endian: 721f0000 is 8050, 1c000000 is 28 and 55000000 is the value passed
    // in. With the 16 zero bytes that makes 4 + 4 + 4 + 16 = 28, the length the packet states.
    EXPECT_EQ(ToHex(view.queued[0].bytes), "721f00001c00000055000000" + std::string(32, '0'));

    // 8150 goes the way of 8040.
    std::vector<BYTE> packet = FromHex("961f0000 24000000");
    // The header gives 24000000, which is 36, as the length, so the packet is filled up to that
    // size with zeros.
    packet.resize(36);
    packet[32] = 1;
    EXPECT_EQ(object->PostClientPacket2(kIdLow, kIdHigh, packet.data(), reply.data()), 1);
    EXPECT_EQ(view.queued.size(), 2u);
    // The view is a local and is gone before TearDown runs, so the object must let go of it here.
    object->SetConditionalOrderView(nullptr);
}

TEST_F(PentrixPlugin, BridgeDropsPacketsWithoutAMainWindow)
{
    host.mainWindow.DestroyWindow();
    // Initialize must still succeed without a live window, as MakeInitialised expects TRUE; only
    // the posting is refused.
    MakeInitialised();
    manager.calls.clear();
    FakeConditionalOrderView view;
    object->SetConditionalOrderView(&view);
    std::array<BYTE, 512> reply{};
    EXPECT_EQ(object->PostQueryNotice(kIdLow, kIdHigh, 0, reply.data()), 0);
    EXPECT_TRUE(view.queued.empty());
    EXPECT_TRUE(manager.calls.empty());
    object->SetConditionalOrderView(nullptr);
}

TEST_F(PentrixPlugin, BridgeBeforeInitializeHasNoWindowToEnsure)
{
    Make();
    std::array<BYTE, 512> reply{};
    EXPECT_EQ(object->PostQueryNotice(kIdLow, kIdHigh, 0, reply.data()), 0);
    // These two need no window and answer 1 even before Initialize.
    EXPECT_EQ(object->GetCalvoxFundId(0, 0), 1);
    EXPECT_EQ(object->Reserved8(0, 0), 1);
}

TEST_F(PentrixPlugin, BridgeDoesItsWindowWorkOnTheUiThread)
{
    MakeInitialised();
    manager.calls.clear();
    FakeConditionalOrderView view;  // open, but without a window: the view is opened again
    object->SetConditionalOrderView(&view);
    std::vector<BYTE> cancel = FromHex("0a200000 0c000000 01000000");

    // Atomic, because the link's thread writes while this one reads; -1 means no answer yet, which
    // neither 0 nor 1 could say.
    std::atomic<int> opened{-1};
    std::atomic<int> cancelled{-1};
    std::thread link([&] {
        std::array<BYTE, 512> reply{};
        opened = object->PostQueryNotice(kIdLow, kIdHigh, 0, reply.data());
        cancelled = object->PostCommandPacket(kIdLow, kIdHigh, 0, cancel.data(), reply.data());
        // Comes after both results are stored, so that the woken wait finds its condition true.
        plat::WakeWaiters();
    });
    // This thread has to keep handling messages, since the work handed over by the link runs here;
    // joining first would keep it from running. Waiting for the second result covers the first,
    // which is stored earlier.
    EXPECT_EQ(plat::PumpUntil([&] { return cancelled != -1; }, 30'000), plat::WaitOutcome::Done);
    link.join();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(manager.calls, std::vector<std::string>{kOpenConditionalOrders});
    EXPECT_EQ(manager.openThread, std::this_thread::get_id());
    EXPECT_EQ(view.cancelThread, std::this_thread::get_id());
    // The first "queue" is the query's. The command packet then gives "cancel" before "queue", so
    // the view cancels first and gets the packet afterwards.
    EXPECT_EQ(view.events, (std::vector<std::string>{"queue", "cancel", "queue"}));
    object->SetConditionalOrderView(nullptr);
}

TEST_F(PentrixPlugin, VersionRecordIsOverwrittenByTheNextOne)
{
    Make();
    std::array<BYTE, kZeltVersionPacketSize> first{};
    // Filled with ones, so that any byte left over from the first record would show in the second,
    // which is zero but for two bytes.
    first.fill(1);
    std::array<BYTE, kZeltVersionPacketSize> second{};
    second[0] = 0x5E;
    second[1] = 0x1F;
    // A null packet is refused with 0, while a null second argument is accepted.
    EXPECT_EQ(object->SendVersionInfoToCalvox(nullptr, nullptr), 0);
    EXPECT_EQ(object->SendVersionInfoToCalvox(first.data(), nullptr), 1);
    EXPECT_EQ(object->SendVersionInfoToCalvox(second.data(), nullptr), 1);
    EXPECT_EQ(object->GetZeltClientVersionRecord(), second);
}

}  // namespace
