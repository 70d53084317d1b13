/*
 * Drives flash order dialogs from the command string to the order request, checking the texts
 * shown, the requests sent and whether the host's main window is enabled. A test opens a dialog,
 * answers its query for the security, then the query for the maximum that this answer sets off,
 * types a quantity and presses OK. The test sends those two answers itself, while the steps after
 * OK are answered from the event loop through the manager's onSend hook, since the press returns
 * only when the submit has ended. Replies to message boxes and nested dialogs are queued before
 * the action that shows them.
 */
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/Plugin/COrderDialogSlot.h"
#include "Business/Pentrix/Plugin/FlashCommand.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderSetDlg.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderRules.h"
#include "support/FakeClockScope.h"
#include "support/Waits.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <deque>

namespace {

using namespace order_view_test;
using FlashDlg = CFlashOrderDlg;

// Stands for a document that was found. Its VERSION of 3 comes back as the version field of the
// 411023 request in the fund tests.
constexpr const char* kFundAnswer = R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"2024/510300.pdf","VERSION":3}]]}]})";

// The dialog as a flash command opens it, over the host's main window, with the plug-in's
// object and a manager that records every request and answers the pre-trade steps and the
// order as the counter would.
class FlashOrderDialog : public ::testing::Test {
protected:
    // The hook reads answerOrders, onOrder, onStep and firstTrade through this at each request, so
    // a test may change them after SetUp. riskTips is different: it is consumed when the plug-in
    // is built here, so a derived fixture has to set it before calling this method.
    void SetUp() override
    {
        plugin = std::make_unique<PluginWithRiskTips>(riskTips);
        plugin->host.CreateMainWindow();
        M().onSend = [this](const reqdata_test::SentRequest& request) {
            // Both order functions are matched with the trailing "&", so a longer number cannot
            // match by its prefix. Both get their answer under the name 410411.
            if (request.text.rfind("FUN=410411&", 0) == 0 || request.text.rfind("FUN=410611&", 0) == 0) {
                // Runs while the order is still unanswered, which is the moment a test needs to
                // act on a dialog that is waiting.
                if (onOrder)
                    onOrder();
                // The answer is posted with a zero timer, so it arrives after the send has
                // returned and the dialog is waiting in its event loop. With answerOrders false
                // the order stays open and the test must end the wait itself.
                if (answerOrders)
                    QTimer::singleShot(0, [id = request.id, reply = request.reply] {
                        (void)plat::SendMessage(
                            reply, ::WM_KYVERN_EVENT,
                            TextAnswer(id, reply, "410411", "ordersno,orderid,ordergroup;7,P7,0;")->Param());
                    });
                return;
            }
            // A step hook that returns true has taken over the request; false leaves it to the
            // standard answer.
            if (onStep && onStep(request))
                return;
            AnswerStepLater(request, firstTrade);
        };
    }
    void TearDown() override
    {
        // The hook goes first because a test may have wrapped it in a lambda that refers to its
        // own locals, and those are gone by now. A request sent while the dialog closes must not
        // reach them.
        M().onSend = nullptr;
        CloseOwned();
    }

    // The command must parse and must be an order command: the optional is dereferenced unchecked,
    // and std::get throws if the variant holds another kind of command. The price is in
    // ten-thousandths, so 105000 becomes 10.50 and 30000 becomes 3.00.
    static std::unique_ptr<FlashDlg> Make(const std::string& command, CWnd* parent)
    {
        const std::optional<FlashCommand> parsed = ParseFlashCommand(command);
        return std::make_unique<FlashDlg>(std::get<SFlashOrderCommand>(*parsed), parent);
    }
    // A dialog of the test's own, as the plug-in makes one for each command.
    FlashDlg& Open(const std::string& command)
    {
        // The earlier dialog is destroyed before the next is made, so two never compete over the
        // main window's enabled state, and a test can call Open repeatedly.
        CloseOwned();
        owned = Make(command, nullptr);
        dialog = owned.get();
        EXPECT_TRUE(dialog->Create());
        return *dialog;
    }
    // Can be called with nothing open. The window is destroyed before the object is released, and
    // dialog is cleared so that no helper follows a stale pointer.
    void CloseOwned()
    {
        if (owned != nullptr)
            owned->DestroyWindow();
        owned.reset();
        dialog = nullptr;
    }
    OrderViewManager& M() { return plugin->manager; }
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(id)); }
    QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(dialog->GetDlgItem(id)); }
    bool MainEnabled() const { return plugin->host.mainWindow.IsWindowEnabled(); }
    // Answers the latest request of that function with its own id and reply window, as the dialog
    // would otherwise have nothing to match the answer to. If no such request was sent, the ASSERT
    // leaves only this helper; the test is marked failed but goes on.
    void Answer(const std::string& function, const std::string& table)
    {
        const reqdata_test::SentRequest* request = M().Last(function);
        ASSERT_NE(request, nullptr) << function;
        const auto event = TextAnswer(request->id, request->reply, function, table);
        (void)plat::SendMessage(request->reply, ::WM_KYVERN_EVENT, event->Param());
    }
    void AnswerMaximum(const std::string& maximum)
    {
        // A logged 410614 request takes precedence; without one the maximum was asked through
        // 410410.
        Answer(M().Last("410614") != nullptr ? "410614" : "410410", "maxstkqty;" + maximum + ";");
    }
    // The security and its maximum answered, then the quantity typed.
    void Ready(const SSecurity& security, const char* quantity = "100")
    {
        // The order matters: the answer for the security is what makes the dialog ask for the
        // maximum, so AnswerMaximum would find no request before it. The quantity comes last and
        // so replaces whatever the settings filled in.
        Answer("410203", security.Table());
        AnswerMaximum("1050");
        Edit(FlashDlg::kQuantity)->setText(quantity);
    }
    // Submits and answers the confirmation; the boxes shown meanwhile get OK.
    int Submit(int confirm = IDOK, int boxes = 0)
    {
        // The confirmation is answered by the manager and is not one of the presenter's boxes. For
        // a successful order, boxes is 1, for the box that reports the order numbers.
        M().confirmAnswer = confirm;
        for (int i = 0; i < boxes; ++i)
            presenter.AnswerNextBox(IDOK);
        // The click runs the whole submit in nested event loops, so the modal result can be read
        // straight afterwards. It is not yet IDOK if the submit was refused.
        qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
        return dialog->GetModalResult();
    }
    // Counts over the whole life of the fixture, not per dialog, so a test that sends several
    // orders has to compare with an earlier count.
    std::size_t Orders() const
    {
        std::size_t count = 0;
        for (const auto& request : plugin->manager.sent)
            count += request.text.rfind("FUN=410411&", 0) == 0 || request.text.rfind("FUN=410611&", 0) == 0;
        return count;
    }

    ScriptedPresenter presenter;
    std::string riskTips = "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=0\nRiskTips=read\n";
    // Members are destroyed in reverse order, so a dialog still held in owned goes before the
    // plug-in, and the plug-in before the presenter.
    std::unique_ptr<PluginWithRiskTips> plugin;
    std::unique_ptr<FlashDlg> owned;
    // Does not own. It usually mirrors owned, but in the slot test it points at a dialog the slot
    // owns.
    FlashDlg* dialog = nullptr;  // the dialog the steps act on
    // Handed to the standard step answers. The fund fixture sets "1" to bring up the summary and
    // the disclosure.
    std::string firstTrade = "0";
    bool answerOrders = true;
    std::function<bool(const reqdata_test::SentRequest&)> onStep;
    std::function<void()> onOrder;
};

TEST_F(FlashOrderDialog, ShanghaiMarketBuyOffersProtectionPriceFromTheRiseLimit)
{
    Open("marketbuy,600000,105000");
    EXPECT_EQ(dialog->GetWindowText(), "市价买入");
    EXPECT_EQ(Text(IDOK), "买入");
    EXPECT_FALSE(MainEnabled());
    Answer("410203", SSecurity{}.Table());
    EXPECT_EQ(Text(FlashDlg::kOrderType), "五档即成剩撤");
    EXPECT_EQ(Text(FlashDlg::kPriceCaption), "保护限价：");
    EXPECT_EQ(Text(FlashDlg::kPriceUnit), "元!");
    EXPECT_EQ(Text(FlashDlg::kPrice), "11.55");
    EXPECT_EQ(Text(FlashDlg::kShareholder), "沪A A123456789");
    ASSERT_NE(M().Last("410410"), nullptr);
    // The maximum is asked at the protection price of 11.55, not at the command's 10.50, since the
    // dialog has already replaced the price.
    EXPECT_NE(M().Last("410410")->text.find(";1,A123456789,880001,600000,0d,,11.55;"), std::string::npos)
        << M().Last("410410")->text;
    AnswerMaximum("1050");
    EXPECT_EQ(Text(FlashDlg::kMaximum), "1050");
    EXPECT_EQ(dialog->GetWidget()->focusWidget(), Edit(FlashDlg::kPrice));
}

TEST_F(FlashOrderDialog, ShenzhenMarketSellDisablesThePriceAndAsksWithoutOne)
{
    Open("marketsell,000001,105000");
    Answer("410203", SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001").Table());
    EXPECT_EQ(Text(FlashDlg::kOrderType), "五档即成剩撤");
    EXPECT_EQ(Text(FlashDlg::kPriceCaption), "卖出价格：");
    EXPECT_FALSE(Edit(FlashDlg::kPrice)->isEnabled());
    EXPECT_EQ(Text(FlashDlg::kPrice), "市价委托");
    ASSERT_NE(M().Last("410410"), nullptr);
    // The field shows words instead of a number, so the request must carry 0 as its price and not
    // the displayed text.
    EXPECT_NE(M().Last("410410")->text.find(",0i,,0;"), std::string::npos) << M().Last("410410")->text;

    // Back to the limit order: the command's price and the maximum asked for it.
    Combo(FlashDlg::kOrderType)->setCurrentIndex(0);
    EXPECT_TRUE(Edit(FlashDlg::kPrice)->isEnabled());
    EXPECT_EQ(Text(FlashDlg::kPrice), "10.50");
    EXPECT_NE(M().Last("410410")->text.find(",0S,,10.50;"), std::string::npos);
    // Leaving a changed price asks the maximum for it.
    Edit(FlashDlg::kPrice)->setText("10.6");
    // setText does not emit editingFinished, so the signal is raised by hand to stand for the user
    // leaving the field.
    emit Edit(FlashDlg::kPrice)->editingFinished();
    EXPECT_NE(M().Last("410410")->text.find(",0S,,10.6;"), std::string::npos);
}

TEST_F(FlashOrderDialog, TheSettingsFillTheQuantityOnlyWhileNoneWasTyped)
{
    // Stored under the account number before the dialog opens, because the dialog already holds
    // the settings once Open returns.
    ASSERT_TRUE(SaveFlashOrderSettings(FlashOrderSettingsPath(plugin->folder.Path(), 880001), {1, 0, 60}));
    Open("buy,600000,105000");
    EXPECT_EQ(dialog->Settings(), (FlashOrderSettings{1, 0, 60}));
    Answer("410203", SSecurity{}.Table());
    AnswerMaximum("1050");
    // 60 percent of 1050 is 630, which is cut down to 600, the nearest whole hundred below.
    EXPECT_EQ(Text(FlashDlg::kQuantity), "600");
    Open("buy,600000,105000");
    QTest::keyClicks(Edit(FlashDlg::kQuantity), "3");  // over the selected "0" the dialog starts with
    Answer("410203", SSecurity{}.Table());
    AnswerMaximum("1050");
    EXPECT_EQ(Text(FlashDlg::kQuantity), "3");
    // A fraction of the maximum replaces it, in whole units.
    qobject_cast<QRadioButton*>(dialog->GetDlgItem(FlashDlg::kFirstFraction))->click();
    EXPECT_EQ(Text(FlashDlg::kQuantity), "500");

    // The settings edited here are kept and stored at once; the dialog is busy while they are open.
    presenter.RunNextDialog([this](CDialog& d) {
        EXPECT_FALSE(dialog->IsIdle());
        qobject_cast<QRadioButton*>(d.GetDlgItem(CFlashOrderSetDlg::kFixed))->click();
        qobject_cast<QLineEdit*>(d.GetDlgItem(CFlashOrderSetDlg::kQuantity))->setText("300");
        qobject_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
        return IDOK;
    });
    qobject_cast<QPushButton*>(dialog->GetDlgItem(FlashDlg::kSettings))->click();
    EXPECT_TRUE(dialog->IsIdle());
    EXPECT_EQ(dialog->Settings(), (FlashOrderSettings{0, 300, 60}));
    EXPECT_EQ(LoadFlashOrderSettings(FlashOrderSettingsPath(plugin->folder.Path(), 880001)),
              (FlashOrderSettings{0, 300, 60}));
}

TEST_F(FlashOrderDialog, ALimitBuyIsConfirmedSentAndTheDialogClosesOnTheAnswer)
{
    Open("buy,600000,105000");
    Ready(SSecurity{});
    const int result = Submit(IDOK, 1);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    // Only the part before the first blank line is compared, so any notes after it may change
    // without breaking this test.
    EXPECT_EQ(
        M().confirmTexts[0].substr(0, M().confirmTexts[0].find("\r\n\r\n")),
        "操作类型：买入\r\n股票代码：600000 浦发银行\r\n委托价格：10.50\r\n委托数量：100股\r\n委托方式：限价委托\r\n"
        "股东代码：A123456789");
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(";1,A123456789,880001,600000,0B,10.50,100,0,"), std::string::npos)
        << M().Last("410411")->text;
    // The numbers come from the fixture's answer row "7,P7,0": order number 7, contract P7, batch
    // 0.
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：7 \r\n 合同编号：P7 \r\n 委托批号：0 。");
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(dialog->GetWidget()->isVisible());
}

// The price goes as the number read, in the order and its confirmation: "10." is 10.
TEST_F(FlashOrderDialog, ThePriceGoesAsTheNumberRead)
{
    Open("buy,600000,105000");
    Ready(SSecurity{});
    Edit(FlashDlg::kPrice)->setText("10.");
    EXPECT_EQ(Submit(IDOK, 1), IDOK);
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_NE(M().confirmTexts[0].find("\r\n委托价格：10\r\n"), std::string::npos) << M().confirmTexts[0];
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(",600000,0B,10,100,0,"), std::string::npos) << M().Last("410411")->text;
}

TEST_F(FlashOrderDialog, TabWalksTheFieldsAndEnterOnTheQuantitySubmits)
{
    Open("buy,600000,105000");
    Ready(SSecurity{});
    QTest::keyClick(Edit(FlashDlg::kPrice), Qt::Key_Tab);
    EXPECT_EQ(dialog->GetWidget()->focusWidget(), Edit(FlashDlg::kQuantity));
    QTest::keyClick(Edit(FlashDlg::kQuantity), Qt::Key_Tab);
    EXPECT_EQ(dialog->GetWidget()->focusWidget(), Combo(FlashDlg::kShareholder));
    M().confirmAnswer = IDOK;
    presenter.AnswerNextBox(IDOK);
    QTest::keyClick(Edit(FlashDlg::kQuantity), Qt::Key_Return);
    // The key press need not finish the submit before it returns, so events are pumped until the
    // result is there or the cap is reached.
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->GetModalResult() == IDOK; }));
    EXPECT_EQ(Orders(), 1u);
}

TEST_F(FlashOrderDialog, EveryWayTheDialogEndsEnablesTheMainWindow)
{
    Open("sell,600000,105000");
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDCANCEL))->click();
    EXPECT_TRUE(MainEnabled());
    Open("sell,600000,105000");
    EXPECT_FALSE(MainEnabled());
    CloseOwned();  // the plug-in replaces or closes it
    EXPECT_TRUE(MainEnabled());
}

TEST_F(FlashOrderDialog, ACommandWhileTheOrderIsOutIsIgnored)
{
    COrderDialogSlot slot("分配闪电下单内存失败", "创建闪电下单窗体失败！");
    const HWND main = plugin->host.GetMainHwnd();
    // Builds the factory the slot expects. It sets dialog as a side effect, so Ready and Submit
    // act on the dialog the slot made; command is kept as a bare pointer, which is fine for string
    // literals.
    auto maker = [this](const char* command) {
        return [this, command](CWnd* parent) -> std::unique_ptr<IOrderCommandDialog> {
            std::unique_ptr<FlashDlg> made = Make(command, parent);
            dialog = made.get();
            return made;
        };
    };
    slot.Open(maker("buy,600000,105000"), main);
    const HWND first = slot.Hwnd();
    ASSERT_NE(first, kNullHwnd);
    EXPECT_FALSE(MainEnabled());
    Ready(SSecurity{});
    HWND duringOrder = kNullHwnd;
    // Fires when the order has been sent but not answered. The unchanged window handle shows that
    // the slot kept the waiting dialog, and the single order that the second command sent nothing.
    onOrder = [&] {
        slot.Open(maker("sell,000001,105000"), main);
        duringOrder = slot.Hwnd();
    };
    EXPECT_EQ(Submit(IDOK, 1), IDOK);
    EXPECT_EQ(duringOrder, first);
    EXPECT_EQ(Orders(), 1u);
    EXPECT_TRUE(MainEnabled());

    // Once idle a command replaces it; one whose window cannot be made leaves the main window
    // enabled behind its box.
    onOrder = nullptr;
    slot.Open(maker("sell,000001,105000"), main);
    EXPECT_NE(slot.Hwnd(), first);
    EXPECT_FALSE(MainEnabled());
    presenter.AnswerNextBox(IDOK);
    slot.Open(
        [](CWnd* parent) -> std::unique_ptr<IOrderCommandDialog> {
            std::unique_ptr<FlashDlg> made = Make("buy,600000,105000", parent);
            (void)made->Create();  // made already: the slot's own creation fails
            return made;
        },
        main);
    EXPECT_EQ(presenter.Boxes().back().text, "创建闪电下单窗体失败！");
    EXPECT_EQ(slot.Hwnd(), kNullHwnd);
    EXPECT_TRUE(MainEnabled());
    // The slot owned the dialog this pointer was set to, so it must not be used past this point.
    dialog = nullptr;
}

TEST_F(FlashOrderDialog, RefusedSubmitsStayOpen)
{
    struct Case {
        const char* command;
        const char* quantity;
        bool withAccount;
        const char* text;
    };
    const Case cases[] = {
        {"buy,600000,105000", "0", true, "请输入委托数量！"},
        {"buy,600000,105000", "12345678901", true, "请输入合理的委托数量！"},
        {"marketbuy,600000,0", "100", true, "请输入保护限价！"},
        {"buy,600000,105000", "100", false, "当前没有登录的资金账户，无法委托！"},
    };
    for (const Case& c : cases) {
        // Restored on each pass, because the dialog needs an account to open and load, and a row
        // may take it away further down.
        M().hasAccount = true;
        Open(c.command);
        Answer("410203", SSecurity{}.With(&SSecurity::memotext, "").Table());
        Edit(FlashDlg::kQuantity)->setText(c.quantity);
        // The market row needs an empty price to reach its own refusal; the others get a valid one
        // so that only the fault under test remains.
        Edit(FlashDlg::kPrice)->setText(std::string_view(c.command).starts_with("market") ? "" : "10.50");
        M().hasAccount = c.withAccount;
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
        EXPECT_TRUE(dialog->GetWidget()->isVisible()) << c.text;
        EXPECT_EQ(Orders(), 0u);
    }
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
}

// A fund bought for the first time: summary and disclosure are read and signed first.
class FlashOrderFund : public FlashOrderDialog {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which builds the plug-in from this text. firstTrade can wait
        // until after it, as it is read at each request.
        riskTips = "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=1\nUSE_TEST_URL=1\n"
                   "F_OP_USER=op7\nRiskTips=read\n";
        FlashOrderDialog::SetUp();
        firstTrade = "1";
        plugin->object->SetFundDocumentClient(std::make_unique<CFundDocumentClient>(
            SFundDocumentConfig{"APP", "KEY", "TOKEN", "https://service.invalid/", "https://test.invalid/doadmin",
                                "https://docs.invalid/", "https://testdocs.invalid/"},
            [this](const SHttpPost& post) {
                posts.push_back(post.body);
                // An empty queue means the normal document answer, so a test lists only the
                // answers that differ, up to the last one it cares about.
                if (documentAnswers.empty())
                    return SHttpAnswer{true, kFundAnswer, {}};
                std::string answer = documentAnswers.front();
                documentAnswers.pop_front();
                return SHttpAnswer{true, answer, {}};
            }));
        Open("sell,510300,30000");
        Ready(SSecurity{}.With(&SSecurity::code, "510300").With(&SSecurity::stktype, "5"));
    }
    std::vector<std::string> posts;
    // The service's next answers in order; the fund's documents after them.
    std::deque<std::string> documentAnswers;
};

TEST_F(FlashOrderFund, ASellStillReadsAndSignsAndTheSerialGoesWithTheOrder)
{
    std::vector<std::string> dialogs;
    for (int i = 0; i < 2; ++i)
        presenter.RunNextDialog([&](CDialog& d) {
            dialogs.push_back(d.GetWindowText());
            return IDOK;
        });
    EXPECT_EQ(Submit(IDOK, 1), IDOK);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"基金概要信息", "风险揭示书"}));
    EXPECT_EQ(posts.size(), 2u);
    // The first-trade check carries 0B although this is a sale; the order itself still goes out as
    // 0S below.
    EXPECT_NE(M().Last("411022")->text.find(",0B;"), std::string::npos);
    EXPECT_EQ(M().Last("411023")->text,
              "FUN=411023&TBL_IN=market,stkcode,bsflag,version,risksignsno;1,510300,0B,3,77;");
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(",0S,3.00,100,"), std::string::npos) << M().Last("410411")->text;
    // The serial 77 recorded through 411023 must also be the last field of the order, which ties
    // the order to the signature.
    EXPECT_EQ(M().Last("410411")->text.substr(M().Last("410411")->text.size() - 4), ",77;");
}

TEST_F(FlashOrderFund, EachFailureOfTheChainStopsWithItsTextAndNoOrder)
{
    // Differs from kFundAnswer in its path, which starts with "..", and in having no VERSION. The
    // rows that use it expect the text for a document that was not found.
    const std::string noAddress = R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"../x.pdf"}]]}]})";
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // the service's first answers
        int browsers;                      // document dialogs reached; the last one ends with lastBrowser
        int lastBrowser;
        const char* failingStep;  // answered with an error, or timed out when timesOut
        std::string text;
        bool timesOut = false;
    };
    const Case cases[] = {
        {"noSummary", {""}, 0, IDOK, nullptr, "获取基金概要信息失败！"},
        {"noSummaryAddress",
         {noAddress},
         0,
         IDOK,
         nullptr,
         "为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！"},
        {"summaryRefused", {}, 1, IDCANCEL, nullptr, ""},
        {"signingRefused", {}, 1, IDOK, "411017", "签署风险揭示书流水错误：未开通"},
        {"customerPropertyRefused", {}, 0, IDOK, "410453", "查询客户属性错误:未开通"},
        {"customerPropertyTimedOut", {}, 0, IDOK, "410453", "查询客户属性超时", true},
        {"firstTradeCheckTimedOut", {}, 0, IDOK, "411022", "首次交易校验超时", true},
        {"signingTimedOut", {}, 1, IDOK, "411017", "签署风险揭示书流水超时！", true},
        {"noDisclosure", {kFundAnswer, ""}, 1, IDOK, nullptr, "获取基金风险揭示书信息失败！"},
        {"noDisclosureAddress",
         {kFundAnswer, noAddress},
         1,
         IDOK,
         nullptr,
         "为了确保您的权益，该产品目前没检索到风险揭示书，我们会尽快解决，也可以拨打95500进行反馈，造成不便，"
         "还请见谅！"},
        {"disclosureRefused", {}, 2, IDCANCEL, nullptr, ""},
        {"serialRecordTimedOut", {}, 2, IDOK, "411023", "记录首次交易风险揭示书签署流水号", true},
    };
    // All rows press OK on the one dialog opened in SetUp, so each failure must also leave it idle
    // and ready for another submit.
    for (const Case& c : cases) {
        documentAnswers.assign(c.answers.begin(), c.answers.end());
        const std::size_t boxesBefore = presenter.Boxes().size();
        onStep = [&c](const reqdata_test::SentRequest& request) {
            if (c.failingStep == nullptr || request.text.rfind(std::string("FUN=") + c.failingStep + "&", 0) != 0)
                return false;
            // The id, reply window and kind of failure are copied, since the request may be gone
            // when the timer fires.
            QTimer::singleShot(0, [id = request.id, reply = request.reply, timesOut = c.timesOut] {
                if (timesOut) {
                    reqdata_test::Event timeout(KyvernEventTimeout, id, reply, RequestKindTextTable, {});
                    (void)plat::SendMessage(reply, ::WM_KYVERN_EVENT, timeout.Param());
                } else {
                    (void)plat::SendMessage(reply, ::WM_KYVERN_EVENT,
                                            reqdata_test::ErrorAnswer(id, reply, "未开通")->Param());
                }
            });
            return true;
        };
        // With browsers at 2 and lastBrowser at IDCANCEL, the summary gets OK and the disclosure
        // is cancelled. With 0 nothing is queued, as the chain must stop before any document is
        // shown.
        for (int i = 1; i <= c.browsers; ++i)
            presenter.RunNextDialog([&c, i](CDialog&) { return i == c.browsers ? c.lastBrowser : IDOK; });
        if (!c.text.empty())
            presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
        // Nothing left over proves that the chain got as far as the row says; a stop at an earlier
        // step would leave a scripted reply unused.
        EXPECT_EQ(presenter.PendingAnswers(), 0u) << c.name;
        if (!c.text.empty()) {
            ASSERT_EQ(presenter.Boxes().size(), boxesBefore + 1) << c.name;
            EXPECT_EQ(presenter.Boxes().back().text, c.text) << c.name;
        }
        EXPECT_EQ(Orders(), 0u) << c.name;
        EXPECT_TRUE(dialog->IsIdle()) << c.name;
        EXPECT_TRUE(dialog->GetWidget()->isVisible()) << c.name;
    }
}

TEST_F(FlashOrderDialog, ReitsOutsideTheTwoExchangesEndSilentlyAndALimitMoveIsAsked)
{
    // A REIT on the Beijing market: nothing is confirmed or sent, and nothing is said.
    Open("buy,180101,105000");
    Ready(SSecurity{}.With(&SSecurity::code, "180101").With(&SSecurity::market, "B").With(&SSecurity::stktype, "u"));
    const std::size_t boxes = presenter.Boxes().size();
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(presenter.Boxes().size(), boxes);
    EXPECT_TRUE(M().confirmTexts.empty());
    EXPECT_EQ(Orders(), 0u);

    // In Shanghai a price-limit status of "1" asks first; No ends the submit.
    Open("buy,508000,105000");
    // Ready is not used here because the price-limit query 410214 must be answered as well before
    // the submit.
    Answer("410203", SSecurity{}.With(&SSecurity::code, "508000").With(&SSecurity::stktype, "u").Table());
    Answer("410214", "status;01;");
    AnswerMaximum("1050");
    Edit(FlashDlg::kQuantity)->setText("100");
    presenter.AnswerNextBox(IDNO);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(presenter.Boxes().back().text,
              "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？");
    EXPECT_TRUE(M().confirmTexts.empty());
    // Replies are used in order: this Yes goes to the risk question, and the OK that Submit adds
    // goes to the box reporting the order.
    presenter.AnswerNextBox(IDYES);
    EXPECT_EQ(Submit(IDOK, 1), IDOK);
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_NE(M().confirmTexts[0].find("您可登录上交所网站查询产品信息："), std::string::npos);
}

// The order's time-out or drop ends the wait as its answer does, and a press while the order is
// out (the button held off, Enter on the quantity) sends nothing.
TEST_F(FlashOrderDialog, AnOrderTimeOutOrDropEndsTheWaitAndAPressMeanwhileSendsNothing)
{
    FakeClockScope clock;  // the wait's own deadline never passes unless the test moves it
    answerOrders = false;
    int outcome = KyvernEventTimeout;
    bool ended = false;
    // Wraps the fixture's hook instead of replacing it, so the pre-trade steps are still answered.
    // For the order the inner hook does nothing but return, as answerOrders is false.
    M().onSend = [&, inner = M().onSend](const reqdata_test::SentRequest& request) {
        inner(request);
        if (request.text.rfind("FUN=410411&", 0) == 0)
            QTimer::singleShot(0, [&, id = request.id, reply = request.reply] {
                auto* submit = qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK));
                EXPECT_FALSE(submit->isEnabled());
                QTest::keyClick(Edit(FlashDlg::kQuantity), Qt::Key_Return);
                // Gives a submit queued by the key press the chance to run before the wait ends;
                // otherwise a second order could slip past the count below.
                QCoreApplication::processEvents();
                ended = OutcomeEndsTheWait(clock.Clock(), outcome, id, reply, submit);
            });
    };
    for (const int event : {KyvernEventTimeout, KyvernEventDropped}) {
        outcome = event;
        ended = false;
        const std::size_t before = Orders();
        Open("buy,600000,105000");
        Ready(SSecurity{});
        // No box reply is queued, and the dialog still ends with IDOK although the order was never
        // answered.
        EXPECT_EQ(Submit(IDOK), IDOK) << event;
        EXPECT_TRUE(ended) << event;
        EXPECT_EQ(Orders(), before + 1) << event;
        EXPECT_TRUE(MainEnabled());
        EXPECT_TRUE(dialog->IsIdle());
    }
}

}  // namespace
