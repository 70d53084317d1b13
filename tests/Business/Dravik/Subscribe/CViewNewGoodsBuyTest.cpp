// The single and the Beijing subscription views driven as an investor drives them: the queries
// of a showing, picking an issue, the quantity's spin and fractions, the submit's checks and
// order, the answers' boxes and the account switch.
#include "Business/Dravik/Subscribe/SubscribeFixture.h"

#include "Platform/VirtualKeys.h"
#include "support/OrderFieldInput.h"

#include <QApplication>

namespace {

using namespace subscribe_test;

class SubscribeView : public SubscribeFixture {};

TEST_F(SubscribeView, AShowingAsksQuotasFundsAndIssuesAndListsTheSubscribableOnes)
{
    Open(false);
    ASSERT_EQ(manager.sent.size(), 3u);
    EXPECT_EQ(SentFunctionOf(manager.sent[0]), "410610");
    EXPECT_EQ(SentFieldOf(manager.sent[0], "count"), "100");
    EXPECT_EQ(SentFieldOf(manager.sent[0], "posstr"), "");
    EXPECT_EQ(manager.sent[1].text, "funds");
    EXPECT_EQ(SentFunctionOf(manager.sent[2]), "411549");
    EXPECT_EQ(SentFieldOf(manager.sent[2], "issuedate"), "");
    // Queries go behind a zero head.
    EXPECT_TRUE(manager.filledFrom.empty());
    EXPECT_EQ(manager.sent[0].body[0], 0);

    Answer("410610", kQuotas);
    Answer("funds", kFunds, "410502");
    Answer("411549", kIssues);
    EXPECT_EQ(view->IssueList()->GetItemCount(), 3);
    EXPECT_EQ(Text(V::kCount), "共 3 条");
    EXPECT_EQ(view->Quotas().star, 8000);
    EXPECT_EQ(Text(V::kFunds), "185320.50");
    // Names fall back to the short name, markets are named, a growth-tier issue without profit
    // says so.
    EXPECT_EQ(view->CellText(3, 1), "创业申购");
    EXPECT_EQ(view->CellText(1, 3), "上海A股");
    EXPECT_EQ(view->CellText(2, 4), "尚未盈利");
    EXPECT_EQ(view->CellText(1, 4), "--");
    EXPECT_EQ(view->CellText(0, 0), "T-stkcode");
    // A row past the answer has no text in any column, the notes' "--" included.
    for (int row : {5, 6, 100})
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(view->CellText(row, column), "") << row << "," << column;
}

TEST_F(SubscribeView, AnEmptyIssueListShowsThePlaceholderAndItsDoubleClickClearsTheForm)
{
    Open();
    view->Refresh();
    Answer("411549", "market,stkcode,chkmktvalueflag;1,732002,0;");
    EXPECT_EQ(Text(V::kCount), "共 0 条");
    ASSERT_EQ(view->IssueList()->GetItemCount(), 1);
    EXPECT_EQ(view->IssueList()->GetItemText(0, 0), V::kPlaceholderText);
    QTest::keyClicks(Edit(V::kCode), "600000");
    emit view->IssueList()->RowDoubleClicked(0, 0);
    EXPECT_EQ(Text(V::kCode), "");
}

TEST_F(SubscribeView, TheCodeEditDropsALetterCutsTheSeventhDigitAndLooksUpOnce)
{
    Open();
    QTest::keyClicks(Edit(V::kCode), "73");
    QTest::keyClicks(Edit(V::kCode), "a");
    EXPECT_EQ(Text(V::kCode), "73");
    QTest::keyClicks(Edit(V::kCode), "2001");
    ASSERT_EQ(CountSent("410203"), 1);
    EXPECT_EQ(SentFieldOf(Sent("410203"), "stkcode"), "732001");
    EXPECT_EQ(SentFieldOf(Sent("410203"), "rowcount"), "1");
    Answer("410203", "market,stkcode,priceunit,buyunit,moneytype,stktype;1,732001,10,1000,0,0;");
    ASSERT_EQ(Text(V::kPrice), "9.88");
    // A seventh digit is cut off: the code, its lookup and the filled form stay as they were.
    Edit(V::kCode)->end(false);  // the looked-up code is selected; typing would replace it
    QTest::keyClicks(Edit(V::kCode), "9");
    EXPECT_EQ(Text(V::kCode), "732001");
    EXPECT_EQ(CountSent("410203"), 1);
    EXPECT_EQ(Text(V::kPrice), "9.88");
    // Pasted whole, a seven-digit code is looked up once, as its first six.
    Edit(V::kCode)->setText("7870012");
    EXPECT_EQ(Text(V::kCode), "787001");
    EXPECT_EQ(CountSent("410203"), 2);
    EXPECT_EQ(SentFieldOf(Sent("410203"), "stkcode"), "787001");
}

TEST_F(SubscribeView, PickingAnIssueFillsItsPriceLimitsLargestQuantityAndShareholder)
{
    struct Case {
        const char* code;
        const char* largest;
        const char* shareholder;
    };
    const Case cases[] = {
        {"732001", "10000", "上海A股 A123456789"},  // Shanghai quota 10,000 below maxqty 12,000
        {"787001", "6000", "上海A股 A123456789"},   // STAR quota 8,000 above maxqty 6,000
        {"301001", "5000", "深圳A股 0123456789"},   // Shenzhen quota 5,000
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Edit(V::kCode)->clear();
        Pick(c.code);
        EXPECT_EQ(Text(V::kMaximum), c.largest);
        EXPECT_EQ(Shareholders()->currentText().toStdString(), c.shareholder);
        EXPECT_EQ(Text(V::kQuantity), "");
    }
    EXPECT_EQ(Text(V::kName), "创业申购");
    EXPECT_EQ(Text(V::kPrice), "15.60");
    EXPECT_EQ(Text(V::kMinimum), "500");
    EXPECT_EQ(Text(V::kLimit), "20000");
    // A code that is no issue of today is looked up but chooses nothing.
    Edit(V::kCode)->clear();
    Pick("600000");
    EXPECT_EQ(Text(V::kName), "");
    EXPECT_EQ(Text(V::kPrice), "");
    EXPECT_EQ(Shareholders()->count(), 2);
    // A double click on a row takes its code.
    emit view->IssueList()->RowDoubleClicked(1, 0);
    EXPECT_EQ(Text(V::kCode), "787001");
}

TEST_F(SubscribeView, TheSpinStepsInBuyUnitsAndStopsAtTheTypesMinimum)
{
    struct Case {
        const char* code;
        const char* from;
        int direction;
        const char* to;
    };
    const Case cases[] = {
        {"787001", "500", -1, "200"},  // STAR: never below 200
        {"301001", "500", -1, "100"},  // "J": never below 100
        {"732001", "1000", -1, "0"},   // 1000 - 1000 + 0.0001, truncated
        {"732001", "", 1, "1000"},    {"787001", "700", 1, "1200"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.from);
        Edit(V::kCode)->clear();
        Pick(c.code);
        TypeQuantity(c.from);
        view->OnQuantitySpin(c.direction);
        EXPECT_EQ(Text(V::kQuantity), c.to);
    }
    // Without a looked-up security the spin does nothing.
    Edit(V::kCode)->clear();
    TypeQuantity("300");
    view->OnQuantitySpin(1);
    EXPECT_EQ(Text(V::kQuantity), "300");
}

TEST_F(SubscribeView, AllAndTheFractionsTakeTheLargestQuantityInWholeUnits)
{
    Open();
    Pick("732001");  // largest 10,000, unit 1,000
    Click(V::kAll);
    EXPECT_EQ(Text(V::kQuantity), "10000");
    Click(V::kFirstFraction + 1);  // 1/3
    EXPECT_EQ(Text(V::kQuantity), "3000");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(view->GetDlgItem(V::kFirstFraction + 1))->isChecked());
    // Typing takes the fraction off.
    TypeQuantity("1500");
    EXPECT_FALSE(qobject_cast<QRadioButton*>(view->GetDlgItem(V::kFirstFraction + 1))->isChecked());
    QTest::keyClicks(Edit(V::kQuantity), "x");
    EXPECT_EQ(Text(V::kQuantity), "1500");
    // "重填" empties the issue's fields and leaves the code.
    Click(V::kClear);
    EXPECT_EQ(Text(V::kCode), "732001");
    EXPECT_EQ(Text(V::kPrice), "");
    EXPECT_EQ(Text(V::kName), "");
    EXPECT_EQ(Text(V::kQuantity), "0");
    EXPECT_EQ(Text(V::kMaximum), "0");
}

TEST_F(SubscribeView, AnIssueWithoutTheColumnsTheViewReadsCountsThemEmpty)
{
    Open();
    view->Refresh();
    Answer("411549", "market,stkcode,chkmktvalueflag;1,732001,1;");
    QTest::keyClicks(Edit(V::kCode), "732001");
    Answer("410203", "market,stkcode;1,732001;");
    EXPECT_EQ(Text(V::kMaximum), "0");
    EXPECT_EQ(Text(V::kPrice), "0.000");  // a missing price unit asks for three decimals
    Click(V::kFirstFraction);             // a missing buy unit is 100
    EXPECT_EQ(Text(V::kQuantity), "100");
}

// The submit through the form: each check's box in order, then the confirmation and the order.
TEST_F(SubscribeView, TheSubmitChecksTheFormInOrderAndSendsOnlyAConfirmedOrder)
{
    Open();
    const auto refused = [&](const char* text, const char* caption = "提示") {
        presenter.AnswerNextBox(IDOK);
        const std::size_t sent = manager.sent.size();
        view->OnSubscribe();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, text);
        EXPECT_EQ(presenter.Boxes().back().caption, caption);
        EXPECT_EQ(manager.sent.size(), sent);
    };
    // The form starts with the quantity 0 written in.
    EXPECT_EQ(Text(V::kQuantity), "0");
    refused("请输入合理的申购数量！");
    Edit(V::kQuantity)->clear();
    refused("请输入申购数量！");
    TypeQuantity("1000");
    refused("请输入证券代码！");
    // Every change of the code resets the quantity to 0.
    QTest::keyClicks(Edit(V::kCode), "73200");
    TypeQuantity("1000");
    refused("请输入完整的股票代码！");
    QTest::keyClicks(Edit(V::kCode), "1");
    Answer("410203", "market,stkcode,priceunit,buyunit,moneytype,stktype;1,732001,10,1000,0,0;");
    TypeQuantity("1000");
    Edit(V::kPrice)->clear();
    refused("请输入交易价格！");
    QTest::keyClicks(Edit(V::kPrice), "9.88");
    Shareholders()->setCurrentIndex(-1);
    refused("请选择股东账号！");
    Shareholders()->setCurrentIndex(1);  // the Shenzhen record, chosen by the investor
    manager.confirmAnswer = 2;
    view->OnSubscribe();
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].caption, "买入交易确认");
    EXPECT_EQ(manager.confirms[0].button, "买入确认");
    EXPECT_EQ(manager.confirms[0].colour, 0x0000FF);
    EXPECT_EQ(manager.confirms[0].text,
              "操作类型：买入\r\n股票代码：732001 沪市新股申购\r\n委托价格：9.88\r\n委托数量：1000股\r\n"
              "委托方式：限价委托\r\n股东代码：0123456789\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）");
    EXPECT_EQ(CountSent("410411"), 0);
    manager.confirmAnswer = 0;  // anything but 1 calls it off as well
    view->OnSubscribe();
    EXPECT_EQ(CountSent("410411"), 0);

    manager.confirmAnswer = 1;
    view->OnSubscribe();
    ASSERT_EQ(CountSent("410411"), 1);
    const reqdata_test::SentRequest& order = Sent("410411");
    EXPECT_EQ(SentFieldOf(order, "market"), "0");
    EXPECT_EQ(SentFieldOf(order, "secuid"), "0123456789");
    EXPECT_EQ(SentFieldOf(order, "fundid"), "880002");
    EXPECT_EQ(SentFieldOf(order, "stkcode"), "732001");
    EXPECT_EQ(SentFieldOf(order, "bsflag"), "0B");
    EXPECT_EQ(SentFieldOf(order, "price"), "9.88");
    EXPECT_EQ(SentFieldOf(order, "qty"), "1000");
    EXPECT_EQ(SentFieldOf(order, "ordergroup"), "0");
    // The head is filled from the chosen record, not the first.
    ASSERT_EQ(manager.filledFrom.size(), 1u);
    EXPECT_EQ(manager.filledFrom[0], manager.Account().LoginRecordBytes(1).data());
    EXPECT_EQ(view->RequestIds()[3], order.id);

    presenter.AnswerNextBox(IDOK);
    Answer("410411", "ordersno,orderid,ordergroup;7,P000007,0;");
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：7 \r\n 合同编号：P000007 \r\n 委托批号：0 。");
    EXPECT_EQ(presenter.Boxes().back().caption, "消息");
    EXPECT_EQ(view->RequestIds()[3], 0u);
}

TEST_F(SubscribeView, WithoutACurrentAccountNothingIsSentOrShown)
{
    manager.hasAccount = false;
    Open(false);
    EXPECT_TRUE(manager.sent.empty());
    QTest::keyClicks(Edit(V::kCode), "732001");
    TypeQuantity("100");
    QTest::keyClicks(Edit(V::kPrice), "9.88");
    view->OnSubscribe();
    EXPECT_TRUE(manager.sent.empty());
    EXPECT_TRUE(presenter.Boxes().empty());
}

// Each kind of request: its refusal's prefix under "提示" and its time-out's text under "信息",
// both clearing its id so that it can go again.
struct FailureCase {
    const char* name;
    const char* function;
    int idIndex;          // in RequestIds: funds, quota, list, order, lookup
    const char* timeout;  // empty: no box
    const char* prefix;
};

class SubscribeFailures : public SubscribeFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Sends the request of the row's kind again and answers its id.
    unsigned SendIt()
    {
        const std::string function = GetParam().function;
        if (function == "410203") {
            Edit(V::kCode)->clear();
            QTest::keyClicks(Edit(V::kCode), "732001");
        } else if (function == "410411") {
            Edit(V::kCode)->clear();
            Pick("732001");
            TypeQuantity("1000");
            view->OnSubscribe();
        } else {
            view->Refresh();
        }
        return Sent(function).id;
    }
};

TEST_P(SubscribeFailures, RefusalAndTimeOutTexts)
{
    Open();
    unsigned id = SendIt();
    ASSERT_EQ(view->RequestIds()[static_cast<std::size_t>(GetParam().idIndex)], id);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(id, view->GetSafeHwnd(), "额度不足"));
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, std::string(GetParam().prefix) + "额度不足");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(view->RequestIds()[static_cast<std::size_t>(GetParam().idIndex)], 0u);

    id = SendIt();
    const std::size_t boxes = presenter.Boxes().size();
    if (GetParam().timeout[0] != '\0')
        presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(id, view->GetSafeHwnd()));
    EXPECT_EQ(view->RequestIds()[static_cast<std::size_t>(GetParam().idIndex)], 0u);
    if (GetParam().timeout[0] == '\0') {
        EXPECT_EQ(presenter.Boxes().size(), boxes);
        return;
    }
    ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
    EXPECT_EQ(presenter.Boxes().back().text, GetParam().timeout);
    EXPECT_EQ(presenter.Boxes().back().caption, "信息");
}

constexpr const char* kQueryPrefix = "查询新股信息已提交，证券系统返回的原因：\r\n";
const FailureCase kFailureCases[] = {
    {"quota", "410610", 1, "请求最大可申购额度信息超时！", kQueryPrefix},
    {"funds", "funds", 0, "请求资金信息超时！", kQueryPrefix},
    {"issueList", "411549", 2, "请求可申购新股信息超时！", kQueryPrefix},
    {"codeLookup", "410203", 4, "", ""},
    {"order", "410411", 3, "委托请求超时！", "委托已提交，证券系统返回的原因：\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Subscribe, SubscribeFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubscribeView, AnAccountSwitchResetsTheFormAndAsksAgain)
{
    Open();
    Pick("732001");
    TypeQuantity("1000");
    const std::size_t sent = manager.sent.size();
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    EXPECT_EQ(Text(V::kCode), "");
    EXPECT_EQ(Text(V::kPrice), "");
    EXPECT_EQ(Text(V::kName), "");
    EXPECT_EQ(Text(V::kQuantity), "0");
    EXPECT_EQ(Text(V::kMaximum), "0");
    EXPECT_EQ(Shareholders()->currentIndex(), 0);
    ASSERT_EQ(manager.sent.size(), sent + 3);
    EXPECT_EQ(SentFunctionOf(manager.sent[sent]), "410610");
    EXPECT_EQ(manager.sent[sent + 1].text, "funds");
    EXPECT_EQ(SentFunctionOf(manager.sent[sent + 2]), "411549");
}

TEST_F(SubscribeView, TheMenuExportsTheIssuesAndRefreshes)
{
    Open();
    EXPECT_EQ(view->RunListCommand(CNewStockView::kCommandExport), TRUE);
    EXPECT_EQ(manager.exportName, "新股申购");
    ASSERT_EQ(manager.exported.size(), 5u);
    EXPECT_EQ(manager.exported[0][0], "T-stkcode");
    EXPECT_EQ(manager.exported[2][0], "787001");
    const std::size_t sent = manager.sent.size();
    EXPECT_EQ(view->RunListCommand(CNewStockView::kCommandSum), TRUE);
    EXPECT_EQ(manager.sent.size(), sent);
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CNewStockView::kCommandRefresh, 0);
    EXPECT_EQ(manager.sent.size(), sent + 3);
}

TEST_F(SubscribeView, CloseCancelsEveryRequestStillOut)
{
    Open(false);
    QTest::keyClicks(Edit(V::kCode), "732001");
    const auto ids = view->RequestIds();
    view->Close();
    view = nullptr;
    std::vector<unsigned> expected;
    for (const unsigned id : {ids[1], ids[0], ids[2], ids[4]})
        expected.push_back(id);
    EXPECT_EQ(manager.cancelled, expected);
}

TEST_F(SubscribeView, EnterWalksCodePriceQuantityAndSubmits)
{
    Open();
    Pick("732001");
    TypeQuantity("1000");
    QApplication::setActiveWindow(parent.GetWidget());
    Edit(V::kCode)->setFocus();
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_EQ(view->PreTranslateMessage(&enter), TRUE);
    EXPECT_EQ(QApplication::focusWidget(), Edit(V::kPrice));
    (void)view->PreTranslateMessage(&enter);
    EXPECT_EQ(QApplication::focusWidget(), Edit(V::kQuantity));
    manager.confirmAnswer = 2;
    (void)view->PreTranslateMessage(&enter);
    EXPECT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Edit(V::kCode));
}

class BeijingView : public SubscribeFixture {};

TEST_F(BeijingView, AnIssueGivesItsPriceRangeAndItsMaximumWhateverTheQuotas)
{
    auto& beijing = Open<CViewNewGoodsBuyBJ>(false);
    ASSERT_EQ(CountSent("410663"), 1);
    EXPECT_EQ(CountSent("411549"), 0);
    // The quotas are still asked, but this view does not use them.
    EXPECT_EQ(CountSent("410610"), 1);
    Answer("410610", kQuotas);
    Answer("funds", kFunds, "410502");
    Answer("410663", kBeijingIssues);
    EXPECT_FALSE(beijing.GetDlgItem(V::kFunds)->isVisible());
    Pick("920001");
    EXPECT_EQ(Text(V::kLimit), "10.00");
    EXPECT_EQ(Text(V::kUpperPrice), "12.00");
    EXPECT_EQ(Text(V::kMaximum), "500000");
    EXPECT_EQ(Text(V::kMinimum), "100");
    EXPECT_EQ(Text(V::kPrice), "");  // no fixed price: the investor types one
    // The demo account has no Beijing record: nothing is chosen for the investor.
    EXPECT_EQ(Shareholders()->currentIndex(), -1);
}

TEST_F(BeijingView, ThePriceMustLieInsideTheRangeAndTheOrderGoesAs410611With8B)
{
    Open<CViewNewGoodsBuyBJ>();
    Pick("920001");
    TypeQuantity("200");
    Shareholders()->setCurrentIndex(0);
    for (const char* outside : {"9.99", "12.01"}) {
        Edit(V::kPrice)->clear();
        QTest::keyClicks(Edit(V::kPrice), outside);
        presenter.AnswerNextBox(IDOK);
        view->OnSubscribe();
        EXPECT_EQ(presenter.Boxes().back().text,
                  std::string(outside) == "9.99" ? "交易价格小于下限价格！" : "交易价格大于上限价格！");
    }
    Edit(V::kPrice)->clear();
    QTest::keyClicks(Edit(V::kPrice), "12.00");
    view->OnSubscribe();
    ASSERT_EQ(CountSent("410611"), 1);
    EXPECT_EQ(CountSent("410411"), 0);
    EXPECT_EQ(SentFieldOf(Sent("410611"), "bsflag"), "8B");
    EXPECT_EQ(SentFieldOf(Sent("410611"), "price"), "12.00");
    EXPECT_EQ(SentFieldOf(Sent("410611"), "qty"), "200");
    ASSERT_EQ(manager.filledFrom.size(), 1u);
    EXPECT_EQ(manager.filledFrom[0], manager.Account().LoginRecordBytes(0).data());
    presenter.AnswerNextBox(IDOK);
    Answer("410611", "ordersno,orderid,ordergroup;8,P000008,0;");
    EXPECT_EQ(presenter.Boxes().back().caption, "消息");
    // After a reset no range applies until an issue is chosen again.
    Click(V::kClear);
    EXPECT_EQ(Text(V::kLimit), "");
    EXPECT_EQ(Text(V::kUpperPrice), "");
    TypeQuantity("200");
    QTest::keyClicks(Edit(V::kPrice), "99.00");
    view->OnSubscribe();
    EXPECT_EQ(CountSent("410611"), 2);
}

// The quantity and the price of a chosen issue (732001 at 9.88, largest 10000), typed, pasted
// and set with the bad inputs: what each field keeps, then the submit's box with nothing sent,
// or the exact text the order carries.
TEST_F(SubscribeView, TheFieldsTakeOnlyNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    struct SCase {
        int field;
        SInputCase input;
        const char* typed;  // outcomes: "box:<text>" or "<order field>:<value>"
        const char* whole;
    };
    const char* kNoQuantity = "box:请输入申购数量！";
    const char* kBadQuantity = "box:请输入合理的申购数量！";
    const char* kNoPrice = "box:请输入交易价格！";
    const char* kBadPrice = "box:输入的交易价格无效！";
    const SCase cases[] = {
        {V::kQuantity, kQuantityInputs[0], "qty:12", kNoQuantity},
        {V::kQuantity, kQuantityInputs[1], "qty:13", kNoQuantity},
        {V::kQuantity, kQuantityInputs[2], "qty:5000", kNoQuantity},
        {V::kQuantity, kQuantityInputs[3], "qty:5", kNoQuantity},
        {V::kQuantity, kQuantityInputs[4], "qty:15", kNoQuantity},
        {V::kQuantity, kQuantityInputs[5], kBadQuantity, kBadQuantity},
        {V::kQuantity, kQuantityInputs[6], kBadQuantity, kBadQuantity},
        {V::kQuantity,
         {"aboveLargest", "11000", "11000", "11000"},
         "box:申购数量不能大于最大可申数量！",
         "box:申购数量不能大于最大可申数量！"},
        // The price edit (8 characters, 2 decimals here) takes a minus, which the submit refuses.
        {V::kPrice, {"letters", "9.88abc", "9.88", ""}, "price:9.88", kNoPrice},
        {V::kPrice, {"exponent", "1e3", "13", ""}, "price:13", kNoPrice},
        {V::kPrice, {"thousandsComma", "1,000", "1000", ""}, "price:1000", kNoPrice},
        {V::kPrice, {"sign", "-9.88", "-9.88", "-9.88"}, kBadPrice, kBadPrice},
        {V::kPrice, {"decimals", "9.885", "9.88", ""}, "price:9.88", kNoPrice},
        {V::kPrice, {"pastRange", "123456789", "12345678", ""}, "price:12345678", kNoPrice},
        {V::kPrice, {"zero", "0", "0", "0"}, kBadPrice, kBadPrice},
    };
    for (const SCase& c : cases) {
        for (const EInputWay way : kWays) {
            manager.sent.clear();
            manager.confirms.clear();
            Open();
            Pick("732001");
            TypeQuantity("1000");
            Enter(Edit(c.field), way, c.input.text);
            const bool typed = way == EInputWay::Typed;
            const std::string where = std::to_string(c.field) + " " + c.input.kind + " " + WayName(way);
            EXPECT_EQ(Text(c.field), typed ? c.input.typed : c.input.whole) << where;
            presenter.AnswerNextBox(IDOK);
            const std::size_t boxes = presenter.Boxes().size();
            Click(V::kSubmit);
            std::string outcome = "nothing";
            if (CountSent("410411") == 1) {
                const char* field = c.field == V::kPrice ? "price" : "qty";
                outcome = std::string(field) + ":" + SentFieldOf(Sent("410411"), field);
                ASSERT_EQ(manager.confirms.size(), 1u) << where;
                EXPECT_NE(manager.confirms[0].text.find(SentFieldOf(Sent("410411"), field)), std::string::npos);
            } else if (presenter.Boxes().size() > boxes) {
                outcome = "box:" + presenter.Boxes().back().text;
            }
            EXPECT_EQ(outcome, typed ? c.typed : c.whole) << where;
            view->Close();
            view = nullptr;
        }
    }
}

// Two presses (clicks, or a click and Enter) before the answer send one order, in both views;
// the refusal, the time-out or the answer lets the next press send.
TEST_F(SubscribeView, TwoPressesBeforeTheAnswerSendOneOrder)
{
    Open();
    Pick("732001");
    TypeQuantity("1000");
    Click(V::kSubmit);
    Click(V::kSubmit);
    view->OnSubscribe();
    ASSERT_EQ(CountSent("410411"), 1);
    EXPECT_FALSE(view->GetDlgItem(V::kSubmit)->isEnabled());
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(Sent("410411").id, view->GetSafeHwnd(), "超过申购上限"));
    EXPECT_TRUE(view->GetDlgItem(V::kSubmit)->isEnabled());
    Click(V::kSubmit);
    ASSERT_EQ(CountSent("410411"), 2);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(Sent("410411").id, view->GetSafeHwnd()));
    Click(V::kSubmit);
    EXPECT_EQ(CountSent("410411"), 3);
}

TEST_F(BeijingView, TwoPressesBeforeTheAnswerSendOneOrder)
{
    Open<CViewNewGoodsBuyBJ>();
    Pick("920001");
    TypeQuantity("200");
    Shareholders()->setCurrentIndex(0);
    QTest::keyClicks(Edit(V::kPrice), "11.00");
    Click(V::kSubmit);
    Click(V::kSubmit);
    ASSERT_EQ(CountSent("410611"), 1);
    presenter.AnswerNextBox(IDOK);
    Answer("410611", "ordersno,orderid,ordergroup;8,P000008,0;");
    Click(V::kSubmit);
    EXPECT_EQ(CountSent("410611"), 2);
}

}  // namespace
