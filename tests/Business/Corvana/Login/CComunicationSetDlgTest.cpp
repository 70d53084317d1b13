/*
 * Checks how the communication settings dialog turns its fields into the stored proxy record, and
 * when its changes reach the settings. A table of field values goes through MakeProxySettings and
 * WriteProxySettings, and the bytes are read back at fixed offsets. The dialog tests run the
 * dialog modally, with a script queued at the presenter in place of the user. The dialog edits a
 * working copy, so the settings are compared before and after OK or Cancel. One test also reads
 * Login.dat itself, to show that the proxy password is not written there.
 */
#include "Business/Corvana/Login/CComunicationSetDlg.h"

#include "LoginDlgTestDoubles.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"
#include "Services/Settings/CUserSecretStore.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace {

// --- The proxy record from the fields --------------------------------------------------------

struct ProxyCase {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    SProxyFields fields;
    // 1 for SOCKS4, 3 for SOCKS5, 4 for HTTP and 0 with the proxy switched off.
    std::int32_t type;
    // An address of digits and points goes here, even an impossible one such as "999.1"; any other
    // goes to the domain, and the field not used stays empty.
    const char* host;    // offset 4
    const char* domain;  // offset 184
    // Text that is not a whole number gives 0, as "12x" and the empty text do, while "-5" is kept
    // as -5.
    std::int32_t port;
    // 1 when a user or a password is given, one of them being enough, but 0 for SOCKS4 whatever
    // the fields hold.
    std::int32_t auth;
};

// The domain has the 16 bytes from offset 184 up to the flag at 200, terminator included. The 20
// characters of "proxy.example.com.cn" are therefore cut to the 15 of "proxy.example.c".
const ProxyCase kProxyCases[] = {
    {"dottedAddress", {true, ProxyKindChoice::Socks5, "127.0.0.1", "1080", "", ""}, 3, "127.0.0.1", "", 1080, 0},
    {"nameGoesToTheDomainCut",
     {true, ProxyKindChoice::Http, "proxy.example.com.cn", "8080", "", ""},
     4,
     "",
     "proxy.example.c",
     8080,
     0},
    {"digitsAndPointsOnlyEvenInvalid", {true, ProxyKindChoice::Socks4, "999.1", "", "", ""}, 1, "999.1", "", 0, 0},
    {"socks4KeepsCredentialsWithoutOffering",
     {true, ProxyKindChoice::Socks4, "10.0.0.2", "1080", "user", "pw"},
     1,
     "10.0.0.2",
     "",
     1080,
     0},
    {"socks5WithOnlyAPasswordOffers",
     {true, ProxyKindChoice::Socks5, "10.0.0.2", "1080", "", "pw"},
     3,
     "10.0.0.2",
     "",
     1080,
     1},
    {"httpWithOnlyAUserOffers",
     {true, ProxyKindChoice::Http, "10.0.0.2", "3128", "user", ""},
     4,
     "10.0.0.2",
     "",
     3128,
     1},
    {"noRadioIsSocks4", {true, ProxyKindChoice::None, "", "12x", "", ""}, 1, "", "", 0, 0},
    {"negativePort", {true, ProxyKindChoice::Http, "", "-5", "", ""}, 4, "", "", -5, 0},
    {"switchedOffIsAllZero", {false, ProxyKindChoice::Http, "10.0.0.2", "3128", "user", "pw"}, 0, "", "", 0, 0},
};

class CommSettingsProxyRecord : public ::testing::TestWithParam<ProxyCase> {};

// Puts four bytes together, lowest first: 38 04 00 00 (hex) gives 0x438 = 1080, and FB FF FF FF
// gives -5. The top byte is made unsigned before the shift, as it would otherwise be shifted into
// the sign bit of an int. at + 3 must lie inside the array.
std::int32_t Int32At(const std::array<BYTE, kProxySettingsSize>& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<unsigned>(b[at + 3]) << 24));
}

TEST_P(CommSettingsProxyRecord, FollowsTheFields)
{
    const ProxyCase& row = GetParam();
    std::array<BYTE, kProxySettingsSize> bytes{};
    WriteProxySettings(MakeProxySettings(row.fields), bytes);
    EXPECT_EQ(Int32At(bytes, 0), row.type);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), row.host);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 184), row.domain);
    EXPECT_EQ(Int32At(bytes, 64), 0);
    EXPECT_EQ(Int32At(bytes, 68), row.port);
    EXPECT_EQ(Int32At(bytes, 200), row.auth);
    if (!row.fields.useProxy) {
        // Switched off, the record keeps nothing of the fields, although this row fills in an
        // address, a port, a user and a password.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; }));
    } else {
        // User and password are stored for every kind, also for SOCKS4, where the flag at 200 says
        // that they are not offered.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 72)), row.fields.user);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 136)), row.fields.password);
    }
}

INSTANTIATE_TEST_SUITE_P(CommSettings, CommSettingsProxyRecord, ::testing::ValuesIn(kProxyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommSettingsProxyFields, Socks4NeverOffersUserAndPassword)
{
    EXPECT_EQ(ProxyFieldEnables(true, ProxyKindChoice::Socks4), (SProxyEnables{true, true, false}));
    EXPECT_EQ(ProxyFieldEnables(true, ProxyKindChoice::Http), (SProxyEnables{true, true, true}));
    EXPECT_EQ(ProxyFieldEnables(false, ProxyKindChoice::Socks5), (SProxyEnables{false, false, false}));
    SProxySettings stored;
    stored.nType = 2;  // a kind the radios cannot show
    stored.szHost = "10.0.0.1";
    stored.szDomain = "corp";
    stored.nPort = 0;
    const SProxyFields fields = ProxyFieldsOf(stored);
    EXPECT_EQ(fields.kind, ProxyKindChoice::Socks4);
    // When both are stored, the domain wins over the host for the single address field.
    EXPECT_EQ(fields.address, "corp");
    // Port 0 is shown as an empty field, and an empty field is written as port 0 again.
    EXPECT_EQ(fields.port, "");
}

// --- The dialog ------------------------------------------------------------------------------

class CommSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.settings.SetServerList({{"A", "10.0.0.1", 7708}, {"B", "10.0.0.2", 7708}, {"C", "10.0.0.3", 7708}}, 2);
    }

    // Runs script inside DoModal and gives DoModal's result. The button the script clicks decides
    // that result: a script that clicks OK yields IDOK although the lambda returns IDCANCEL.
    int Run(const std::function<void(CComunicationSetDlg&)>& script)
    {
        CComunicationSetDlg dialog(backend.settings, 96);
        presenter.RunNextDialog([&](CDialog& d) {
            script(static_cast<CComunicationSetDlg&>(d));
            return IDCANCEL;
        });
        return dialog.DoModal();
    }

    static void Click(CWidgetWnd& d, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(d.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The delete button is hidden and disabled; it is pressed as a form that offers it would let
    // the user press it.
    static void Delete(CWidgetWnd& d)
    {
        // Qt ignores click() on a disabled button, so without this the delete handler would not
        // run.
        d.EnableDlgItem(CComunicationSetDlg::kDeleteId, true);
        Click(d, CComunicationSetDlg::kDeleteId);
    }

    // The backend is built from the folder's path, so the folder must be declared before it.
    login_test::CLoginTestFolder folder;
    ScriptedPresenter presenter;
    login_test::CFakeLoginBackend backend{folder.Program()};
};

TEST_F(CommSettingsDialog, ShowsTheServersAndDeletesIntoTheWorkingCopyOnly)
{
    const int result = Run([&](CComunicationSetDlg& d) {
        auto* list = static_cast<QComboBox*>(d.GetDlgItem(CComunicationSetDlg::kServerListId));
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), QStringLiteral("A(10.0.0.1)"));
        EXPECT_EQ(list->currentIndex(), 2);
        EXPECT_FALSE(d.GetDlgItem(CComunicationSetDlg::kDeleteId)->isVisibleTo(d.GetWidget()));
        list->setCurrentIndex(1);
        Delete(d);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentIndex(), -1);
        // Deleting B leaves A and C. The box has no selection now, yet the dialog's own index
        // still says 1; OK goes by the box and stores 0.
        EXPECT_EQ(d.SelectedIndex(), 1);
        EXPECT_EQ(backend.settings.GetServerList(nullptr).size(), 3u);  // not before OK
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    int selected = -1;
    const auto& servers = backend.settings.GetServerList(&selected);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[1].szName, "C");
    // OK without a selection keeps index 0.
    EXPECT_EQ(selected, 0);
}

TEST_F(CommSettingsDialog, LastServerCannotBeDeleted)
{
    backend.settings.SetServerList({{"A", "10.0.0.1", 7708}}, 0);
    // The answer is queued before the dialog runs, because the box opens, and has to be answered,
    // in the middle of Delete.
    presenter.AnswerNextBox(IDOK);
    const int result = Run([&](CComunicationSetDlg& d) {
        Delete(d);
        EXPECT_EQ(static_cast<QComboBox*>(d.GetDlgItem(CComunicationSetDlg::kServerListId))->count(), 1);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "最后一个站点，不能删除！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
}

TEST_F(CommSettingsDialog, OkStoresProxyAndSwitchAndThePasswordStaysOutOfLoginDat)
{
    backend.settings.SetAutoChooseServer(true);
    const int result = Run([&](CComunicationSetDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(CComunicationSetDlg::kAutoChooseId), static_cast<UINT>(BST_CHECKED));
        // Off: every proxy field is disabled.
        EXPECT_FALSE(d.GetDlgItem(CComunicationSetDlg::kAddressId)->isEnabled());
        // A real click, not CheckDlgButton, as the fields are enabled in answer to the click. With
        // no kind stored yet, SOCKS4 is the first choice, so the password stays disabled until
        // SOCKS5 is clicked.
        Click(d, CComunicationSetDlg::kUseProxyId);
        EXPECT_EQ(d.IsDlgButtonChecked(CComunicationSetDlg::kUseProxyId), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(d.GetDlgItem(CComunicationSetDlg::kPasswordId)->isEnabled());  // SOCKS4
        Click(d, CComunicationSetDlg::kSocks5Id);
        EXPECT_TRUE(d.GetDlgItem(CComunicationSetDlg::kPasswordId)->isEnabled());
        d.SetDlgItemText(CComunicationSetDlg::kAddressId, "127.0.0.1");
        d.SetDlgItemText(CComunicationSetDlg::kPortId, "1080");
        d.SetDlgItemText(CComunicationSetDlg::kUserId, "u1");
        d.SetDlgItemText(CComunicationSetDlg::kPasswordId, "Proxy-Secret-77");
        d.CheckDlgButton(CComunicationSetDlg::kAutoChooseId, BST_UNCHECKED);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const SProxySettings& proxy = backend.settings.ProxySettings();
    EXPECT_EQ(proxy.nType, 3);
    EXPECT_EQ(proxy.szHost, "127.0.0.1");
    EXPECT_EQ(proxy.nPort, 1080);
    EXPECT_EQ(proxy.bAuth, 1);
    EXPECT_FALSE(backend.settings.AutoChooseServer());

    backend.settings.SaveLoginFile();
    std::array<BYTE, kProxySettingsSize> stored{};
    ASSERT_TRUE(plat::GetProfileStruct(folder.LoginDat(), "LOGIN", "ProxySet", stored.data(), stored.size()));
    // In the record, the password starts at offset 136; a zero there means that it is empty.
    EXPECT_EQ(stored[136], 0);  // no password in the file
    // The whole file is searched as well, in case the password were written in plain text outside
    // the proxy record.
    const std::string file = [&] {
        std::ifstream in(folder.LoginDat(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(file.find("Proxy-Secret"), std::string::npos);
    // Fresh settings read from the same folder still know the password, so it is kept somewhere
    // other than Login.dat and joined to the record on loading.
    CSettings reread;
    reread.Load(folder.Program());
    EXPECT_EQ(reread.ProxySettings().szPassword, "Proxy-Secret-77");
}

TEST_F(CommSettingsDialog, CancelChangesNothing)
{
    const int result = Run([&](CComunicationSetDlg& d) {
        // Both the server choice and the switch are changed, and after Cancel both must read as
        // before: index 2 from SetUp and proxy type 0.
        static_cast<QComboBox*>(d.GetDlgItem(CComunicationSetDlg::kServerListId))->setCurrentIndex(0);
        d.CheckDlgButton(CComunicationSetDlg::kUseProxyId, BST_CHECKED);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    int selected = -1;
    (void)backend.settings.GetServerList(&selected);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(backend.settings.ProxySettings().nType, 0);
}

}  // namespace
