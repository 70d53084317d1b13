// A flash buy as another program places it: the command text arrives at the trading view's
// command interface, the stock plug-in opens its dialog, the peer answers the security and
// the maximum, the investor confirms, and the peer's paper counter accepts the order.
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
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
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        peer = central_test::StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
        stockHost.CreateMainWindow();
        stock =
            StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager(), BuiltInDialogFactories());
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
    [[nodiscard]] D* Dialog() const { return dynamic_cast<D*>(CWnd::FromHandle(stock->GetFlashOrderHwnd())); }

    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
};

TEST_F(FlashOrderAgainstThePeer, ABuyCommandIsConfirmedAndTheCounterTakesTheOrder)
{
    SendCommand("buy,600000,105300");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Dialog() != nullptr; }));
    D* dialog = Dialog();
    EXPECT_EQ(dialog->GetWindowText(), "闪电买入");
    EXPECT_FALSE(stockHost.mainWindow.IsWindowEnabled());
    ASSERT_TRUE(PumpUntilOrCap([&] { return dialog->GetDlgItemText(D::kMaximum) == "17600"; }))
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
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1 \r\n 合同编号：P000001 \r\n 委托批号：0 。");
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_TRUE(stockHost.mainWindow.IsWindowEnabled());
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

}  // namespace
