// The channel against the trading-server peer as its callers use it: through the library's
// export, with the demo fixtures, two channels side by side, over IPv6.
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/CEncodeCfg.h"
#include "Services/Settings/SProxySettings.h"
#include "peers/Proxies/CFakeSocksProxy.h"
#include "peers/TradingServer/TradingPeerFixtures.h"
#include "support/TempFolder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kyvern_test;

namespace {

// The text starts at kTextAnswerTextOffset and is passed on as a bare pointer, so it ends at its
// first zero byte, which the answer must contain. It is converted from GBK so that tests can
// compare it with the UTF-8 literals of this source.
std::string AnswerText(const SSeenEvent& e)
{
    // An answer that ends at or before the offset holds no text; returning here keeps the read
    // inside the buffer, also for an event without data.
    if (e.data.size() <= kTextAnswerTextOffset)
        return {};
    return plat::GbkToUtf8(reinterpret_cast<const char*>(e.data.data() + kTextAnswerTextOffset));
}

std::filesystem::path DemoFixtures()
{
    // The two literals are joined by the compiler, so CALVOX_SOURCE_DIR must be a string literal
    // that ends with a slash.
    return std::filesystem::path(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo");
}

// The build puts the library beside the programs: <build>/bin/Kyvern.so, the tests in <build>/tests.
std::string BuiltLibrary()
{
    char self[4096] = {};
    // readlink writes no terminating zero and returns the length, so the path below is built from
    // exactly n bytes.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // The empty path returned here makes the callers' exists check fail, so the failure is
    // reported there.
    if (n <= 0)
        return {};
    // For a program /b/tests/run this gives /b/tests/../bin/Kyvern.so and then /b/bin/Kyvern.so.
    // The normalising works on the text alone and does not look at the disk.
    return (std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / "../bin/Kyvern.so")
        .lexically_normal()
        .string();
}

}  // namespace

TEST(KyvernEndToEnd, ConnectsLogsInAndGetsAnAnswer)
{
    CKyvernChannelRig rig;
    // Starts at a value no login reports, so a count that was never written cannot pass for an
    // empty list.
    int count = -1;
    ASSERT_EQ(rig.ConnectAndLogin(kAccount, &count), 1);
    EXPECT_EQ(count, 2);
    const unsigned id = rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    const SSeenEvent& e = rig.window.events[0];
    EXPECT_EQ(e.event, KyvernEventAnswer);
    EXPECT_EQ(e.requestId, id);
    EXPECT_EQ(e.functionCode, 2015);
    EXPECT_EQ(AnswerText(e), "FUN=410502&TBL_OUT=fundid,moneytype,fundavl;100200300,0,185320.50;");
    // A single byte is compared with the size less 21, so this holds only while that difference is
    // below 256. The text expected above has 66 characters.
    EXPECT_EQ(e.data[0], e.data.size() - 21);  // the text length leads the answer
}

TEST(KyvernEndToEnd, TwoChannelsOnOneThreadKeepTheirAnswersApart)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(kAccount), 1);
    CKyvernHelper* other = rig.MakeHelper();
    CEventWindow otherWindow;
    // The second channel uses the account without records, so its count of 0 also shows that it
    // did not get the first channel's login answer, which has 2.
    rig.SetLogin(kAccountNoRecords, kPassword, "", other);
    ASSERT_EQ(other->Connect(), 1);
    int count = -1;
    char* records = nullptr;
    ASSERT_EQ(other->Login(&records, &count), 1);
    EXPECT_EQ(count, 0);

    // Both requests are out before any event is pumped, and they ask for different functions, so a
    // swapped answer would show in its text as well as in its id.
    const unsigned a = rig.SendText("410502");
    const unsigned b = rig.SendText("410501", 30, otherWindow.GetSafeHwnd(), other);
    // Two channels may answer in either order, so the wait is for both windows. One event in each
    // also rules out that one window got both.
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.events.size() == 1 && otherWindow.events.size() == 1; }));
    EXPECT_EQ(rig.window.events[0].requestId, a);
    EXPECT_EQ(otherWindow.events[0].requestId, b);
    EXPECT_EQ(AnswerText(otherWindow.events[0]), "FUN=410501&TBL_OUT=market,secuid,name;1,A100200300,测试客户;");
    EXPECT_EQ(rig.peer.LoginCount(), 2);
}

TEST(KyvernEndToEnd, WorksOverIPv6)
{
    peers::trading::STradingServerPeerOptions options;
    // The address has to be in the options before the rig is built, because the peer is
    // constructed with them.
    options.bindAddress = "::1";
    CKyvernChannelRig rig(options);
    // Port 0 means that the peer could not listen on ::1. That is a property of the machine, so
    // the test is skipped instead of failed.
    if (rig.peer.Port() == 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    rig.helper->SetServer("::1", rig.peer.Port(), nullptr);
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    EXPECT_EQ(rig.window.events[0].event, KyvernEventAnswer);
    // Over IPv6 the client reports its own end of the connection.
    EXPECT_EQ(rig.library->TerminalInfo().internetAddress, "::1");
}

TEST(KyvernEndToEnd, TheDemoFixturesServeTheDemoAccount)
{
    std::string error;
    auto fixtures = peers::trading::LoadPeerFixtures(DemoFixtures().string(), error);
    ASSERT_TRUE(fixtures) << error;
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = std::move(*fixtures);
    CKyvernChannelRig rig(options);
    int count = -1;
    ASSERT_EQ(rig.ConnectAndLogin("100200300", &count), 1);
    EXPECT_EQ(count, 2);
    for (const char* function : {"410501", "410502", "410232"})
        rig.SendText(function);
    rig.SendText("410999");
    ASSERT_TRUE(rig.WaitForEvents(4));
    // rfind with position 0 can match only at the start, so this is a prefix test: the leading
    // columns are fixed here, while the rows may change with the fixtures.
    EXPECT_EQ(AnswerText(rig.window.events[0]).rfind("FUN=410501&TBL_OUT=market,secuid,name,custid", 0), 0u);
    EXPECT_EQ(AnswerText(rig.window.events[1]).rfind("FUN=410502&TBL_OUT=fundid,moneytype", 0), 0u);
    EXPECT_EQ(AnswerText(rig.window.events[2]).rfind("FUN=410232&TBL_OUT=sysdate,orderdate,status", 0), 0u);
    // The request went out as 2015 like the others; its answer comes back under 2009, which tells
    // it from a text answer.
    EXPECT_EQ(rig.window.events[3].functionCode, 2009);

    // A helper of its own leaves the logged-in session alone. Its Connect succeeds, and the
    // refusal comes only from Login.
    CKyvernHelper* refused = rig.MakeHelper();
    rig.SetLogin("100200399", "123456", "", refused);
    ASSERT_EQ(refused->Connect(), 1);
    EXPECT_EQ(refused->Login(nullptr, nullptr), 0);
    std::string text;
    refused->GetLastErrorText(text);
    EXPECT_EQ(text, "登录失败，证券系统返回的原因：\r\n 该资金账号已冻结，请联系营业部");
}

TEST(KyvernEndToEnd, TheLibraryExportsOnlyItsFactoryAndItWorks)
{
    const std::string path = BuiltLibrary();
    // The test program depends on the library: a missing one is a broken build, not a reason
    // to pass.
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is not built";
    // The library reads the deployment beside the program: a program folder of our own.
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "Settings");
    // The modulus must be the one the rig's peer uses, or the two sides could not agree on a key.
    // The rig's own helper has these values from its library object, while the loaded library
    // reads them from here.
    ASSERT_TRUE(plat::WriteFileAtomic(folder.Path() + "Settings/Deployment.ini",
                                      std::string("[KyvernChannel]\nModulus=") + kModulus +
                                          "\nIV=484036f5e1ac6b34352ccb2226be9521\n"));
    plat::SetProgramFolder(folder.Path());

    CKyvernChannelRig rig;
    // RTLD_NOW resolves every symbol at once, so a missing one fails here with a message and not
    // at a later call. RTLD_LOCAL keeps the library's names out of the global scope, so they are
    // looked up through this handle.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto create = reinterpret_cast<CreateKyvernHelperFunction>(::dlsym(library, kCreateKyvernHelperName));
    ASSERT_NE(create, nullptr);
    // Nothing of the library but its factory is visible.
    EXPECT_EQ(::dlsym(library, "_ZN13CKyvernHelper4InitEv"), nullptr);

    IKyvernHelper* channel = create();
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->Init());
    channel->SetServer("127.0.0.1", rig.peer.Port(), nullptr);
    const BYTE digest[16] = {};
    channel->SetLoginInfo("Z", "1", kAccount, kPassword, 0, "", "", digest, rig.window.GetSafeHwnd());
    ASSERT_EQ(channel->Connect(), 1);
    char* records = nullptr;
    int count = 0;
    ASSERT_EQ(channel->Login(&records, &count), 1);
    EXPECT_EQ(count, 2);
    // The records came from the channel's side, so they go back through the channel while it and
    // its library still exist.
    channel->FreeBuffer(records);
    const auto body = TextRequest("FUN=410502");
    unsigned id = 0;
    channel->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), rig.window.GetSafeHwnd(), 30);
    ASSERT_TRUE(rig.WaitForEvents(1));
    EXPECT_EQ(rig.window.events[0].requestId, id);
    EXPECT_EQ(rig.window.events[0].event, KyvernEventAnswer);
    // The release has to come before dlclose: the channel's code and its worker's code lie in the
    // library and must not run once it is unmapped.
    channel->Release();
    // The program folder is state of the whole process, so it is reset for the tests that run
    // after this one.
    plat::SetProgramFolder("");
    ::dlclose(library);
}

// A channel's worker runs code of the library: once the channel is released nothing of it runs
// any more, so the library can be unloaded at once, again and again.
TEST(KyvernEndToEnd, TheLibraryCanBeUnloadedAsSoonAsItsChannelIsReleased)
{
    const std::string path = BuiltLibrary();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is not built";
    // A worker that outlived Release would crash only if the unload overtook it, which depends on
    // timing; many rounds make such a crash likely to show.
    for (int round = 0; round < 50; ++round) {
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const auto create = reinterpret_cast<CreateKyvernHelperFunction>(::dlsym(library, kCreateKyvernHelperName));
        ASSERT_NE(create, nullptr);
        IKyvernHelper* channel = create();
        ASSERT_NE(channel, nullptr);
        ASSERT_TRUE(channel->Init());
        channel->Release();
        ASSERT_EQ(::dlclose(library), 0);
    }
}

TEST(KyvernEndToEnd, ThePlrhBuildAdaptsOrdersAndAnswersOnTheWay)
{
    // The broker build comes from the installation's enciphered Connect.ini, read at connect.
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "Settings");
    // The cipher's values must be on disk and the program folder set before Connect.ini is
    // enciphered below, since writing and reading it need the same key.
    ASSERT_TRUE(plat::WriteFileAtomic(folder.Path() + "Settings/Deployment.ini",
                                      "[SettingsCipher]\nKeyText=51e8c4abd3c7fb\n"
                                      "IV=79378d842cafa417a09c919fd8f32879\n"));
    plat::SetProgramFolder(folder.Path());
    {
        CEncodeCfg connect(folder.Path() + "Settings/Connect.ini", true);
        connect.ParseText("[AplicationInfo]\nBrokerId=PLRH\n");
        ASSERT_TRUE(connect.Save(folder.Path() + "Settings/Connect.ini"));
    }

    CKyvernChannelRig rig;
    // The peer's prepared answer gives the quantity as 5; the channel is expected to hand it to
    // the window as 50.
    rig.peer.SetAnswer("204501", "FUN=204501&TBL_OUT=508,507;ok,0;");
    rig.peer.SetAnswer("304101", "FUN=304101&TBL_OUT=100,599,719,684;x,SH,110030,5;");
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    auto send = [&](const std::string& text) {
        const auto body = TextRequest(text);
        unsigned id = 0;
        rig.helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), rig.window.GetSafeHwnd(),
                                30);
        return id;
    };
    // The channel divides the quantity by ten on its way out: 20 becomes 2.0, while 25 would
    // become 2.5 and is refused.
    const unsigned refused = send("FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,25;");
    const unsigned halved = send("FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,20;");
    const unsigned positions = send("FUN=304101&TBL_IN=100;x;");
    ASSERT_TRUE(rig.WaitForEvents(3));
    plat::SetProgramFolder("");

    // Refused here, answered locally as a text answer; the server never saw it.
    const SSeenEvent* local = rig.window.Find(refused);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->event, KyvernEventAnswer);
    EXPECT_EQ(local->functionCode, 2015);
    EXPECT_NE(AnswerText(*local).find("-204501996"), std::string::npos) << AnswerText(*local);
    std::vector<std::string> orders;
    // The peer also keeps packets that are not text requests, such as the login's, so only code
    // 2015 counts. The text sits at 727, where TextRequest put it.
    for (const auto& r : rig.peer.Received())
        if (r.header.code == 2015)
            orders.emplace_back(reinterpret_cast<const char*>(r.body.data() + 727));
    // The two are the order for 20 and the positions query; a third would mean that the refused
    // order reached the server.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0], "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,2.0;");
    EXPECT_EQ(rig.window.Find(halved)->event, KyvernEventAnswer);
    // The bond quantity of the answer is back in pieces.
    EXPECT_EQ(AnswerText(*rig.window.Find(positions)), "FUN=304101&TBL_OUT=100,599,719,684;x,SH,110030,50;");
}

TEST(KyvernEndToEnd, GoesThroughASocks5Proxy)
{
    CKyvernChannelRig rig;
    peers::CFakeSocksProxy proxy(peers::SSocksProxyOptions{});
    SProxySettings settings;
    settings.nType = static_cast<std::int32_t>(ProxyType::Socks5);
    settings.szHost = "127.0.0.1";
    settings.nPort = proxy.Port();
    // SetServer receives only a pointer, without a length, so the block must have the full
    // kProxySettingsSize.
    std::array<BYTE, kProxySettingsSize> block{};
    WriteProxySettings(settings, block);
    rig.helper->SetServer("127.0.0.1", rig.peer.Port(), block.data());
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    EXPECT_EQ(rig.window.events[0].event, KyvernEventAnswer);
    // The peer can also be reached directly, so a working answer alone proves nothing about the
    // route; the proxy's one record does.
    ASSERT_EQ(proxy.Records().size(), 1u);
}

TEST(KyvernEndToEnd, AProxyThatRefusesFailsTheConnectWithItsReason)
{
    CKyvernChannelRig rig;
    peers::SSocksProxyOptions options;
    options.grant = false;
    peers::CFakeSocksProxy proxy(options);
    SProxySettings settings;
    settings.nType = static_cast<std::int32_t>(ProxyType::Socks5);
    settings.szHost = "127.0.0.1";
    settings.nPort = proxy.Port();
    std::array<BYTE, kProxySettingsSize> block{};
    WriteProxySettings(settings, block);
    rig.helper->SetServer("127.0.0.1", rig.peer.Port(), block.data());
    EXPECT_EQ(rig.helper->Connect(), 0);
    std::string text;
    rig.helper->GetLastErrorText(text);
    // Only the fixed beginning is compared, as the proxy's own reason follows it.
    EXPECT_EQ(text.rfind("连接代理服务器出错， ", 0), 0u) << text;
    // No connection at the peer shows that the helper did not fall back to a direct one after the
    // refusal.
    EXPECT_EQ(rig.peer.ConnectionCount(), 0);
}
