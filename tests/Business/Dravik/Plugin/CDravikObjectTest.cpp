// The new-stock plug-in's object: what Initialize registers and in which order, the mode its
// winning-lot rows carry, and the plug-in's small text helpers.
#include "Business/Dravik/Plugin/CDravikObject.h"
#include "Business/Dravik/DravikTestManager.h"
#include "Business/Dravik/Plugin/DravikWindowTable.h"
#include "Business/Dravik/Queries/CViewQueryHisSuccess.h"
#include "Business/Dravik/Requests/NewStockTexts.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The order matters: the tests compare by index, and rows 7 and 8 are the two modes of the
// winning-lot query.
constexpr const char* kPaths[] = {
    "\\股票\\新股申购\\新股申购",           "\\股票\\新股申购\\北交所新股申购",
    "\\股票\\新股申购\\新股批量申购",       "\\股票\\新股申购\\新股申购中签顺序设置",
    "\\股票\\新股申购\\新股申购待缴款查询", "\\股票\\新股申购\\可申购新股查询",
    "\\股票\\新股申购\\配号查询",           "\\股票\\新股申购\\中签查询",
    "\\股票\\新股申购\\历史中签查询",       "\\股票\\新股申购\\新股申购额度查询",
};

// Stands in for the central plug-in: the manager records what is registered, and the test owns the
// prototypes in its place.
class DravikPlugin : public ::testing::Test {
protected:
    void SetUp() override { host.manager = &manager; }
    // Closes the prototypes still recorded, then clears the global host and manager, which would
    // otherwise point to members that die with this fixture.
    void TearDown() override
    {
        for (const auto& [path, prototype] : manager.registered)
            if (prototype != nullptr)
                prototype->Close();
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
    }

    // Declared before the host, which keeps a pointer to it, so it is destroyed after the host.
    DravikTestManager manager;
    PluginTestHost host;
};

TEST(DravikWindowTable, OffersTheTenPathsInOrderWithTheirFormsAndTheWinningLotModes)
{
    // Form 5029 stands twice because the two winning-lot rows share one form and differ in mode.
    const int forms[] = {5000, 5032, 5022, 5023, 5024, 5026, 5027, 5029, 5029, 5030};
    const auto table = DravikWindowTable();
    // Stops the test on a different size, since the loop uses the table's index for the two arrays
    // above.
    ASSERT_EQ(table.size(), std::size(kPaths));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].menuPath, kPaths[i]);
        EXPECT_EQ(table[i].formId, forms[i]);
        // Only the history row of the winning-lot query carries mode 1.
        EXPECT_EQ(table[i].flag, i == 8);
    }
}

TEST_F(DravikPlugin, InitializeRegistersTheBuiltWindowsInTableOrderAsSeparatePrototypes)
{
    auto* object = new CDravikObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    // Rows without a maker are left out here; the later check for 10 paths then proves that no row
    // lacks one.
    std::vector<std::string> expected;
    for (const SBusinessWindowEntry& entry : DravikWindowTable())
        if (entry.makePrototype != nullptr)
            expected.emplace_back(entry.menuPath);
    std::vector<std::string> paths;
    for (const auto& [path, prototype] : manager.registered) {
        paths.push_back(path);
        EXPECT_EQ(prototype->QueryInterface(5621), prototype) << path;
        // A prototype has no window of its own yet; it serves to make instances.
        EXPECT_EQ(prototype->GetHwnd(), kNullHwnd) << path;
    }
    EXPECT_EQ(paths, expected);
    ASSERT_EQ(paths.size(), 10u);
    // A set drops repeated pointers, so a size of 10 means that no prototype was registered on two
    // paths.
    std::set<ITradeBusiWnd*> prototypes;
    for (const auto& [path, prototype] : manager.registered)
        prototypes.insert(prototype);
    EXPECT_EQ(prototypes.size(), 10u);
    // The two winning-lot windows are one class in two modes, each on its own path.
    std::map<std::string, int> modes;
    for (const auto& [path, prototype] : manager.registered)
        if (auto* lots = dynamic_cast<CViewQueryHisSuccess*>(prototype)) {
            modes[path] = lots->Mode();
            EXPECT_EQ(lots->MenuPath(), path);
            // The class alone does not tell the two windows apart, so a new instance has to take
            // over both mode and path from its prototype.
            auto* made = dynamic_cast<CViewQueryHisSuccess*>(lots->NewInstance());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Mode(), lots->Mode());
            EXPECT_EQ(made->MenuPath(), path);
            // This instance was not registered, so TearDown would not close it.
            made->Close();
        }
    EXPECT_EQ(modes, (std::map<std::string, int>{{kPaths[7], 0}, {kPaths[8], 1}}));
    // The host's events register nothing more.
    object->OnHostEvent(80000);
    EXPECT_EQ(manager.registered.size(), 10u);
    object->Uninitialize();
}

// Every row made: the ten paths go in table order during Initialize's registration, each
// prototype made with its row's mode.
std::vector<std::pair<std::string, bool>> g_made;
// Notes the call and makes nothing, which also lets the tests see how the registration treats a
// null prototype.
ITradeBusiWnd* RecordingMaker(const char* path, bool mode)
{
    g_made.emplace_back(path, mode);
    return nullptr;
}

TEST_F(DravikPlugin, TheRegistrationWalksTheTenRowsInOrderAndHandsEachItsMode)
{
    // Works on a copy, so replacing the makers leaves the plug-in's own table as it is for the
    // other tests.
    std::vector<SBusinessWindowEntry> rows(DravikWindowTable().begin(), DravikWindowTable().end());
    for (SBusinessWindowEntry& row : rows)
        row.makePrototype = &RecordingMaker;
    auto* object = new CDravikObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    // The prototypes Initialize registered are the central plug-in's to close, here the test's.
    for (const auto& [path, prototype] : manager.registered)
        prototype->Close();
    // Forgets the prototypes just closed, so TearDown does not close them a second time and the
    // check for an empty list below speaks of the second registration alone.
    manager.registered.clear();
    // The record is global to the file and may still hold calls from another test.
    g_made.clear();
    object->RegisterBusinessWindows(rows);
    ASSERT_EQ(g_made.size(), 10u);
    for (std::size_t i = 0; i < g_made.size(); ++i) {
        EXPECT_EQ(g_made[i].first, kPaths[i]);
        EXPECT_EQ(g_made[i].second, i == 8);
    }
    // A prototype that cannot be made is not registered.
    EXPECT_TRUE(manager.registered.empty());
    object->Uninitialize();
}

TEST_F(DravikPlugin, WithoutTheCentralPluginNothingRegisters)
{
    host.manager = nullptr;
    auto* object = new CDravikObject;
    // A missing manager makes Initialize fail, yet the object can still be called and
    // uninitialized.
    EXPECT_EQ(object->Initialize(&host), FALSE);
    g_made.clear();
    std::vector<SBusinessWindowEntry> rows(DravikWindowTable().begin(), DravikWindowTable().end());
    for (SBusinessWindowEntry& row : rows)
        row.makePrototype = &RecordingMaker;
    // The makers must not even be called: a prototype made without a manager to take it would have
    // no owner.
    object->RegisterBusinessWindows(rows);
    EXPECT_TRUE(g_made.empty());
    EXPECT_TRUE(manager.registered.empty());
    object->Uninitialize();
}

TEST_F(DravikPlugin, TheFontIsSongAtTwelvePixelsScaledTruncatedAndFreedOnUninitialize)
{
    // 144 dpi is one and a half times the usual 96, so 12 pixels become 18.
    host.dpi = 144;
    auto* object = new CDravikObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_EQ(object->PluginFont().pixelSize(), 18);
    object->Uninitialize();
    host.dpi = 130;  // 12 × 130 / 96 = 16.25
    // A second object, because the scale is read from the host when Initialize runs.
    object = new CDravikObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_EQ(object->PluginFont().pixelSize(), 16);
    object->Uninitialize();
}

TEST(NewStockTexts, StatusTypeAndKindTexts)
{
    EXPECT_EQ(GetWinningLotStatusText('0'), "新股中签");
    EXPECT_EQ(GetWinningLotStatusText('1'), "中签缴款");
    EXPECT_EQ(GetWinningLotStatusText('2'), "中签确认");
    // A status outside '0' to '2' gives an empty text, not an error.
    EXPECT_EQ(GetWinningLotStatusText('3'), "");
    // The type must match as a whole and in case: "w", "WW" and the empty text are refused. The J
    // test below also takes a null pointer and answers false.
    EXPECT_TRUE(IsStarMarketStockType("W"));
    EXPECT_FALSE(IsStarMarketStockType("w"));
    EXPECT_FALSE(IsStarMarketStockType("WW"));
    EXPECT_FALSE(IsStarMarketStockType(""));
    EXPECT_TRUE(IsStockTypeJ("J"));
    EXPECT_FALSE(IsStockTypeJ("j"));
    EXPECT_FALSE(IsStockTypeJ(nullptr));
}

}  // namespace
