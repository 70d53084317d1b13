// The query plug-in's object: what Initialize registers, in which order, and the shareholder
// account of a market.
#include "Business/Sablet/Plugin/CSabletObject.h"

#include "Business/Sablet/Plugin/SabletWindowTable.h"
#include "Business/Sablet/QueryList/CDataListView.h"
#include "Business/Sablet/QueryList/CViewOrderCancel.h"
#include "Business/Sablet/SabletTestManager.h"
#include "Business/Sablet/Shared/MarketSecuid.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "support/PluginTestHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Keeps the plug-in's folders in a temporary directory and collects what it registers in the test
// manager. The manager reaches the plug-in through the host, so a test has only to pass the host
// to Initialize.
class SabletPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run"));
        host.manager = &manager;
    }
    void TearDown() override
    {
        // The registered list holds plain pointers, and the prototypes are closed here while the
        // plug-in host and manager are still set. The tests call Uninitialize before this point,
        // so it must leave the prototypes alive.
        for (const auto& [path, prototype] : manager.registered)
            prototype->Close();
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
        // Empty paths take back the folders set in SetUp, before the temporary directory goes.
        plat::SetUserFolders("", "", "");
    }

    // Declared first and so destroyed last, after the manager and the host.
    TempFolder m_temp;
    SabletTestManager manager;
    PluginTestHost host;
};

TEST(SabletWindowTable, OffersTheTwentyFivePathsInOrder)
{
    struct Expected {
        const char* path;
        int formId;
        bool keepsPath;
    };
    // A form id is no key: 1002, 1006, 1047 and others stand under two paths, and only the path
    // tells the rows apart. The order matters too, since the rows are compared by index.
    const Expected expected[] = {
        {"\\股票\\查询\\资金股份", 1002, true},
        {"\\股票\\查询\\当日委托", 1006, false},
        {"\\股票\\查询\\当日成交", 1008, false},
        {"\\股票\\查询\\历史委托", 1010, false},
        {"\\股票\\查询\\历史成交", 1011, false},
        {"\\股票\\查询\\资金流水", 1016, false},
        {"\\股票\\查询\\交割单", 1018, false},
        {"\\股票\\查询\\当日资金流水", 1059, false},
        {"\\股票\\查询\\成交汇总查询", 1060, false},
        {"\\债券\\查询\\资金股份", 1002, true},
        {"\\债券\\查询\\当日委托", 1006, false},
        {"\\债券\\查询\\当日成交", 1008, false},
        {"\\债券\\查询\\历史委托", 1010, false},
        {"\\债券\\查询\\历史成交", 1011, false},
        {"\\债券\\查询\\资金流水", 1016, false},
        {"\\债券\\查询\\成交汇总查询", 1060, false},
        {"\\股票\\撤单", 1047, false},
        {"\\债券\\债券撤单", 1047, false},
        {"\\股票\\股东列表", 1019, false},
        {"\\股票\\修改密码", 1022, false},
        {"\\股票\\客户风险级别评测", 1061, false},
        {"\\基金\\客户风险级别评测", 1061, false},
        {"\\股票\\网络投票\\投票", 1063, false},
        {"\\股票\\网络投票\\投票查询", 1064, false},
        {"\\股票\\预受要约\\要约查询", 1065, true},
    };
    const auto table = SabletWindowTable();
    // An assertion that stops the test, because the loop indexes the expected array by the table's
    // size and would read past its end if the table were longer.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].menuPath, expected[i].path);
        EXPECT_EQ(table[i].formId, expected[i].formId);
        EXPECT_EQ(table[i].flag, expected[i].keepsPath);
    }
}

TEST_F(SabletPlugin, InitializeRegistersTheBuiltWindowsInTableOrderAsSeparatePrototypes)
{
    auto* object = new CSabletObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    std::vector<std::string> expected;
    // The expected paths come from the table itself, so this test holds the registration to the
    // table's order, while the literal list above holds the table. Entries that cannot make a
    // prototype are left out.
    for (const SBusinessWindowEntry& entry : SabletWindowTable())
        if (entry.makePrototype != nullptr)
            expected.emplace_back(entry.menuPath);
    std::vector<std::string> paths;
    std::set<ITradeBusiWnd*> prototypes;
    for (const auto& [path, prototype] : manager.registered) {
        paths.push_back(path);
        prototypes.insert(prototype);
        // A prototype answers this id with its own pointer and has no window yet: registering must
        // not create one.
        EXPECT_EQ(prototype->QueryInterface(5621), prototype) << path;
        EXPECT_EQ(prototype->GetHwnd(), kNullHwnd) << path;
    }
    EXPECT_EQ(paths, expected);
    // The stock and bond rows of one class are two prototypes.
    EXPECT_EQ(prototypes.size(), paths.size());
    // The table has 25 entries as well, so this count shows that none of them was left out for
    // want of a prototype.
    EXPECT_EQ(paths.size(), 25u);
    // The host event comes after registration and must not register the windows a second time.
    object->OnHostEvent(80000);
    EXPECT_EQ(manager.registered.size(), 25u);
    object->Uninitialize();
}

TEST_F(SabletPlugin, TheStockAndBondCancelPathsGetTwoCancelViewsAndTheTenderViewKeepsItsPath)
{
    auto* object = new CSabletObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    std::vector<CViewOrderCancel*> cancels;
    CDataListView* tender = nullptr;
    for (const auto& [path, prototype] : manager.registered) {
        // A prototype of the wrong class is pushed as null by the cast, so the count below still
        // holds and the null checks after it catch the mistake.
        if (path == "\\股票\\撤单" || path == "\\债券\\债券撤单")
            cancels.push_back(dynamic_cast<CViewOrderCancel*>(prototype));
        if (path == "\\股票\\预受要约\\要约查询")
            tender = dynamic_cast<CDataListView*>(prototype);
    }
    ASSERT_EQ(cancels.size(), 2u);
    ASSERT_NE(cancels[0], nullptr);
    ASSERT_NE(cancels[1], nullptr);
    EXPECT_NE(cancels[0], cancels[1]);
    // Both keep the stock path's column layout.
    EXPECT_STREQ(cancels[1]->Form().menuPath, "\\股票\\撤单");
    ASSERT_NE(tender, nullptr);
    // The instance made from the prototype must carry the path over. It is not in the manager's
    // list, so TearDown does not reach it and the test closes it itself.
    ITradeBusiWnd* made = tender->NewInstance();
    EXPECT_EQ(static_cast<CDataListView*>(made)->MenuPath(), "\\股票\\预受要约\\要约查询");
    made->Close();
    object->Uninitialize();
}

TEST_F(SabletPlugin, ARefusedInitializeRegistersNothing)
{
    // Without a frame from the host Initialize must fail before it registers a window.
    // Uninitialize is still called afterwards and has to cope with an object that never started.
    host.offerFrame = false;
    auto* object = new CSabletObject;
    EXPECT_EQ(object->Initialize(&host), FALSE);
    EXPECT_TRUE(manager.registered.empty());
    object->Uninitialize();
}

TEST_F(SabletPlugin, TheShareholderAccountOfAMarketComesFromTheFirstMatchingRecord)
{
    // The account lookup needs only the global manager, so it is set directly and no plug-in
    // object is made.
    SetPluginManager(&manager);
    EXPECT_STREQ(GetMarketSecuid("1"), "A123456789");
    EXPECT_STREQ(GetMarketSecuid("0"), "0123456789");
    // A market without a record, a missing account and a missing manager give an empty string, not
    // null: EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(GetMarketSecuid("2"), "");
    manager.hasAccount = false;
    EXPECT_STREQ(GetMarketSecuid("1"), "");
    SetPluginManager(nullptr);
    EXPECT_STREQ(GetMarketSecuid("1"), "");
}

}  // namespace
