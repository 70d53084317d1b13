// The bond plug-in's object: its interfaces, the registration on the host's event 80000 (order,
// copied paths, nothing without the central plug-in) and what it makes for the windows.
#include "Business/Lumeno/Plugin/CLumenoObject.h"
#include "Business/Lumeno/LumenoTestKit.h"
#include "Business/Lumeno/Plugin/LumenoWindowTable.h"
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IPluginRegularDLL.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumeno_test::LumenoTestManager;

// One expected row of the window table: its menu path, its form id and the bool that must appear
// both as the row's flag and as the maker's second argument.
struct SRow {
    const char* path;
    int form;
    bool copiesPath;
};

// The array order is part of the expectation: the tests compare it index by index with the table,
// the maker calls and the registrations.
constexpr SRow kRows[] = {
    {"\\债券\\债券买入", 11008, true},
    {"\\债券\\债券卖出", 11008, true},
    {"\\债券\\可转债申购", 1011, false},
    {"\\债券\\可转债批量申购", 1012, false},
    {"\\债券\\融资回购", 1140, true},
    {"\\债券\\融券回购", 1140, true},
    {"\\债券\\查询\\未到期回购查询", 11007, true},
    {"\\债券\\查询\\标准券查询", 11007, true},
    {"\\债券\\质押券入库", 11008, true},
    {"\\债券\\质押券出库", 11008, true},
};

// Every row made: the path and mode each maker was handed, in order.
std::vector<std::pair<std::string, bool>> g_made;
// Stands in for a row's real maker, so a test can see which arguments the registration passes
// without building a window.
ITradeBusiWnd* RecordingMaker(const char* path, bool copiesPath)
{
    g_made.emplace_back(path, copiesPath);
    // The result is the number of calls so far, 1 for the first row, so it is non-null and
    // different for each row. It points at no object, and nothing may call through it.
    return reinterpret_cast<ITradeBusiWnd*>(static_cast<std::uintptr_t>(g_made.size()));
}

// Works on a copy of the table, so paths, forms and flags stay as built and only the makers are
// exchanged.
std::vector<SBusinessWindowEntry> RecordingRows()
{
    std::vector<SBusinessWindowEntry> rows(LumenoWindowTable().begin(), LumenoWindowTable().end());
    for (SBusinessWindowEntry& row : rows)
        row.makePrototype = &RecordingMaker;
    return rows;
}

class LumenoPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.manager = &manager;
        // The record is a global that outlives a test, so without this a test would also count the
        // rows of the one before it.
        g_made.clear();
    }
    void TearDown() override
    {
        // The globals may point at this fixture's own host and manager, which are destroyed after
        // this method.
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
    }

    LumenoTestManager manager;
    PluginTestHost host;
};

TEST(LumenoWindowTable, OffersTheTenPathsInOrderWithTheirFormsAndWhichCopyTheirPath)
{
    const auto table = LumenoWindowTable();
    // Asserted rather than expected, because the loop below indexes kRows by the table's size.
    ASSERT_EQ(table.size(), std::size(kRows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].menuPath, kRows[i].path);
        EXPECT_EQ(table[i].formId, kRows[i].form);
        EXPECT_EQ(table[i].flag, kRows[i].copiesPath);
    }
}

TEST_F(LumenoPlugin, AnswersExactlyTheFourQueryIdsOfItsThreeInterfaces)
{
    auto* object = new CLumenoObject;
    // The casts matter: with several base classes each interface may have its own address inside
    // the object, so the answer is compared with that base's pointer. Ids 0 and 1 both give
    // IPlugin.
    EXPECT_EQ(object->QueryInterface(0), static_cast<IPlugin*>(object));
    EXPECT_EQ(object->QueryInterface(1), static_cast<IPlugin*>(object));
    EXPECT_EQ(object->QueryInterface(3), static_cast<ICommandItemProvider*>(object));
    EXPECT_EQ(object->QueryInterface(91), static_cast<IPluginRegularDLL*>(object));
    for (const int other : {2, 4, 5, 90, 92, 5621, 5622})
        EXPECT_EQ(object->QueryInterface(other), nullptr) << other;
    const int* events = object->GetEventList();
    // The event list ends with a zero entry, so 80000 is its one event.
    EXPECT_EQ(events[0], 80000);
    EXPECT_EQ(events[1], 0);
    object->Uninitialize();
}

TEST_F(LumenoPlugin, RegistersOnlyOnTheMainFrameEventInTableOrderWithTheCopiedPaths)
{
    auto* object = new CLumenoObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    // Nothing is registered during Initialize, and no other event registers.
    EXPECT_TRUE(manager.registered.empty());
    object->OnHostEvent(80001);
    EXPECT_TRUE(manager.registered.empty());

    // Called directly with the recording rows, which the event itself would not use; it takes the
    // built table.
    object->RegisterBusinessWindows(RecordingRows());
    ASSERT_EQ(g_made.size(), std::size(kRows));
    ASSERT_EQ(manager.registered.size(), std::size(kRows));
    for (std::size_t i = 0; i < g_made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_made[i].first, kRows[i].path);
        EXPECT_EQ(g_made[i].second, kRows[i].copiesPath);
        EXPECT_EQ(manager.registered[i].first, kRows[i].path);
    }
    // The main frame's event registers every window of the built table in its order.
    manager.registered.clear();
    object->OnHostEvent(80000);
    std::vector<std::string> paths;
    // Close is called through each prototype, so the recorded numbers of the first registration
    // had to be cleared from the manager before the event.
    for (const auto& [path, prototype] : manager.registered) {
        paths.push_back(path);
        prototype->Close();
    }
    std::vector<std::string> all;
    for (const SRow& row : kRows)
        all.emplace_back(row.path);
    EXPECT_EQ(paths, all);
    object->Uninitialize();
}

TEST_F(LumenoPlugin, WithoutTheCentralPluginInitializeFailsAndNothingRegisters)
{
    // Replaces what SetUp stored, and must happen before Initialize reads the host.
    host.manager = nullptr;
    auto* object = new CLumenoObject;
    EXPECT_EQ(object->Initialize(&host), FALSE);
    // Even a direct call after the failed start must stop before the makers run, hence the check
    // on g_made as well.
    object->RegisterBusinessWindows(RecordingRows());
    EXPECT_TRUE(g_made.empty());
    EXPECT_TRUE(object->HeaderImages().empty());
    object->Uninitialize();
}

TEST_F(LumenoPlugin, MakesTheMediumLabelFontAndTheSixteenPixelHeaderImages)
{
    // At 144 dpi, one and a half times the usual 96, the label font is 18 pixels while the header
    // images keep their width of 16.
    host.dpi = 144;
    auto* object = new CLumenoObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_EQ(CLumenoObject::Current(), object);
    EXPECT_EQ(object->LabelFont().pixelSize(), 18);
    EXPECT_EQ(object->LabelFont().weight(), QFont::Medium);
    ASSERT_EQ(object->HeaderImages().size(), 2u);
    EXPECT_EQ(object->HeaderImages()[0].width(), 16);
    object->Uninitialize();
    // Current is static, so it can still be asked once the object has been shut down.
    EXPECT_EQ(CLumenoObject::Current(), nullptr);
}

}  // namespace
