// The fund plug-in's object: which interfaces it hands out, the settings it reads at
// Initialize, and the registration of its windows when the main frame exists.
#include "Business/Mirelle/Plugin/CMirelleObject.h"

#include "Business/Mirelle/Plugin/MirelleWindowTable.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "support/PluginTestHost.h"
#include "support/ScriptedPresenter.h"
#include "support/StubTradeBusiWndManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps every registration in call order, so that a test can check both which rows were registered
// and their sequence. The pointers are not freed here; the fixture's TearDown closes them.
class RecordingManager final : public StubTradeBusiWndManager {
public:
    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    int RegisterBusinessWnd(const char* path, ITradeBusiWnd* prototype) override
    {
        registered.emplace_back(path, prototype);
        return 1;
    }
};

// A window prototype that remembers the row it was made for.
class RowPrototype final : public ITradeBusiWnd {
public:
    // The path and flag are stored so that a test can see what the registration passed to the
    // maker function.
    RowPrototype(std::string path, bool flag) : m_path(std::move(path)), m_flag(flag) {}
    void* QueryInterface(int) override { return this; }
    BOOL Create(IView*) override { return FALSE; }
    // The prototype lives on the heap and deletes itself here, so Close may be called only once
    // and the pointer is dead afterwards.
    void Close() override { delete this; }
    HWND GetHwnd() override { return kNullHwnd; }
    void Refresh() override {}
    ITradeBusiWnd* NewInstance() override { return new RowPrototype(m_path, m_flag); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    std::string m_path;
    bool m_flag;
};

ITradeBusiWnd* MakeRow(const char* path, bool flag)
{
    return new RowPrototype(path, flag);
}

// Stands for a row that has a maker whose window cannot be made, as opposed to a row with no maker
// at all.
ITradeBusiWnd* MakeNothing(const char*, bool)
{
    return nullptr;
}

// The manager is declared before the host, which points to it, so the host is destroyed first.
class MirellePlugin : public ::testing::Test {
protected:
    void SetUp() override { host.manager = &manager; }
    void TearDown() override
    {
        // Prototypes are closed while the host and manager are still set, in case a window's Close
        // uses them. The two global pointers are cleared afterwards, because both objects end with
        // the fixture and the next test must not find them.
        for (const auto& [path, prototype] : manager.registered)
            prototype->Close();
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
    }

    RecordingManager manager;
    PluginTestHost host;
};

TEST(MirelleWindowTable, OffersTheThirtyNinePathsInOrderWithTheirFormsAndModes)
{
    struct Expected {
        const char* path;
        int form;
        bool mode;
    };
    // The order is part of what is checked. Form and flag do not identify a row: 11007 with true
    // stands in many of them, and 11000 occurs once with false and once with true. Only the path
    // tells the rows apart.
    const Expected expected[] = {
        {"\\基金\\场内基金\\场内开放式基金\\基金认购", 11019, true},
        {"\\基金\\场内基金\\场内开放式基金\\申购申赎", 11019, true},
        {"\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募", 11019, true},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金认购", 11019, true},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金申购", 11019, true},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金赎回", 11019, true},
        {"\\基金\\场内基金\\货币ETF基金\\基金认购", 11020, true},
        {"\\基金\\场内基金\\货币ETF基金\\基金申购", 11020, true},
        {"\\基金\\场内基金\\货币ETF基金\\基金赎回", 11020, true},
        {"\\基金\\场内基金\\ETF基金\\基金认购", 11020, true},
        {"\\基金\\场内基金\\分级基金分拆合并\\基金合并", 11021, true},
        {"\\基金\\场内基金\\分级基金分拆合并\\基金分拆", 11021, true},
        {"\\基金\\场内基金\\场内基金查询\\当日委托查询", 11007, true},
        {"\\基金\\场内基金\\场内基金查询\\当日成交查询", 11007, true},
        {"\\基金\\场内基金\\场内基金查询\\历史委托查询", 11007, true},
        {"\\基金\\场内基金\\场内基金查询\\历史成交查询", 11007, true},
        {"\\基金\\场外基金\\基金认购", 11000, false},
        {"\\基金\\场外基金\\基金申购", 11000, true},
        {"\\基金\\场外基金\\基金赎回", 11004, false},
        {"\\基金\\场外基金\\基金撤单", 11006, false},
        {"\\基金\\场外基金\\基金冷静期撤单", 11006, true},
        {"\\基金\\场外基金\\基金分红设置", 11008, false},
        {"\\基金\\场外基金\\基金开户信息\\基金公司", 11007, false},
        {"\\基金\\场外基金\\基金开户信息\\基金账号", 11007, true},
        {"\\基金\\场外基金\\基金开户信息\\基金开户", 115, false},
        {"\\基金\\场外基金\\场外基金查询\\基金份额查询", 11009, false},
        {"\\基金\\场外基金\\场外基金查询\\基金代码查询", 11007, true},
        {"\\基金\\场外基金\\场外基金查询\\基金委托查询", 11007, true},
        {"\\基金\\场外基金\\场外基金查询\\基金成交查询", 11007, true},
        {"\\基金\\场外基金\\场外基金查询\\基金冷静期查询", 11007, true},
        {"\\基金\\资管产品电子合同\\电子合同查询", 11007, true},
        {"\\基金\\资管产品电子合同\\电子合同状态查询", 11007, true},
        {"\\基金\\客户风险级别查询", 11007, true},
        {"\\股票\\客户风险级别查询", 11007, true},
        {"\\基金\\基金转换", 11012, false},
        {"\\基金\\基金定投", 11013, false},
        {"\\基金\\资管产品电子合同\\电子合同签署", 11011, false},
        {"\\股票\\修改资料", 11016, false},
        {"\\基金\\场外基金", 11031, false},
    };
    const auto table = MirelleWindowTable();
    // This must stop the test on a mismatch, because the loop below runs to table.size() and would
    // read past the end of expected if the table were longer.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Rows are counted from 1 in the failure text, so the last one shows as 39.
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(table[i].menuPath, expected[i].path);
        EXPECT_EQ(table[i].formId, expected[i].form);
        EXPECT_EQ(table[i].flag, expected[i].mode);
    }
}

TEST_F(MirellePlugin, RegistersTheRowsThatCanBeMadeInOrderOnlyWhenTheMainFrameExists)
{
    // Two rows can be made; between them stand one with a null maker and one whose maker returns
    // null. Both kinds of failure thus have a good row after them, which must still be registered.
    const SBusinessWindowEntry table[] = {
        {"\\基金\\甲", &MakeRow, 1, true},
        {"\\基金\\未建", nullptr, 2, true},
        {"\\基金\\失败", &MakeNothing, 3, false},
        {"\\基金\\乙", &MakeRow, 4, false},
    };
    // A host that names no program folder: the folder is reported missing and nothing is read.
    ScriptedPresenter presenter;
    // The answer has to be queued before Initialize, since the box about the folder comes up
    // during that call.
    presenter.AnswerNextBox(IDOK);
    auto* object = new CMirelleObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "不存在！");
    EXPECT_EQ(object->GetRiskTipBookType(), "");
    EXPECT_TRUE(manager.registered.empty());  // nothing at Initialize
    // Some other event number must register nothing; 80000, sent further down, is the one that
    // does.
    object->OnHostEvent(12345);
    EXPECT_TRUE(manager.registered.empty());
    // Called directly, the registration needs no event, which lets the test use its own small
    // table.
    object->RegisterBusinessWindows(table);
    // Four rows give two registrations. The test stops here on another count, because the lines
    // below index both entries.
    ASSERT_EQ(manager.registered.size(), 2u);
    EXPECT_EQ(manager.registered[0].first, "\\基金\\甲");
    EXPECT_EQ(manager.registered[1].first, "\\基金\\乙");
    // The cast holds because both registered rows of this table came from MakeRow, which makes
    // nothing but RowPrototype.
    const auto* first = static_cast<RowPrototype*>(manager.registered[0].second);
    EXPECT_EQ(first->m_path, "\\基金\\甲");
    EXPECT_TRUE(first->m_flag);
    EXPECT_FALSE(static_cast<RowPrototype*>(manager.registered[1].second)->m_flag);

    // The plug-in's own table on the main frame's event: the rows whose window is built.
    std::size_t built = 0;
    // The expected number is counted from the table itself, so the test keeps working when further
    // rows get a maker.
    for (const SBusinessWindowEntry& entry : MirelleWindowTable())
        built += entry.makePrototype != nullptr ? 1 : 0;
    object->OnHostEvent(80000);
    // The two rows registered by hand are still in the list, so with built at 10, for example, 12
    // entries are expected.
    EXPECT_EQ(manager.registered.size(), 2 + built);
    object->Uninitialize();
}

TEST_F(MirellePlugin, ARefusedInitializeLeavesNothingToRegisterWith)
{
    const SBusinessWindowEntry table[] = {{"\\基金\\甲", &MakeRow, 1, true}};
    // SetUp had put a manager into the host; without one Initialize must return FALSE.
    host.manager = nullptr;
    auto* object = new CMirelleObject;
    EXPECT_EQ(object->Initialize(&host), FALSE);
    // The call must do nothing, and must not fail, on an object whose Initialize was refused.
    object->RegisterBusinessWindows(table);
    EXPECT_TRUE(manager.registered.empty());
    object->Uninitialize();
}

TEST_F(MirellePlugin, AnUnknownIdOrKindMakesNothingAndLeavesNothingBehind)
{
    // Each call keeps one argument at 1 and changes the other to 2, so both are shown to be
    // checked. The two Current() calls then prove that a refused creation leaves no object
    // registered as the current one.
    EXPECT_EQ(CPluginObjectBase::Create<CMirelleObject>(1, 2), nullptr);
    EXPECT_EQ(CPluginObjectBase::Create<CMirelleObject>(2, 1), nullptr);
    EXPECT_EQ(CPluginObjectBase::Current(), nullptr);
    EXPECT_EQ(CMirelleObject::Current(), nullptr);
    auto* object = new CMirelleObject;
    EXPECT_EQ(object->QueryInterface(2), nullptr);
    EXPECT_EQ(object->QueryInterface(3), nullptr);
    EXPECT_EQ(object->QueryInterface(91), nullptr);
    // The result is compared with the IPlugin part of the object, whose address may differ from
    // that of the whole object.
    EXPECT_EQ(object->QueryInterface(1), static_cast<IPlugin*>(object));
    // This object was never initialized, so the test deletes it directly and does not call
    // Uninitialize.
    delete object;
}

TEST_F(MirellePlugin, InitializeReadsTheRiskTipSettingsAndTheFileAgainOnceItChanged)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Settings"));
    const std::string file = folder.File("Settings/RiskTipInfo.ini");
    // The file is written in GBK while the getters are compared with UTF-8 text, so the conversion
    // on reading is tested too. The last value runs over two lines, the second without a key.
    ASSERT_TRUE(plat::WriteFileAtomic(
        file, plat::Utf8ToGbk("[RiskTip]\r\nURL=https://tips/\r\nRiskTipBookType=7\r\nRiskTipBookVersion=2.0\r\n"
                              "IsOpenRiskTipBook=1\r\nSDX_PARAM= 11 , 1.0 \r\nBSD_PARAM=12,2.0\r\nUSE_TEST_URL=1\r\n"
                              "RiskTips=请阅读\r\n风险提示\r\n")));
    host.appDir = folder.Path();
    auto* object = new CMirelleObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_EQ(CMirelleObject::Current(), object);
    EXPECT_EQ(object->GetRiskTipUrl(), "https://tips/");
    EXPECT_EQ(object->GetRiskTipBookType(), "7");
    EXPECT_EQ(object->GetRiskTipBookVersion(), "2.0");
    EXPECT_EQ(object->GetIsOpenRiskTipBook(), "1");
    // The second line belongs to the value; each CR LF has become a single LF, and the final one
    // is kept.
    EXPECT_EQ(object->GetRiskTips(), "请阅读\n风险提示\n");
    // Trimmed as a whole, then split: the blanks beside the comma stay.
    EXPECT_EQ(object->GetSuitableSignType(), "11 ");
    // The value " 11 , 1.0 " becomes "11 , 1.0" when trimmed, and the cut at the comma then leaves
    // "11 " and " 1.0".
    EXPECT_EQ(object->GetSuitableSignVersion(), " 1.0");
    EXPECT_EQ(object->GetUnsuitableSignType(), "12");
    EXPECT_EQ(object->GetUnsuitableSignVersion(), "2.0");
    EXPECT_EQ(object->UseTestUrl(), 1);
    // The login replaces the file: what it wrote counts from the next question on, and a file
    // taken away leaves nothing behind.
    ASSERT_TRUE(plat::WriteFileAtomic(file, "[RiskTip]\r\nRiskTipBookType=8\r\n"));
    // No second Initialize is needed: the getter itself notices the new file.
    EXPECT_EQ(object->GetRiskTipBookType(), "8");
    // The new file lacks this key, so the earlier "1" must be gone; values of the two readings are
    // not merged.
    EXPECT_EQ(object->GetIsOpenRiskTipBook(), "");
    std::filesystem::remove(file);
    EXPECT_EQ(object->GetRiskTipBookType(), "");
    object->Uninitialize();
    EXPECT_EQ(CMirelleObject::Current(), nullptr);
}

}  // namespace
