// The bank plug-in against the trading-server peer, as the program runs it: the central
// plug-in logged in with the demo account, the plug-in registered with it, and a transfer of
// 500.00 from the bank into the securities account with the bank password, which raises the
// funds by 500.00 and shows in the transfer records. No password reaches a log line.
#include "Business/Ostavi/Plugin/COstaviObject.h"
#include "Business/Ostavi/Records/CViewQueryTrans.h"
#include "Business/Ostavi/Transfer/CViewQueryBalance.h"
#include "Business/Ostavi/Transfer/CViewTransAccount.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Sablet/EndToEnd/FundsAnswer.h"
#include "Business/Sablet/EndToEnd/PluginPeerFixture.h"
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <tuple>

namespace {

// Every line the run logs, whatever its category.
std::mutex g_logMutex;
std::vector<std::string> g_logLines;
QtMessageHandler g_previousHandler = nullptr;

void KeepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        std::lock_guard lock(g_logMutex);
        g_logLines.push_back(std::string(context.category != nullptr ? context.category : "") + " " +
                             text.toStdString());
    }
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, text);
}

class BankAgainstThePeer : public PluginPeerFixture<COstaviObject> {
protected:
    void SetUp() override
    {
        {
            std::lock_guard lock(g_logMutex);
            g_logLines.clear();
        }
        g_previousHandler = qInstallMessageHandler(&KeepLogLine);
        PluginPeerFixture::SetUp();
    }
    void TearDown() override
    {
        PluginPeerFixture::TearDown();
        qInstallMessageHandler(g_previousHandler);
    }

    template <typename View> View* Open(const char* path) { return PluginPeerFixture::Open<View>(path, 640, 360); }

    // The bank list and every bank's rules answered.
    bool Ready(const CBankFormView& view)
    {
        return Await([&] { return view.IsBankListLoaded() && view.RuleIds().size() == 2 && !view.AnyRulePending(); });
    }

    // The row of the record list that shows the record of a serial, once the list is answered;
    // -1 when none does.
    int RecordRow(CViewQueryTrans& records, const std::string& serial)
    {
        int row = -1;
        (void)Await([&] {
            for (int r = 0; records.QueryId() == 0 && r < records.List()->GetItemCount(); ++r)
                if (records.List()->GetItemText(r, 0) == serial)
                    row = r;
            return row >= 0;
        });
        return row;
    }

    // The demo account's funds, asked of the counter as the windows ask it.
    std::unique_ptr<CTextTable> Funds()
    {
        return AskFundsAnswer(*object->Manager(), [&](std::function<bool()> done) { return Await(done); });
    }
    // Its available renminbi.
    double AvailableFunds()
    {
        const std::string available = FundsCell(*Funds(), "0", "fundavl");
        return available.empty() ? -1 : std::atof(available.c_str());
    }

    [[nodiscard]] static bool AnyLogLineHolds(const std::string& secret)
    {
        std::lock_guard lock(g_logMutex);
        return std::any_of(g_logLines.begin(), g_logLines.end(),
                           [&](const std::string& line) { return line.find(secret) != std::string::npos; });
    }
};

TEST_F(BankAgainstThePeer, ATransferFromTheBankRaisesTheFundsAndIsListedInTheRecords)
{
    const double before = AvailableFunds();
    ASSERT_GT(before, 0);
    auto* view = Open<CViewTransAccount>(CViewTransAccount::kPath);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Ready(*view));
    EXPECT_EQ(view->BankBox()->count(), 2);
    EXPECT_EQ(view->BankBox()->currentText().toStdString(), "1001 演示银行[人民币]");
    // The demo bank asks the bank password alone to transfer in.
    EXPECT_TRUE(view->BankPassword()->isVisible());
    EXPECT_FALSE(view->FundPassword()->isVisible());

    view->BankPassword()->SetText("111111");
    QTest::keyClicks(view->AmountEdit(), "500.00");
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(CViewTransAccount::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == 2; }));
    EXPECT_EQ(presenter.Boxes()[0].text, "您确定要转入资金500.00人民币吗？");
    const std::string& answer = presenter.Boxes()[1].text;
    const std::string prefix = "转账请求已提交，请在转账查询中查看转账结果！流水号：";
    ASSERT_EQ(answer.rfind(prefix, 0), 0u) << answer;
    const std::string serial = answer.substr(prefix.size());
    EXPECT_FALSE(serial.empty());
    EXPECT_NEAR(AvailableFunds(), before + 500.00, 0.001);

    // The record list shows the transfer, succeeded.
    auto* records = Open<CViewQueryTrans>(CViewQueryTrans::kPath);
    ASSERT_NE(records, nullptr);
    const int row = RecordRow(*records, serial);
    ASSERT_GE(row, 0) << serial;
    // The demo's layout: 流水号, 发生时间, 银行代码, 币种, 转账金额, 发生金额, 银行余额, 转账状态.
    EXPECT_EQ(records->List()->GetItemText(row, 3), "人民币");
    EXPECT_EQ(records->List()->GetItemText(row, 4), "500.00");
    EXPECT_EQ(records->List()->GetItemText(row, 6), "99500.00") << "the bank's balance after it";
    EXPECT_EQ(records->List()->GetItemText(row, 7), "成功");

    // A wrong password is the counter's error pair; nothing moves.
    view->BankPassword()->SetText("000000");
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(CViewTransAccount::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == 4; }));
    EXPECT_EQ(presenter.Boxes()[3].caption, "转账错误");
    EXPECT_NEAR(AvailableFunds(), before + 500.00, 0.001);

    for (const char* secret : {"111111", "000000"})
        EXPECT_FALSE(AnyLogLineHolds(secret)) << secret;
}

// The demo's US-dollar bank moves the account's US-dollar funds both ways: 100.00 in, 40.00 out
// (within what the account may draw in dollars, beyond it refused), each shown in the funds row
// of its currency, on the 美元 line of 资金股份, in the bank's balance and in the records, to the
// cent.
TEST_F(BankAgainstThePeer, AUsDollarTransferInAndOutMovesTheUsDollarFundsRow)
{
    const std::unique_ptr<CTextTable> before = Funds();
    ASSERT_EQ(FundsCell(*before, "2", "fundbal"), "1000.00");
    EXPECT_EQ(FundsCell(*before, "2", "fundavl"), "1000.00");
    const std::string renminbi = FundsCell(*before, "0", "fundbal");
    auto* view = Open<CViewTransAccount>(CViewTransAccount::kPath);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Ready(*view));
    QTest::keyClick(view->BankBox(), Qt::Key_Down);
    ASSERT_EQ(view->BankBox()->currentText().toStdString(), "1002 演示外币银行[美元]");
    const auto transfer = [&](const char* amount) {
        if (view->BankPassword()->isVisible())
            view->BankPassword()->SetText("222222");
        if (view->FundPassword()->isVisible())
            view->FundPassword()->SetText("123456");
        view->AmountEdit()->clear();
        QTest::keyClicks(view->AmountEdit(), amount);
        const std::size_t shown = presenter.Boxes().size();
        presenter.AnswerNextBox(IDYES);
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QAbstractButton*>(view->GetDlgItem(CViewTransAccount::kSubmit))->click();
        EXPECT_TRUE(Await([&] { return presenter.Boxes().size() == shown + 2; }));
        return presenter.Boxes().back();
    };
    const auto serialOf = [](const std::string& text) {
        const std::string prefix = "转账请求已提交，请在转账查询中查看转账结果！流水号：";
        return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : std::string();
    };
    const std::string in = serialOf(transfer("100.00").text);
    ASSERT_FALSE(in.empty());
    EXPECT_EQ(presenter.Boxes()[presenter.Boxes().size() - 2].text, "您确定要转入资金100.00美元吗？");
    EXPECT_EQ(FundsCell(*Funds(), "2", "fundbal"), "1100.00");
    EXPECT_EQ(FundsCell(*Funds(), "2", "fundavl"), "1100.00");

    QTest::keyClick(view->DirectionBox(), Qt::Key_Down);
    ASSERT_EQ(view->DirectionBox()->currentIndex(), 1);
    const std::string out = serialOf(transfer("40.00").text);
    ASSERT_FALSE(out.empty());
    const std::unique_ptr<CTextTable> after = Funds();
    EXPECT_EQ(FundsCell(*after, "2", "fundbal"), "1060.00");
    EXPECT_EQ(FundsCell(*after, "2", "fundavl"), "1060.00");
    EXPECT_EQ(FundsCell(*after, "2", "marketvalue"), "1060.00");
    EXPECT_EQ(FundsCell(*after, "0", "fundbal"), renminbi) << "the renminbi stay where they were";
    // More dollars than the account holds stay where they are.
    EXPECT_EQ(transfer("1060.01").caption, "转账错误");
    EXPECT_EQ(FundsCell(*Funds(), "2", "fundbal"), "1060.00");

    // 资金股份 shows the dollars on a line of their own, each figure as the funds answer gives it.
    ITradeBusiWnd* prototype = CViewQueryFundGoods::MakePrototype(kFundGoodsStockPath, true);
    auto* goods = dynamic_cast<CViewQueryFundGoods*>(prototype->NewInstance());
    prototype->Close();
    ASSERT_NE(goods, nullptr);
    windows.push_back(goods);
    ASSERT_EQ(goods->Create(&hostView), TRUE);
    goods->MoveWindow(0, 0, 900, 480);
    goods->ShowWindow(SW_SHOW);
    std::vector<FundBandTexts> band;
    ASSERT_TRUE(Await([&] {
        band = goods->BandLines();
        return band.size() == 3 && band[2][3] != "可取：";
    }));
    EXPECT_EQ(band[0][0], "人民币：");
    EXPECT_EQ(band[1][0], "港币：");
    EXPECT_EQ((std::vector<std::string>(band[2].begin(), band[2].begin() + 4)),
              (std::vector<std::string>{"美元：", "余额：1060.00", "可用：1060.00", "可取：1060.00"}));
    EXPECT_EQ(band[2][5], "资产：1060.00");
    goods->ShowWindow(SW_HIDE);

    auto* records = Open<CViewQueryTrans>(CViewQueryTrans::kPath);
    ASSERT_NE(records, nullptr);
    // 流水号, 发生时间, 银行代码, 币种, 转账金额, 发生金额, 银行余额, 转账状态.
    for (const auto& [serial, amount, moved, bank] :
         {std::tuple{in, "100.00", "100.00", "4900.00"}, std::tuple{out, "40.00", "-40.00", "4940.00"}}) {
        SCOPED_TRACE(serial);
        const int row = RecordRow(*records, serial);
        ASSERT_GE(row, 0);
        EXPECT_EQ(records->List()->GetItemText(row, 3), "美元");
        EXPECT_EQ(records->List()->GetItemText(row, 4), amount);
        EXPECT_EQ(records->List()->GetItemText(row, 5), moved);
        EXPECT_EQ(records->List()->GetItemText(row, 6), bank);
        EXPECT_EQ(records->List()->GetItemText(row, 7), "成功");
    }
}

TEST_F(BankAgainstThePeer, TheBalanceQueryOfTheDemoBankShowsItsBalance)
{
    auto* view = Open<CViewQueryBalance>(CViewQueryBalance::kPath);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Ready(*view));
    view->BankPassword()->SetText("111111");
    view->FundPassword()->SetText("123456");
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(CViewQueryBalance::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == 1; }));
    EXPECT_EQ(view->GetDlgItemText(CViewQueryBalance::kBalance), "100000.00");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    for (const char* secret : {"111111", "123456"})
        EXPECT_FALSE(AnyLogLineHolds(secret)) << secret;

    // The record of the query: nothing moved (发生金额 0.00, no 转账金额), the bank's balance
    // beside it.
    const std::string& shown = presenter.Boxes()[0].text;
    const std::string label = "流水号：";
    ASSERT_NE(shown.find(label), std::string::npos) << shown;
    const std::size_t from = shown.find(label) + label.size();
    const std::string serial = shown.substr(from, shown.find_first_not_of("0123456789", from) - from);
    ASSERT_FALSE(serial.empty()) << shown;
    auto* records = Open<CViewQueryTrans>(CViewQueryTrans::kPath);
    ASSERT_NE(records, nullptr);
    const int row = RecordRow(*records, serial);
    ASSERT_GE(row, 0) << serial;
    // 流水号, 发生时间, 银行代码, 币种, 转账金额, 发生金额, 银行余额, 转账状态.
    EXPECT_EQ(records->List()->GetItemText(row, 4), "");
    EXPECT_EQ(records->List()->GetItemText(row, 5), "0.00");
    EXPECT_EQ(records->List()->GetItemText(row, 6), "100000.00");
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// the three bank views and the digits-only soft keyboard are shown against the peer and saved as
// "<view>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
class BankViewScreens : public BankAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&pluginHost.dpi, &host.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        BankAgainstThePeer::SetUp();
    }
    SScreenshotSettings shots;
};

TEST_F(BankViewScreens, TheThreeViewsAndTheKeyboard)
{
    parent.GetWidget()->resize(640 * shots.dpi / 96, 360 * shots.dpi / 96);
    auto* transfer = Open<CViewTransAccount>(CViewTransAccount::kPath);
    ASSERT_TRUE(transfer != nullptr && Ready(*transfer));
    QTest::keyClicks(transfer->AmountEdit(), "1234.56");
    EXPECT_TRUE(SaveSettledScreen(*parent.GetWidget(), shots, "bank-transfer"));
    QTest::mouseClick(transfer->BankPassword(), Qt::LeftButton, {}, transfer->BankPassword()->IconArea().center());
    CSoftKeyBoardWnd* keyboard = transfer->BankPassword()->GetSoftKeyBoard();
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_TRUE(keyboard->grab().save(shots.folder + "/bank-keyboard-" + QString::number(shots.dpi) + ".png"));
    transfer->ShowWindow(SW_HIDE);
    auto* balance = Open<CViewQueryBalance>(CViewQueryBalance::kPath);
    ASSERT_TRUE(balance != nullptr && Ready(*balance));
    EXPECT_TRUE(SaveSettledScreen(*parent.GetWidget(), shots, "bank-balance"));
    balance->ShowWindow(SW_HIDE);
    auto* records = Open<CViewQueryTrans>(CViewQueryTrans::kPath);
    ASSERT_TRUE(records != nullptr && Await([&] { return records->QueryId() == 0; }));
    EXPECT_TRUE(SaveSettledScreen(*parent.GetWidget(), shots, "bank-records"));
}

}  // namespace
