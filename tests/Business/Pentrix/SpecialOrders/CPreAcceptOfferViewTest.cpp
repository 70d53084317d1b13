/*
 * Plays the server and the user against the tender offer view, in its declaration form (false) and
 * its release form (true). Setting a code makes the view ask for the security, whose answer makes
 * it ask for the maximum quantity; a submit then goes through a confirmation box to the order. The
 * tests find each request in the manager's record and send the answer back as a window message
 * carrying that request's id. Box answers are queued before the action that opens the box.
 */
#include "Business/Pentrix/SpecialOrders/CPreAcceptOfferView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Services/Settings/SListColCfg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using reqdata_test::Event;
using reqdata_test::TextAnswer;
using OfferView = CPreAcceptOfferView;

// The order views' manager (Shanghai, Shenzhen and Beijing shareholders) with the offer list's
// columns and the exports.
class OfferManager final : public order_view_test::OrderViewManager {
public:
    OfferManager()
    {
        // The last text of each column is the field name used in the offer answers, such as
        // "stkcode" in "market,stkcode,tendererid;".
        columns.items = {{"市场", 60, 0, 0, "", "market"},
                         {"证券代码", 80, 0, 0, "", "stkcode"},
                         {"收购人代码", 80, 0, 0, "", "tendererid"}};
    }
    SListColCfg* GetListColumnConfig(const char* path) override
    {
        // Hands out a pointer to the member, so the manager has to outlive the view that reads the
        // columns.
        paths.emplace_back(path);
        return &columns;
    }
    int ExportData(const char* name, int rows, int columnCount, ExportCellTextFunction cell, void* context) override
    {
        // Samples three cells as proof of the layout: row 0 holds the headings and the offers
        // start at row 1. Two offers thus export as 3x3, with cell (0,1) the code heading, (1,0)
        // the first offer's market name and (1,2) its acquirer.
        exported = std::string(name) + ":" + std::to_string(rows) + "x" + std::to_string(columnCount) + ":" +
                   cell(context, 0, 1) + "," + cell(context, 1, 0) + "," + cell(context, 1, 2);
        return 1;
    }

    SListColCfg columns;
    std::vector<std::string> paths;
    std::string exported;
};

// Holds a view under a shown parent window. The manager is registered before a view is made, and
// TearDown closes the view before the members, the parent and the manager among them, are
// destroyed.
class TenderOffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<order_view_test::PluginWithRiskTips>();
        SetPentrixManager(&manager);
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(900, 400);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
    }
    void Make(bool release)
    {
        view = new OfferView(release);
        ASSERT_EQ(view->CreateUnder(&parent), TRUE);
        view->MoveWindow(0, 0, 900, 400);
    }
    // Answers the latest request of that function, with its id. When one answer makes the view
    // send the same function again, the next call answers that new request, which is how the offer
    // pages are fed one after the other.
    void Answer(const std::string& function, const std::string& table)
    {
        const reqdata_test::SentRequest* request = manager.Last(function);
        ASSERT_NE(request, nullptr) << function;
        Deliver(*TextAnswer(request->id, view->GetSafeHwnd(), function, table));
    }
    // The event is passed by address-like parameter and belongs to the caller, so it has to be
    // handled before this call returns; the tests check the view straight afterwards.
    void Deliver(const Event& event) { (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param()); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(view->GetDlgItem(id)); }
    std::string Text(int id) { return view->GetDlgItemText(id); }
    // Walks a code through both of its answers: the security (410203), then the maximum (410614
    // for Beijing, 410410 otherwise). The branch asks whether the test has sent any 410614 so far,
    // so once a Beijing code was entered, later calls answer 410614 too.
    void EnterCode(const std::string& code, const std::string& security, const std::string& maximum = "500")
    {
        Edit(OfferView::kCode)->setText(QString::fromStdString(code));
        Answer("410203", security);
        const bool beijing = manager.Last("410614") != nullptr;
        Answer(beijing ? "410614" : "410410", "maxstkqty;" + maximum + ";");
    }

    ScriptedPresenter presenter;
    std::unique_ptr<order_view_test::PluginWithRiskTips> plugin;
    OfferManager manager;
    CWidgetWnd parent;
    OfferView* view = nullptr;
};

// A header of field names, then one row: market 1, code 600100, its name, type 0 and the fixed
// price 8.88 that comes back in the maximum request.
const std::string kShanghaiStock = "market,stkcode,stkname,stktype,fixprice;1,600100,同方股份,0,8.88;";

TEST_F(TenderOffer, DeclarationListsBothMarketsTakesTheAcquirerAndSendsTheGoldenOrder)
{
    Make(false);
    // The four characters ";B,;" close the text, so Beijing is the first market asked. Its answer
    // triggers the next request, for market 0.
    EXPECT_EQ(manager.Last("411553")->text.find(";B,;"), manager.Last("411553")->text.size() - 4);
    Answer("411553", "market,stkcode,tendererid;B,830001,100001;");
    ASSERT_NE(manager.Last("411553")->text.find(";0,;"), std::string::npos);
    Answer("411553", "market,stkcode,tendererid;1,600100,100002;");
    EXPECT_EQ(view->OfferList()->GetItemCount(), 2);
    // CellText counts the heading as row 0, so row 2 is the second offer, the one from the second
    // page.
    EXPECT_EQ(view->CellText(2, 0), "沪A");
    EXPECT_EQ(view->EmptyListText(), nullptr);
    ASSERT_TRUE(view->ExportEnabled());
    view->Export();
    EXPECT_EQ(manager.exported, "要约收购信息查询:3x3:证券代码,北京,100001");

    EnterCode("600100", kShanghaiStock);
    EXPECT_EQ(Text(OfferView::kName), "同方股份");
    // Nobody typed the acquirer: it is taken from the listed offer with the same code, 600100 with
    // 100002.
    EXPECT_EQ(Text(OfferView::kAcquirer), "100002");
    // Y marks a declaration here; the release form sends E in the same place.
    EXPECT_NE(manager.Last("410410")->text.find(";1,A123456789,880001,600100,Y,8.88;"), std::string::npos)
        << manager.Last("410410")->text;
    EXPECT_EQ(Text(OfferView::kQuantity), "500");

    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text,
              "你确定要进行要约申报 600100 吗？\r\n\r\n股东代码：A123456789\r\n预售数量：500股\r\n\r\n");
    const reqdata_test::SentRequest* order = manager.Last("410411");
    ASSERT_NE(order, nullptr);
    // Matched against the header, the row reads bsflag 0Y, an empty price, qty 500, ordergroup 0
    // and, after three empty fields, the acquirer 100002 in remark. The order of the fields is
    // fixed by the header, so a field added or moved shifts the values.
    EXPECT_EQ(order->text, "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                           "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                           "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                           "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                           "1,A123456789,880001,600100,0Y,,500,0,,,,100002,,,,,,,,,,,,,,,,,,;");
    ASSERT_EQ(order->body.size(), order->text.size() + 728);

    presenter.AnswerNextBox(IDOK);
    Answer("410411", "ordersno;A77;");
    EXPECT_EQ(presenter.Boxes().back().text, "要约申报已提交，合同号是：A77 \r\n");
}

TEST_F(TenderOffer, EmptyOfferListSaysSoAndCannotBeExported)
{
    Make(false);
    // Both pages have to come back empty before the view says that there are no offers.
    Answer("411553", "market,stkcode,tendererid;");
    Answer("411553", "market,stkcode,tendererid;");
    ASSERT_NE(view->EmptyListText(), nullptr);
    EXPECT_EQ(view->EmptyListText()->text().toStdString(), OfferView::kEmptyListText);
    EXPECT_FALSE(view->ExportEnabled());
    // Called directly, past the disabled state: the export itself also does nothing, and the
    // manager records no call.
    view->Export();
    EXPECT_EQ(manager.exported, "");
}

TEST_F(TenderOffer, ReleaseNeverListsOffersAndAsksTheAcquirerOutsideBeijing)
{
    Make(true);
    EXPECT_EQ(manager.Last("411553"), nullptr);
    EXPECT_TRUE(view->OfferList()->isHidden());
    EXPECT_EQ(Text(OfferView::kQuantityCaption), "解除数量：");
    EnterCode("600100", kShanghaiStock, "300");
    EXPECT_NE(manager.Last("410410")->text.find(",600100,E,8.88;"), std::string::npos);
    // Without an offer list there is nothing to take the acquirer from, so the release refuses
    // until it is typed. The confirmation then names it, which the declaration's does not.
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入收购人代码！");
    Edit(OfferView::kAcquirer)->setText("100002");
    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text,
              "你确定要进行要约解除 600100 "
              "吗？\r\n\r\n股东代码：A123456789\r\n收购人代码：100002\r\n解除数量：300股\r\n\r\n");
    EXPECT_NE(manager.Last("410411")->text.find(";1,A123456789,880001,600100,0E,,300,0,,,,100002,"), std::string::npos);
}

TEST_F(TenderOffer, BeijingDisablesTheAcquirerAndUsesTheOverTheCounterFunctions)
{
    Make(true);
    EnterCode("830001", "market,stkcode,stkname,stktype,fixprice;B,830001,北证甲,0,5;", "1000");
    EXPECT_FALSE(Edit(OfferView::kAcquirer)->isEnabled());
    EXPECT_NE(manager.Last("410614")->text.find(";B,B000000001,880001,830001,E,5;"), std::string::npos);
    // Only the confirmation is answered: with the field disabled, an empty acquirer does not stop
    // the order. It goes out as 410611, and 410411 is never sent.
    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    ASSERT_NE(manager.Last("410611"), nullptr);
    EXPECT_EQ(manager.Last("410411"), nullptr);
}

TEST_F(TenderOffer, SpinStepsByTypeAndDropsToZeroBelowTheMinimum)
{
    Make(true);
    struct Case {
        const char* stktype;
        const char* start;
        int direction;
        const char* result;
    };
    // Type W starts at 200 and moves by 1; type 0 starts at 100 and moves by 100. Down from 200
    // for W would be 199, and down from 150 for type 0 would be 50; both fall under their minimum
    // and give 0 instead.
    const Case cases[] = {
        {"W", "", 1, "200"}, {"W", "200", 1, "201"},  {"W", "200", -1, "0"},
        {"0", "", 1, "100"}, {"0", "300", -1, "200"}, {"0", "150", -1, "0"},
    };
    for (const Case& c : cases) {
        // Setting the same text again is no change for a QLineEdit, so the code is emptied first;
        // otherwise the next case would ask for no security and keep the type before.
        Edit(OfferView::kCode)->clear();
        EnterCode("600100", std::string("market,stkcode,stkname,stktype,fixprice;1,600100,甲,") + c.stktype + ",1;");
        // Set after EnterCode, because the maximum's answer fills this field too.
        Edit(OfferView::kQuantity)->setText(c.start);
        dynamic_cast<COrderSpin*>(view->GetDlgItem(OfferView::kQuantitySpin))->Step(c.direction);
        EXPECT_EQ(Text(OfferView::kQuantity), c.result) << c.stktype << " " << c.start;
    }
}

TEST_F(TenderOffer, SubmitRefusalsAndAnswersInTheViewsOwnWords)
{
    Make(true);
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入完整的股票代码！");
    EnterCode("600100", kShanghaiStock, "");
    // Gets past the acquirer check, so that the quantity's refusal is the one reached.
    Edit(OfferView::kAcquirer)->setText("1");
    Edit(OfferView::kQuantity)->setText("");
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入解除预受数量！");
    // Eleven digits are refused as a quantity, and the field is emptied along with the refusal.
    Edit(OfferView::kQuantity)->setText("12345678901");
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入合理的解除预受数量！");
    EXPECT_EQ(Text(OfferView::kQuantity), "");

    // An order's time-out and a maximum's error in the view's words.
    Edit(OfferView::kQuantity)->setText("100");
    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    // Slot 0 holds the order's id while it is out and goes back to 0 once the time-out has been
    // handled.
    const unsigned orderId = view->RequestIds()[0];
    ASSERT_NE(orderId, 0u);
    presenter.AnswerNextBox(IDOK);
    Deliver(Event(KyvernEventTimeout, orderId, view->GetSafeHwnd(), RequestKindTextTable, {}));
    EXPECT_EQ(presenter.Boxes().back().text, "委托请求超时！");
    EXPECT_EQ(view->RequestIds()[0], 0u);
}

// One order per press: a press before the order's outcome sends nothing; the refusal lets the
// next press send.
TEST_F(TenderOffer, TwoPressesBeforeTheOutcomeSendOneOrder)
{
    Make(false);
    EnterCode("600100", kShanghaiStock);
    // Counts in the whole record, since Last would show the same order whether one or two were
    // sent. Searching with rfind from position 0 matches only at the start of the text.
    auto orders = [this] {
        std::size_t count = 0;
        for (const reqdata_test::SentRequest& request : manager.sent)
            count += request.text.rfind("FUN=410411&", 0) == 0;
        return count;
    };
    auto* submit = qobject_cast<QPushButton*>(view->GetDlgItem(OfferView::kSubmit));
    presenter.AnswerNextBox(IDYES);
    submit->click();
    view->OnSubmit();  // the button is held off; the press's own path still runs (its box fails)
    ASSERT_EQ(orders(), 1u);
    EXPECT_FALSE(submit->isEnabled());
    presenter.AnswerNextBox(IDOK);
    // The refusal ends the order, which enables the button again and lets the second order
    // through.
    Deliver(*reqdata_test::ErrorAnswer(view->RequestIds()[0], view->GetSafeHwnd(), "股份不足"));
    EXPECT_TRUE(submit->isEnabled());
    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    EXPECT_EQ(orders(), 2u);
}

TEST_F(TenderOffer, TypedNonDigitsAreCutWithANoticeAndShortCodesClearTheFields)
{
    Make(true);
    EnterCode("600100", kShanghaiStock, "300");
    for (const int id : {OfferView::kAcquirer, OfferView::kQuantity}) {
        presenter.AnswerNextBox(IDOK);
        // The text is cut at the first character that is no digit: "12a4" gives "12", not "124".
        Edit(id)->setText("12a4");
        EXPECT_EQ(Text(id), "12") << id;
        EXPECT_EQ(presenter.Boxes().back().text, "请输入数字！");
    }
    presenter.AnswerNextBox(IDOK);
    // The cut leaves five digits, which is no whole code, so the name, the quantity and even the
    // typed acquirer are emptied.
    Edit(OfferView::kCode)->setText("60010x");
    EXPECT_EQ(Text(OfferView::kCode), "60010");
    EXPECT_EQ(Text(OfferView::kName), "");
    EXPECT_EQ(Text(OfferView::kQuantity), "");
    EXPECT_EQ(Text(OfferView::kAcquirer), "");
}

TEST_F(TenderOffer, AnotherWholeCodeKeepsNoFigureOfTheCodeBefore)
{
    Make(false);
    Answer("411553", "market,stkcode,tendererid;B,830001,100001;");
    Answer("411553", "market,stkcode,tendererid;1,600100,100002;0,000002,100003;");
    EnterCode("600100", kShanghaiStock, "500");
    ASSERT_EQ(Text(OfferView::kAvailable), "500");
    // A double-clicked offer writes its whole code: until its answers come nothing of 600100
    // stays, then the fields are its own.
    emit view->OfferList()->RowDoubleClicked(2, 0);
    ASSERT_EQ(Text(OfferView::kCode), "000002");
    for (const int id : {OfferView::kAvailable, OfferView::kQuantity, OfferView::kName, OfferView::kAcquirer})
        EXPECT_EQ(Text(id), "") << id;
    Answer("410203", "market,stkcode,stkname,stktype,fixprice;0,000002,万科A,0,9.99;");
    Answer("410410", "maxstkqty;1200;");
    EXPECT_EQ(Text(OfferView::kAvailable), "1200");
    EXPECT_EQ(Text(OfferView::kAcquirer), "100003");
}

// A code emptied while its security or its maximum is still out: what answers later fills
// nothing of the emptied fields and asks nothing more.
TEST_F(TenderOffer, AnswersAfterTheCodeWasEmptiedFillNothing)
{
    Make(false);
    Edit(OfferView::kCode)->setText("600100");
    Edit(OfferView::kCode)->clear();
    // The answer still carries the old request's id. It must neither fill the name nor start the
    // request for the maximum.
    Answer("410203", kShanghaiStock);
    EXPECT_EQ(Text(OfferView::kName), "");
    EXPECT_EQ(manager.Last("410410"), nullptr);

    Edit(OfferView::kCode)->setText("600100");
    // The second round goes one step further: the security is taken, and the code is emptied while
    // the maximum is out.
    Answer("410203", kShanghaiStock);
    ASSERT_EQ(Text(OfferView::kName), "同方股份");
    Edit(OfferView::kCode)->clear();
    Answer("410410", "maxstkqty;500;");
    for (const int id : {OfferView::kAvailable, OfferView::kQuantity, OfferView::kName})
        EXPECT_EQ(Text(id), "") << id;
}

TEST_F(TenderOffer, AFailedOfferPageGoesOnWithTheNextMarketAndShowsTheServersText)
{
    Make(false);
    presenter.AnswerNextBox(IDOK);
    // The error belongs to the Beijing page. Its text is shown as it came, and market 0 is still
    // asked, so one failing market does not hide the other's offers.
    Deliver(*reqdata_test::ErrorAnswer(manager.Last("411553")->id, view->GetSafeHwnd(), "北京市场暂停"));
    EXPECT_EQ(presenter.Boxes().back().text, "北京市场暂停");
    ASSERT_NE(manager.Last("411553")->text.find(";0,;"), std::string::npos);
    Answer("411553", "market,stkcode,tendererid;0,000002,100003;");
    EXPECT_EQ(view->OfferList()->GetItemCount(), 1);

    // An order's error names the server's reason and leaves the fields.
    EnterCode("000002", "market,stkcode,stkname,stktype,fixprice;0,000002,乙,0,1;", "400");
    presenter.AnswerNextBox(IDYES);
    view->OnSubmit();
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(manager.Last("410411")->id, view->GetSafeHwnd(), "超出可用"));
    EXPECT_EQ(presenter.Boxes().back().text, "已提交，证券系统返回的原因：\r\n超出可用");
    // The quantity stays, so the user can correct it and submit again.
    EXPECT_EQ(Text(OfferView::kQuantity), "400");
}

TEST_F(TenderOffer, CloseCancelsEveryRequestStillOut)
{
    Make(false);  // the offers are asked
    Edit(OfferView::kCode)->setText("600100");
    Answer("410203", kShanghaiStock);  // the maximum is asked
    // Slot 0 is empty because no order was sent; slots 2 and 3 hold the two requests still out.
    // Close cancels these two, in slot order, and passes no zero id on.
    const std::array<unsigned, 4> ids = view->RequestIds();
    EXPECT_EQ(ids[0], 0u);
    EXPECT_NE(ids[2], 0u);
    EXPECT_NE(ids[3], 0u);
    view->Close();
    // Keeps TearDown from closing the view a second time.
    view = nullptr;
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{ids[2], ids[3]}));
}

}  // namespace
