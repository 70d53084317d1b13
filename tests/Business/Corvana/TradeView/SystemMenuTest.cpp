// The system menu, the account menu and the system settings dialog with its bounds.
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CSystemSetDlg.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/OfferedPage.h"
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Interfaces/ICommandItemProvider.h"
#include "support/OpenedAddresses.h"

#include <QDesktopServices>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tradeview_test {
namespace {

// A plug-in with entries in the system menu.
struct SMenuOwner final : ICommandItemProvider {
    void* QueryInterface(int) override { return nullptr; }
    void Callback1(void*) override {}
    // Counts the state queries and answers each through the item itself. With disabled left null
    // no item matches it, so every entry is enabled.
    void Callback2(ICommandItem* item) override
    {
        ++updates;
        item->SetEnabled(item != disabled ? TRUE : FALSE);
    }
    void ExecuteCommandItem(ICommandItem* item) override { executed.push_back(item); }
    ICommandItem* disabled = nullptr;
    int updates = 0;
    std::vector<ICommandItem*> executed;
};

class SystemMenu : public TradeViewFixture {
protected:
    // Opens the menu as a title bar button does, by its command and the button's rectangle, and
    // picks the entry with the given text. Returns the entries the popup showed, with their
    // enabled states.
    SPopupEntries Choose(int command, const std::string& text)
    {
        SPopupEntries seen;
        // The choice has to be in place before the command, which opens the popup; seen is filled
        // through the reference while OnCommand runs.
        ChooseInNextPopup(text, seen);
        tradeView->OnCommand(command, QRect(200, 5, 40, 20));
        return seen;
    }
    // Makes the loaded settings those of the product with this ID. It can be called again in a
    // test: an existing folder is no error, and opening the stream replaces the earlier file.
    void UseProduct(int id)
    {
        std::filesystem::create_directories(host.appDir + "Settings");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk when Load reads it.
        std::ofstream(host.appDir + "Settings/Product.ini") << "[Common]\nID=" << id << "\n";
        settings.Load(host.appDir);
    }
};

TEST_F(SystemMenu, ShowsItsFixedEntriesTheHelpPageOnlyForTheConditionalOrderEdition)
{
    UseProduct(5);
    SPopupEntries seen = Choose(TradeViewCommandSystemMenu, "");
    const std::vector<std::string> fixed = {"交易系统设置", "系统状态",   "系统提示",
                                            "系统公告",     "营业部公告", "开通创业板"};
    EXPECT_EQ(seen.texts, fixed);
    // 系统状态, the second entry, is listed but disabled.
    EXPECT_EQ(seen.enabled, (std::vector<bool>{true, false, true, true, true, true}));

    // The same view is used again after the reload, so the menu must follow the settings at each
    // opening: six entries with ID 5, then the same six and the help entry last with ID 3.
    UseProduct(3);
    seen = Choose(TradeViewCommandSystemMenu, "");
    std::vector<std::string> withHelp = fixed;
    withHelp.push_back("条件下单帮助文档");
    EXPECT_EQ(seen.texts, withHelp);
}

TEST_F(SystemMenu, AnnouncementsAndTipsAnswerInBoxes)
{
    // One answer for each box the two choices bring, queued before the choices because a box wants
    // its answer while the command is still running.
    presenter.AnswerNextBox(IDOK);
    presenter.AnswerNextBox(IDOK);
    (void)Choose(TradeViewCommandSystemMenu, "营业部公告");
    (void)Choose(TradeViewCommandSystemMenu, "系统提示");
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "系统当前没有公告！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    // rfind from position 0 can match only at the start, so just the beginning of the long text is
    // compared.
    EXPECT_EQ(presenter.Boxes()[1].text.rfind("尊敬的投资者，您好！\r\n     目前我司", 0), 0u);
}

// The two web pages of the installation open in the desktop's browser; an address left empty, or
// one that is no web page, says the function is not offered instead of doing nothing.
TEST_F(SystemMenu, TheWebPagesOpenTheirAddressesOrSayTheFunctionIsNotOffered)
{
    const struct {
        const char* entry;
        const char* key;
        const char* address;  // null: the key is missing
        bool opens;
    } cases[] = {
        {"开通创业板", "GrowthBoardPage", "https://trade.example.cn/wsyyt/login.html", true},
        {"条件下单帮助文档", "ConditionalOrderHelpPage", "http://127.0.0.1:9080/help/conditional-orders.html", true},
        {"开通创业板", "GrowthBoardPage", "", false},
        {"条件下单帮助文档", "ConditionalOrderHelpPage", "", false},
        {"开通创业板", "GrowthBoardPage", nullptr, false},
        {"开通创业板", "GrowthBoardPage", "file:///usr/bin/xterm", false},
        {"条件下单帮助文档", "ConditionalOrderHelpPage", "javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + (c.address != nullptr ? c.address : "(missing)"));
        // Product 3 is loaded first in each round, since the help entry is in the menu only for
        // it. The file written next carries no ID, only the page's address.
        UseProduct(3);
        // The pages are read from the Product.ini beside the program.
        std::ofstream page(Program() + "Settings/Product.ini");
        // A null address leaves the file without the key, while an empty one writes the key with
        // nothing after the equals sign; both must end in the box.
        if (c.address != nullptr)
            page << "[SystemMenu]\n" << c.key << "=" << c.address << "\n";
        // Without the close the address could still sit in the stream's buffer when the menu
        // command reads the file.
        page.close();
        OpenedAddresses opened;
        // The presenter keeps the boxes of earlier rounds, so each round is judged by what is
        // added to this count.
        const std::size_t boxesBefore = presenter.Boxes().size();
        if (!c.opens)
            presenter.AnswerNextBox(IDOK);
        (void)Choose(TradeViewCommandSystemMenu, c.entry);
        ExpectOpenedOrNotOffered(opened.addresses, c.opens ? c.address : nullptr, presenter, boxesBefore);
    }
}

// A desktop that cannot open the page (no browser set up) does not leave the click silent: the box
// names the address, so the investor can open it by hand.
TEST_F(SystemMenu, APageTheDesktopCannotOpenIsNamedInABox)
{
    UseProduct(3);
    std::ofstream page(Program() + "Settings/Product.ini");
    page << "[SystemMenu]\nGrowthBoardPage=https://trade.example.cn/wsyyt/login.html\n";
    page.close();
    // A handler without the named slot: the desktop's opening fails as it does without a browser.
    QObject noBrowser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &noBrowser, "NoSuchSlot");
    const std::size_t boxesBefore = presenter.Boxes().size();
    presenter.AnswerNextBox(IDOK);
    (void)Choose(TradeViewCommandSystemMenu, "开通创业板");
    // The handler is registered for the whole process and points to a local object. It is removed
    // before the first ASSERT, which would leave the test on failure and skip anything after it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(presenter.Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(presenter.Boxes().back().text, std::string(kNotOpenedText) + "https://trade.example.cn/wsyyt/login.html");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
}

TEST_F(SystemMenu, PluginEntriesFollowAskedForTheirStateAndOnlyTheFirstFiftyRun)
{
    UseProduct(5);
    SMenuOwner owner;
    std::vector<ICommandItem*> items;
    for (int i = 0; i < 51; ++i) {
        // Each item is tied to the owner, which is then asked for its state and told when it is
        // chosen.
        items.push_back(tradeView->GetMenuCommandItem(1)->AddSubItem(SCommandItemInfo{}, &owner));
        (void)items.back()->SetText(("插件" + std::to_string(i)).c_str());
    }
    owner.disabled = items[1];
    SPopupEntries seen = Choose(TradeViewCommandSystemMenu, "插件0");
    // Product 5 has six fixed entries, so plug-in item i stands at index 6 + i: 插件0 at 6 and the
    // disabled 插件1 at 7. The ASSERT keeps those indexes within the list.
    ASSERT_EQ(seen.texts.size(), 6u + 51u);
    EXPECT_EQ(seen.texts[6], "插件0");
    EXPECT_FALSE(seen.enabled[7]);
    // One query per item for one opening, the fifty-first included. The count is checked here
    // because the second opening below asks again.
    EXPECT_EQ(owner.updates, 51);
    EXPECT_EQ(owner.executed, std::vector<ICommandItem*>{items[0]});

    (void)Choose(TradeViewCommandSystemMenu, "插件50");  // shown, but beyond the commands
    EXPECT_EQ(owner.executed.size(), 1u);
}

TEST_F(SystemMenu, TheSettingsDialogChangesTheLockMinutesOnOk)
{
    // The click on OK ends the dialog from inside the script. The IDCANCEL returned afterwards
    // matters only if the dialog is still open, so the new minutes are kept.
    presenter.RunNextDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CSystemSetDlg::kMinutesEditId), "30");
        dialog.SetDlgItemText(CSystemSetDlg::kMinutesEditId, "45");
        dynamic_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        return IDCANCEL;
    });
    (void)Choose(TradeViewCommandSystemMenu, "交易系统设置");
    EXPECT_EQ(tradeView->Settings().lockMinutes, 45u);
}

TEST_F(SystemMenu, TheAccountMenuAddsAnAccountThroughTheLoginDialog)
{
    host.mainWindow = frame->GetHwnd();
    // No login is carried out: the script checks the dialog's type and ends it with IDOK, which
    // the menu takes as an account added.
    presenter.RunNextDialog([](CDialog& dialog) {
        EXPECT_NE(dynamic_cast<CLoginDlg*>(&dialog), nullptr);
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    const SPopupEntries seen = Choose(TradeViewCommandAccountMenu, "添加帐号");
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"添加帐号", "系统状态"}));
    EXPECT_EQ(seen.enabled, (std::vector<bool>{true, false}));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "账号添加成功！");
}

struct SMinutesCase {
    const char* name;
    const char* typed;
    int arrow;             // 1 up, -1 down, 0 none
    const char* shown;     // after the arrow
    bool accepted;         // OK closes the dialog
    const char* errorBox;  // the box OK shows, or null
};

// Runs the dialog alone, without a trading view; only the scripted presenter is needed.
class SystemSettings : public ::testing::TestWithParam<SMinutesCase> {
protected:
    ScriptedPresenter presenter;
};

TEST_P(SystemSettings, KeepTheMinutesBetweenOneAnd1440)
{
    const SMinutesCase& c = GetParam();
    CSystemSetDlg dialog(kNullHwnd);
    dialog.lockMinutes = 30;
    if (c.errorBox != nullptr)
        presenter.AnswerNextBox(IDOK);
    // Set inside the script, because once DoModal has returned the dialog is closed in either
    // case.
    bool stillOpen = false;
    presenter.RunNextDialog([&](CDialog& d) {
        d.SetDlgItemText(CSystemSetDlg::kMinutesEditId, c.typed);
        if (c.arrow != 0)
            dynamic_cast<COrderSpin*>(d.GetDlgItem(CSystemSetDlg::kSpinId))->Step(c.arrow);
        EXPECT_EQ(d.GetDlgItemText(CSystemSetDlg::kMinutesEditId), c.shown);
        dynamic_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
        stillOpen = d.IsModalRunning();
        return IDCANCEL;
    });
    const int result = dialog.DoModal();
    // An accepted value gives IDOK from the click. A refused one leaves the dialog open, and the
    // script's IDCANCEL then closes it.
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(stillOpen, !c.accepted);
    ASSERT_EQ(presenter.Boxes().size(), c.errorBox != nullptr ? 1u : 0u);
    if (c.errorBox != nullptr) {
        EXPECT_EQ(presenter.Boxes()[0].text, c.errorBox);
    }
    if (c.accepted) {
        // Compared with the text after the arrow, not the typed one: 0 stepped down shows 1, and 1
        // is stored.
        EXPECT_EQ(std::to_string(dialog.lockMinutes), c.shown);
    }
}

constexpr const char* kRangeError = "锁定时长只能设置为1 ~ 1440分钟之间的值！";

// The arrows hold the value within the bounds, while typing does not: 1440 up stays 1440, 1 down
// stays 1, and 0 down becomes 1 and is accepted. A typed 0 or 1441 stays in the field until OK
// refuses it, and an empty field gets a box of its own.
INSTANTIATE_TEST_SUITE_P(Values, SystemSettings,
                         ::testing::Values(SMinutesCase{"one", "1", 0, "1", true, nullptr},
                                           SMinutesCase{"most", "1440", 0, "1440", true, nullptr},
                                           SMinutesCase{"zero", "0", 0, "0", false, kRangeError},
                                           SMinutesCase{"aboveTheMost", "1441", 0, "1441", false, kRangeError},
                                           SMinutesCase{"noNumber", "", 0, "", false, "请输入一个正整数。"},
                                           SMinutesCase{"upFromTheMost", "1440", 1, "1440", true, nullptr},
                                           SMinutesCase{"upToTheMost", "1439", 1, "1440", true, nullptr},
                                           SMinutesCase{"upBeyondTheOldSpinLimit", "120", 1, "121", true, nullptr},
                                           SMinutesCase{"downFromOne", "1", -1, "1", true, nullptr},
                                           SMinutesCase{"downFromZero", "0", -1, "1", true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tradeview_test
