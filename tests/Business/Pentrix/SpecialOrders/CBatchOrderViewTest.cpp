/*
 * Drives the batch buy and sell views through a recording request manager and a scripted message
 * presenter. A test enters a security, answers the queries this causes, submits a total with a
 * per-order quantity, and then inspects the single orders sent. Answers, refusals or time-outs are
 * fed back order by order until the batch ends in one summary box. The side is a flag that must be
 * set before the view is made, and box answers must be scripted before the step that shows the
 * box.
 */
#include "Business/Pentrix/SpecialOrders/CBatchOrderView.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchSell.h"
#include "Platform/VirtualKeys.h"
#include "support/FakeClockScope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace order_view_test;
using reqdata_test::ErrorAnswer;
using reqdata_test::SentRequest;
using reqdata_test::Timeout;
using B = CViewBatchBuy;
using S = CViewBatchSell;
using V = CBatchOrderView;

// The first number counts the orders sent, the second those accepted; each reason for a failure
// follows on the second line.
constexpr const char* kSummaryOfThree = "批量买入交易已提交，总共交易次数3，已提交成功次数2\r\n"
                                        "证券系统返回的可能原因：可用资金不足 \r\n";

// What a batch view's tests share: the form's ids by side, entering a security with its quote
// and maximum, and the orders sent.
class BatchView : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override
    {
        // The two views are different types, so one branch is cast to the base to give the
        // conditional a common type.
        return buying ? static_cast<COrderViewBase*>(new CViewBatchBuy) : new CViewBatchSell;
    }
    V* View() const { return As<V>(); }
    int TotalId() const { return buying ? int{B::kTotal} : int{S::kTotal}; }
    int SubmitId() const { return buying ? int{B::kSubmit} : int{S::kSubmit}; }
    QPushButton* SubmitButton() { return Item<QPushButton>(SubmitId()); }

    // Types the code and answers its security, its first quote (which fills the price) and the
    // maximum that quote asks for.
    void EnterSecurity(const SSecurity& security, const std::string& maximum = "100000")
    {
        // Clearing first makes the new text a change even if the same code is already in the edit;
        // QLineEdit signals nothing when the text stays the same.
        Edit(V::kCode)->clear();
        Edit(V::kCode)->setText(QString::fromStdString(security.code));
        Answer("410203", security.Table());
        AnswerQuote(10.53f, 10.52f, 10.5f, 10.48f);
        Answer("410410", "maxstkqty;" + maximum + ";");
    }
    // Fills the quantities and submits with the confirmation answered as confirmAnswer.
    void SubmitBatch(const char* total, const char* perOrder, int confirmAnswer = IDOK)
    {
        Edit(TotalId())->setText(total);
        Edit(V::kPerOrder)->setText(perOrder);
        // Set before the click, because the confirmation is asked and answered while click() runs.
        M().confirmAnswer = confirmAnswer;
        SubmitButton()->click();
    }
    // The orders sent from index on.
    std::vector<const SentRequest*> OrdersFrom(std::size_t index) const
    {
        std::vector<const SentRequest*> orders;
        for (std::size_t i = index; i < plugin->manager.sent.size(); ++i)
            if (plugin->manager.sent[i].text.rfind("FUN=410411&", 0) == 0)
                orders.push_back(&plugin->manager.sent[i]);
        return orders;
    }
    static std::string Quantity(const SentRequest& order)
    {
        // "...;1,A123456789,880001,600000,0B,10.53,100,0,..." : the seventh value of the row.
        std::string row = order.text.substr(order.text.find(';') + 1);
        // The header before the first ';' has commas of its own and must be gone by now. Six cuts
        // then drop market, account, fund, code, side and price, so
        // "1,A123456789,880001,600000,0B,10.53,100,0" becomes "100,0" and the text up to the next
        // comma is "100".
        for (int i = 0; i < 6; ++i)
            row = row.substr(row.find(',') + 1);
        return row.substr(0, row.find(','));
    }
    void AcceptOrder(const SentRequest& order)
    {
        // The answer carries the id of the order it belongs to, so the orders of a batch can be
        // answered one at a time and with different outcomes.
        Deliver(*TextAnswer(order.id, view->GetSafeHwnd(), "410411", "ordersno,orderid;1,P1;"));
    }

    // Read by MakeView, so a change after the view exists would make the ids of TotalId and
    // SubmitId disagree with the form.
    bool buying = true;
};

struct SliceCase {
    const char* name;
    bool buying;
    const char* stktype;
    const char* total;
    // The least quantity allowed depends on type and side: 100 for "0", 10 for "1", and 200 when
    // selling "W", while a buy of "W" passes with 150.
    const char* perOrder;
    std::vector<std::string> slices;  // the orders' quantities
    const char* box;                  // the refusal, or the summary once every order is accepted
    // Also tells where a refusal happens: a total below the per-order quantity stops a sell before
    // the confirmation but a buy only after it.
    bool confirmed;                   // the confirmation was shown
};

class BatchSlicing : public BatchView, public ::testing::WithParamInterface<SliceCase> {
protected:
    COrderViewBase* MakeView() const override
    {
        // MakeView is const in the base class, yet the side has to follow the parameter before the
        // view is built. The fixture object itself is not const, so writing through the cast is
        // well defined.
        const_cast<BatchSlicing*>(this)->buying = GetParam().buying;
        return BatchView::MakeView();
    }
};

TEST_P(BatchSlicing, SendsItsSlicesOrRefuses)
{
    const SliceCase& c = GetParam();
    EnterSecurity(SSecurity{}.With(&SSecurity::stktype, c.stktype));
    // Taken after the security's own queries, so that what follows counts as sent by the submit.
    const std::size_t before = M().sent.size();
    // One scripted answer serves both outcomes: a refusal shows its box during SubmitBatch, a sent
    // batch shows its summary once the last order is answered below.
    presenter.AnswerNextBox(IDOK);
    SubmitBatch(c.total, c.perOrder);
    EXPECT_EQ(M().confirmTexts.size(), c.confirmed ? 1u : 0u);
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    std::vector<std::string> quantities;
    for (const SentRequest* order : orders)
        quantities.push_back(Quantity(*order));
    EXPECT_EQ(quantities, c.slices);
    // A refused case has no orders, so this loop does nothing and the box checked afterwards is
    // the refusal.
    for (const SentRequest* order : orders)
        AcceptOrder(*order);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, c.box);
}

// A buy sends its remainder as a last order if it is large enough: 1050 by 100 gives ten of 100
// and one of 50, while the 5 left of 1005 is dropped. A sell of 1050 sends whole slices alone. The
// limit of sixty counts the remainder on both sides: 6000 by 100 passes with exactly sixty, but a
// buy of 6001 and a sell of 6050 are refused as a sixty-first slice.
const SliceCase kSliceCases[] = {
    {"buyLastSlicePartial",
     true,
     "0",
     "1050",
     "100",
     {"100", "100", "100", "100", "100", "100", "100", "100", "100", "100", "50"},
     "批量买入交易已提交，总共交易次数11，已提交成功次数11\r\n",
     true},
    {"buyRemainderBelowTenUnsent", true, "0", "1005", "100", std::vector<std::string>(10, "100"),
     "批量买入交易已提交，总共交易次数10，已提交成功次数10\r\n", true},
    {"sellOnlyWholeSlices", false, "0", "1050", "100", std::vector<std::string>(10, "100"),
     "批量卖出交易已提交，总共交易次数10，已提交成功次数10\r\n", true},
    {"buySixtySlices", true, "0", "6000", "100", std::vector<std::string>(60, "100"),
     "批量买入交易已提交，总共交易次数60，已提交成功次数60\r\n", true},
    {"buySixtyOneSlicesAfterConfirmation",
     true,
     "0",
     "6001",
     "100",
     {},
     "您设置了单账户批量买入功能，您委托的买入次数\r\n已经超过系统允许的最大分仓买入次数[最多允许分仓60次]",
     true},
    {"sellSixtyOneSlices",
     false,
     "0",
     "6050",
     "100",
     {},
     "您设置了单账户批量卖出功能，您委托的卖出次数\r\n已经超过系统允许的最大分仓卖出次数[最多允许分仓60次]",
     true},
    {"buyTotalBelowPerOrderAfterConfirmation",
     true,
     "0",
     "90",
     "100",
     {},
     "委托买入数量必须大于等于单次买入数量！",
     true},
    {"sellTotalBelowPerOrderBeforeConfirmation", false, "0", "90", "100", {}, "委托数量不能小于单笔数量！", false},
    {"shares99", true, "0", "1000", "99", {}, "单笔数量不能少于100股！", false},
    {"bonds9", true, "1", "1000", "9", {}, "单笔数量不能少于10张！", false},
    {"bonds10", true, "1", "20", "10", {"10", "10"}, "批量买入交易已提交，总共交易次数2，已提交成功次数2\r\n", true},
    {"warrantSell150", false, "W", "1000", "150", {}, "单笔数量不能少于200股！", false},
    {"warrantBuy150",
     true,
     "W",
     "300",
     "150",
     {"150", "150"},
     "批量买入交易已提交，总共交易次数2，已提交成功次数2\r\n",
     true},
    {"zeroPerOrder", true, "0", "1000", "", {}, "请输入单笔交易数量！", false},
    {"elevenDigitTotal", true, "0", "12345678901", "100", {}, "请输入合理的交易数量！", false},
};

INSTANTIATE_TEST_SUITE_P(Batch, BatchSlicing, ::testing::ValuesIn(kSliceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchView, OrdersCarryTheFormsFieldsAndTheConfirmationItsNotesAndWarnings)
{
    // The maximum of 150 is below the 200 ordered later, and 11.6 lies above the security's upper
    // limit of 11.55; the warning that closes the confirmation speaks of both.
    EnterSecurity(SSecurity{}, "150");
    EXPECT_EQ(Text(B::kPrice), "10.53");
    Edit(B::kPrice)->setText("11.6");
    SubmitBatch("200", "100", IDCANCEL);
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "操作类型：批量买入\r\n股票代码：600000 浦发银行\r\n委托价格：11.6\r\n"
              "委托数量：200股\r\n单笔数量：100股\r\n委托方式：限价委托\r\n"
              "股东代码：A123456789\r\n\r\n\r\n"
              "连续竞价阶段，买入申报价格不得高于买入基准价格的102%和\r\n"
              "买入基准价格以上十个申报价格最小变动单位的孰高值；\r\n"
              "开市期间临时停牌阶段的申报，不适用本条规定。\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
              "买入价格高于涨停价，买入数量若大于最大可买，交易可能不会成功！");
    EXPECT_TRUE(OrdersFrom(0).empty());  // cancelled: nothing leaves

    // The second submit needs no new entry of the security, since cancelling the confirmation
    // leaves the form filled.
    const std::size_t before = M().sent.size();
    SubmitBatch("200", "100");
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 2u);
    // The values match the columns by position. Eight are filled, from market to ordergroup; the
    // remaining ones stay empty, but their commas must be sent to keep the places.
    EXPECT_EQ(orders[0]->text, "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                               "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                               "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                               "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                               "1,A123456789,880001,600000,0B,11.6,100,0,,,,,,,,,,,,,,,,,,,,,,;");
    EXPECT_EQ(orders[0]->body.size(), orders[0]->text.size() + 728);
    EXPECT_EQ(orders[0]->code, RequestKindTextTable);
}

// The price goes as the number read, in the confirmation and in every order: "10." is 10.
TEST_F(BatchView, ThePriceGoesAsTheNumberRead)
{
    EnterSecurity(SSecurity{});
    Edit(B::kPrice)->setText("10.");
    const std::size_t before = M().sent.size();
    SubmitBatch("200", "100");
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    // The line breaks on both sides pin the whole value, so "10." or "10.00" would fail here, as
    // the commas around the price do for the orders below.
    EXPECT_NE(M().confirmTexts[0].find("\r\n委托价格：10\r\n"), std::string::npos) << M().confirmTexts[0];
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 2u);
    for (const SentRequest* order : orders)
        EXPECT_NE(order->text.find(",600000,0B,10,100,0,"), std::string::npos) << order->text;
}

TEST_F(BatchView, SummaryGivesTheRefusalsReasonAndAnAcceptedEndRefreshesTheForm)
{
    EnterSecurity(SSecurity{});
    const std::size_t before = M().sent.size();
    SubmitBatch("300", "100");
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 3u);
    AcceptOrder(*orders[0]);
    Deliver(*ErrorAnswer(orders[1]->id, view->GetSafeHwnd(), "可用资金不足"));
    EXPECT_TRUE(presenter.Boxes().empty());  // one box, at the end
    // Taken before the last answer, because delivering it shows the summary and sends the refresh
    // queries within the same call.
    const std::size_t beforeSummary = M().sent.size();
    presenter.AnswerNextBox(IDOK);
    AcceptOrder(*orders[2]);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, kSummaryOfThree);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    // The code is emptied and the view asks its funds, its list and the position detail again.
    EXPECT_EQ(Text(V::kCode), "");
    std::vector<std::string> asked;
    for (std::size_t i = beforeSummary; i < M().sent.size(); ++i)
        asked.push_back(M().sent[i].text);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "funds"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "detail:<null>"), asked.end());
    // The finished batch must be dropped, or the view would still take itself to be waiting for
    // orders.
    EXPECT_TRUE(View()->Batch().Empty());
}

// The last answer decides what happens to the form, not the number accepted. Accepted, refused,
// accepted empties it in the test above; accepted, refused keeps the code here.
TEST_F(BatchView, ABatchEndingInARefusalKeepsTheForm)
{
    EnterSecurity(SSecurity{});
    const std::size_t before = M().sent.size();
    SubmitBatch("200", "100");
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 2u);
    AcceptOrder(*orders[0]);
    presenter.AnswerNextBox(IDOK);
    Deliver(*ErrorAnswer(orders[1]->id, view->GetSafeHwnd(), "价格超出涨跌幅"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "批量买入交易已提交，总共交易次数2，已提交成功次数1\r\n证券系统返回的可能原因：价格超出涨跌幅 \r\n");
    EXPECT_EQ(Text(V::kCode), "600000");
}

TEST_F(BatchView, SubmitWaitsForTheBatchAndASilentOrderTimesOut)
{
    // Must exist before the orders go out, so that the batch's deadline is measured on the fake
    // clock and passes just when the test moves it.
    FakeClockScope clock;
    EnterSecurity(SSecurity{});
    std::size_t before = M().sent.size();
    SubmitBatch("200", "100");
    std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 2u);
    const unsigned silent = orders[1]->id;
    AcceptOrder(*orders[0]);
    EXPECT_FALSE(SubmitButton()->isEnabled());
    // Enter on the total does not start a second batch meanwhile.
    QApplication::setActiveWindow(view->GetWidget()->window());
    Edit(B::kTotal)->setFocus();
    MSG enter{view->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    (void)view->PreTranslateMessage(&enter);
    // Runs whatever the key press may have posted, so that a second batch started late would be
    // seen by the check of confirmTexts.
    QCoreApplication::processEvents();
    EXPECT_EQ(M().confirmTexts.size(), 1u);
    // Entering a security may cancel earlier queries too; the mark restricts the later comparison
    // to what the time-out cancels.
    const std::size_t cancelsBefore = M().cancelled.size();

    // Pins the boundary: one millisecond short of the deadline nothing has happened, and at the
    // deadline itself the batch ends.
    clock.Advance(V::kBatchDeadlineMs - 1);
    EXPECT_TRUE(presenter.Boxes().empty());
    presenter.AnswerNextBox(IDOK);
    clock.Advance(1);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "批量买入交易已提交，总共交易次数2，已提交成功次数1\r\n证券系统返回的可能原因：委托请求超时！ \r\n");
    // The order already accepted must not be cancelled, so the list holds exactly the silent one.
    EXPECT_EQ(
        std::vector<unsigned>(M().cancelled.begin() + static_cast<std::ptrdiff_t>(cancelsBefore), M().cancelled.end()),
        std::vector<unsigned>{silent});
    EXPECT_TRUE(SubmitButton()->isEnabled());

    // The channel's own time-out of an order ends the batch the same way.
    before = M().sent.size();
    // The batch ended in a failure, so the form kept its security and a new submit works without
    // entering it again.
    SubmitBatch("100", "100");
    orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 1u);
    presenter.AnswerNextBox(IDOK);
    Deliver(*Timeout(orders[0]->id, view->GetSafeHwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_NE(presenter.Boxes()[1].text.find("已提交成功次数0\r\n证券系统返回的可能原因：委托请求超时！"),
              std::string::npos);
    EXPECT_TRUE(SubmitButton()->isEnabled());
}

TEST_F(BatchView, CloseCancelsTheOrdersStillOutWithoutASummary)
{
    EnterSecurity(SSecurity{});
    const std::size_t before = M().sent.size();
    SubmitBatch("300", "100");
    const std::vector<const SentRequest*> orders = OrdersFrom(before);
    ASSERT_EQ(orders.size(), 3u);
    AcceptOrder(*orders[0]);
    // The ids are copied out while the view is still open, to be looked up after it has closed.
    const std::vector<unsigned> outstanding{orders[1]->id, orders[2]->id};
    view->Close();
    view = nullptr;
    for (unsigned id : outstanding)
        EXPECT_NE(std::find(M().cancelled.begin(), M().cancelled.end(), id), M().cancelled.end()) << id;
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(BatchView, ReitsPriceSwingWarningStopsABuyUnlessAnsweredYes)
{
    EnterSecurity(SSecurity{}.With(&SSecurity::code, "508000").With(&SSecurity::stktype, "u"));
    // The warning rests on this answer, so it has to be in before the submit.
    Answer("410214", "status;1|0;");
    presenter.AnswerNextBox(IDNO);
    SubmitBatch("200", "100");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text,
              "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？");
    // The swing warning comes ahead of the confirmation: answering No ends the submit before any
    // confirmation text is made. The No is not remembered, so the next submit asks again.
    EXPECT_TRUE(M().confirmTexts.empty());
    presenter.AnswerNextBox(IDYES);
    SubmitBatch("200", "100");
    EXPECT_EQ(M().confirmTexts.size(), 1u);
}

TEST_F(BatchView, ErrorAnswersOfQueriesAreShownAndTheirTimeOutsTold)
{
    EnterSecurity(SSecurity{}.With(&SSecurity::code, "508000"));
    // For 508000 the view also sends a 410205 query, which EnterSecurity leaves unanswered; its
    // error can therefore be delivered here.
    const SentRequest* attributes = M().Last("410205");
    ASSERT_NE(attributes, nullptr);
    presenter.AnswerNextBox(IDOK);
    Deliver(*ErrorAnswer(attributes->id, view->GetSafeHwnd(), "无此基金"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "基金申购赎回交易属性查询已提交，证券系统返回的原因：\r\n无此基金");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    // A maximum's error is silent.
    Edit(B::kPrice)->setText("10.6");
    // setText does not make a QLineEdit report that editing has finished, so the signal is raised
    // by hand to bring about a new query for the maximum.
    emit Edit(B::kPrice)->editingFinished();
    Deliver(*ErrorAnswer(M().Last("410410")->id, view->GetSafeHwnd(), "无持仓"));
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    // Searched from the back for the newest request, and matched by reply window so that a funds
    // query with another receiver is not taken.
    const auto funds = std::find_if(M().sent.rbegin(), M().sent.rend(), [this](const SentRequest& request) {
        return request.text == "funds" && request.reply == view->GetSafeHwnd();
    });
    ASSERT_NE(funds, M().sent.rend());
    presenter.AnswerNextBox(IDOK);
    Deliver(*Timeout(funds->id, view->GetSafeHwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, "请求资金超时");
    EXPECT_EQ(presenter.Boxes()[1].caption, "信息");
}

TEST_F(BatchView, APickedPriceWithASubmitConfirmsAtOnceAndASwitchedAccountEmptiesTheForm)
{
    EnterSecurity(SSecurity{});
    Edit(B::kTotal)->setText("200");
    Edit(V::kPerOrder)->setText("100");
    // Cancelling keeps orders from leaving and the form filled, which gives the account switch
    // below something to empty.
    M().confirmAnswer = IDCANCEL;
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_HQWND_PRICESEL_CHANGE, 105400, 1);
    // The message carries the price in ten-thousandths, 105400 / 10000 = 10.54, and its last
    // argument of 1 starts the submit.
    EXPECT_EQ(Text(B::kPrice), "10.54");
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_NE(M().confirmTexts[0].find("委托价格：10.54\r\n"), std::string::npos);
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    for (int id : {int{V::kCode}, int{V::kPerOrder}, int{B::kTotal}, int{B::kPrice}, int{B::kMaximum}})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(V::kName), "");
}

class BatchSell : public BatchView {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which is where the view for this side gets made.
        buying = false;
        BatchView::SetUp();
    }
};

TEST_F(BatchSell, FractionsAndAllFollowTheMaximumSellable)
{
    // Without a security a sell's fraction is one lot of 100 (the whole maximum below it).
    Edit(S::kMaximum)->setText("1000");
    Item<QRadioButton>(V::kFirstFraction)->click();
    EXPECT_EQ(Text(S::kTotal), "100");
    EnterSecurity(SSecurity{}, "1050");
    EXPECT_EQ(Text(S::kPrice), "10.52");  // a sell takes the best bid
    // Fractions come out in whole lots of 100, here 300 of 1050. The button for the whole takes
    // 1050 with its odd 50 and clears the chosen fraction.
    Item<QRadioButton>(V::kFirstFraction + 1)->click();
    EXPECT_EQ(Text(S::kTotal), "300");
    Item<QPushButton>(S::kAll)->click();
    EXPECT_EQ(Text(S::kTotal), "1050");
    EXPECT_FALSE(Item<QRadioButton>(V::kFirstFraction + 1)->isChecked());
    // A negative maximum counts as none.
    Edit(S::kPrice)->setText("10.6");
    // Leaving the changed price asks for the maximum again, which gives the answer below a request
    // to belong to.
    emit Edit(S::kPrice)->editingFinished();
    Answer("410410", "maxstkqty;-100;");
    EXPECT_EQ(Text(S::kMaximum), "0");
}

}  // namespace
