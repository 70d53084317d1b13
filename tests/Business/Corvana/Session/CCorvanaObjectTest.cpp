// The central object as the host and the plug-ins meet it: its interfaces, its start and end,
// and the export that makes it.
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/Login/CLoginSequenceBackend.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Dialogs/CDlgExit.h"
#include "Common/Interfaces/ExitChoice.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Platform/RegistryStore.h"
#include "Services/Settings/CSettings.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/StubCommandItem.h"
#include "support/TempFolder.h"
#include "support/VirtualSlot.h"

#include <dlfcn.h>

#include <QAbstractButton>
#include <QFont>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace central_test;

namespace {

struct QueryCase {
    const char* name;
    int id;
    const char* answer;  // "plugin", "manager" or null
};

// 5621 and 5623 lie on either side of the manager's id 5622, so a check for a range of ids instead
// of the exact one would fail here.
const QueryCase kQueries[] = {
    {"zeroIsThePlugin", 0, "plugin"},      {"oneIsThePlugin", 1, "plugin"},     {"managerId", 5622, "manager"},
    {"commandItemId", 2, nullptr},         {"businessWindowId", 5621, nullptr}, {"bridgeId", 5637, nullptr},
    {"oneAboveTheManager", 5623, nullptr}, {"negative", -1, nullptr},
};

class Queries : public ::testing::TestWithParam<QueryCase> {};

// The timer service is no answer to any id, from either interface.
TEST_P(Queries, AreAnsweredAlikeByThePluginAndTheManager)
{
    CCorvanaObject object;
    const QueryCase& c = GetParam();
    void* expected = nullptr;
    // The cast to IPlugin* has to come before the one to void*. A base may lie at another address
    // than the whole object, and the caller casts the void* straight back to the interface.
    if (c.answer != nullptr)
        expected = std::string(c.answer) == "plugin" ? static_cast<void*>(static_cast<IPlugin*>(&object))
                                                     : static_cast<void*>(object.Manager());
    EXPECT_EQ(object.QueryInterface(c.id), expected);
    EXPECT_EQ(object.Manager()->QueryInterface(c.id), expected);
}

// The case names become part of the test names, where GoogleTest takes letters, digits and
// underscores but no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Session, Queries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentralObject, AsksForTheFrameEventOnly)
{
    CCorvanaObject object;
    // The list is closed by a zero, so a single event means the frame event in the first place and
    // the end mark in the second.
    const int* events = object.GetEventList();
    EXPECT_EQ(events[0], HostEventMainFrameCreated);
    EXPECT_EQ(events[1], 0);
    EXPECT_EQ(object.Reserved(), 0);
}

// A program folder, an application folder the host names, the user's folders redirected, and
// a settings store of the test's own.
class Starting : public ::testing::Test {
protected:
    Starting()
    {
        std::filesystem::create_directories(Program());
        std::filesystem::create_directories(AppDir());
        plat::SetProgramFolder(Program());
        plat::SetUserFolders(m_temp.File("config/"), m_temp.File("data/"), m_temp.File("run/"));
        host.appDir = AppDir();
        host.stockBridge = &m_bridgeStandIn;
    }
    // The folders are set through free functions and not kept by the fixture, so they are emptied
    // here; otherwise the next test would start with this one's paths.
    ~Starting() override
    {
        plat::SetProgramFolder("");
        plat::SetUserFolders("", "", "");
    }

    // The path ends with a slash, so a file name can be appended to it directly.
    [[nodiscard]] std::string Program() const { return m_temp.File("program/"); }
    [[nodiscard]] std::string AppDir() const { return m_temp.File("app/"); }
    // Links a built library into the program folder as Kyvern.so, whatever its own name is, so a
    // test can put a wrong library in the channel library's place. ASSERT_TRUE needs the void
    // return type and leaves only this helper, not the test that called it.
    void PlaceChannelLibrary(const std::string& builtName)
    {
        const std::string built = BuiltFile(builtName);
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        std::filesystem::create_symlink(built, Program() + "Kyvern.so");
    }

    TempFolder m_temp;
    // Only the address counts: the host hands it out as the stock plug-in's bridge, and a test
    // compares it with what the object kept.
    int m_bridgeStandIn = 0;
    CFakeHost host;
    CSettings settings;
};

// The program folder is left empty, so there is nothing to bind. An object whose start failed
// still has to be ended with Uninitialize, which is the last call on it: the tests here neither
// delete such an object nor use the pointer afterwards.
TEST_F(Starting, RefusesWithoutTheChannelLibrary)
{
    auto* object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(&host));
    EXPECT_FALSE(object->Channels().IsBound());
    EXPECT_EQ(object->CreateChannel(), nullptr);
    object->Uninitialize();
}

// Here a file of the right name is in place and is a library, so the refusal comes from the
// missing factory and not from a missing file.
TEST_F(Starting, RefusesALibraryWithoutTheChannelFactory)
{
    PlaceChannelLibrary("libCalvoxPlatform.so");
    auto* object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(&host));
    EXPECT_EQ(object->CreateChannel(), nullptr);
    object->Uninitialize();
}

// The right library is in place, so the refusals can only come from the bridge and from the host.
// Each attempt gets a new object, since the one before has been ended.
TEST_F(Starting, RefusesWithoutTheStockPluginsBridgeOrAHost)
{
    PlaceChannelLibrary("Kyvern.so");
    host.stockBridge = nullptr;
    auto* object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(&host));
    object->Uninitialize();

    object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(nullptr));
    object->Uninitialize();
}

TEST_F(Starting, BindsLoadsMakesTheLogFolderAndTheFontsForTheScreensDpi)
{
    PlaceChannelLibrary("Kyvern.so");
    // 144 dpi is one and a half times 96, just as the expected 18 and 21 pixels are one and a half
    // times 12 and 14.
    host.dpi = 144;
    auto* object = new CCorvanaObject(settings);
    ASSERT_TRUE(object->Initialize(&host));
    EXPECT_EQ(CCorvanaObject::Instance(), object);
    EXPECT_EQ(object->StockBridge(), static_cast<void*>(&m_bridgeStandIn));
    // The log folder belongs below the application folder the host names, not below the program
    // folder. The fixture creates only the application folder, so LOG must come from Initialize.
    EXPECT_EQ(object->LogFolder(), AppDir() + "LOG/");
    EXPECT_TRUE(std::filesystem::is_directory(AppDir() + "LOG"));
    ASSERT_NE(object->SmallFont(), nullptr);
    EXPECT_EQ(object->SmallFont()->pixelSize(), 18);
    EXPECT_EQ(object->NormalFont()->pixelSize(), 21);
    EXPECT_EQ(object->SmallFont()->weight(), QFont::Medium);
    EXPECT_EQ(object->Manager()->GetProductId(), kDefaultProductId);

    // A real channel from the library, released with the object.
    IKyvernHelper* channel = object->CreateChannel();
    ASSERT_NE(channel, nullptr);
    object->Channels().SetPending(channel);
    object->Uninitialize();
    EXPECT_EQ(CCorvanaObject::Instance(), nullptr);
}

TEST_F(Starting, TheFrameEventMakesTheTradingViewOnceAndThenRaisesIt)
{
    PlaceChannelLibrary("Kyvern.so");
    auto* object = new CCorvanaObject(settings);
    object->OnHostEvent(HostEventMainFrameCreated);  // no host yet: nothing
    EXPECT_EQ(object->TradeView(), nullptr);
    ASSERT_TRUE(object->Initialize(&host));
    object->OnHostEvent(HostEventMainFrameCreated);
    ASSERT_EQ(host.views.size(), 1u);
    // The host keeps the view under another interface, so the pointer is cast across to
    // ITradeViewLink before the two are compared.
    EXPECT_EQ(object->TradeView(), dynamic_cast<ITradeViewLink*>(host.views[0]));
    // The host destroys the view with its frame; the object forgets it.
    host.views[0]->Destroy();
    // The pointer has to go with the view, or the next frame event would call into a destroyed
    // one.
    EXPECT_EQ(object->TradeView(), nullptr);

    // With a view set, the event raises it instead of making another. The event one number higher
    // is ignored, which is why two calls give one raise.
    CStandInTradeView view;
    object->SetTradeView(&view);
    object->OnHostEvent(HostEventMainFrameCreated);
    object->OnHostEvent(HostEventMainFrameCreated + 1);
    EXPECT_EQ(view.raised, 1);
    object->Uninitialize();
}

// The object holds channels in two places, the pending one and those of adopted logins, and has to
// release both kinds, each channel once. The doubles live on the stack and count their releases,
// so they must outlast Uninitialize.
TEST_F(Starting, UninitialisingReleasesEveryChannelAndEmptiesTheAccounts)
{
    PlaceChannelLibrary("Kyvern.so");
    CRecordingChannel pending;
    CRecordingChannel logged;
    auto* object = new CCorvanaObject(settings);
    ASSERT_TRUE(object->Initialize(&host));
    const std::vector<char> records = AnswerBytes({AnswerRecord("1", "A100", 100200300)});
    ASSERT_TRUE(object->AdoptLoggedInChannel(&logged, records.data(), 1));
    object->Channels().SetPending(&pending);
    object->Uninitialize();
    EXPECT_EQ(pending.releases, 1);
    EXPECT_EQ(logged.releases, 1);
}

// One call to the manager and the answer expected while the part behind it is missing. All answers
// are widened to long long so that flags, choices and pointers fit one table; a pointer is reduced
// to whether it is null.
struct MissingPart {
    const char* name;
    std::function<long long(ITradeBusiWndManager&)> ask;
    long long answer;
};

// Positions whose parts come later answer as without them.
const MissingPart kMissingParts[] = {
    {"loginDialog", [](ITradeBusiWndManager& m) { return m.ShowLoginDialog(); }, 0},
    {"exitUpdateFlag", [](ITradeBusiWndManager& m) { return m.GetExitUpdateFlag(); }, 0},
    {"systemClose", [](ITradeBusiWndManager& m) { return m.ShowExitDialogOnSystemClose(3); }, 0},
    {"openWithoutView", [](ITradeBusiWndManager& m) { return m.OpenBusinessFunction("\\股票\\买入", 0); }, FALSE},
    {"menuWithoutView", [](ITradeBusiWndManager& m) { return m.GetMenuCommandItem(0) != nullptr; }, 0},
    {"packetWithoutView",
     // The handed-over block is freed, which the sanitizer build's leak check sees.
     [](ITradeBusiWndManager& m) { return m.SendToZeltClient(std::malloc(8)); }, FALSE},
    {"noAccount", [](ITradeBusiWndManager& m) { return m.GetCurrentAccount() != nullptr; }, 0},
};

class WithoutItsPart : public ::testing::TestWithParam<MissingPart> {};

TEST_P(WithoutItsPart, APositionAnswersAsThePartSays)
{
    // Initialize is not called and nothing is set, so the object has no host, no trading view and
    // no account.
    CCorvanaObject object;
    EXPECT_EQ(GetParam().ask(*object.Manager()), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Session, WithoutItsPart, ::testing::ValuesIn(kMissingParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentralObject, TheViewAnswersForOpeningMenusAndPacketsThePushWindowGoesToTheCurrentChannel)
{
    // The view and the channel are declared before the object and so are destroyed after it,
    // because the object still holds pointers to both when the test ends.
    CStandInTradeView view;
    CRecordingChannel channel;
    CCorvanaObject object;
    object.SetTradeView(&view);
    ITradeBusiWndManager& m = *object.Manager();
    EXPECT_TRUE(m.OpenBusinessFunction("\\股票\\买入", 0));
    EXPECT_EQ(m.GetMenuCommandItem(3), nullptr);
    // A null packet is answered with false even though a view is there to take packets.
    EXPECT_FALSE(m.SendToZeltClient(nullptr));

    m.SetPushWindow(HwndFromValue(9));  // no channel: nothing
    const std::vector<char> records = AnswerBytes({AnswerRecord("1", "A100", 100200300)});
    ASSERT_TRUE(object.AdoptLoggedInChannel(&channel, records.data(), 1));
    m.SetPushWindow(HwndFromValue(9));
    EXPECT_EQ(channel.pushWindow, HwndFromValue(9));
    // Clearing reaches the channel as a null window handle, so the channel does not keep the old
    // window.
    m.ClearPushWindow();
    EXPECT_EQ(channel.pushWindow, kNullHwnd);
}

TEST(CentralExport, MakesAnObjectForKindOneAndNothingElse)
{
    const std::string path = BuiltFile("plugins/Corvana.so");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // RTLD_NOW resolves all symbols while loading, so a missing one fails here with the text of
    // dlerror and not at some later call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto make = reinterpret_cast<DllGetPluginObjectFunction>(::dlsym(library, kDllGetPluginObjectName));
    ASSERT_NE(make, nullptr);
    // This is the mangled form of CCorvanaObject::Initialize(IMainApp*), which must not be visible
    // from outside: callers get in through the factory function. Keep the string in step with the
    // signature, since a name that no longer exists is not found either.
    EXPECT_EQ(::dlsym(library, "_ZN14CCorvanaObject10InitializeEP8IMainApp"), nullptr);

    // Kind and id must both fit. The first call has the right id with the wrong kind, the second
    // the right kind with an id one too high.
    EXPECT_EQ(make(2, InterfaceId::kTradeBusiWndManager), nullptr);
    EXPECT_EQ(make(kPluginObjectKindCreate, 5623), nullptr);
    auto* manager =
        static_cast<ITradeBusiWndManager*>(make(kPluginObjectKindCreate, InterfaceId::kTradeBusiWndManager));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->QueryInterface(InterfaceId::kTradeBusiWndManager), manager);
    // The factory hands out the manager, so the plug-in interface, and with it the call that ends
    // the object, is reached by a query for 0.
    auto* plugin = static_cast<IPlugin*>(manager->QueryInterface(0));
    ASSERT_NE(plugin, nullptr);
    // Has to run before dlclose, because the object's code and virtual table lie in the library.
    plugin->Uninitialize();
    ::dlclose(library);
}

}  // namespace

namespace {

// Adds to the ready-made object of CentralWithHost a presenter that plays the user in dialogs, and
// a second channel for tests with two logins.
class Wired : public CentralWithHost {
protected:
    ScriptedPresenter presenter;
    CRecordingChannel second;
};

TEST_F(Wired, ManagerPositionsReachTheirParts)
{
    ITradeBusiWndManager& m = *object->Manager();
    CCountingBusinessWnd buy;
    m.RegisterBusinessWnd("\\股票\\买入", &buy);
    EXPECT_EQ(object->FindBusinessWnd("\\股票\\买入"), &buy);

    // The string starts with a text of its own, so the check shows that the call has written the
    // name into it.
    std::string name = "unchanged";
    EXPECT_TRUE(m.GetMarketName('B', &name));
    EXPECT_EQ(name, "北京A股");
    EXPECT_EQ(m.GetCurrencyName('1'), "港币");
    EXPECT_TRUE(m.IsBuyBsFlag("B"));
    EXPECT_EQ(m.GetPriceFormat(1), "%.3f");
    EXPECT_STREQ(m.GetBsFlagName("B"), "");

    // The status record is the object's from the start, zero until a status answer.
    const SSystemStatusInfo* status = m.GetSystemStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->status, '\0');
    EXPECT_EQ(m.GetSystemStatus(), status);

    (void)object->Downloads().CodeTable().TakeAnswer(0, CodeTableAnswerBody("SHHQ", {{"688981", 99'999'999, true}}));
    // The suffix belongs to code and market together: the code table holds 688981 for one market,
    // so market 1 finds it and the same code in market 5 does not.
    EXPECT_STREQ(m.GetStockNameSuffix("688981", "1"), "-U");
    EXPECT_STREQ(m.GetStockNameSuffix("688981", "5"), "");
    EXPECT_FALSE(m.HasAccountRight("A100", "B"));

    // No layout has been loaded for this path, so the column dialog answers false without opening;
    // no script is queued for it.
    EXPECT_EQ(m.GetListColumnConfig("\\查询\\没有"), nullptr);
    EXPECT_FALSE(m.ShowColumnOrderDialog("\\查询\\没有"));

    // The script takes the user's place, and what it returns is what ShowConfirmDialog answers.
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    EXPECT_EQ(m.ShowConfirmDialog("确认下单？", "提示", 0, ""), IDOK);
}

TEST_F(Wired, ExportAndColumnDialogsAreReachedThroughTheManager)
{
    ITradeBusiWndManager& m = *object->Manager();
    std::string exportTitle;
    presenter.RunNextDialog([&](CDialog& dlg) {
        exportTitle = dlg.GetWidget()->windowTitle().toStdString();
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL))->click();
        return -1;
    });
    (void)m.ExportData("成交", 0, 0, nullptr, nullptr);
    EXPECT_EQ(exportTitle, "输出");
    m.ExportListCtrl("成交", kNullHwnd, 0);  // no list: no dialog

    // The path attribute ties the layout to the menu path given to the dialogs below; without a
    // layout under that path they would not open.
    const std::string layouts = temp.File("DataListCfg.xml");
    ASSERT_TRUE(plat::WriteFileAtomic(layouts, R"(<?xml version="1.0" encoding="utf-8"?>
<DataList><Function id="T" path="\查询\成交"><Field key="a" width="70">甲</Field><Field key="b" width="70">乙</Field></Function></DataList>
)"));
    settings.LoadListLayouts(layouts);
    std::vector<std::string> shown;
    // Scripts are used up in the order they were queued, so this one serves the column order
    // dialog and the next one the sum dialog.
    presenter.RunNextDialog([&](CDialog& dlg) {
        shown.push_back(dlg.GetWidget()->windowTitle().toStdString());
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL))->click();
        return -1;
    });
    presenter.RunNextDialog([&](CDialog& dlg) {
        shown.push_back(dlg.GetWidget()->windowTitle().toStdString());
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL))->click();
        return -1;
    });
    // A cancelled dialog answers false, just as a path without a layout does. Only the titles
    // collected in shown prove that both dialogs opened, and in this order.
    EXPECT_FALSE(m.ShowColumnOrderDialog("\\查询\\成交"));
    EXPECT_FALSE(m.ShowColumnSumDialog("\\查询\\成交"));
    EXPECT_EQ(shown, (std::vector<std::string>{"调整栏目顺序", "查询汇总条件"}));
}

TEST_F(Wired, ThePricePanelIsMadeInsideItsOwnersWindow)
{
    ITradeBusiWndManager& m = *object->Manager();
    CCountingBusinessWnd owner;
    EXPECT_EQ(m.ShowPricePanel(nullptr), nullptr);
    // An owner whose window does not exist yet gets no panel, the same as no owner at all.
    EXPECT_EQ(m.ShowPricePanel(&owner), nullptr);  // no window yet

    CWidgetWnd form;
    ASSERT_TRUE(form.CreateWidgetWindow(nullptr));
    owner.window = form.GetSafeHwnd();
    IDlgPriceInterface* panel = m.ShowPricePanel(&owner);
    ASSERT_NE(panel, nullptr);
    // The panel gives only a window handle, which is turned back into its Qt widget so that the Qt
    // parents can be compared.
    QWidget* view = CWidgetWnd::WidgetOf(CWnd::FromHandle(panel->GetHwnd()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), form.GetWidget());
    // The panel is closed while the form still exists, since a Qt parent destroys its child
    // widgets along with itself.
    panel->Close();
}

TEST_F(Wired, TheExitDialogOffersTheUpdateThatIsReady)
{
    object->SetUpdateReady(true);
    // The script clicks a real button, so the dialog's own handler settles the result:
    // ShowExitDialog answers with the restart choice, not with the -1 returned here. isHidden is
    // asked rather than isVisible, as it does not depend on the parent being on the screen.
    presenter.RunNextDialog([](CDialog& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(CDlgExit::kUpdateCheckId)->isHidden());
        static_cast<QAbstractButton*>(dlg.GetDlgItem(CDlgExit::kRestartId))->click();
        return -1;
    });
    EXPECT_EQ(object->Manager()->ShowExitDialog(), ExitChoiceRestart);
    EXPECT_EQ(object->Manager()->GetExitUpdateFlag(), 1);
}

// "No" to the login dialog's update offer postpones the update to the end of the session: the
// host is told to install it, and the exit dialog still offers it rather than clearing the flag.
TEST_F(Wired, AnUpdatePostponedAtLoginIsInstalledOnExitUnlessTheExitDialogDeclinesIt)
{
    // The back end is called directly, so the postponement is set up without running a login
    // dialog.
    CLoginSequenceBackend backend(object->Login(), *object);
    backend.SetExitUpdateFlag();
    EXPECT_EQ(object->Manager()->GetExitUpdateFlag(), 1);

    presenter.RunNextDialog([](CDialog& dlg) {
        auto* box = static_cast<QAbstractButton*>(dlg.GetDlgItem(CDlgExit::kUpdateCheckId));
        EXPECT_FALSE(box->isHidden());
        EXPECT_TRUE(box->isChecked());
        box->click();  // the user declines it after all
        static_cast<QAbstractButton*>(dlg.GetDlgItem(CDlgExit::kRestartId))->click();
        return -1;
    });
    EXPECT_EQ(object->Manager()->ShowExitDialog(), ExitChoiceRestart);
    // Clearing the box outweighs the earlier postponement: the flag falls from 1 to 0, while the
    // choice to restart stands.
    EXPECT_EQ(object->Manager()->GetExitUpdateFlag(), 0);
}

TEST_F(Wired, UninitialisingClosesTheBusinessWindowsAndFreesWhatWasDownloaded)
{
    CCountingBusinessWnd buy;
    object->Manager()->RegisterBusinessWnd("\\股票\\买入", &buy);
    object->Lookups().FlagNames()["0B"] = "买入";
    object->Uninitialize();
    // The pointer belongs to the fixture and is cleared so that no later code reaches the ended
    // object.
    object = nullptr;
    EXPECT_EQ(buy.closes, 1);
}

TEST_F(Wired, TheTimerServiceAnswersAsTheObjectButNoQueryHandsItOut)
{
    ITimerHold& timers = object->Timers();
    // A query to the timer service is passed on to its object, so a holder of the timers can get
    // to the manager. The way back is closed.
    EXPECT_EQ(timers.QueryInterface(InterfaceId::kTradeBusiWndManager), object->Manager());
    // The range takes in the ids the query table asks for, the highest being 5637, and the numbers
    // between them.
    for (int id = -1; id <= 6000; ++id) {
        EXPECT_NE(object->QueryInterface(id), static_cast<void*>(&timers));
        EXPECT_NE(object->Manager()->QueryInterface(id), static_cast<void*>(&timers));
    }
}

// Callers built separately reach virtual methods by their place in the table, so the places are
// part of the contract. The Itanium C++ ABI gives a virtual destructor two entries, which fill 6
// and 7 between Uninitialize in 5 and DownloadPublicFile in 8. A virtual method added to IPlugin
// would move the latter.
TEST(CentralObject, ItsOwnPluginOperationFollowsTheDestructorsOfIPlugin)
{
    EXPECT_EQ(VirtualSlot(&IPlugin::Uninitialize), 5);
    EXPECT_EQ(VirtualSlot(&ICorvanaPlugin::DownloadPublicFile), 8);
}

TEST_F(Wired, ASecondStartsWindowArgumentOpensItsBusinessWindowOnce)
{
    const std::string key = "SOFTWARE\\" + settings.GetCompanyName();
    // The argument of a second start reaches the running object through this value. The object
    // opens the path after the equals sign and empties the value, so the second call finds nothing
    // to open.
    ASSERT_TRUE(plat::RegSetString(key, "arg.selwnd", "/selwnd=\\股票\\买入"));
    object->ApplySelWndArgument();
    EXPECT_EQ(view.opened, std::vector<std::string>{"\\股票\\买入"});
    EXPECT_EQ(plat::RegGetString(key, "arg.selwnd"), "");
    object->ApplySelWndArgument();
    EXPECT_EQ(view.opened.size(), 1u);
}

TEST_F(Wired, AnAccountSwitchIsLoggedWithTheServersClock)
{
    FakeClockScope clock;
    object->ServerClock().SetBase(20260302, 93000);
    clock.Advance(5'000);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // switch.
    std::ofstream(object->LogFolder() + "OpenFundIDLog.ini").put('\n');
    AdoptLogin(channel, {AnswerRecord("1", "A100", 100200300), AnswerRecord("0", "S100", 100200300)});
    object->LoginParam().SetAccount("100200400");
    const std::vector<char> records = AnswerBytes({AnswerRecord("1", "A400", 100200400)});
    ASSERT_TRUE(object->AdoptLoggedInChannel(&second, records.data(), 1));
    // The second login made account 100200400 the current one, so this switches back to the first
    // account, whose two records become the lines below the heading.
    object->SetCurrAccSel(0);
    std::string log;
    ASSERT_TRUE(plat::ReadWholeFile(object->LogFolder() + "FundIDChangeLog-20260302.txt", log));
    // The time is written as a plain number without a leading zero: 93000 moved on by five seconds
    // gives 93005.
    EXPECT_EQ(log, "CCorvanaObject::SetCurrAccSel() 100200300     20260302-93005\nA100-100200300\nS100-100200300\n");
    // The daily log is off unless the settings ask for it.
    object->WriteLog("ProductId = 3");
    EXPECT_FALSE(std::filesystem::exists(object->LogFolder() + "Log-20260302.txt"));
}

// The shareholder list of a relogin belongs to the account that logged in again, which need not
// be the current one: the current account keeps its own accounts.
TEST_F(Wired, AReloginOfAnotherAccountMergesItsShareholderListIntoItsOwnRecord)
{
    AdoptLogin(channel, {AnswerRecord("1", "A100", 100200300)});
    AdoptLogin(second, {AnswerRecord("1", "A400", 100200400)});
    ASSERT_EQ(object->Accounts().CurrentIndex(), 1);
    CRecordingChannel relogin;
    // The account is known already, so its old entry at index 0 is used again: no third one is
    // added, and the current index stays at 1.
    AdoptLogin(relogin, {AnswerRecord("1", "A100", 100200300)});
    ASSERT_EQ(object->Accounts().CurrentIndex(), 1);

    CTextTable list;
    // The first part names the columns and each later one is a row. A100 is in the relogged
    // account already, so the merge adds only S100 and does not double A100.
    ASSERT_TRUE(list.Parse(plat::Utf8ToGbk("market,secuid,name,custid;1,A100,甲,1;0,S100,甲,1;")));
    object->MergeShareholderList(&list);
    const auto pairs = [&](int index) {
        std::vector<std::string> out;
        const SAccountInfo* account = object->Accounts().At(index);
        for (int i = 0; i < account->RecordCount(); ++i)
            out.push_back(account->LoginRecord(i).shareholderAccount);
        return out;
    };
    EXPECT_EQ(pairs(0), (std::vector<std::string>{"A100", "S100"}));
    EXPECT_EQ(pairs(1), std::vector<std::string>{"A400"});

    // Once the login is over a merge is the current account's again.
    object->EndAdoptedLogin();
    object->MergeShareholderList(&list);
    // The same list now goes to index 1, which has neither account, so both are added behind its
    // own A400.
    EXPECT_EQ(pairs(1), (std::vector<std::string>{"A400", "A100", "S100"}));
    // The relogin channel is local to this test while the object lives on in the fixture, so the
    // object has to let go of it here.
    object->ReleaseChannels();
}

TEST_F(Wired, TheTradingViewAnswersForItsLockAndMenus)
{
    struct CMenuItem final : StubCommandItem {};
    // Hides the fixture's channel of the same name; here it is a menu item.
    CMenuItem second;
    view.menus[1] = &second;
    view.lockState = 1;
    EXPECT_EQ(object->GetTradingViewLockState(), 1);
    EXPECT_EQ(object->Manager()->GetMenuCommandItem(1), &second);
    EXPECT_EQ(object->Manager()->GetMenuCommandItem(0), nullptr);
    // Without a view the lock state falls back to 0, whatever the last view reported.
    object->SetTradeView(nullptr);
    EXPECT_EQ(object->GetTradingViewLockState(), 0);
}

}  // namespace
