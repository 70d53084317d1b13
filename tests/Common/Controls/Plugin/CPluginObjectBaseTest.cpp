// The plug-in object every business plug-in shares: what the export makes, the ids every base
// answers, what Initialize refuses and the font it makes from the host's dpi.
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include "Common/Utility/PluginGlobals.h"
#include "support/PluginTestHost.h"
#include "support/StubTradeBusiWndManager.h"

#include <gtest/gtest.h>

namespace {

class TestManager final : public StubTradeBusiWndManager {};

// Counts its objects and whether the plug-in's own start-up ran.
class TestPluginObject final : public CPluginObjectBase {
public:
    TestPluginObject() { ++s_alive; }
    ~TestPluginObject() override { --s_alive; }
    static inline int s_alive = 0;
    bool started = false;

protected:
    BOOL OnInitialize(IMainApp&, ITradeBusiWndManager&) override
    {
        started = true;
        return TRUE;
    }
};

TEST(PluginObjectCreate, MakesAnObjectOnlyForKindOneAndAnIdItAnswers)
{
    TestPluginObject::s_alive = 0;
    EXPECT_EQ(CPluginObjectBase::Create<TestPluginObject>(2, 1), nullptr);
    EXPECT_EQ(CPluginObjectBase::Create<TestPluginObject>(0, 1), nullptr);
    EXPECT_EQ(CPluginObjectBase::Create<TestPluginObject>(1, 2), nullptr);
    EXPECT_EQ(CPluginObjectBase::Create<TestPluginObject>(1, 5622), nullptr);
    EXPECT_EQ(TestPluginObject::s_alive, 0);

    auto* provider = static_cast<ICommandItemProvider*>(CPluginObjectBase::Create<TestPluginObject>(1, 3));
    ASSERT_NE(provider, nullptr);
    auto* plugin = static_cast<IPlugin*>(provider->QueryInterface(1));
    auto* object = static_cast<TestPluginObject*>(plugin);
    EXPECT_EQ(provider, static_cast<ICommandItemProvider*>(object));
    EXPECT_EQ(plugin->QueryInterface(0), plugin);
    EXPECT_EQ(plugin->QueryInterface(91), static_cast<IPluginRegularDLL*>(object));
    EXPECT_EQ(static_cast<IPluginRegularDLL*>(object)->QueryInterface(3), provider);
    for (const int id : {2, 4, 5, 6, 9, 90, 92, 5621, 5622, -1})
        EXPECT_EQ(plugin->QueryInterface(id), nullptr) << id;
    EXPECT_EQ(plugin->Reserved(), 0);
    EXPECT_EQ(plugin->GetEventList()[0], 80000);
    EXPECT_EQ(plugin->GetEventList()[1], 0);
    EXPECT_EQ(object->PreTranslateMessage(nullptr), FALSE);
    EXPECT_EQ(object->OnIdle(0), FALSE);
    plugin->Uninitialize();
    EXPECT_EQ(TestPluginObject::s_alive, 0);
}

struct RefusalCase {
    const char* name;
    bool host;
    bool frame;
    bool manager;
};

class PluginObjectInitialize : public ::testing::TestWithParam<RefusalCase> {
protected:
    void TearDown() override
    {
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
    }
};

TEST_P(PluginObjectInitialize, RefusesBeforeMakingAnything)
{
    const RefusalCase& c = GetParam();
    TestManager manager;
    PluginTestHost host;
    host.offerFrame = c.frame;
    host.manager = c.manager ? &manager : nullptr;
    host.dpi = 144;
    auto* object = new TestPluginObject;
    EXPECT_EQ(object->Initialize(c.host ? &host : nullptr), FALSE);
    EXPECT_FALSE(object->started);
    // The object and the host are known before any check.
    EXPECT_EQ(CPluginObjectBase::Current(), object);
    EXPECT_EQ(PluginHost(), c.host ? &host : nullptr);
    EXPECT_NE(object->PluginFont().pixelSize(), 18);
    object->Uninitialize();
    EXPECT_EQ(CPluginObjectBase::Current(), nullptr);
    EXPECT_EQ(PluginHost(), nullptr);
}

const RefusalCase kRefusals[] = {
    {"withoutHost", false, true, true},
    {"withoutMainFrame", true, false, true},
    {"withoutManager", true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Plugin, PluginObjectInitialize, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct FontCase {
    int dpi;
    int height;
};

class PluginObjectFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(PluginObjectFont, IsTwelvePixelsScaledByTheDpiTruncated)
{
    TestManager manager;
    PluginTestHost host;
    host.manager = &manager;
    host.dpi = GetParam().dpi;
    auto* object = new TestPluginObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_TRUE(object->started);
    EXPECT_EQ(PluginManager(), &manager);
    EXPECT_EQ(object->PluginFont().pixelSize(), GetParam().height);
    EXPECT_EQ(object->PluginFont().family().toStdString(), "宋体");
    EXPECT_EQ(object->PluginFont().weight(), QFont::Normal);
    object->Uninitialize();
    EXPECT_EQ(PluginManager(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plugin, PluginObjectFont,
                         ::testing::Values(FontCase{96, 12}, FontCase{100, 12}, FontCase{120, 15}, FontCase{144, 18}),
                         [](const auto& info) { return "dpi" + std::to_string(info.param.dpi); });

}  // namespace
