// The central object as the host and the plug-ins meet it: its interfaces, its start and end,
// and the export that makes it.
#include "Business/Corvana/Session/CCorvanaObject.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Common/Interfaces/ExitChoice.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Platform/Folders.h"
#include "Services/Settings/CSettings.h"
#include "support/TempFolder.h"

#include <dlfcn.h>

#include <QFont>
#include <gtest/gtest.h>

#include <filesystem>

using namespace central_test;

namespace {

struct QueryCase {
    const char* name;
    int id;
    const char* answer;  // "plugin", "manager" or null
};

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
    if (c.answer != nullptr)
        expected = std::string(c.answer) == "plugin" ? static_cast<void*>(static_cast<IPlugin*>(&object))
                                                     : static_cast<void*>(object.Manager());
    EXPECT_EQ(object.QueryInterface(c.id), expected);
    EXPECT_EQ(object.Manager()->QueryInterface(c.id), expected);
}

INSTANTIATE_TEST_SUITE_P(Session, Queries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentralObject, AsksForTheFrameEventOnly)
{
    CCorvanaObject object;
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
    ~Starting() override
    {
        plat::SetProgramFolder("");
        plat::SetUserFolders("", "", "");
    }

    [[nodiscard]] std::string Program() const { return m_temp.File("program/"); }
    [[nodiscard]] std::string AppDir() const { return m_temp.File("app/"); }
    void PlaceChannelLibrary(const std::string& builtName)
    {
        const std::string built = BuiltFile(builtName);
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        std::filesystem::create_symlink(built, Program() + "Kyvern.so");
    }

    TempFolder m_temp;
    int m_bridgeStandIn = 0;
    CFakeHost host;
    CSettings settings;
};

TEST_F(Starting, RefusesWithoutTheChannelLibrary)
{
    auto* object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(&host));
    EXPECT_FALSE(object->Channels().IsBound());
    EXPECT_EQ(object->CreateChannel(), nullptr);
    object->Uninitialize();
}

TEST_F(Starting, RefusesALibraryWithoutTheChannelFactory)
{
    PlaceChannelLibrary("libCalvoxPlatform.so");
    auto* object = new CCorvanaObject(settings);
    EXPECT_FALSE(object->Initialize(&host));
    EXPECT_EQ(object->CreateChannel(), nullptr);
    object->Uninitialize();
}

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
    host.dpi = 144;
    auto* object = new CCorvanaObject(settings);
    ASSERT_TRUE(object->Initialize(&host));
    EXPECT_EQ(CCorvanaObject::Instance(), object);
    EXPECT_EQ(object->StockBridge(), static_cast<void*>(&m_bridgeStandIn));
    EXPECT_EQ(object->LogFolder(), AppDir() + "LOG/");
    EXPECT_TRUE(std::filesystem::is_directory(AppDir() + "LOG"));
    ASSERT_NE(object->SmallFont(), nullptr);
    EXPECT_EQ(object->SmallFont()->pixelSize(), 18);
    EXPECT_EQ(object->NormalFont()->pixelSize(), 21);
    EXPECT_EQ(object->SmallFont()->weight(), QFont::Medium);
    EXPECT_EQ(object->Manager()->GetProductId(), CSettings::kDefaultProductId);

    // A real channel from the library, released with the object.
    IKyvernHelper* channel = object->CreateChannel();
    ASSERT_NE(channel, nullptr);
    object->Channels().SetPending(channel);
    object->Uninitialize();
    EXPECT_EQ(CCorvanaObject::Instance(), nullptr);
}

TEST_F(Starting, TheFrameEventRaisesTheTradingViewAndMakesNothingWithoutOne)
{
    PlaceChannelLibrary("Kyvern.so");
    auto* object = new CCorvanaObject(settings);
    object->OnHostEvent(HostEventMainFrameCreated);  // no host yet: nothing
    ASSERT_TRUE(object->Initialize(&host));
    object->OnHostEvent(HostEventMainFrameCreated);
    EXPECT_EQ(object->TradeView(), nullptr);
    CStandInTradeView view;
    object->SetTradeView(&view);
    object->OnHostEvent(HostEventMainFrameCreated);
    object->OnHostEvent(HostEventMainFrameCreated + 1);
    EXPECT_EQ(view.raised, 1);
    object->Uninitialize();
}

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

struct MissingPart {
    const char* name;
    std::function<long long(ITradeBusiWndManager&)> ask;
    long long answer;
};

// Positions whose parts come later answer as without them.
const MissingPart kMissingParts[] = {
    {"loginDialog", [](ITradeBusiWndManager& m) { return m.ShowLoginDialog(); }, 0},
    {"exitDialog", [](ITradeBusiWndManager& m) { return m.ShowExitDialog(); }, ExitChoiceStay},
    {"exitUpdateFlag", [](ITradeBusiWndManager& m) { return m.GetExitUpdateFlag(); }, 0},
    {"systemClose", [](ITradeBusiWndManager& m) { return m.ShowExitDialogOnSystemClose(3); }, 0},
    {"openWithoutView", [](ITradeBusiWndManager& m) { return m.OpenBusinessFunction("\\股票\\买入", 0); }, FALSE},
    {"menuWithoutView", [](ITradeBusiWndManager& m) { return m.GetMenuCommandItem(0) != nullptr; }, 0},
    {"packetWithoutView",
     [](ITradeBusiWndManager& m) {
         int p = 0;
         return m.SendToZeltClient(&p);
     },
     FALSE},
    {"noAccount", [](ITradeBusiWndManager& m) { return m.GetCurrentAccount() != nullptr; }, 0},
};

class WithoutItsPart : public ::testing::TestWithParam<MissingPart> {};

TEST_P(WithoutItsPart, APositionAnswersAsThePartSays)
{
    CCorvanaObject object;
    EXPECT_EQ(GetParam().ask(*object.Manager()), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Session, WithoutItsPart, ::testing::ValuesIn(kMissingParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentralObject, TheViewAnswersForOpeningMenusAndPacketsThePushWindowGoesToTheCurrentChannel)
{
    CStandInTradeView view;
    CRecordingChannel channel;
    CCorvanaObject object;
    object.SetTradeView(&view);
    ITradeBusiWndManager& m = *object.Manager();
    EXPECT_TRUE(m.OpenBusinessFunction("\\股票\\买入", 0));
    EXPECT_EQ(m.GetMenuCommandItem(3), nullptr);
    EXPECT_FALSE(m.SendToZeltClient(nullptr));

    m.SetPushWindow(HwndFromValue(9));  // no channel: nothing
    const std::vector<char> records = AnswerBytes({AnswerRecord("1", "A100", 100200300)});
    ASSERT_TRUE(object.AdoptLoggedInChannel(&channel, records.data(), 1));
    m.SetPushWindow(HwndFromValue(9));
    EXPECT_EQ(channel.pushWindow, HwndFromValue(9));
    m.ClearPushWindow();
    EXPECT_EQ(channel.pushWindow, kNullHwnd);
}

TEST(CentralExport, MakesAnObjectForKindOneAndNothingElse)
{
    const std::string path = BuiltFile("plugins/Corvana.so");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto make = reinterpret_cast<DllGetPluginObjectFunction>(::dlsym(library, kDllGetPluginObjectName));
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(::dlsym(library, "_ZN14CCorvanaObject10InitializeEP8IMainApp"), nullptr);

    EXPECT_EQ(make(2, InterfaceId::kTradeBusiWndManager), nullptr);
    EXPECT_EQ(make(kPluginObjectKindCreate, 5623), nullptr);
    auto* manager =
        static_cast<ITradeBusiWndManager*>(make(kPluginObjectKindCreate, InterfaceId::kTradeBusiWndManager));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->QueryInterface(InterfaceId::kTradeBusiWndManager), manager);
    auto* plugin = static_cast<IPlugin*>(manager->QueryInterface(0));
    ASSERT_NE(plugin, nullptr);
    plugin->Uninitialize();
    ::dlclose(library);
}

}  // namespace
