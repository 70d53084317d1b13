// The limit buy view against the trading-server peer as the program runs it: the central
// plug-in logged in with the demo account over a real channel, the stock plug-in's object with
// its risk-tip settings, and the view made under a shown window. The peer answers the security,
// the quote and the maximum from its fixtures and takes the order at its paper counter.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/PricePanel/CMyStatic.h"
#include "Business/Corvana/PricePanel/CPricePanelView.h"
#include "Business/Corvana/PricePanel/PricePanelLayout.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Pentrix/EndToEnd/FreshProgramFolder.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceSell.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/CPreAcceptOfferView.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchSell.h"
#include "Business/Pentrix/SpecialOrders/CViewPreEmbed.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedSell.h"
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Wait.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/FundDocumentService/DemoDocuments.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/OpenedAddresses.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace central_test;

namespace {

using V = CViewLimitedBuy;

class LimitBuyAgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        if (withListLayouts) {
            // The deployment's list layouts, which the central plug-in reads from its folder.
            std::filesystem::create_directories(temp.File("app/Settings"));
            std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml",
                                       temp.File("app/Settings/DataListCfg.xml"));
        }
        if (freshInstall)
            LayOutProgramFolder(Program());
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        if (freshInstall) {
            // The host starts the stock plug-in from the program folder before anyone logs in,
            // and the login brings the risk tips as its public file.
            stock = StartStockPlugin(Program(), stockHost, stockManager, object->Manager(), {}, false);
            ASSERT_NE(stock, nullptr);
            ASSERT_FALSE(std::filesystem::exists(Program() + "Settings/RiskTipInfo.ini"));
        }
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd(), account), nullptr);
        if (freshInstall)
            ASSERT_TRUE(FetchRiskTipsAsTheLoginDoes(*object));
        else
            stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager());
        ASSERT_NE(stock, nullptr);

        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1100, 480);
        parent.GetWidget()->show();
        if (!makeBuyView)
            return;
        buy = new CViewLimitedBuy;
        ASSERT_EQ(buy->CreateUnder(&parent), TRUE);
        buy->MoveWindow(0, 0, 1100, 480);
        buy->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (buy != nullptr)
            buy->Close();
        parent.DestroyWindow();
        StopStockPlugin(stock);
        peer.reset();
        CentralWithHost::TearDown();
    }

    std::string Text(int id) const { return buy->GetDlgItemText(id); }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(buy->GetDlgItem(id)); }
    [[nodiscard]] std::size_t Requests(const std::string& function) const
    {
        std::size_t count = 0;
        for (const auto& received : peer->Received())
            if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=" + function + "&", 0) == 0)
                ++count;
        return count;
    }
    [[nodiscard]] int HoldingRows() const { return buy->HoldingsList()->List()->GetModel()->rowCount(); }
    // Once a request sent now is answered, the answers to everything asked before it have come
    // (the peer answers in order); false when none came.
    [[nodiscard]] bool AwaitEarlierAnswers()
    {
        bool answered = false;
        CWnd reply;
        if (!reply.CreateMessageWindow())
            return false;
        reply.OnMessage(WM_KYVERN_EVENT, [&](WPARAM, LPARAM) -> LRESULT {
            answered = true;
            return 0;
        });
        unsigned id = 0;
        const std::vector<BYTE> request = MakeTextRequestBuffer("FUN=410501");
        const bool sent = object->Manager()->SendRequestDefault(
            &id, 2015, request.data(), static_cast<unsigned>(request.size()), reply.GetSafeHwnd());
        const bool done = sent && PumpUntilOrCap([&] { return answered; });
        reply.DestroyWindow();
        return done;
    }
    // The texts of the price panel's 26 value fields in the view, in field order.
    static std::vector<std::string> PanelTexts(CWidgetWnd& view)
    {
        std::vector<std::string> texts;
        for (QWidget* child : view.GetWidget()->findChildren<QWidget*>())
            if (const auto* panel = dynamic_cast<const CPricePanelView*>(child))
                for (int id = price_panel::kFirstValueId; id < price_panel::kFirstValueId + price_panel::kValueCount;
                     ++id)
                    texts.push_back(panel->Value(id)->Text().toStdString());
        return texts;
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    CWidgetWnd parent;
    CViewLimitedBuy* buy = nullptr;
    bool makeBuyView = true;
    std::string account = "100200300";
    bool withListLayouts = false;
    bool freshInstall = false;
};

TEST_F(LimitBuyAgainstThePeer, BuysAHundredSharesAtALimitAndTheHoldingsRefresh)
{
    // Made and shown: the holdings list is filled.
    ASSERT_TRUE(PumpUntilOrCap([&] { return HoldingRows() == 4; }));
    const std::size_t holdingsAsked = Requests("410503");

    QTest::keyClicks(Edit(V::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Text(V::kPrice) == "10.53" && Text(V::kMaximum) == "17500"; }))
        << Text(V::kPrice) << " " << Text(V::kMaximum);
    EXPECT_EQ(Text(V::kName), "浦发银行");
    EXPECT_EQ(Text(V::kFunds), "185320.50");
    EXPECT_EQ(Text(V::kShareholder), "上海A股 A100200300");

    QTest::keyClicks(Edit(V::kQuantity), "100");
    EXPECT_EQ(Text(V::kAmountHint), "100股  金额：1053.00元");
    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& dialog) {
        confirmation = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(buy->GetDlgItem(V::kSubmit))->click();
    EXPECT_EQ(confirmation, "买入交易确认");
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_EQ(Text(V::kCode), "");

    // The answer refreshes the funds and the holdings list.
    ASSERT_TRUE(PumpUntilOrCap([&] { return Requests("410503") > holdingsAsked && HoldingRows() == 4; }));

    // The counter lists the order among today's orders, as the order answer named it.
    unsigned id = 0;
    std::vector<BYTE> body;
    CWnd reply;
    ASSERT_TRUE(reply.CreateMessageWindow());
    reply.OnMessage(WM_KYVERN_EVENT, [&](WPARAM wParam, LPARAM) -> LRESULT {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
        body.assign(record->data, record->data + record->dataLength);
        return 0;
    });
    const std::vector<BYTE> request = MakeTextRequestBuffer("FUN=410510&TBL_IN=market,count,poststr;,100,;");
    ASSERT_TRUE(object->Manager()->SendRequestDefault(&id, 2015, request.data(), static_cast<unsigned>(request.size()),
                                                      reply.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntilOrCap([&] { return !body.empty(); }));
    std::string function;
    CTextTable orders;
    ASSERT_TRUE(object->Manager()->ParseAnswer(body.data(), &function, &orders, FALSE));
    // After the day's orders of the fixtures, numbered past theirs (1001 to 1005).
    const int last = orders.GetRowCount() - 1;
    ASSERT_GE(last, 1);
    EXPECT_STREQ(orders.GetValue(last, "ordersno"), "1006");
    EXPECT_STREQ(orders.GetValue(last, "stkcode"), "600000");
    EXPECT_STREQ(orders.GetValue(last, "secuid"), "A100200300");
    EXPECT_STREQ(orders.GetValue(last, "bsflag"), "0B");
    EXPECT_STREQ(orders.GetValue(last, "orderprice"), "10.53");
    EXPECT_STREQ(orders.GetValue(last, "orderqty"), "100");
    reply.DestroyWindow();
}

// A security in its delisting arrangement, bought by an account without the right: the signing
// confirmation's "签约开通" opens the demo deployment's business page, one its document peer serves.
TEST_F(LimitBuyAgainstThePeer, TheDelistingSigningOpensTheDemosBusinessPage)
{
    peer->SetAnswer("410203@600000",
                    "FUN=410203&TBL_OUT=market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,"
                    "priceunit,buyunit,moneytype,fixprice,maxrisevalue,maxdownvalue,bondintr,memotext,"
                    "stkattr;1,600000,浦发银行,浦发银行,0,,Z,10,100,0,10.52,11.57,9.47,0,,;");
    OpenedAddresses opened;
    std::string asked;
    presenter.RunNextDialog([&](CDialog& dialog) {
        for (QPushButton* button : dialog.GetWidget()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("签约开通")) {
                asked = dialog.GetDlgItemText(IDOK);
                button->click();
            }
        return IDCANCEL;
    });
    QTest::keyClicks(Edit(V::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(asked, "签约开通");
    ASSERT_EQ(opened.addresses, std::vector<std::string>{"http://127.0.0.1:9080/wsyyt/business.html"});
    CFundDocumentServicePeer demoSite;
    ASSERT_TRUE(ServeDemoDocuments(demoSite, CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures"));
    EXPECT_EQ(demoSite.StatusOf("/wsyyt/business.html"), 200);
    EXPECT_EQ(Text(V::kCode), "600000");  // kept for the order once signed
}

// The form an order empties keeps nothing of the security it sent: the quote the timer asked
// while the order was out comes after the order's answer and fills no field of the price
// panel, and the name, price, funds and maximum stay empty.
TEST_F(LimitBuyAgainstThePeer, TheFormAnOrderEmptiesKeepsNoFigureOfItsSecurity)
{
    QTest::keyClicks(Edit(V::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return Text(V::kPrice) == "10.53" && Text(V::kMaximum) == "17500"; }));
    const std::vector<std::string> quoted = PanelTexts(*buy);
    ASSERT_EQ(quoted.size(), 26u);
    EXPECT_NE(quoted[price_panel::kLastPriceId - price_panel::kFirstValueId], "");

    QTest::keyClicks(Edit(V::kQuantity), "100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(buy->GetDlgItem(V::kSubmit))->click();
    // The quote timer ticks while the order is out.
    (void)plat::SendMessage(buy->GetSafeHwnd(), WM_TIMER, V::kQuoteTimerId, 0);
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(peer->AcceptedOrderCount(), 1u);
    ASSERT_TRUE(AwaitEarlierAnswers());

    for (const int id : {V::kCode, V::kName, V::kPrice, V::kFunds, V::kMaximum, V::kQuantity})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(PanelTexts(*buy), std::vector<std::string>(26)) << ::testing::PrintToString(PanelTexts(*buy));
}

// The conversion view against the peer: the bond, its underlying stock and the maximum are
// answered, and the counter takes a conversion order without a price.
class ConversionAgainstThePeer : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        makeBuyView = false;
        withListLayouts = true;
        account = "100200320";  // holds 30 bonds of 113050
        LimitBuyAgainstThePeer::SetUp();
        if (HasFatalFailure())
            return;
        conversion = new CTransferSharesOrSaleBackView;
        ASSERT_EQ(conversion->CreateUnder(&parent), TRUE);
        conversion->MoveWindow(0, 0, 1100, 480);
        conversion->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (conversion != nullptr)
            conversion->Close();
        LimitBuyAgainstThePeer::TearDown();
    }
    std::string ConversionText(int id) const { return conversion->GetDlgItemText(id); }

    CTransferSharesOrSaleBackView* conversion = nullptr;
};

TEST_F(ConversionAgainstThePeer, ConvertsTenOfTheBondsTheAccountHolds)
{
    using C = CTransferSharesOrSaleBackView;
    // The account's bond holding is listed before anything is typed.
    ASSERT_TRUE(PumpUntilOrCap([&] {
        const auto* model = conversion->HoldingsList()->List()->GetModel();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->index(row, column).data().toString() == "113050")
                    return true;
        return false;
    }));
    QTest::keyClicks(qobject_cast<QLineEdit*>(conversion->GetDlgItem(C::kCode)), "113050");
    // The bond, then its underlying stock through "linkstk", then the maximum of "G": the bonds
    // the account holds.
    ASSERT_TRUE(PumpUntilOrCap([&] { return ConversionText(C::kMaximum) == "30" && Requests("410203") >= 2; }))
        << ConversionText(C::kMaximum);
    EXPECT_EQ(ConversionText(C::kName), "南京银行可转换公司债券");
    EXPECT_EQ(ConversionText(C::kShareholder), "上海A股 A100200320");
    QTest::keyClicks(qobject_cast<QLineEdit*>(conversion->GetDlgItem(C::kQuantity)), "10");
    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& dialog) {
        confirmation = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(conversion->GetDlgItem(C::kSubmit))->click();
    EXPECT_EQ(confirmation, "交易确认");
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    std::string order;
    for (const auto& received : peer->Received())
        if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=410411&", 0) == 0)
            order = RequestTextOf(received.body);
    EXPECT_NE(order.find(";1,A100200320,100200320,113050,0G,,10,0,"), std::string::npos) << order;
}

// The tender-offer declaration against the peer: the offers of both markets are listed, and a
// listed security takes its acquirer from the list.
TEST_F(ConversionAgainstThePeer, TenderOfferListsTheOffersAndTakesTheAcquirer)
{
    auto* offer = new CPreAcceptOfferView(false);
    ASSERT_EQ(offer->CreateUnder(&parent), TRUE);
    offer->MoveWindow(0, 0, 1100, 480);
    ASSERT_TRUE(PumpUntilOrCap([&] { return Requests("411553") == 2 && offer->RequestIds()[3] == 0; }));
    // The Beijing page is empty; Shenzhen lists one offer, in the deployment's columns.
    ASSERT_EQ(offer->GetHoldTable()->GetRowCount(), 2);
    ASSERT_EQ(offer->GetColumnItems()->size(), 8u);
    EXPECT_EQ(offer->CellText(1, 0), "深圳A股");
    EXPECT_EQ(offer->CellText(1, 3), "100088");
    EXPECT_STREQ(offer->GetHoldTable()->GetValue(1, "stkcode"), "000001");
    EXPECT_EQ(offer->OfferList()->GetItemCount(), 1);
    EXPECT_TRUE(offer->ExportEnabled());
    QTest::keyClicks(qobject_cast<QLineEdit*>(offer->GetDlgItem(CPreAcceptOfferView::kCode)), "000001");
    // The account holds none of the offer's shares: the counter's maximum is 0.
    ASSERT_TRUE(PumpUntilOrCap([&] {
        return Requests("410410") >= 1 && offer->GetDlgItemText(CPreAcceptOfferView::kQuantity) == "0";
    })) << offer->GetDlgItemText(CPreAcceptOfferView::kQuantity);
    EXPECT_EQ(offer->GetDlgItemText(CPreAcceptOfferView::kAcquirer), "100088");
    offer->Close();
}

// The limit sell view against the peer with the deployment's list layouts: the holdings list
// shows the balance ("stkbal") the counter answers, and a sell that fills at the bid lowers it.
class SellAgainstThePeer : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        makeBuyView = false;
        withListLayouts = true;
        LimitBuyAgainstThePeer::SetUp();
    }
    void TearDown() override
    {
        if (sell != nullptr)
            sell->Close();
        LimitBuyAgainstThePeer::TearDown();
    }
    // The 600000 row's text in the column of key; empty while there is none.
    std::string HoldingCell(const char* key) const
    {
        const CMgListCtrlBase* list = sell->HoldingsList()->List();
        const QAbstractItemModel* model = list->GetModel();
        for (int column = 0; column < list->GetColumnCount(); ++column)
            if (list->GetColumn(column).key == key)
                for (int row = 0; row < model->rowCount(); ++row)
                    for (int other = 0; other < model->columnCount(); ++other)
                        if (model->index(row, other).data().toString() == "600000")
                            return model->index(row, column).data().toString().toStdString();
        return {};
    }

    CViewLimitedSell* sell = nullptr;
};

TEST_F(SellAgainstThePeer, TheBalanceShowsAndFallsWithASellThatFills)
{
    using S = CViewLimitedSell;
    sell = new CViewLimitedSell;
    ASSERT_EQ(sell->CreateUnder(&parent), TRUE);
    sell->MoveWindow(0, 0, 1100, 480);
    sell->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilOrCap([&] { return HoldingCell("stkbal") == "5000"; })) << HoldingCell("stkbal");

    QTest::keyClicks(qobject_cast<QLineEdit*>(sell->GetDlgItem(S::kCode)), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return sell->GetDlgItemText(S::kMaximum) == "5000"; }))
        << sell->GetDlgItemText(S::kMaximum);
    qobject_cast<QLineEdit*>(sell->GetDlgItem(S::kPrice))->setText("10.52");
    qobject_cast<QLineEdit*>(sell->GetDlgItem(S::kQuantity))->setText("100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(sell->GetDlgItem(S::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return peer->AcceptedOrderCount() == 1 && presenter.PendingAnswers() == 0; }));
    ASSERT_TRUE(PumpUntilOrCap([&] { return HoldingCell("stkbal") == "4900"; })) << HoldingCell("stkbal");
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// each order view is shown against the peer with a security typed and the screen is saved as
// "<view>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
class OrderViewScreens : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&host.dpi, &stockHost.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        makeBuyView = false;
        withListLayouts = true;
        LimitBuyAgainstThePeer::SetUp();
    }

    template <class View> void Shoot(View* view, int codeId, const char* code, const char* name)
    {
        const int width = 1100 * host.dpi / 96;
        const int height = 420 * host.dpi / 96;
        parent.GetWidget()->resize(width, height);
        parent.GetWidget()->setWindowTitle(name);
        ASSERT_EQ(view->CreateUnder(&parent), TRUE);
        view->MoveWindow(0, 0, width, height);
        view->ShowWindow(SW_SHOW);
        QTest::keyClicks(qobject_cast<QLineEdit*>(view->GetDlgItem(codeId)), code);
        // The quote comes a moment after the security; then the screen settles.
        (void)PumpUntilOrCap([&] { return peer->CountReceived(502) >= 1; });
        EXPECT_TRUE(SaveSettledScreen(*parent.GetWidget(), shots, name));
        view->Close();
    }

    SScreenshotSettings shots;
};

TEST_F(OrderViewScreens, EachOrderViewWithASecurityTyped)
{
    Shoot(new CViewLimitedBuy, CViewLimitedBuy::kCode, "600000", "limit-buy");
    Shoot(new CViewLimitedBuy, CViewLimitedBuy::kCode, "113050", "limit-buy-bond");
    Shoot(new CViewLimitedSell, CViewLimitedSell::kCode, "000001", "limit-sell");
    Shoot(new CViewMarketPriceBuy, CViewMarketPriceBuy::kCode, "600000", "market-buy");
    Shoot(new CViewMarketPriceSell, CViewMarketPriceSell::kCode, "600000", "market-sell");
    Shoot(new CViewBuySell, CViewBuySell::ColumnIds(0).code, "600000", "paired");
    Shoot(new CTransferSharesOrSaleBackView, CTransferSharesOrSaleBackView::kCode, "113050", "conversion");
    Shoot(new CWarrantExerciseView, CWarrantExerciseView::kCode, "600000", "warrant");
    Shoot(new CPreAcceptOfferView(false), CPreAcceptOfferView::kCode, "000001", "tender-offer");
    Shoot(new CPreAcceptOfferView(true), CPreAcceptOfferView::kCode, "000001", "tender-release");
    Shoot(new CViewBatchBuy, CViewBatchBuy::kCode, "600000", "batch-buy");
    Shoot(new CViewBatchSell, CViewBatchSell::kCode, "600000", "batch-sell");
    Shoot(new CViewStarClosedBuy, CViewStarClosedBuy::kCode, "688001", "after-hours-buy");
    Shoot(new CViewStarClosedSell, CViewStarClosedSell::kCode, "688001", "after-hours-sell");
}

// The pre-placed order book with a share and a bond order, and the order dialog over it with the
// bond typed: "preembed-<dpi>.png" and "preembed-dialog-<dpi>.png".
TEST_F(OrderViewScreens, PreEmbedBookAndDialog)
{
    const int width = 1100 * host.dpi / 96;
    const int height = 420 * host.dpi / 96;
    parent.GetWidget()->resize(width, height);
    auto* book = new CViewPreEmbed;
    ASSERT_EQ(book->CreateUnder(&parent), TRUE);
    book->MoveWindow(0, 0, width, height);
    book->ShowWindow(SW_SHOW);
    auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        (void)PumpUntilOrCap([&] { return timer.elapsed() > 700; });
    };
    for (const char* code : {"600000", "113050"}) {
        presenter.RunNextDialog([&](CDialog& dialog) {
            dialog.GetWidget()->show();
            QTest::keyClicks(qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPreEmbed::kCode)), code);
            (void)PumpUntilOrCap([&] { return !dialog.GetDlgItemText(CDlgPreEmbed::kClose).empty(); });
            settle();
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPreEmbed::kQuantity))->setText("100");
            if (std::string(code) == "113050") {
                EXPECT_TRUE(dialog.GetWidget()->screen()->grabWindow(0).save(shots.folder + "/preembed-dialog-" +
                                                                             QString::number(host.dpi) + ".png"));
            }
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return IDOK;
        });
        qobject_cast<QPushButton*>(book->GetDlgItem(CViewPreEmbed::kAdd))->click();
    }
    book->List()->SetRowCheck(0, true);
    settle();
    EXPECT_TRUE(parent.GetWidget()->screen()->grabWindow(0).save(shots.folder + "/preembed-" +
                                                                 QString::number(host.dpi) + ".png"));
    book->Close();
}

// The pre-placed order book against the peer: two orders entered in the order dialog with the
// security information the peer answers, both sent in one batch and accepted by the counter,
// so the summary's OK leaves the book and its file empty.
class PreEmbedAgainstThePeer : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        makeBuyView = false;
        LimitBuyAgainstThePeer::SetUp();
    }
};

TEST_F(PreEmbedAgainstThePeer, TwoOrdersAddedAndSubmittedLeaveTheBookEmpty)
{
    auto* book = new CViewPreEmbed;
    ASSERT_EQ(book->CreateUnder(&parent), TRUE);
    for (const char* quantity : {"100", "200"}) {
        presenter.RunNextDialog([&](CDialog& dialog) {
            QTest::keyClicks(qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPreEmbed::kCode)), "600000");
            // The quote gives the new order the last price.
            if (!PumpUntilOrCap([&] {
                    return dialog.GetDlgItemText(CDlgPreEmbed::kName) == "浦发银行" &&
                           dialog.GetDlgItemText(CDlgPreEmbed::kPrice) == "10.52";
                })) {
                ADD_FAILURE() << dialog.GetDlgItemText(CDlgPreEmbed::kName) << " "
                              << dialog.GetDlgItemText(CDlgPreEmbed::kPrice);
                return IDCANCEL;
            }
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPreEmbed::kQuantity))->setText(quantity);
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return IDCANCEL;
        });
        qobject_cast<QPushButton*>(book->GetDlgItem(CViewPreEmbed::kAdd))->click();
    }
    ASSERT_EQ(book->Book()->Entries().size(), 2u);
    EXPECT_EQ(pre_embed::Text(book->Book()->Entries()[1].record.secuid), "A100200300");
    EXPECT_EQ(std::filesystem::file_size(book->Book()->FilePath()), 240u);

    qobject_cast<QPushButton*>(book->GetDlgItem(CViewPreEmbed::kSelectAll))->click();
    presenter.RunNextDialog([](CDialog&) { return IDOK; });  // the batch's confirmation
    presenter.AnswerNextBox(IDOK);                           // the summary: refresh
    qobject_cast<QPushButton*>(book->GetDlgItem(CViewPreEmbed::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(
        presenter.Boxes().back().text,
        "预埋单交易已提交，总共交易次数2，已提交成功次数2，\r\n\r\n是否需要刷新？（点\"确定\"刷新，点\"取消\"不刷新）");
    EXPECT_EQ(peer->AcceptedOrderCount(), 2u);
    EXPECT_TRUE(book->Book()->Entries().empty());
    EXPECT_EQ(std::filesystem::file_size(book->Book()->FilePath()), 0u);
    book->Close();
}

// The batch and after-hours views against the peer: the counter takes every order of a batch
// (or refuses or ignores the ones the test names) and the after-hours orders with their flags.
class SpecialOrdersAgainstThePeer : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        makeBuyView = false;
        LimitBuyAgainstThePeer::SetUp();
    }
    template <class View> View* Open()
    {
        auto* made = new View;
        opened = made;
        EXPECT_EQ(made->CreateUnder(&parent), TRUE);
        made->MoveWindow(0, 0, 1100, 480);
        made->ShowWindow(SW_SHOW);
        return made;
    }
    void TearDown() override
    {
        if (opened != nullptr)
            opened->Close();
        LimitBuyAgainstThePeer::TearDown();
    }
    QLineEdit* OpenedEdit(int id) const { return qobject_cast<QLineEdit*>(opened->GetDlgItem(id)); }
    std::vector<std::string> Orders() const
    {
        std::vector<std::string> orders;
        for (const auto& received : peer->Received())
            if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=410411&", 0) == 0)
                orders.emplace_back(RequestTextOf(received.body));
        return orders;
    }

    COrderViewBase* opened = nullptr;
};

TEST_F(SpecialOrdersAgainstThePeer, BatchBuyOfTenFiftyInHundredsSendsElevenOrdersAndOneSummary)
{
    using B = CViewBatchBuy;
    auto* batch = Open<CViewBatchBuy>();
    QTest::keyClicks(OpenedEdit(B::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return batch->GetDlgItemText(B::kMaximum) == "17500"; }))
        << batch->GetDlgItemText(B::kMaximum);
    EXPECT_EQ(batch->GetDlgItemText(B::kPrice), "10.53");
    OpenedEdit(B::kPerOrder)->setText("100");
    OpenedEdit(B::kTotal)->setText("1050");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(batch->GetDlgItem(B::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, "批量买入交易已提交，总共交易次数11，已提交成功次数11\r\n");
    EXPECT_EQ(peer->AcceptedOrderCount(), 11u);
    const std::vector<std::string> orders = Orders();
    ASSERT_EQ(orders.size(), 11u);
    EXPECT_NE(orders.back().find(",600000,0B,10.53,50,0,"), std::string::npos) << orders.back();
    EXPECT_EQ(batch->GetDlgItemText(B::kCode), "");
}

TEST_F(SpecialOrdersAgainstThePeer, ARefusedOrderGivesTheSummaryItsReason)
{
    using B = CViewBatchBuy;
    peer->ScriptOrder(2, {false, "可用资金不足"});
    auto* batch = Open<CViewBatchBuy>();
    QTest::keyClicks(OpenedEdit(B::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return batch->GetDlgItemText(B::kMaximum) == "17500"; }));
    OpenedEdit(B::kPerOrder)->setText("100");
    OpenedEdit(B::kTotal)->setText("300");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(batch->GetDlgItem(B::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "批量买入交易已提交，总共交易次数3，已提交成功次数2\r\n"
                                         "证券系统返回的可能原因：可用资金不足 \r\n");
    EXPECT_EQ(peer->AcceptedOrderCount(), 2u);
}

TEST_F(SpecialOrdersAgainstThePeer, AnUnansweredOrderHoldsTheSubmitUntilCloseCancelsIt)
{
    using B = CViewBatchBuy;
    peer->ScriptOrder(1, {true, {}});
    auto* batch = Open<CViewBatchBuy>();
    QTest::keyClicks(OpenedEdit(B::kCode), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return batch->GetDlgItemText(B::kMaximum) == "17500"; }));
    OpenedEdit(B::kPerOrder)->setText("100");
    OpenedEdit(B::kTotal)->setText("200");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    qobject_cast<QPushButton*>(batch->GetDlgItem(B::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return peer->AcceptedOrderCount() == 1; }));
    ASSERT_TRUE(PumpUntilOrCap([&] {
        const auto& items = static_cast<CBatchOrderView*>(batch)->Batch().Items();
        return items.size() == 2 && items[1].requestId == 0;
    }));
    EXPECT_NE(static_cast<CBatchOrderView*>(batch)->Batch().Items()[0].requestId, 0u);
    EXPECT_FALSE(batch->GetDlgItem(B::kSubmit)->isEnabled());
    batch->Close();
    opened = nullptr;
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(SpecialOrdersAgainstThePeer, AfterHoursBuyStartsAtTheFixedPriceAndSendsThreeM)
{
    using A = CViewStarClosedBuy;
    auto* buyAfterHours = Open<CViewStarClosedBuy>();
    QTest::keyClicks(OpenedEdit(A::kCode), "688001");
    // The fixed price (38.4567 cut to 38.45) gives way to the first quote's best ask.
    ASSERT_TRUE(PumpUntilOrCap([&] { return buyAfterHours->GetDlgItemText(A::kPrice) == "38.46"; }))
        << buyAfterHours->GetDlgItemText(A::kPrice);
    ASSERT_TRUE(PumpUntilOrCap([&] { return buyAfterHours->GetDlgItemText(A::kMaximum) == "4800"; }));
    QTest::keyClicks(OpenedEdit(A::kQuantity), "200");
    EXPECT_EQ(buyAfterHours->GetDlgItemText(CStarClosedOrderView::kHint), "200股  金额：7692.00元");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(buyAfterHours->GetDlgItem(A::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    const std::vector<std::string> orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_NE(orders[0].find(";1,A100200300,100200300,688001,3m,38.46,200,0,"), std::string::npos) << orders[0];
}

// The paired view: an order from its buy column is taken, and the funds and positions it asks
// again afterwards are answered (the error box of an unanswered request would fail the test).
class PairedViewAgainstThePeer : public LimitBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        makeBuyView = false;
        LimitBuyAgainstThePeer::SetUp();
        if (HasFatalFailure())
            return;
        paired = new CViewBuySell;
        ASSERT_EQ(paired->CreateUnder(&parent), TRUE);
        paired->MoveWindow(0, 0, 1100, 480);
        paired->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (paired != nullptr)
            paired->Close();
        LimitBuyAgainstThePeer::TearDown();
    }

    CViewBuySell* paired = nullptr;
};

TEST_F(PairedViewAgainstThePeer, AnOrderIsTakenAndTheFundsAndPositionsAskedAgainAreAnswered)
{
    const SPairedColumnIds& ids = CViewBuySell::ColumnIds(0);
    QTest::keyClicks(qobject_cast<QLineEdit*>(paired->GetDlgItem(ids.code)), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return paired->GetDlgItemText(ids.maximum) == "17500"; }));
    QTest::keyClicks(qobject_cast<QLineEdit*>(paired->GetDlgItem(ids.quantity)), "100");
    const std::size_t positionsAsked = Requests("410504");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(paired->GetDlgItem(ids.submit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text.rfind(" 委托成功：", 0), 0u) << presenter.Boxes().back().text;

    // The peer answers in order: once a later request of ours is answered, the refreshes were.
    ASSERT_TRUE(PumpUntilOrCap([&] { return Requests("410504") > positionsAsked; }));
    const std::size_t boxes = presenter.Boxes().size();
    ASSERT_TRUE(AwaitEarlierAnswers());
    EXPECT_EQ(presenter.Boxes().size(), boxes);
}

// A buy from the left column lowers the funds; the linked sell column, which keeps its security,
// shows the lowered funds and asks its maximum again rather than keep the figures from before.
TEST_F(PairedViewAgainstThePeer, TheColumnAnOrderLeavesStandingRefreshesItsFundsAndMaximum)
{
    const SPairedColumnIds& buyIds = CViewBuySell::ColumnIds(0);
    const SPairedColumnIds& sellIds = CViewBuySell::ColumnIds(1);
    QTest::keyClicks(qobject_cast<QLineEdit*>(paired->GetDlgItem(buyIds.code)), "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] {
        return paired->GetDlgItemText(buyIds.maximum) == "17500" && !paired->GetDlgItemText(sellIds.maximum).empty();
    }));
    EXPECT_EQ(paired->GetDlgItemText(sellIds.code), "600000");
    const std::string fundsBefore = paired->GetDlgItemText(sellIds.funds);
    ASSERT_FALSE(fundsBefore.empty());
    const double price = std::atof(paired->GetDlgItemText(buyIds.price).c_str());
    ASSERT_GT(price, 0.0);
    const std::size_t maximaAsked = Requests("410410");

    QTest::keyClicks(qobject_cast<QLineEdit*>(paired->GetDlgItem(buyIds.quantity)), "100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(paired->GetDlgItem(buyIds.submit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(peer->AcceptedOrderCount(), 1u);

    EXPECT_TRUE(PumpUntilOrCap([&] {
        return std::abs(std::atof(fundsBefore.c_str()) - std::atof(paired->GetDlgItemText(sellIds.funds).c_str()) -
                        price * 100) < 1.0;
    })) << fundsBefore
        << " " << paired->GetDlgItemText(sellIds.funds);
    EXPECT_TRUE(PumpUntilOrCap([&] { return Requests("410410") > maximaAsked; }));
    EXPECT_EQ(paired->GetDlgItemText(sellIds.code), "600000");
    // The column the order emptied stays empty: no code, no figures.
    EXPECT_EQ(paired->GetDlgItemText(buyIds.code), "");
    EXPECT_EQ(paired->GetDlgItemText(buyIds.funds), "");
    EXPECT_EQ(paired->GetDlgItemText(buyIds.maximum), "");
}

// The investor buys from the left column with the keyboard: when the order's box closes the
// focus goes back into that column, which the order emptied. The security asked again for the
// sell column is that column's: the emptied column keeps no name, price, funds or maximum of
// it, and the sell column shows its security with the funds the order left.
TEST_F(PairedViewAgainstThePeer, TheColumnAnOrderEmptiedStaysEmptyWhenTheFocusReturnsToIt)
{
    const SPairedColumnIds& buyIds = CViewBuySell::ColumnIds(0);
    const SPairedColumnIds& sellIds = CViewBuySell::ColumnIds(1);
    auto* buyCode = qobject_cast<QLineEdit*>(paired->GetDlgItem(buyIds.code));
    QTest::keyClicks(buyCode, "600000");
    ASSERT_TRUE(PumpUntilOrCap([&] {
        return paired->GetDlgItemText(buyIds.maximum) == "17500" && !paired->GetDlgItemText(sellIds.maximum).empty();
    }));
    const std::string fundsBefore = paired->GetDlgItemText(sellIds.funds);
    const std::size_t securityAsked = Requests("410203");
    auto* quantity = qobject_cast<QLineEdit*>(paired->GetDlgItem(buyIds.quantity));
    quantity->setFocus();
    QTest::keyClicks(quantity, "100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(paired->GetDlgItem(buyIds.submit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(peer->AcceptedOrderCount(), 1u);
    // The box has closed: the keyboard is back in the buy column.
    paired->GetWidget()->activateWindow();
    buyCode->setFocus();
    ASSERT_EQ(paired->ActiveColumn(), 0);

    ASSERT_TRUE(PumpUntilOrCap([&] { return Requests("410203") > securityAsked; }));
    ASSERT_TRUE(PumpUntilOrCap([&] { return paired->GetDlgItemText(sellIds.funds) != fundsBefore; }))
        << paired->GetDlgItemText(sellIds.funds);
    ASSERT_TRUE(AwaitEarlierAnswers());
    ASSERT_TRUE(AwaitEarlierAnswers());
    for (const int id : {buyIds.code, buyIds.name, buyIds.price, buyIds.funds, buyIds.maximum})
        EXPECT_EQ(paired->GetDlgItemText(id), "") << id;
    EXPECT_EQ(paired->GetDlgItemText(sellIds.code), "600000");
    EXPECT_EQ(paired->GetDlgItemText(sellIds.name), "浦发银行");
    EXPECT_NE(paired->GetDlgItemText(sellIds.maximum), "");
}

// A fresh install as scripts/run.sh lays it out: no risk-tip file until the login brings it, and
// then every buy road takes an order.
class FreshInstallAgainstThePeer : public SpecialOrdersAgainstThePeer {
protected:
    void SetUp() override
    {
        freshInstall = true;
        SpecialOrdersAgainstThePeer::SetUp();
    }
    // Types the code, fills the form once the security's maximum came, submits and confirms; the
    // box that follows the counter's answers, once it took orders in all.
    std::string Submit(int code, int maximum, int submit, std::size_t orders, const std::function<void()>& fill)
    {
        QTest::keyClicks(OpenedEdit(code), "600000");
        EXPECT_TRUE(PumpUntilOrCap([&] { return !opened->GetDlgItemText(maximum).empty(); }));
        fill();
        const std::size_t boxes = presenter.Boxes().size();
        presenter.RunNextDialog([](CDialog&) { return IDOK; });
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(opened->GetDlgItem(submit))->click();
        EXPECT_TRUE(
            PumpUntilOrCap([&] { return peer->AcceptedOrderCount() >= orders && presenter.Boxes().size() > boxes; }));
        return presenter.Boxes().size() > boxes ? presenter.Boxes().back().text : std::string();
    }
    void Type(int id, const char* text) const { OpenedEdit(id)->setText(text); }
};

TEST_F(FreshInstallAgainstThePeer, TheLoginBringsTheRiskTipsAndEveryBuyViewTakesAnOrder)
{
    const SRiskTipSettings& tips = stock->GetRiskTipSettings();
    EXPECT_TRUE(tips.Complete());
    const std::string accepted = " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。";

    (void)Open<CViewLimitedBuy>();
    EXPECT_EQ(Submit(V::kCode, V::kMaximum, V::kSubmit, 1, [&] { Type(V::kQuantity, "100"); }), accepted);
    opened->Close();

    using M = CViewMarketPriceBuy;
    (void)Open<CViewMarketPriceBuy>();
    EXPECT_EQ(Submit(M::kCode, M::kMaximum, M::kSubmit, 2, [&] { Type(M::kQuantity, "100"); }),
              " 委托成功：\r\n 委托序号：1007 \r\n 合同编号：1007 \r\n 委托批号：0 。");
    opened->Close();

    (void)Open<CViewBuySell>();
    const SPairedColumnIds& left = CViewBuySell::ColumnIds(0);
    EXPECT_EQ(Submit(left.code, left.maximum, left.submit, 3, [&] { Type(left.quantity, "100"); }),
              " 委托成功：\r\n 委托序号：1008 \r\n 合同编号：1008 \r\n 委托批号：0 。");
    opened->Close();

    using B = CViewBatchBuy;
    (void)Open<CViewBatchBuy>();
    EXPECT_EQ(Submit(B::kCode, B::kMaximum, B::kSubmit, 5,
                     [&] {
                         Type(B::kPerOrder, "100");
                         Type(B::kTotal, "200");
                     }),
              "批量买入交易已提交，总共交易次数2，已提交成功次数2\r\n");
    EXPECT_EQ(peer->AcceptedOrderCount(), 5u);
    for (const auto& box : presenter.Boxes())
        EXPECT_EQ(box.text.find("RiskTipInfo"), std::string::npos) << box.text;
}

}  // namespace
