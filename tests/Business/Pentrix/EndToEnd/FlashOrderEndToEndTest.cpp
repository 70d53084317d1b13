// A flash buy as another program places it: the command text arrives at the trading view's
// command interface, the stock plug-in opens its dialog, the peer answers the security and
// the maximum, the investor confirms, and the peer's paper counter accepts the order.
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Pentrix/EndToEnd/FreshProgramFolder.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/Waits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using D = CFlashOrderDlg;

class FlashOrderAgainstThePeer : public tradeview_test::TradeViewFixture {
protected:
    void SetUp() override
    {
        if (freshInstall)
            LayOutProgramFolder(Program());
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        peer = central_test::StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        stockHost.CreateMainWindow();
        if (freshInstall) {
            // Started from the program folder before the login, which brings the risk tips.
            stock = StartStockPlugin(Program(), stockHost, stockManager, object->Manager(), BuiltInDialogFactories(),
                                     false);
            ASSERT_NE(stock, nullptr);
            ASSERT_FALSE(std::filesystem::exists(Program() + "Settings/RiskTipInfo.ini"));
        }
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
        if (freshInstall)
            ASSERT_TRUE(FetchRiskTipsAsTheLoginDoes(*object));
        else
            stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager(),
                                     BuiltInDialogFactories());
        ASSERT_NE(stock, nullptr);
        object->SetFlashOrderDlg(stock);
        // The login opens the buy window, which this flow only needs to exist.
        Register("\\股票\\买入", std::make_shared<tradeview_test::SBusinessLog>());
        (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    }
    void TearDown() override
    {
        if (object != nullptr)
            object->SetFlashOrderDlg(nullptr);
        if (stock != nullptr)
            stock->Uninitialize();
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        // The view goes before the peer, which would otherwise report the channel lost.
        DestroyView();
        peer.reset();
        TradeViewFixture::TearDown();
    }
    // What another program hands the trading view: the text in the code page, terminated.
    void SendCommand(const std::string& text)
    {
        const std::string bytes = plat::Utf8ToGbk(text) + std::string(1, '\0');
        COPYDATASTRUCT data{};
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = const_cast<char*>(bytes.data());
        (void)plat::SendMessage(tradeView->GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    // The plug-in's documents from service, which answers every query with one document.
    void UseDocumentService(CFundDocumentServicePeer& service, const std::string& document, int version)
    {
        service.SetAnswer(200, R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":")" + document + R"(","VERSION":)" +
                                   std::to_string(version) + "}]]}]}");
        stock->SetFundDocumentClient(std::make_unique<CFundDocumentClient>(
            SFundDocumentConfig{"APPID0001", "KEY", "TOKEN", service.Origin() + "/fsapi/protected/doadmin",
                                "https://127.0.0.1:1/", service.Origin() + "/filePath/", "https://127.0.0.1:1/"},
            QtHttpPoster(SHttpsOptions{5000, {CFundDocumentServicePeer::TestAuthorityPem()}})));
    }
    [[nodiscard]] std::size_t RequestsOf(const std::string& function) const
    {
        std::size_t count = 0;
        for (const auto& received : peer->Received())
            count +=
                received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=" + function + "&", 0) == 0;
        return count;
    }
    [[nodiscard]] D* Dialog() const { return dynamic_cast<D*>(CWnd::FromHandle(stock->GetFlashOrderHwnd())); }

    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    bool freshInstall = false;
};

TEST_F(FlashOrderAgainstThePeer, ABuyCommandIsConfirmedAndTheCounterTakesTheOrder)
{
    SendCommand("buy,600000,105300");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr; }));
    D* dialog = Dialog();
    EXPECT_EQ(dialog->GetWindowText(), "闪电买入");
    EXPECT_FALSE(stockHost.mainWindow.IsWindowEnabled());
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->GetDlgItemText(D::kMaximum) == "17500"; }))
        << dialog->GetDlgItemText(D::kMaximum);
    EXPECT_EQ(dialog->GetDlgItemText(D::kPrice), "10.53");
    EXPECT_EQ(dialog->GetDlgItemText(D::kOrderType), "限价委托");

    qobject_cast<QLineEdit*>(dialog->GetDlgItem(D::kQuantity))->setText("100");
    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& d) {
        confirmation = d.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(confirmation, "买入交易确认");
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_TRUE(stockHost.mainWindow.IsWindowEnabled());
}

// A fund bought for the first time: the counter asks for the disclosure, the web service serves
// the summary and the disclosure over https, both are read and signed, and the order carries
// the counter's signing serial.
TEST_F(FlashOrderAgainstThePeer, AFirstFundBuyIsReadSignedAndCarriesTheSerial)
{
    CFundDocumentServicePeer service(CFundDocumentServicePeer::Transport::Tls);
    UseDocumentService(service, "2024/510300.pdf", 4);

    SendCommand("buy,510300,39050");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr; }));
    D* dialog = Dialog();
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->GetDlgItemText(D::kMaximum) == "47400"; }))
        << dialog->GetDlgItemText(D::kMaximum);
    qobject_cast<QLineEdit*>(dialog->GetDlgItem(D::kQuantity))->setText("1000");
    std::vector<std::string> dialogs;
    for (int i = 0; i < 3; ++i)
        presenter.RunNextDialog([&](CDialog& d) {
            dialogs.push_back(d.GetWindowText());
            return IDOK;
        });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"基金概要信息", "风险揭示书", "买入交易确认"}));
    ASSERT_EQ(service.Requests().size(), 2u);
    EXPECT_NE(service.Requests()[0].body.find("ZEZO.S710069"), std::string::npos);
    EXPECT_NE(service.Requests()[1].body.find("ZEZO.710028"), std::string::npos);
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    std::string order;
    for (const auto& received : peer->Received())
        if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=410411&", 0) == 0)
            order = RequestTextOf(received.body);
    EXPECT_NE(order.find(";1,A100200300,100200300,510300,0B,3.905,1000,0,"), std::string::npos) << order;
    EXPECT_EQ(order.substr(order.size() - 6), ",3101;");
    EXPECT_EQ(RequestsOf("411023"), 1u);
}

// A REIT: the counter answers its price-limit status and fund attributes, it is no first trade,
// its summary is read and signed, and the confirmation of a REIT leads to the order.
TEST_F(FlashOrderAgainstThePeer, AReitBuyReadsItsSummaryAndIsConfirmedAsAReit)
{
    CFundDocumentServicePeer service(CFundDocumentServicePeer::Transport::Tls);
    UseDocumentService(service, "2024/508000.pdf", 2);

    SendCommand("buy,508000,29500");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr; }));
    D* dialog = Dialog();
    ASSERT_TRUE(PumpUntilOrCap([&] {
        return dialog->GetDlgItemText(D::kMaximum) == "62800" && peer->CountReceived(2015) > 0 &&
               RequestsOf("410214") == 1 && RequestsOf("410205") == 1;
    }));
    qobject_cast<QLineEdit*>(dialog->GetDlgItem(D::kQuantity))->setText("100");
    std::vector<std::string> dialogs;
    for (int i = 0; i < 2; ++i)
        presenter.RunNextDialog([&](CDialog& d) {
            dialogs.push_back(d.GetWindowText());
            return IDOK;
        });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"基金概要信息", "买入交易确认"}));
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(RequestsOf("411022"), 1u);
    EXPECT_EQ(RequestsOf("411023"), 0u);
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// saves the dialogs flash commands open as the investor sees them, at CALVOX_SCREENSHOT_DPI.
class FlashOrderScreens : public FlashOrderAgainstThePeer {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        dpi = qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI");
        if (dpi == 0)
            dpi = 96;
        host.dpi = dpi;
        stockHost.dpi = dpi;
        FlashOrderAgainstThePeer::SetUp();
    }
    void Shoot(const char* name)
    {
        QElapsedTimer settle;
        settle.start();
        (void)PumpUntilOrCap([&] { return settle.elapsed() > 500; });
        const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(folder + "/" + name + "-" + QString::number(dpi) + ".png"));
    }
    static QWidget* TopLevel(const char* title)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title))
                return widget;
        return nullptr;
    }

    QString folder;
    int dpi = 96;
};

TEST_F(FlashOrderScreens, FlashOrderSettingsAndConvertibleBondDialogs)
{
    SendCommand("marketbuy,600000,105300");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr && Dialog()->GetDlgItemText(D::kMaximum) != ""; }));
    Shoot("flash-market-buy");
    presenter.RunNextDialog([&](CDialog& d) {
        d.GetWidget()->show();  // the scripted presenter runs a dialog without showing it
        Shoot("flash-settings");
        return d.IsModalRunning() ? IDCANCEL : d.GetModalResult();
    });
    qobject_cast<QPushButton*>(Dialog()->GetDlgItem(D::kSettings))->click();
    qobject_cast<QPushButton*>(Dialog()->GetDlgItem(IDCANCEL))->click();

    SendCommand("sell,000001,123400");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr && Dialog()->GetDlgItemText(D::kMaximum) != ""; }));
    Shoot("flash-sell");
    qobject_cast<QPushButton*>(Dialog()->GetDlgItem(IDCANCEL))->click();

    SendCommand("ConvertToStock,113050,1183000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return TopLevel("可转债交易") != nullptr && peer->CountReceived(2015) > 0; }));
    Shoot("convertible-bond");
}

// A fresh install as scripts/run.sh lays it out: the flash buy passes once the login brought the
// risk tips.
class FlashOrderOnAFreshInstall : public FlashOrderAgainstThePeer {
protected:
    void SetUp() override
    {
        freshInstall = true;
        FlashOrderAgainstThePeer::SetUp();
    }
};

TEST_F(FlashOrderOnAFreshInstall, ABuyCommandPassesTheRiskTipCheck)
{
    SendCommand("buy,600000,105300");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr; }));
    D* dialog = Dialog();
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->GetDlgItemText(D::kMaximum) == "17500"; }));
    qobject_cast<QLineEdit*>(dialog->GetDlgItem(D::kQuantity))->setText("100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
}

}  // namespace
