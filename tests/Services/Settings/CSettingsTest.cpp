/*
 * Checks what CSettings holds after Load has read the settings folder, and what it writes back.
 * Servers come from the enciphered Connect.ini, login choices and the proxy from Login.dat, the
 * product, fund list and capital-flow texts from unenciphered ini files, while the proxy password
 * has a store in the user's folder. A typical test writes its files, calls Load and then asks. The
 * destructor saves Login.dat, so inner blocks fix the moment when the file can be examined. The
 * debug output, user folders and version globals are shared by the whole process.
 */
#include "Services/Settings/CSettings.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"
#include "Services/Settings/ClientFilesDigest.h"
#include "SettingsTestFolder.h"
#include "support/HexBytes.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <optional>

namespace {

// Gives a text the look it would have inside a struct value of Login.dat, so that a search of the
// file can find it there. The cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string UpperHex(std::string_view bytes)
{
    std::string hex = ToHex(bytes);
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output is static and the lambda holds this fixture, so TearDown has to replace it; a
        // line written after the fixture is gone would use a dead pointer.
        CSettings::SetDebugOutput([this](const std::string& line) { m_debugLines.push_back(line); });
    }
    void TearDown() override
    {
        CSettings::SetDebugOutput([](const std::string&) {});
    }

    std::string Login() const { return m_folder.SettingsFile("Login.dat"); }
    void WriteConnect(std::string_view text) const
    {
        m_folder.WriteEnciphered(m_folder.SettingsFile("Connect.ini"), text);
    }
    void WriteLoginItem(const SLoginItem& item) const
    {
        std::array<BYTE, kLoginItemSize> bytes{};
        ::WriteLoginItem(item, bytes);
        ASSERT_TRUE(plat::WriteProfileStruct(Login(), "LOGIN", "LoginItem", bytes.data(), bytes.size()));
    }
    // Stores the password that the struct carries, which a save by CSettings leaves out; this is
    // how a test gets a file of the older kind.
    void WriteProxy(const SProxySettings& proxy) const
    {
        std::array<BYTE, kProxySettingsSize> bytes{};
        ::WriteProxySettings(proxy, bytes);
        ASSERT_TRUE(plat::WriteProfileStruct(Login(), "LOGIN", "ProxySet", bytes.data(), bytes.size()));
    }
    // Reads the file itself and not a CSettings, which would add the password from the user's
    // store. EXPECT is used because ASSERT needs a function that returns void.
    SProxySettings StoredProxy() const
    {
        std::array<BYTE, kProxySettingsSize> bytes{};
        EXPECT_TRUE(plat::GetProfileStruct(Login(), "LOGIN", "ProxySet", bytes.data(), bytes.size()));
        SProxySettings proxy;
        ReadProxySettings(bytes, proxy);
        return proxy;
    }

    SettingsTestFolder m_folder;
    std::vector<std::string> m_debugLines;
};

TEST_F(SettingsStore, ServerListTakesDefaultsForMissingKeys)
{
    // HostNum sets the length of the list, not the keys found: server 2 has none and is made of
    // defaults, with port 0.
    WriteConnect("[TRADEHOST]\r\nHostNum=2\r\nHostName1=主站\r\nIPAddress1=10.0.0.1\r\nPort1=7708\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    int selected = -1;
    const auto& servers = settings.GetServerList(&selected);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0], (SServerInfo{"主站", "10.0.0.1", 7708}));
    EXPECT_EQ(servers[1], (SServerInfo{"内部测试", "127.0.0.1", 0}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(settings.VerifyCodePort(), 35502);
    EXPECT_EQ(settings.GetVerifyCodeServer(), "10.0.0.1");  // the current server's
}

struct HostNumCase {
    const char* name;
    const char* connect;  // empty: no Connect.ini at all
    std::size_t servers;
    std::optional<ESettingsFileFault> fault;  // what the login is told
};

// A count is read from its leading digits: "3x" gives 3, "many" gives 0, and 0 or less means no
// servers. The huge count is held to kMaxServers, and since its servers are built from defaults
// there is no fault to report.
const HostNumCase kHostNumCases[] = {
    {"noFile", "", 0, ESettingsFileFault::Missing},
    {"noHostNum", "[TRADEHOST]\r\nHostName1=a\r\n", 0, ESettingsFileFault::NoServers},
    {"zero", "[TRADEHOST]\r\nHostNum=0\r\n", 0, ESettingsFileFault::NoServers},
    {"notANumber", "[TRADEHOST]\r\nHostNum=many\r\n", 0, ESettingsFileFault::NoServers},
    {"negative", "[TRADEHOST]\r\nHostNum=-3\r\n", 0, ESettingsFileFault::NoServers},
    {"leadingDigits", "[TRADEHOST]\r\nHostNum=3x\r\n", 3, std::nullopt},
    {"absurdCountIsBounded", "[TRADEHOST]\r\nHostNum=2000000000\r\n", CSettings::kMaxServers, std::nullopt},
};

class HostNum : public SettingsStore, public ::testing::WithParamInterface<HostNumCase> {};

TEST_P(HostNum, GivesTheServerCount)
{
    if (*GetParam().connect)
        WriteConnect(GetParam().connect);
    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.GetServerList(nullptr).size(), GetParam().servers);
    const auto& fault = settings.ServerSettingsFault();
    EXPECT_EQ(fault.has_value(), GetParam().fault.has_value());
    if (fault && GetParam().fault) {
        EXPECT_EQ(fault->kind, *GetParam().fault);
        EXPECT_EQ(fault->path, m_folder.SettingsFile("Connect.ini"));
        // Told once.
        EXPECT_TRUE(settings.TakeServerSettingsFaultNotice());
        EXPECT_FALSE(settings.TakeServerSettingsFaultNotice());
    }
    if (GetParam().servers == 0) {
        // This call writes the debug line that the next check reads, so it has to come first;
        // back() on an empty list is undefined.
        EXPECT_EQ(settings.GetCurrentServer(), nullptr);
        EXPECT_EQ(m_debugLines.back(), "Corvana: Current server NULL\r\n");
        EXPECT_EQ(settings.GetVerifyCodeServer(), "");
        // Servers given by hand are addresses to log in at.
        settings.SetServerList({SServerInfo{"by hand", "10.0.0.1", 7708}}, 0);
        EXPECT_FALSE(settings.ServerSettingsFault().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Connect, HostNum, ::testing::ValuesIn(kHostNumCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, ServerTextsAreCutToTheirBuffers)
{
    // The name is 31 + 3 * 2 = 37 bytes in the code page but 40 in UTF-8. The address loses 5 of
    // its 50 characters. A verify-code server named in the file takes the place of the current
    // server's address.
    WriteConnect("[TRADEHOST]\r\nHostNum=1\r\nHostName1=" + std::string(31, 'n') + "服务器\r\nIPAddress1=" +
                 std::string(50, '1') + "\r\nVerifiCodeSvr=vc.example\r\nVerifiCodePort=9000\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    const SServerInfo& s = settings.GetServerList(nullptr)[0];
    EXPECT_EQ(s.szName, std::string(31, 'n') + "服务器");  // 37 code-page bytes fit
    EXPECT_EQ(s.szAddress, std::string(45, '1'));
    EXPECT_EQ(settings.GetVerifyCodeServer(), "vc.example");
    EXPECT_EQ(settings.VerifyCodePort(), 9000);

    // 62 letters and a two-byte character make 64 bytes, too many for the name; the character goes
    // as a whole, leaving 62.
    WriteConnect("[TRADEHOST]\r\nHostNum=1\r\nHostName1=" + std::string(62, 'n') + "服\r\n");
    CSettings cut;
    cut.Load(m_folder.Program());
    EXPECT_EQ(cut.GetServerList(nullptr)[0].szName, std::string(62, 'n'));  // never half a character
}

TEST_F(SettingsStore, CurrentServerFollowsTheSelectionOrTheAutomaticChoice)
{
    // Ports are kept in 16 bits, so 70000 becomes 70000 - 65536 = 4464, the value the chooser sees
    // below.
    WriteConnect("[TRADEHOST]\r\nHostNum=3\r\nIPAddress1=a\r\nPort1=1\r\nIPAddress2=b\r\nPort2=70000\r\n"
                 "IPAddress3=c\r\nPort3=3\r\n");
    ASSERT_TRUE(plat::WriteProfileString(Login(), "LOGIN", "SelectedSvrIdx", "2"));
    CSettings settings;
    EXPECT_TRUE(settings.AutoChooseServer());  // until Login.dat says otherwise
    settings.Load(m_folder.Program());
    EXPECT_FALSE(settings.AutoChooseServer());  // no AutoChooseServer key: manual choice
    ASSERT_NE(settings.GetCurrentServer(), nullptr);
    EXPECT_EQ(settings.GetCurrentServer()->szAddress, "c");
    EXPECT_EQ(m_debugLines.back(), "Corvana: Current server c\r\n");
    // An index past the end is accepted and gives no current server, unlike in SetServerList,
    // which puts it back to 0.
    settings.SetSelectedServerIndex(3);
    EXPECT_EQ(settings.GetCurrentServer(), nullptr);

    settings.SetAutoChooseServer(true);
    EXPECT_EQ(settings.GetCurrentServer(), nullptr);  // no chooser installed
    std::vector<CSettings::ServerEndpoint> asked;
    std::array<int, 3> args{};
    // The chooser gets the whole list in file order, with 4 pings, a timeout of 5000 and 3 as
    // enough. It answers with an endpoint, which is turned back into an entry of the list; the
    // cast gives the same 4464 that the list holds.
    settings.SetServerChooser([&](const std::vector<CSettings::ServerEndpoint>& endpoints, int pings, DWORD timeout,
                                  int enough) -> std::optional<CSettings::ServerEndpoint> {
        asked = endpoints;
        args = {pings, static_cast<int>(timeout), enough};
        return CSettings::ServerEndpoint{"b", static_cast<std::uint16_t>(70000)};
    });
    ASSERT_NE(settings.GetCurrentServer(), nullptr);
    EXPECT_EQ(settings.GetCurrentServer()->szAddress, "b");
    EXPECT_EQ(asked, (std::vector<CSettings::ServerEndpoint>{{"a", 1}, {"b", 4464}, {"c", 3}}));
    EXPECT_EQ(args, (std::array<int, 3>{4, 5000, 3}));

    settings.SetServerChooser([](const auto&, int, DWORD, int) { return std::optional<CSettings::ServerEndpoint>(); });
    EXPECT_EQ(settings.GetCurrentServer(), nullptr);
}

TEST_F(SettingsStore, SetServerListResetsAnIndexOutsideTheNewList)
{
    CSettings settings;
    settings.SetServerList({{"x", "1.1.1.1", 1}, {"y", "2.2.2.2", 2}}, 1);
    int selected = -1;
    EXPECT_EQ(settings.GetServerList(&selected).size(), 2u);
    EXPECT_EQ(selected, 1);
    settings.SetServerList({{"z", "3.3.3.3", 3}}, 1);
    (void)settings.GetServerList(&selected);
    EXPECT_EQ(selected, 0);
}

TEST_F(SettingsStore, ProductIdentityAndItsDefaults)
{
    // This global belongs to the whole process and outlives the objects below, so its value is
    // kept here and put back at the end.
    std::string previousVersion = g_strLoginVersion;
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        EXPECT_EQ(settings.ProductId(), 3);
        EXPECT_EQ(settings.GetCompanyName(), "Velmora证券股份有限公司");
        EXPECT_EQ(settings.AppName(), "Velmora证券交易客户端");
        EXPECT_EQ(settings.GetLoginName(), "Velmora证券交易客户端");
        EXPECT_EQ(settings.GetUpdaterExeName(), "Narwell.exe");
        EXPECT_EQ(settings.UpdateCheckSeconds(), 900);
        EXPECT_EQ(g_strLoginVersion, "V1.0");
        // GetLoginName falls back to a default name, but the combined text is built without it:
        // with no LOGINNAME in the file, the version stands alone.
        EXPECT_EQ(g_strLoginNameVersion, "V1.0");
    }
    // ID=5 also selects another updater name. The 1100 letters are cut to 1023, and the version is
    // added after the cut, so the combined text runs to 1023 + 4 = 1027.
    m_folder.WriteCodePage(m_folder.SettingsFile("Product.ini"),
                           "[Common]\r\nID=5\r\nCompanyName=测试公司\r\nLOGINNAME=" + std::string(1100, 'L') +
                               "\r\nLOGINVERSION=V2.3\r\nSecondsChkUpt=60\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.ProductId(), 5);
    EXPECT_EQ(settings.GetUpdaterExeName(), "Narwell_Margin.exe");
    EXPECT_EQ(settings.GetCompanyName(), "测试公司");
    EXPECT_EQ(settings.GetLoginName(), std::string(1023, 'L'));
    EXPECT_EQ(settings.UpdateCheckSeconds(), 60);
    EXPECT_EQ(g_strLoginVersion, "V2.3");
    EXPECT_EQ(g_strLoginNameVersion, std::string(1023, 'L') + "V2.3");

    // An empty version leaves both globals as they were.
    m_folder.WriteCodePage(m_folder.SettingsFile("Product.ini"), "[Common]\r\nLOGINNAME=X\r\nLOGINVERSION=\r\n");
    CSettings again;
    again.Load(m_folder.Program());
    EXPECT_EQ(g_strLoginVersion, "V2.3");
    g_strLoginVersion = previousVersion;
}

TEST_F(SettingsStore, MissingProgramFolderIsReportedOnce)
{
    ScriptedPresenter presenter;
    presenter.AnswerNextBox(IDOK);
    const std::string missing = m_folder.Program() + "gone/";
    {
        // The block ends before the boxes are counted, so the destructor's save is covered by the
        // limit of one as well.
        CSettings settings;
        settings.Load(missing);
        EXPECT_EQ(settings.GetServerList(nullptr).size(), 0u);
        EXPECT_EQ(settings.ProductId(), 3);
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, missing + "不存在！");
}

TEST_F(SettingsStore, LoginFileRoundTrip)
{
    SProxySettings proxy;
    proxy.nType = static_cast<std::int32_t>(ProxyType::Socks5);
    proxy.szHost = "proxy.local";
    proxy.nPort = 1080;
    proxy.szUser = "alice";
    proxy.bAuth = 1;
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        settings.SetAutoChooseServer(true);
        settings.SetSelectedServerIndex(1);
        settings.LoginItem().nAccountType = 2;
        settings.LoginItem().bRememberAccount = 1;
        settings.LoginItem().nSecurityMode = 1;
        settings.FundIds() = {"1001", "1002"};
        settings.SetProxySettings(&proxy);
        settings.SetProxySettings(nullptr);  // changes nothing
        settings.SaveLoginFile();
    }
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "AutoChooseServer", ""), "1");
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "FundIdsCount", ""), "2");
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "FundId1", ""), "1002");
    // Twenty-four bytes in hex, then one checksum byte, the sum of the others: 2 + 1 + 1 = 4.
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "LoginItem", ""),
              "020000000000000001000000000000000100000000000000"
              "04");

    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_TRUE(settings.AutoChooseServer());
    EXPECT_EQ(settings.SelectedServerIndex(), 1);
    EXPECT_EQ(settings.LoginItem().nAccountType, 2);
    EXPECT_EQ(settings.LoginItem().nSecurityMode, 1);
    // The pointer is not a stored value: after Load it must lead to this object's own list, not to
    // that of the object that saved.
    EXPECT_EQ(settings.LoginItem().pFundIds, &settings.FundIds());
    EXPECT_EQ(settings.FundIds(), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(settings.ProxySettings(), proxy);
}

TEST_F(SettingsStore, RememberedFundIdsAreTrimmedAndDeduplicated)
{
    SLoginItem item;
    item.bRememberAccount = 1;
    WriteLoginItem(item);
    // The lines are added as raw text after the LOGIN section that WriteLoginItem has just made,
    // so they belong to it and keep their quotes. Of FundId0 to FundId5, number 1 repeats "123"
    // once unquoted and trimmed, 2 is empty, 4 is absent and 5 is cut from 70 to 64 digits.
    // FundId6 lies beyond the count of 6.
    m_folder.WriteCodePage(Login(), SettingsTestFolder::ReadBytes(Login()) +
                                        "FundIdsCount=6\r\nFundId0=123\r\nFundId1=\"  123 \"\r\nFundId2=\r\n"
                                        "FundId3=456\r\nFundId5=" +
                                        std::string(70, '9') + "\r\nFundId6=789\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.FundIds(), (std::vector<std::string>{"123", "456", std::string(64, '9')}));
}

TEST_F(SettingsStore, WithTheRememberFlagOffFundIdsAreNeitherReadNorWritten)
{
    WriteLoginItem(SLoginItem{});
    ASSERT_TRUE(plat::WriteProfileString(Login(), "LOGIN", "FundIdsCount", "1"));
    ASSERT_TRUE(plat::WriteProfileString(Login(), "LOGIN", "FundId0", "OLD"));
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        EXPECT_TRUE(settings.FundIds().empty());
        // The list in memory differs from the file, so an unwanted write by the destructor would
        // show. The old entries are not erased either.
        settings.FundIds() = {"NEW", "OTHER"};
    }  // the destructor saves
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "FundIdsCount", ""), "1");
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "FundId0", ""), "OLD");
    EXPECT_EQ(plat::GetProfileString(Login(), "LOGIN", "FundId1", "absent"), "absent");
}

TEST_F(SettingsStore, ProxyPasswordNeverReachesLoginDat)
{
    const std::string password = "S3cret-Pw!";
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        SProxySettings proxy;
        proxy.nType = static_cast<std::int32_t>(ProxyType::Http);
        proxy.szHost = "proxy";
        proxy.szUser = "bob";
        proxy.szPassword = password;
        settings.SetProxySettings(&proxy);
        settings.SaveLoginFile();
    }
    const std::string file = SettingsTestFolder::ReadBytes(Login());
    EXPECT_EQ(file.find(password), std::string::npos);
    EXPECT_EQ(file.find(UpperHex(password)), std::string::npos);  // struct values are upper-case hex
    EXPECT_EQ(StoredProxy().szPassword, "");
    EXPECT_EQ(StoredProxy().szUser, "bob");

    // It is kept in the user's own store: private, enciphered.
    const std::string store = m_folder.UserConfig() + "UserSecrets.dat";
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(SettingsTestFolder::ReadBytes(store).find(password), std::string::npos);

    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.ProxySettings().szPassword, password);

    // Another user (another configuration folder) does not get it.
    TempFolder otherUser;
    // Login.dat lies with the program and is shared, so the other user still sees the proxy and
    // its user name, but the password is looked for in that user's own, empty store.
    plat::SetUserFolders(otherUser.Path(), otherUser.Path(), otherUser.Path());
    {
        CSettings other;
        other.Load(m_folder.Program());
        EXPECT_EQ(other.ProxySettings().szPassword, "");
        EXPECT_EQ(other.ProxySettings().szUser, "bob");
    }
    // Has to happen before the test ends: "settings" is still open and saves as it closes, and
    // that must go to the first user's folder.
    plat::SetUserFolders(m_folder.UserConfig(), m_folder.Program() + "user-data/", m_folder.Program() + "user-run/");
}

TEST_F(SettingsStore, OldFileWithAPasswordStillLoadsAndIsMigratedOnSave)
{
    SProxySettings old;
    old.nType = static_cast<std::int32_t>(ProxyType::Socks5);
    old.szHost = "old-proxy";
    old.nPort = 1080;
    old.szUser = "carol";
    old.szPassword = "legacy-pw";
    old.bAuth = 1;
    WriteProxy(old);
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        EXPECT_EQ(settings.ProxySettings(), old);
        // Saving moves the password: the file loses it and the user's store gains it, which is why
        // the second Load still gives the full struct.
        settings.SaveLoginFile();
    }
    EXPECT_EQ(StoredProxy().szPassword, "");
    EXPECT_EQ(SettingsTestFolder::ReadBytes(Login()).find(UpperHex("legacy-pw")), std::string::npos);
    {
        CSettings settings;
        settings.Load(m_folder.Program());
        EXPECT_EQ(settings.ProxySettings(), old);

        // A password cleared in the dialog is gone from the store as well.
        SProxySettings cleared = old;
        cleared.szPassword.clear();
        // The destructor saves this. An empty password has to replace the stored one, or the next
        // Load would bring "legacy-pw" back.
        settings.SetProxySettings(&cleared);
    }
    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.ProxySettings().szPassword, "");
}

TEST_F(SettingsStore, FundListTextFromTheEContractLines)
{
    // Entries count from 1, so a count of 6 covers LccpCode_1 to LccpCode_6; number 6 is absent
    // and 7 is ignored. A row shows the first, sixth and seventh non-empty pieces. LccpCode_1 has
    // F001, 基金甲, x4, x5, TYPE1, ST1, x8, so its empty third field shifts the choice to ST1 and x8,
    // while LccpCode_5 has no gap and gives TYPE2 and ST2. F002, with four pieces, gets no row.
    // Two lines with the same code both get one.
    m_folder.WriteCodePage(m_folder.SettingsFile("EContract.ini"), "[EContract]\r\nLccpCode_Num=6\r\n"
                                                                   "LccpCode_1=F001,基金甲,,x4,x5,TYPE1,ST1,x8\r\n"
                                                                   "LccpCode_2=nocomma\r\n"
                                                                   "LccpCode_3=,leading\r\n"
                                                                   "LccpCode_4=F002,short,3,4\r\n"
                                                                   "LccpCode_5=F001,again,a,b,c,TYPE2,ST2\r\n"
                                                                   "LccpCode_7=F009,beyond,count,4,5,6,7\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    EXPECT_EQ(settings.GetFundListText("", -1),
              "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;F001,ST1,x8,;F001,TYPE2,ST2,;");
    // F001 maps to its latest line; empty fields count when a field is asked for.
    EXPECT_EQ(settings.GetFundListText("F001", 0), "a");
    // Field numbers start after the code and the name: a, b, c, TYPE2, ST2 are 0 to 4, and 5 is
    // past the end and gives an empty text.
    EXPECT_EQ(settings.GetFundListText("F001", 4), "ST2");
    EXPECT_EQ(settings.GetFundListText("F001", 5), "");
    EXPECT_EQ(settings.GetFundListText("F002", 1), "4");
    EXPECT_EQ(settings.GetFundListText("F009", 0), "");
    EXPECT_EQ(settings.GetFundListText("missing", 0), "");
}

TEST_F(SettingsStore, FundListFieldsOfALineWithAnEmptyThirdField)
{
    m_folder.WriteCodePage(m_folder.SettingsFile("EContract.ini"),
                           "[EContract]\r\nLccpCode_Num=1\r\nLccpCode_1=C1,name,,f4,f5,f6,f7,f8\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    // Non-empty pieces: C1 name f4 f5 f6 f7 f8 -> the first, sixth and seventh.
    EXPECT_EQ(settings.GetFundListText("", -1), "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;C1,f7,f8,;");
    // Here the empty third field keeps its place as number 0, so f4 is number 1; in the whole list
    // above it was dropped and did not count.
    EXPECT_EQ(settings.GetFundListText("C1", 0), "");
    EXPECT_EQ(settings.GetFundListText("C1", 1), "f4");
}

TEST_F(SettingsStore, FundListTextIsNotCutAt4095Characters)
{
    std::string ini = "[EContract]\r\nLccpCode_Num=500\r\n";
    std::string rows;
    for (int i = 1; i <= 500; ++i) {
        const std::string code = "C" + std::to_string(i);
        ini += "LccpCode_" + std::to_string(i) + "=" + code + ",n,x,x,x,T" + std::to_string(i) + ",S,x\r\n";
        // With i = 1 the row is "C1,T1,S,;", 9 characters. Five hundred rows of at least that
        // length make 4500 or more, well past 4095.
        rows += code + ",T" + std::to_string(i) + ",S,;";
    }
    m_folder.WriteCodePage(m_folder.SettingsFile("EContract.ini"), ini);
    CSettings settings;
    settings.Load(m_folder.Program());
    const std::string text = settings.GetFundListText("", -1);
    EXPECT_GT(text.size(), 4095u);
    EXPECT_EQ(text, "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;" + rows);
}

TEST_F(SettingsStore, CapitalFlowInfo)
{
    // The key "ticket" stands in two sections with different values, so a mix-up of sections would
    // show. The switches are on for 1 and for 2, and off for 0.
    m_folder.WriteCodePage(m_folder.SettingsFile("CapitalFlowInfo.ini"),
                           "[CapitalFlow]\r\nURL_GET_CAPITAL_FLOW=https://cf.example/q\r\nsigntype=7\r\n"
                           "[FlowTip]\r\nfuncNo=1009007\r\nticket=T1\r\n"
                           "[CapitalCommit]\r\nticket=T2\r\nvarietyMatchResults=ok\r\n"
                           "[BaseTip]\r\nFUNCTION_SWITCH=1\r\nUSE_TEST_URL=0\r\nUSE_TEST_LOG=2\r\n"
                           "RiskTipsCount=3\r\nRiskTips0=第一行\r\nRiskTips2=third\r\nstrTestFundId=" +
                               std::string(300, 'f') + "\r\n");
    CSettings settings;
    settings.Load(m_folder.Program());
    const SCapitalFlowInfo* c = settings.GetCapitalFlowInfo();
    EXPECT_EQ(c->urlGetCapitalFlow, "https://cf.example/q");
    EXPECT_EQ(c->capitalFlowSignType, "7");
    EXPECT_EQ(c->flowTipFuncNo, "1009007");
    EXPECT_EQ(c->flowTipTicket, "T1");
    EXPECT_EQ(c->commitTicket, "T2");
    EXPECT_EQ(c->varietyMatchResults, "ok");
    EXPECT_TRUE(c->functionSwitch);
    EXPECT_FALSE(c->useTestUrl);
    EXPECT_TRUE(c->useTestLog);
    // RiskTips1 is absent but still takes a line: "第一行", an empty text and "third" are joined by
    // CR LF.
    EXPECT_EQ(c->riskTips, "第一行\r\n\r\nthird");
    EXPECT_EQ(c->testFundId, std::string(259, 'f'));
    EXPECT_EQ(c->baseTipSection, "BaseTip");
    EXPECT_EQ(c->capitalCommitSection, "CapitalCommit");
}

TEST_F(SettingsStore, RiskTipsAreCutAt300BytesHoweverLargeTheCount)
{
    std::string ini = "[BaseTip]\r\nRiskTipsCount=2000000000\r\n";
    for (int i = 0; i < 5; ++i)
        ini += "RiskTips" + std::to_string(i) + "=" + std::string(100, static_cast<char>('a' + i)) + "\r\n";
    m_folder.WriteCodePage(m_folder.SettingsFile("CapitalFlowInfo.ini"), ini);
    CSettings settings;
    settings.Load(m_folder.Program());
    const std::string& tips = settings.GetCapitalFlowInfo()->riskTips;
    // 100 + 2 + 100 + 2 = 204 bytes leave 96 for the third tip. Reading has to stop once the text
    // is full; following the count would mean two billion lookups.
    EXPECT_EQ(tips.size(), 300u);
    EXPECT_EQ(tips, std::string(100, 'a') + "\r\n" + std::string(100, 'b') + "\r\n" + std::string(96, 'c'));
}

TEST_F(SettingsStore, LoadReadsTheLayoutsAndTheClientFilesDigest)
{
    m_folder.WriteBytes(
        m_folder.SettingsFile("DataListCfg.xml"),
        R"(<?xml version="1.0" encoding="utf-8"?><DataList><Function path="\x"><Field key="k">T</Field></Function></DataList>)");
    m_folder.WriteBytes(m_folder.Program() + "Ostrel", "program bytes");
    CSettings settings;
    settings.Load(m_folder.Program());
    ASSERT_NE(settings.GetListLayout("\\x"), nullptr);
    EXPECT_EQ(settings.GetListLayout("\\x")->items[0].key, "k");
    EXPECT_EQ(settings.ClientFilesDigest(),
              ComputeClientFilesDigest(m_folder.Program(), SplitClientFilesList(kDefaultClientFiles)));
    // Guards the comparison above, which would also hold if both sides were zero.
    EXPECT_NE(settings.ClientFilesDigest(), Md5Digest{});
}

}  // namespace

namespace {

// The demo deployment as the build copies it beside the program.
TEST(DemoDeployment, LoadsItsServersProductAndLayouts)
{
    SettingsTestFolder folder;
    // The macro is joined to the literal at compile time, so it must be a string literal that ends
    // with a separator.
    const std::filesystem::path deploy = std::filesystem::path(CALVOX_SOURCE_DIR "deploy/Settings");
    // The test folder already has a Deployment.ini, and copy_file fails on an existing target
    // unless told to overwrite it.
    for (const auto& entry : std::filesystem::directory_iterator(deploy))
        std::filesystem::copy_file(entry.path(), folder.SettingsFile(entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
    // This test does not use the SettingsStore fixture, so it silences the static output itself.
    CSettings::SetDebugOutput([](const std::string&) {});
    CSettings settings;
    settings.Load(folder.Program());
    ASSERT_EQ(settings.GetServerList(nullptr).size(), 1u);
    EXPECT_EQ(settings.GetServerList(nullptr)[0], (SServerInfo{"本地演示服务器", "127.0.0.1", 18600}));
    EXPECT_EQ(settings.ProductId(), 3);
    // What a new user sees first: the login dialog's title names the product, not only its version.
    EXPECT_EQ(g_strLoginNameVersion, "演示证券网上交易系统V1.0");
    ASSERT_NE(settings.GetListLayout("\\股票\\卖出"), nullptr);
    EXPECT_EQ(settings.GetListLayout("\\股票\\卖出")->items[0].title, "证券代码");
}

}  // namespace
