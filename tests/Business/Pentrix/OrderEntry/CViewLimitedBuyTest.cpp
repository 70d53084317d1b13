/*
 * Drives the limit buy view from outside: a test fills its controls, delivers counter answers as
 * messages, and checks the texts, the requests sent, the boxes and the order. A six-digit code
 * leads to 410203, whose answer starts the further requests for the security's type, then the
 * maximum; a submit passes refusals and a confirmation before 410411 goes out. The fixture's
 * request list and box list keep growing during a test, so many checks take the size first and
 * look at what came after. Answers to boxes and dialogs are queued before the action that opens
 * them, because the submit runs to its end inside the call.
 */
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/Folders.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"
#include "Services/Web/HttpsClient.h"
#include "support/OpenedAddresses.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace order_view_test;
using reqdata_test::Event;
using reqdata_test::TextAnswer;
using V = CViewLimitedBuy;

using LimitBuy = LimitOrderViewTest;

// Entry rules of the code field: what is kept is digits, at most six of them, and the sixth digit
// triggers the request for the security information.
TEST_F(LimitBuy, CodeEditKeepsSixDigitsAndAsksOnceWhenComplete)
{
    // The letter is dropped, so six key presses leave five digits, "60000", and an incomplete code
    // must not send 410203.
    QTest::keyClicks(Edit(V::kCode), "6000a0");
    EXPECT_EQ(Text(V::kCode), "60000");
    EXPECT_EQ(M().Last("410203"), nullptr);

    // Seven characters are cut to six. Cutting the text could count as a second change of a
    // complete code, which is why the requests are counted below and not just looked up.
    Edit(V::kCode)->setText("6000001");
    EXPECT_EQ(Text(V::kCode), "600000");
    int asked = 0;
    // rfind with position 0 compares the start of the text only, so this is a prefix test that
    // cannot match the number elsewhere in a request.
    for (const auto& request : M().sent)
        asked += request.text.rfind("FUN=410203&", 0) == 0 ? 1 : 0;
    EXPECT_EQ(asked, 1);
    // The market is left empty because it is not known yet from the code alone. Of the six fields,
    // stkcode and rowcount have values here; when two markets share a code, the request is sent
    // again with the market filled.
    EXPECT_EQ(M().Last("410203")->text,
              "FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;,,600000,,100,;");
}

// One security type and what its information answer must set off. Both lists are compared whole,
// so an additional request or panel call fails the case, and so does a changed order.
struct SequenceCase {
    const char* name;
    SSecurity security;
    std::vector<std::string> requests;  // after the security information
    std::vector<std::string> panel;     // what the panel is told
    const char* unit;
};

class LimitBuySequence : public LimitBuy, public ::testing::WithParamInterface<SequenceCase> {};

// Follows one security from its 410203 answer to the last request it causes. The later answers are
// not delivered, so the lists show what the information answer alone starts.
TEST_P(LimitBuySequence, AsksWhatTheSecurityTypeNeedsThenTheQuoteAndTheMaximum)
{
    const SequenceCase& c = GetParam();
    Edit(V::kCode)->setText(QString::fromStdString(c.security.code));
    // Taken after the code is set, so the 410203 request itself stays out of the compared slice.
    // The panel's calls are cleared for the same reason.
    const std::size_t before = M().sent.size();
    M().panel->calls.clear();
    Answer("410203", c.security.Table());
    EXPECT_EQ(M().FunctionsFrom(before), c.requests);
    EXPECT_EQ(M().panel->calls, c.panel);
    EXPECT_EQ(Text(V::kUnitCaption), c.unit);
}

// Every row ends with 502 and 410410; financing and the two REITs rows put their own requests
// before them. The REITs rows differ in the first one, 411091 for market 0 and 410205 for the
// other. The bond row expects no limitRow call, and the Shanghai stock is the one row with
// limitRow:1. The lambda turns the name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, LimitBuySequence,
    ::testing::Values(
        SequenceCase{"ShanghaiStock", {}, {"502", "410410"}, {"limitRow:1", "mode:1"}, "股"},
        SequenceCase{"ShenzhenStock",
                     SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"),
                     {"502", "410410"},
                     {"limitRow:0", "mode:1"},
                     "股"},
        SequenceCase{"Bond",
                     SSecurity{}.With(&SSecurity::code, "110030").With(&SSecurity::stktype, "1"),
                     {"502", "410410"},
                     {"mode:3"},
                     "张"},
        SequenceCase{"Financing",
                     SSecurity{}.With(&SSecurity::code, "204001").With(&SSecurity::stktype, "G"),
                     {"410462", "502", "410410"},
                     {"limitRow:0", "mode:4"},
                     "张"},
        SequenceCase{
            "ShenzhenReits",
            SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "180301").With(&SSecurity::stktype, "u"),
            {"411091", "410214", "502", "410410"},
            {"limitRow:0", "mode:1"},
            "股"},
        SequenceCase{"ShanghaiReits",
                     SSecurity{}.With(&SSecurity::code, "508000").With(&SSecurity::stktype, "u"),
                     {"410205", "410214", "502", "410410"},
                     {"limitRow:0", "mode:1"},
                     "股"}),
    [](const auto& info) { return std::string(info.param.name); });

// The price has two sources: the security information gives a first value and the first quote
// replaces it. After that the field belongs to the user, and quotes must not overwrite it.
TEST_F(LimitBuy, FirstQuoteFillsThePriceOnceAndAsksTheMaximumAtIt)
{
    Enter({});
    EXPECT_EQ(Text(V::kPrice), "10.55");  // the fixed price cut to two decimals
    EXPECT_EQ(Text(V::kMaximum), "1000");
    EXPECT_EQ(Text(V::kShareholder), "沪A A123456789");

    // The first figure is the ask, the side a buy normally takes. It is 0 here, so the price comes
    // from the second one, the bid of 10.61.
    AnswerQuote(0, 10.61f, 10.6f, 10.5f);
    EXPECT_EQ(Text(V::kPrice), "10.61");
    // The two limits handed to the panel lie ten percent either side of 10.5: 11.55 and 9.45.
    EXPECT_EQ(M().panel->calls.back(), "quote:%.2f:11.550000,9.450000");
    // The maximum depends on the price, so it is asked again with 10.61 in place of 10.55. The
    // whole request is printed when the text is not found.
    EXPECT_NE(M().Last("410410")->text.find(",B,,10.61;"), std::string::npos) << M().Last("410410")->text;

    // The timer asks again; a later quote leaves the price alone.
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_TIMER, V::kQuoteTimerId, 0);
    // Counted after the timer message, so the request for the quote is left out. The empty list
    // below then shows that a quote which changes no price does not ask the maximum again.
    const std::size_t before = M().sent.size();
    AnswerQuote(11, 10, 10, 10);
    EXPECT_EQ(Text(V::kPrice), "10.61");
    EXPECT_EQ(M().FunctionsFrom(before), std::vector<std::string>{});
}

// Maximum and unit are texts because they travel as fields of the counter's answers. The radio is
// a control id counted from kFirstFraction, which is one half; the next id is one third.
struct FractionCase {
    const char* name;
    const char* maximum;
    const char* buyunit;
    int radio;
    const char* quantity;
    const char* hint;
};

class LimitBuyFraction : public LimitBuy, public ::testing::WithParamInterface<FractionCase> {};

// The fraction of the maximum is rounded down to whole units, but never below one unit, even when
// that is more than the maximum.
TEST_P(LimitBuyFraction, TakesWholeUnitsOfTheMaximum)
{
    const FractionCase& c = GetParam();
    // The maximum has to be answered before the click, since the button computes the quantity from
    // it at that moment.
    Enter(SSecurity{}.With(&SSecurity::buyunit, c.buyunit), c.maximum);
    Item<QRadioButton>(c.radio)->click();
    EXPECT_EQ(Text(V::kQuantity), c.quantity);
    EXPECT_EQ(Text(V::kAmountHint), c.hint);
}

// At a price of 10.55: 1000 / 3 is 333, cut to 300, which costs 3165.00. 250 / 3 is 83, less than
// a unit, so it is raised to 100. A unit of 0 is taken as 100, so half of 1000 stays 500. A
// maximum of -100 counts as 0, its half is raised to one unit, and 100 is more than 0, so the hint
// warns in place of showing an amount.
INSTANTIATE_TEST_SUITE_P(Cases, LimitBuyFraction,
                         ::testing::Values(FractionCase{"ThirdOf1000", "1000", "100", V::kFirstFraction + 1, "300",
                                                        "300股  金额：3165.00元"},
                                           FractionCase{"ThirdOf250IsOneUnit", "250", "100", V::kFirstFraction + 1,
                                                        "100", "100股  金额：1055.00元"},
                                           FractionCase{"ZeroUnitCountsAsHundred", "1000", "0", V::kFirstFraction,
                                                        "500", "500股  金额：5275.00元"},
                                           FractionCase{"NegativeMaximumCountsAsZero", "-100", "100", V::kFirstFraction,
                                                        "100", "买入数量大于最大可买数量"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In amount mode the user enters money and the view derives the quantity as amount / price. The
// result appears in the hint, with the cost of the pieces actually bought, not the amount entered.
TEST_F(LimitBuy, AmountModeBuysWholeUnitsOrWarrantPieces)
{
    struct Case {
        const char* stktype;
        const char* amount;
        const char* quantity;
    };
    // At a price of 30, type W with 7000 gives 233 pieces, not cut to hundreds, costing 6990. With
    // 5000 it would be 166 pieces, and the hint stays empty. Type 0 cuts the same 166 to one unit
    // of 100, which costs 3000.
    for (const Case& c : {Case{"W", "5000", ""}, Case{"W", "7000", "233股  金额：6990.00元"},
                          Case{"0", "5000", "100股  金额：3000.00元"}}) {
        // The security is entered anew for each case, so the type and the price start fresh. The
        // loop ends by switching back to quantity mode, because the view is shared by the three
        // cases.
        Enter(SSecurity{}.With(&SSecurity::stktype, c.stktype));
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 1, 0);
        // isVisibleTo asks whether the field would show if the form did, so the check does not
        // depend on the window being on screen.
        EXPECT_TRUE(Edit(V::kAmount)->isVisibleTo(view->GetWidget()));
        EXPECT_FALSE(Edit(V::kQuantity)->isVisibleTo(view->GetWidget()));
        EXPECT_EQ(Text(V::kQuantityUnit), "元");
        // Set after the security is entered, as entering fills the price with its own value and
        // the quotients would then not be those of 30.
        Edit(V::kPrice)->setText("30");
        Type(V::kAmount, c.amount);
        EXPECT_EQ(Text(V::kAmountHint), c.quantity) << c.stktype << " " << c.amount;
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 0, 0);
    }
}

// Pins the order of the checks behind the submit: code, price, quantity, shareholder. The first
// failure shows its box and ends the submit.
TEST_F(LimitBuy, SubmitRefusesInOrder)
{
    struct Case {
        std::function<void()> arrange;
        const char* text;
    };
    // The cases are not independent. Each step repairs what the step before was refused for and
    // leaves the next fault in the same form, so moving or removing one changes the texts expected
    // after it. The third has a complete code whose 410203 is still unanswered, so the view knows
    // no security for it.
    const Case cases[] = {
        {[] {}, "请输入证券代码！"},
        {[this] { Edit(V::kCode)->setText("60000"); }, "请输入完整的股票代码！"},
        {[this] { Edit(V::kCode)->setText("600000"); }, "请输入正确的股票代码！"},
        {[this] {
             // Entering the security fills the price, so it must be cleared again to reach the
             // check for an empty one.
             Enter({});
             Edit(V::kPrice)->clear();
         },
         "请输入交易价格！"},
        {[this] { Edit(V::kPrice)->setText("0"); }, "输入的交易价格无效！"},
        {[this] { Edit(V::kPrice)->setText("10.5"); }, "请输入交易数量！"},
        {[this] { Edit(V::kQuantity)->setText("00000000001"); }, "请输入合理的买入数量！"},
        {[this] {
             // The quantity is repaired first, otherwise its own refusal would come before the
             // shareholder's. Index -1 leaves the combo box with no selection.
             Edit(V::kQuantity)->setText("100");
             Item<QComboBox>(V::kShareholder)->setCurrentIndex(-1);
         },
         "请选择股东账号！"},
    };
    for (const Case& c : cases) {
        c.arrange();
        // The box opens and closes within OnSubmit, so its answer has to be waiting beforehand.
        presenter.AnswerNextBox(IDOK);
        const std::size_t boxes = presenter.Boxes().size();
        As<CLimitOrderView>()->OnSubmit();
        // Exactly one more box shows that the submit stopped at the first refusal. It is an
        // assertion that ends the test, since later cases build on this one.
        ASSERT_EQ(presenter.Boxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
    }
    // A refusal leaves the entered values in the form, so the user can correct the one fault and
    // submit again.
    EXPECT_EQ(Text(V::kQuantity), "100");
    EXPECT_EQ(M().Last("410411"), nullptr);
}

// Follows an order through its whole life: the hint, the confirmation, the bytes sent, the answer
// and the form afterwards.
TEST_F(LimitBuy, ConfirmedBuySendsTheThirtyFieldOrderBehindItsHead)
{
    // The maximum of 200 is below the 300 typed next. Going over it is a warning and not a
    // refusal: it shows in the hint and in the confirmation's last sentence, and the order still
    // goes out with 300.
    Enter({}, "200");
    Type(V::kQuantity, "300");
    EXPECT_EQ(Text(V::kAmountHint), "买入数量大于最大可买数量");
    std::string confirmation;
    // The callable is kept until the click below opens the dialog, so the texts it collects must
    // be in a variable that is still alive then.
    presenter.RunNextDialog([&](CDialog& dialog) {
        // The cast to a reference throws when another kind of dialog opens, which fails the test
        // at once.
        auto& confirm = dynamic_cast<CTOConfirmDlg&>(dialog);
        confirmation = confirm.Caption() + "|" + confirm.ButtonText() + "|" + confirm.PageAddress() + "|" +
                       std::to_string(confirm.TextColour()) + "|" + confirm.Text();
        return IDOK;
    });
    Item<QPushButton>(V::kSubmit)->click();
    // The empty part between two bars is the page address: an ordinary stock's confirmation
    // carries no link.
    EXPECT_EQ(confirmation, "买入交易确认|买入确认||255|操作类型：买入\r\n股票代码：600000 浦发银行\r\n"
                            "委托价格：10.55\r\n委托数量：300股\r\n委托方式：限价委托\r\n股东代码：A123456789\r\n"
                            "\r\n\r\n连续竞价阶段，买入申报价格不得高于买入基准价格的102%和\r\n"
                            "买入基准价格以上十个申报价格最小变动单位的孰高值；\r\n"
                            "开市期间临时停牌阶段的申报，不适用本条规定。\r\n\r\n"
                            "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
                            "买入数量若大于最大可买，交易可能不会成功！");
    const reqdata_test::SentRequest* order = M().Last("410411");
    ASSERT_NE(order, nullptr);
    // The first eight fields have values and the others stay empty, but each keeps its comma
    // because values are matched to names by position. The last, risksignsno, is filled when a
    // disclosure was signed.
    const std::string text = "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                             "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                             "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                             "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                             "1,A123456789,880001,600000,0B,10.55,300,0,,,,,,,,,,,,,,,,,,,,,,;";
    EXPECT_EQ(order->text, text);
    // The additional 728 bytes are a head of 727 in front of the text and one zero byte behind it.
    ASSERT_EQ(order->body.size(), text.size() + 728);
    EXPECT_EQ(order->body[0], 'H');  // the head was filled from the login record
    // The length stored in the head at offset 707 counts the closing zero, hence the one added to
    // the text's size.
    EXPECT_EQ(le::Get32(order->body.data() + 707), text.size() + 1);
    EXPECT_EQ(std::string(order->body.begin() + 727, order->body.end() - 1), text);
    EXPECT_EQ(order->body.back(), 0);
    ASSERT_EQ(M().headFills.size(), 1u);
    // Compares addresses, not contents: the head must be filled from the account's own first login
    // record, and a copy of it would fail.
    EXPECT_EQ(M().headFills[0].record, M().Account().LoginRecordBytes(0).data());
    EXPECT_EQ(order->reply, view->GetSafeHwnd());

    // The answer: the box, an empty form, and the funds and holdings asked again.
    presenter.AnswerNextBox(IDOK);
    // Taken before the answer, because delivering it already empties the form and sends the new
    // requests.
    const std::size_t before = M().sent.size();
    Answer("410411", "ordersno,orderid,ordergroup;12,A0001,0;");
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：12 \r\n 合同编号：A0001 \r\n 委托批号：0 。");
    EXPECT_EQ(Text(V::kCode), "");
    EXPECT_EQ(Text(V::kName), "");
    const std::vector<std::string> again = M().FunctionsFrom(before);
    // Looks for the two requests anywhere in the slice, so their order and other requests between
    // them are left open.
    EXPECT_NE(std::find(again.begin(), again.end(), "funds"), again.end());
    EXPECT_NE(std::find(again.begin(), again.end(), "detail:<null>"), again.end());
}

TEST_F(LimitBuy, KeysWalkTheFieldsAndAPickedPriceDoubleClickedSubmits)
{
    Enter({});
    // Focus goes to the active window only.
    QApplication::setActiveWindow(view->GetWidget()->window());
    Edit(V::kCode)->setFocus();
    // The message is built by hand and given straight to PreTranslateMessage, where the view
    // handles Tab before any control sees it.
    MSG tab{view->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    for (const int expected : {V::kPrice, V::kQuantity}) {
        (void)view->PreTranslateMessage(&tab);
        EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(expected)) << expected;
    }
    // Tab on the quantity stays; a picked price double clicked fills the price and submits.
    (void)view->PreTranslateMessage(&tab);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(V::kQuantity));
    Type(V::kQuantity, "100");
    std::string caption;
    // Cancelling keeps the test to the question whether the double click reaches the confirmation;
    // no order may follow.
    presenter.RunNextDialog([&](CDialog& dialog) {
        caption = dialog.GetWindowText();
        return IDCANCEL;
    });
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_HQWND_PRICESEL_CHANGE, 105'001, 1);
    // The message carries the price in ten-thousandths: 105001 is 10.5001, shown with two decimals
    // as 10.50.
    EXPECT_EQ(Text(V::kPrice), "10.50");
    EXPECT_EQ(caption, "买入交易确认");
    EXPECT_EQ(M().Last("410411"), nullptr);
}

// For market B the view uses another pair of functions: 410614 asks the maximum in place of
// 410410, and 410611 sends the order in place of 410411.
TEST_F(LimitBuy, BeijingShareholderSendsTheOverTheCounterFunction)
{
    Enter(SSecurity{}.With(&SSecurity::market, "B").With(&SSecurity::code, "830799"));
    EXPECT_EQ(Text(V::kShareholder), "北京 B000000001");
    EXPECT_EQ(M().Last("410614")->text.substr(0, 30), "FUN=410614&TBL_IN=market,secui");
    Type(V::kQuantity, "100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    As<CLimitOrderView>()->OnSubmit();
    ASSERT_NE(M().Last("410611"), nullptr);
    // The leading semicolon ties the match to the start of the values, behind the field names.
    EXPECT_NE(M().Last("410611")->text.find(";B,B000000001,880001,830799,0B,"), std::string::npos);
}

// Two places where the user can back out: the security's memo box, then the confirmation. The
// first submit is cancelled at the memo and never reaches the dialog, the second accepts the memo
// and is cancelled at the dialog.
TEST_F(LimitBuy, CancelledConfirmationSendsNothing)
{
    Enter(SSecurity{}.With(&SSecurity::memotext, "注意"));
    Type(V::kQuantity, "100");
    presenter.AnswerNextBox(IDCANCEL);  // the security's memo
    As<CLimitOrderView>()->OnSubmit();
    EXPECT_EQ(presenter.Boxes().back().text, "注意");
    presenter.AnswerNextBox(IDOK);
    presenter.RunNextDialog([](CDialog&) { return IDCANCEL; });
    As<CLimitOrderView>()->OnSubmit();
    EXPECT_EQ(M().Last("410411"), nullptr);
    // Nothing left in the queue proves that the second submit really opened the confirmation, and
    // did not end somewhere earlier.
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
}

TEST_F(LimitBuy, ReitsConfirmationNamesTheExchangeAndAsksAboutThePriceLimit)
{
    Enter(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "180301").With(&SSecurity::stktype, "u"));
    // With status 10 the submit asks a yes/no question about the special risk before it confirms.
    // The link test answers 00 and expects no such question.
    Answer("410214", "status;10;");
    // Picks the second entry, the shareholder that goes with market 0; the link test uses the
    // first one for market 1.
    Item<QComboBox>(V::kShareholder)->setCurrentIndex(1);
    Type(V::kQuantity, "100");
    // No ends the submit without an order, although 411022 has been sent by then.
    presenter.AnswerNextBox(IDNO);
    As<CLimitOrderView>()->OnSubmit();
    EXPECT_NE(presenter.Boxes().back().text.find("特殊风险"), std::string::npos);
    EXPECT_NE(M().Last("411022"), nullptr);  // the first-trade check of a fund-document type
    EXPECT_EQ(M().Last("410411"), nullptr);

    // The exchange's page is the installation's.
    TempFolder program;
    std::filesystem::create_directories(program.File("Settings"));
    // The temporary stream is destroyed at the end of the statement, so the settings are written
    // to disk before the view reads them.
    std::ofstream(program.File("Settings/Deployment.ini"))
        << "[OrderViews]\nShenzhenReitsPage=https://szse.example/r\n";
    // The view was created before this folder was set and still shows its page, so the address is
    // read at the submit and not kept from creation.
    plat::SetProgramFolder(program.Path());
    presenter.AnswerNextBox(IDYES);
    std::string confirmation;
    std::string page;
    presenter.RunNextDialog([&](CDialog& dialog) {
        auto& confirm = dynamic_cast<CTOConfirmDlg&>(dialog);
        confirmation = confirm.ButtonText() + "|" + confirm.Text();
        page = confirm.PageAddress();
        return IDOK;
    });
    As<CLimitOrderView>()->OnSubmit();
    // Set back as soon as the submit returns, as the temporary folder goes away with this test and
    // later ones must not look there.
    plat::SetProgramFolder("");
    EXPECT_EQ(page, "https://szse.example/r");
    EXPECT_EQ(confirmation.substr(0, confirmation.find('|')), "确定");
    EXPECT_NE(confirmation.find("您可登录深交所网站查询产品信息："), std::string::npos);
    EXPECT_NE(M().Last("410411"), nullptr);
}

// The program's folder becomes program, whose Settings/Deployment.ini holds settings (null: the
// demo deployment's own file).
void UseLinkDeployment(const TempFolder& program, const char* settings)
{
    std::filesystem::create_directories(program.File("Settings"));
    // A null takes the settings file from the source tree, so the tests that pass null also pin
    // the addresses written there: changing that file means changing their expected pages.
    if (settings != nullptr)
        std::ofstream(program.File("Settings/Deployment.ini")) << settings;
    else
        std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini",
                                   program.File("Settings/Deployment.ini"));
    plat::SetProgramFolder(program.Path());
}

// The exchange's page under a REITs confirmation, clicked: the demo's settings name pages its
// document peer serves, which the link hands to the browser; a placeholder address says the
// function is not offered.
TEST_F(LimitBuy, TheReitsConfirmationsLinkOpensTheExchangesPageOrSaysItIsNotOffered)
{
    // The two rows without a page fail for different reasons: one address has a host ending in
    // .invalid, the other a scheme of ftp.
    const struct {
        const char* market;
        int shareholder;
        const char* settings;  // null: the demo's own file
        const char* opened;    // null: not offered
    } cases[] = {
        {"0", 1, nullptr, "http://127.0.0.1:9080/reits/szse.html"},
        {"1", 0, nullptr, "http://127.0.0.1:9080/reits/sse.html"},
        {"0", 1, "[OrderViews]\nShenzhenReitsPage=https://reits.szse.invalid/projects\n", nullptr},
        {"1", 0, "[OrderViews]\nShanghaiReitsPage=ftp://reits.example/sse\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + (c.settings != nullptr ? c.settings : " demo"));
        TempFolder program;
        UseLinkDeployment(program, c.settings);
        OpenedAddresses opened;
        Enter(SSecurity{}
                  .With(&SSecurity::market, c.market)
                  .With(&SSecurity::code, "180301")
                  .With(&SSecurity::stktype, "u"));
        Answer("410214", "status;00;");
        Item<QComboBox>(V::kShareholder)->setCurrentIndex(c.shareholder);
        Type(V::kQuantity, "100");
        const std::size_t boxes = presenter.Boxes().size();
        // Queued just for the rows that expect the notice. In the others it would stay unused and
        // fail the check on pending answers.
        if (c.opened == nullptr)
            presenter.AnswerNextBox(IDOK);
        bool linkShown = false;
        presenter.RunNextDialog([&](CDialog& dialog) {
            // A widget counts as visible only when its window is shown, so the dialog is shown
            // before the link is asked.
            dialog.GetWidget()->show();
            QWidget* link = dialog.GetDlgItem(CTOConfirmDlg::kLinkId);
            linkShown = link->isVisible();
            // Without a point the click would land in the middle of the control; this one goes
            // near its top left corner.
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
            // Cancel ends the submit after the click, so no order follows and the next row can
            // enter its security again.
            return IDCANCEL;
        });
        Item<QPushButton>(V::kSubmit)->click();
        plat::SetProgramFolder("");
        EXPECT_TRUE(linkShown);
        ExpectOpenedOrNotOffered(opened.addresses, c.opened, presenter, boxes);
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
    }
}

// The delisting right's "签约开通": the demo's business page opens in the browser; an
// installation that names none says the function is not offered.
TEST_F(LimitBuy, TheDelistingSigningOpensTheBusinessPageOrSaysItIsNotOffered)
{
    // Has to be set before a security is entered, since the right is asked as part of handling the
    // 410203 answer.
    M().hasRights = false;
    // Three ways of having no page: the key with nothing behind it, the key absent, and a host
    // ending in .invalid. They must end in the same notice.
    const struct {
        const char* settings;  // null: the demo's own file
        const char* opened;    // null: not offered
    } cases[] = {
        {nullptr, "http://127.0.0.1:9080/wsyyt/business.html"},
        {"[OrderViews]\nBusinessPage=\n", nullptr},
        {"[OrderViews]\nServicePhone=95500\n", nullptr},
        {"[OrderViews]\nBusinessPage=https://trade.brokerage.invalid/business\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings != nullptr ? c.settings : "demo");
        TempFolder program;
        UseLinkDeployment(program, c.settings);
        OpenedAddresses opened;
        const std::size_t boxes = presenter.Boxes().size();
        if (c.opened == nullptr)
            presenter.AnswerNextBox(IDOK);
        M().confirmAnswer = 1;  // "签约开通"
        // The level Z raises the question during this call, so the settings, the recorder of
        // addresses and both answers have to be in place already.
        Enter(SSecurity{}.With(&SSecurity::stklevel, "Z"));
        plat::SetProgramFolder("");
        ExpectOpenedOrNotOffered(opened.addresses, c.opened, presenter, boxes);
    }
}

TEST_F(LimitBuy, SecurityFoundInBothMarketsAsksWhichAndAsksAgain)
{
    Edit(V::kCode)->setText("000001");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    // The answer holds two rows for one code, a stock in market 0 and an index in market 1. OK in
    // the dialog takes the first row, and the request is repeated with market 0 filled, which
    // leaves one match.
    Answer("410203", SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001").Table() +
                         "1,000001,指数,上证指数,0,,0,10,100,0,1,1,1,0,,;");
    EXPECT_EQ(M().Last("410203")->text,
              "FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;0,,000001,,100,;");
}

TEST_F(LimitBuy, DelistingLevelWithoutTheRightOffersTheSigningAndElseEmptiesTheCode)
{
    M().hasRights = false;
    // confirmAnswer is left as the fixture has it, so the signing is not chosen here and the view
    // takes back the code: without the right the security must not stay in the form.
    Enter(SSecurity{}.With(&SSecurity::stklevel, "Z"));
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_NE(M().confirmTexts[0].find("退市整理股票交易风险揭示书"), std::string::npos);
    // The right is asked for the shareholder that matches the security, under the number 03.
    EXPECT_EQ(M().rightsAsked.back(), "A123456789:03");
    EXPECT_EQ(Text(V::kCode), "");
}

TEST_F(LimitBuy, RepoFinancingShowsRateCaptionsAndDays)
{
    Enter(SSecurity{}.With(&SSecurity::code, "204001").With(&SSecurity::stktype, "G"));
    // The days come with an answer of their own, separate from the security information, so the
    // first hint can show them only after this one.
    Answer("410462", "jxdays;3;");
    EXPECT_EQ(Text(V::kPriceCaption), "年化利率:");
    EXPECT_EQ(Text(V::kMaximumCaption), "最大可融:");
    EXPECT_EQ(Text(V::kSubmit), "融资下单");
    EXPECT_EQ(Text(V::kHint1), "实际占款天数：3 天");
    EXPECT_EQ(Text(V::kHint2), "请按照实际年化利率报价");
}

// A fund bought for the first time: its summary and its disclosure are read and signed.
class LimitBuyFund : public LimitBuy {
protected:
    std::string RiskTipFile() const override
    {
        return "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=1\nUSE_TEST_URL=1\n"
               "F_OP_USER=op7\nRiskTips=read\n";
    }
    void SetUp() override
    {
        // Must run first: it creates the plug-in that the document client is handed to below.
        LimitBuy::SetUp();
        // This is the reply the fixture gives to the first-trade check; "1" makes the submit go
        // through the documents before the confirmation.
        firstTrade = "1";
        // The client gets a function in place of a network post. It records each body and reads
        // documentAnswer at the time of the call, so a test can change the answer between two
        // submits.
        plugin->object->SetFundDocumentClient(std::make_unique<CFundDocumentClient>(
            SFundDocumentConfig{"APP", "KEY", "TOKEN", "https://service.invalid/", "https://test.invalid/doadmin",
                                "https://docs.invalid/", "https://testdocs.invalid/"},
            [this](const SHttpPost& post) {
                posts.push_back(post.body);
                return SHttpAnswer{true, documentAnswer, {}};
            }));
        Enter(SSecurity{}.With(&SSecurity::code, "510300").With(&SSecurity::stktype, "5"));
        Type(V::kQuantity, "100");
    }

    std::vector<std::string> posts;
    // A successful answer names the document's file and its version. The version 3 comes back in
    // the signing requests 411017 and 411023.
    std::string documentAnswer = R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"2024/510300.pdf","VERSION":3}]]}]})";
};

// The full path of a first fund purchase: summary, disclosure and confirmation, with the signing
// in between and its serial carried into the order.
TEST_F(LimitBuyFund, ReadsAndSignsSummaryAndDisclosureThenOrdersWithTheSerial)
{
    std::vector<std::string> dialogs;
    // One callable for each expected dialog. They record the captions as they open, so the
    // comparison below checks the order as well as the number.
    for (int i = 0; i < 3; ++i)
        presenter.RunNextDialog([&](CDialog& dialog) {
            dialogs.push_back(dialog.GetWindowText());
            return IDOK;
        });
    As<CLimitOrderView>()->OnSubmit();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"基金概要信息", "风险揭示书", "买入交易确认"}));
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_NE(M().Last("411022")->text.find(";1,510300,0B;"), std::string::npos);
    EXPECT_EQ(
        M().Last("411017")->text,
        "FUN=411017&TBL_IN=signtype,version,market,stkcode,bsflag,confirmflag;首次交易风险揭示书,3,1,510300,0B,1;");
    // 411023 ties the version read, 3, to the serial 77 that the signing was given.
    EXPECT_EQ(M().Last("411023")->text,
              "FUN=411023&TBL_IN=market,stkcode,bsflag,version,risksignsno;1,510300,0B,3,77;");
    ASSERT_NE(M().Last("410411"), nullptr);
    // The last four characters show the serial in risksignsno, the order's final field, which an
    // ordinary buy leaves empty.
    EXPECT_EQ(M().Last("410411")->text.substr(M().Last("410411")->text.size() - 4), ",77;");
}

TEST_F(LimitBuyFund, EachDocumentFailureEndsTheSubmitWithItsText)
{
    struct Case {
        std::string answer;
        const char* text;
    };
    // An empty answer counts as a failed fetch. A path that climbs out of its folder with ".." is
    // treated as if no summary had been found, so the user sees a different text.
    const Case cases[] = {
        {"", "获取基金概要信息失败！"},
        {R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"../x.pdf","VERSION":3}]]}]})",
         "为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！"},
    };
    for (const Case& c : cases) {
        // Each submit fetches the document anew, so the same filled form serves for both failures.
        documentAnswer = c.answer;
        presenter.AnswerNextBox(IDOK);
        As<CLimitOrderView>()->OnSubmit();
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
    }
    // A summary closed without OK ends the submit too.
    documentAnswer = R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"2024/510300.pdf","VERSION":3}]]}]})";
    presenter.RunNextDialog([](CDialog&) { return IDCANCEL; });
    As<CLimitOrderView>()->OnSubmit();
    EXPECT_EQ(M().Last("411017"), nullptr);
    EXPECT_EQ(M().Last("410411"), nullptr);
}

TEST_F(LimitBuyFund, AFailedSigningNamesTheCodeAndSendsNoOrder)
{
    // The counter refuses the signing: the part shows its error, the view the code.
    M().onSend = [this](const reqdata_test::SentRequest& request) {
        // Other requests get their usual step answers; without them the submit would not get as
        // far as the signing.
        if (request.text.rfind("FUN=411017&", 0) != 0)
            return AnswerStepLater(request, firstTrade);
        // The error is delivered from the event loop, after the send has returned, as a real
        // answer would be. The id and the window are copied because the request may be gone by
        // then.
        QTimer::singleShot(0, [id = request.id, reply = request.reply] {
            (void)plat::SendMessage(reply, ::WM_KYVERN_EVENT, reqdata_test::ErrorAnswer(id, reply, "未开通")->Param());
        });
    };
    presenter.RunNextDialog([](CDialog&) { return IDOK; });  // the summary, read
    // Two answers for two boxes, the signing error and then the code.
    presenter.AnswerNextBox(IDOK);
    presenter.AnswerNextBox(IDOK);
    As<CLimitOrderView>()->OnSubmit();
    // The size is unsigned, so with fewer than two boxes the index size - 2 below would wrap
    // around to a huge number.
    ASSERT_GE(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[presenter.Boxes().size() - 2].text, "签署风险揭示书流水错误：未开通");
    EXPECT_EQ(presenter.Boxes().back().text, "510300");
    EXPECT_EQ(M().Last("410411"), nullptr);
}

// The price panel comes from the manager while the view is created, so it has to be withheld
// before CreateUnder. A view that failed to create is still ended with Close.
TEST(LimitBuyCreate, FailsWithoutAPricePanel)
{
    ScriptedPresenter presenter;
    PluginWithRiskTips plugin;
    plugin.manager.offerPanel = false;
    CWidgetWnd parent;
    parent.CreateWidgetWindow(nullptr);
    auto* view = new CViewLimitedBuy;
    EXPECT_EQ(view->CreateUnder(&parent), FALSE);
    view->Close();
}

// Builds its own plug-in and window in place of the fixture, because the risk settings are fixed
// when the plug-in is made.
TEST(LimitBuyCreate, RefusesEveryBuyWithoutRiskTipSettings)
{
    ScriptedPresenter presenter;
    PluginWithRiskTips plugin("");
    CWidgetWnd parent;
    parent.CreateWidgetWindow(nullptr);
    parent.GetWidget()->show();
    auto* view = new CViewLimitedBuy;
    ASSERT_EQ(view->CreateUnder(&parent), TRUE);
    view->ShowWindow(SW_SHOW);
    // Set after the creation, so the requests sent while the view is built stay unanswered; from
    // here on the steps of a submit get a reply.
    plugin.manager.onSend = [](const reqdata_test::SentRequest& request) { AnswerStepLater(request, "0"); };
    qobject_cast<QLineEdit*>(view->GetDlgItem(V::kCode))->setText("600000");
    const reqdata_test::SentRequest* info = plugin.manager.Last("410203");
    ASSERT_NE(info, nullptr);
    // The answer must carry the id of the request it belongs to, so the request is looked up
    // first.
    const auto answer = TextAnswer(info->id, view->GetSafeHwnd(), "410203", SSecurity{}.Table());
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, answer->Param());
    // With the code, price and quantity filled, the form's own checks pass and the refusal can
    // come from the risk settings.
    qobject_cast<QLineEdit*>(view->GetDlgItem(V::kQuantity))->setText("100");
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "RiskTipInfo风险配置文件不存在或者为空，请升级软件！");
    // Removed before closing, so that requests sent from then on schedule no further answers.
    plugin.manager.onSend = nullptr;
    view->Close();
}

// The form's texts are the plug-in's font of the host's dpi (12 pixels at 96), as the list and
// the price panel beside them are.
TEST(OrderViewFonts, FormTextsFollowTheHostDpi)
{
    // The dpi is given to the plug-in when it is made, so each value needs a new plug-in and view.
    for (const int dpi : {96, 120}) {
        PluginWithRiskTips plugin(PluginWithRiskTips::kDefaultRiskTips, dpi);
        CWidgetWnd parent;
        parent.CreateWidgetWindow(nullptr);
        auto* view = new CViewLimitedBuy;
        ASSERT_EQ(view->CreateUnder(&parent), TRUE);
        const QLabel* caption = nullptr;
        // The caption is found by its text. Rewording it in the form makes the assertion below
        // fail, not the font check.
        for (const QLabel* label : view->GetWidget()->findChildren<const QLabel*>())
            if (label->text() == QString::fromUtf8("证券代码:"))
                caption = label;
        ASSERT_NE(caption, nullptr);
        // At 120 dpi the expected size is 12 * 120 / 96 = 15 pixels; multiplying first keeps the
        // integer division exact.
        EXPECT_EQ(QFontInfo(caption->font()).pixelSize(), 12 * dpi / 96) << dpi;
        view->Close();
    }
}

}  // namespace
