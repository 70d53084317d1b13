/*
 * Tests the form that converts a bond into shares or sells it back, from typing the code to the
 * exact bytes of the order. Typing a code asks 410203 for the bond, the bond's linkstk field
 * causes a second 410203 for the underlying stock, and then the maximum is asked; EnterBond
 * answers these in that order. The chosen operation sets the captions and the flag in the
 * requests, G for conversion and H for selling back, while market B moves the maximum and the
 * order to other function numbers. The refusal, dialog and refresh tests stop this path at
 * different points.
 */
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Platform/Widgets/CDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace order_view_test;
using TransferView = CTransferSharesOrSaleBackView;

// A convertible bond of market, with its underlying stock when linked is given.
std::string BondTable(const std::string& market, const std::string& linked)
{
    // Values match the header by position. The empty jysstktype and stkattr fields must keep their
    // commas, or the values after them would slide into the wrong columns.
    return "market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,priceunit,buyunit,moneytype,"
           "maxrisevalue,maxdownvalue,bondintr,linkstk,stkattr;" +
           market + ",113001,转债,某某转债,1,,0,1,10,0,0,0,1.25," + linked + ",;";
}

class Conversion : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override { return new CTransferSharesOrSaleBackView; }
    TransferView* View() const { return As<TransferView>(); }
    // Types the bond's code and answers its lookups: the bond, the underlying stock (of the growth
    // tier stkattr) and the maximum.
    void EnterBond(const std::string& stkattr, const std::string& maximum, const std::string& market = "1")
    {
        // Emptied first so that the same code typed again still counts as a change.
        Edit(TransferView::kCode)->clear();
        Edit(TransferView::kCode)->setText("113001");
        Answer("410203", BondTable(market, "600001"));
        // Makes sure the form has moved on to the underlying stock before that lookup is answered.
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(M().Last("410203")->text.find(",600001,"), std::string::npos) << M().Last("410203")->text;
        Answer("410203", "market,stkcode,stkname,stktype,stkattr;" + market + ",600001,正股,0," + stkattr + ";");
        // Market B asks for its maximum through 410614, so the answer has to carry that number.
        Answer(market == "B" ? "410614" : "410410", "maxstkqty;" + maximum + ";");
    }
    void ChooseOperation(TransferView::EOperation operation)
    {
        // The enumerator is used as the list index, so the entries must stand in the order of
        // EOperation.
        Item<QComboBox>(TransferView::kOperation)->setCurrentIndex(static_cast<int>(operation));
    }
};

TEST_F(Conversion, ConversionOverTheMaximumWarnsNotesTheTierAndSendsTheGoldenOrder)
{
    // The stock's attribute j gives tier 2, which adds the closing note to the confirmation. The
    // maximum of 20 lies below the 30 ordered later, which adds the warning.
    EnterBond("j", "20");
    EXPECT_EQ(Text(TransferView::kName), "某某转债");
    EXPECT_EQ(Text(TransferView::kMaximum), "20");
    EXPECT_EQ(View()->StarTier(), 2);
    // The bond's row stays what the view reads: the maximum is the bond's, the panel shows bonds.
    EXPECT_NE(M().panel->calls.end(), std::find(M().panel->calls.begin(), M().panel->calls.end(), "mode:3"));
    ASSERT_TRUE(view->HasSecurityInfo());
    AnswerQuote(118.5f, 118.4f, 118.45f, 118.1f);
    // 118.449997 is the float 118.45 printed with six decimals. The next figure adds the bond's
    // bondintr: 118.45 + 1.25 = 119.70, printed as 119.699997.
    EXPECT_EQ(M().panel->calls.back(), "quoteEx:%.3f:0.000000,0.000000,118.449997,119.699997,1.250000");
    EXPECT_NE(M().Last("410410")->text.find(";1,A123456789,880001,113001,G,,;"), std::string::npos)
        << M().Last("410410")->text;
    Type(TransferView::kQuantity, "30");
    Item<QPushButton>(TransferView::kSubmit)->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "你确定要以股东代码 A123456789 转股 ‘113001 某某转债’吗？\r\n数量：30张\r\n\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
              "转股数量若大于最大可转，交易可能不会成功！"
              "\r\n注：该可转债转股股票为新注册科创成长层股票");
    const reqdata_test::SentRequest* order = M().Last("410411");
    ASSERT_NE(order, nullptr);
    // Written out in full because the server reads the fields by position. The price stays empty,
    // and the flag is 0G where the question for the maximum sent a plain G.
    const std::string text = "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                             "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                             "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                             "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                             "1,A123456789,880001,113001,0G,,30,0,,,,,,,,,,,,,,,,,,,,,,;";
    EXPECT_EQ(order->text, text);
    // The text starts after 727 leading bytes and one more byte follows it, so the body is 728
    // bytes longer than the text.
    ASSERT_EQ(order->body.size(), text.size() + 728);
    EXPECT_EQ(std::string(order->body.begin() + 727, order->body.end() - 1), text);
    EXPECT_EQ(order->reply, view->GetSafeHwnd());
}

TEST_F(Conversion, PutBackUsesItsFlagsAndCaptionsAndNeverTheTierNote)
{
    // Chosen before the code is typed, so the question for the maximum already carries H.
    ChooseOperation(TransferView::EOperation::PutBack);
    EXPECT_EQ(Text(TransferView::kCodeCaption), "回售代码：");
    EXPECT_EQ(Text(TransferView::kQuantityCaption), "回售数量：");
    EnterBond("i", "50");
    EXPECT_NE(M().Last("410410")->text.find(",113001,H,,;"), std::string::npos);
    Item<QPushButton>(TransferView::kAll)->click();
    EXPECT_EQ(Text(TransferView::kQuantity), "50");
    Item<QPushButton>(TransferView::kSubmit)->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    // The quantity equals the maximum of 50, so the warning is missing, and so is the tier note
    // even though the underlying stock answered with an attribute.
    EXPECT_EQ(M().confirmTexts[0],
              "你确定要以股东代码 A123456789 回售 ‘113001 某某转债’吗？\r\n数量：50张\r\n\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）");
    EXPECT_NE(M().Last("410411")->text.find(";1,A123456789,880001,113001,0H,,50,0,"), std::string::npos);
}

TEST_F(Conversion, BeijingShareholderAsksAndOrdersThroughTheOverTheCounterFunctions)
{
    EnterBond("", "100", "B");
    // The bond's market picks the shareholder; the test selects none itself.
    EXPECT_EQ(Item<QComboBox>(TransferView::kShareholder)->currentText(), "北京 B000000001");
    Type(TransferView::kQuantity, "10");
    Item<QPushButton>(TransferView::kSubmit)->click();
    EXPECT_EQ(M().Last("410411"), nullptr);
    ASSERT_NE(M().Last("410611"), nullptr);
    EXPECT_NE(M().Last("410611")->text.find(";B,B000000001,880001,113001,0G,,10,0,"), std::string::npos);
}

TEST_F(Conversion, SubmitRefusalsInTheirOrder)
{
    // answered tells whether the bond's lookup gets its answer, and quantityAfter is what the
    // quantity field must hold once the box is closed.
    struct Case {
        const char* code;
        bool answered;
        const char* quantity;
        const char* box;
        const char* quantityAfter;
    };
    // A fault of the code leaves the quantity alone: the third row keeps its 10. A quantity
    // refused as unreasonable is wiped. 00000000001 has the value 1 but is still refused, because
    // its 11 characters are too long; 9999999999 has 10 and fails on its value.
    const Case cases[] = {
        {"", false, "", "请输入转股代码！", ""},
        {"11300", false, "", "请输入完整的转股代码！", ""},
        {"113001", false, "10", "请输入正确的转股代码！", "10"},
        {"113001", true, "", "请输入转股数量！", ""},
        {"113001", true, "00000000001", "请输入合理的转股数量！", ""},
        {"113001", true, "9999999999", "请输入合理的转股数量！", ""},  // above the quantity's range
    };
    for (const Case& c : cases) {
        Edit(TransferView::kCode)->clear();
        Edit(TransferView::kCode)->setText(c.code);
        if (c.answered)
            Answer("410203", BondTable("1", ""));
        Edit(TransferView::kQuantity)->setText(c.quantity);
        presenter.AnswerNextBox(IDOK);
        // The presenter keeps the boxes of earlier passes, so the count is taken before the click
        // to show that exactly one was added.
        const std::size_t boxes = presenter.Boxes().size();
        Item<QPushButton>(TransferView::kSubmit)->click();
        ASSERT_EQ(presenter.Boxes().size(), boxes + 1) << c.box;
        EXPECT_EQ(presenter.Boxes().back().text, c.box);
        EXPECT_EQ(Text(TransferView::kQuantity), c.quantityAfter) << c.box;
    }
    EXPECT_TRUE(M().confirmTexts.empty());
}

TEST_F(Conversion, CodeOfBothExchangesAsksTheMarketAndLooksItUpAgain)
{
    Edit(TransferView::kCode)->setText("113001");
    // Has to be in place before the answer below, which opens the dialog. IDCANCEL is a real
    // choice here, not a dismissal: it picks market 1, which the repeated lookup then names.
    presenter.RunNextDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetWidget()->windowTitle().toStdString(), "请选择");
        return IDCANCEL;  // "上海股票"
    });
    const std::size_t before = M().sent.size();
    Answer("410203", "market,stkcode,stkname,stktype;0,113001,甲,1;1,113001,乙,1;");
    // Shows that the scripted reply was used up, meaning the dialog did open.
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
    ASSERT_GT(M().sent.size(), before);
    EXPECT_NE(M().Last("410203")->text.find(";1,,113001,"), std::string::npos) << M().Last("410203")->text;
    // The name stays empty until the second lookup is answered.
    EXPECT_EQ(Text(TransferView::kName), "");
}

// A bond the server will not describe leaves the form empty: the investor reads why.
TEST_F(Conversion, ALookupTheServerRefusesShowsItsReason)
{
    Edit(TransferView::kCode)->setText("112001");
    const reqdata_test::SentRequest* lookup = M().Last("410203");
    ASSERT_NE(lookup, nullptr);
    presenter.AnswerNextBox(IDOK);
    const std::size_t boxes = presenter.Boxes().size();
    Deliver(*reqdata_test::ErrorAnswer(lookup->id, view->GetSafeHwnd(), "证券代码不存在"));
    ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
    // The server's reason is appended unchanged to the form's own sentence.
    EXPECT_EQ(presenter.Boxes().back().text, "查询证券信息失败，证券系统返回的原因：\r\n证券代码不存在");
    EXPECT_EQ(Text(TransferView::kName), "");
}

TEST_F(Conversion, RefreshOfTheShownViewLooksTheCodeUpAgain)
{
    EnterBond("", "100");
    // Marks the end of what EnterBond sent, so that FunctionsFrom lists just the requests made by
    // Refresh.
    const std::size_t before = M().sent.size();
    view->Refresh();
    const std::vector<std::string> asked = M().FunctionsFrom(before);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "410203"), asked.end());
    EXPECT_NE(M().Last("410203")->text.find(",113001,"), std::string::npos);
    // A hidden view must not look the code up on a refresh.
    view->ShowWindow(SW_HIDE);
    const std::size_t hidden = M().sent.size();
    view->Refresh();
    const std::vector<std::string> none = M().FunctionsFrom(hidden);
    EXPECT_EQ(std::find(none.begin(), none.end(), "410203"), none.end());
}

TEST_F(Conversion, QuantitySpinStepsByTenAndNeverBelowZero)
{
    EnterBond("", "100");
    Type(TransferView::kQuantity, "10");
    // One step is 10, so 10 becomes 20. Going down from 5 would reach -5 and has to stop at 0.
    dynamic_cast<COrderSpin*>(view->GetDlgItem(TransferView::kQuantitySpin))->Step(1);
    EXPECT_EQ(Text(TransferView::kQuantity), "20");
    Type(TransferView::kQuantity, "5");
    dynamic_cast<COrderSpin*>(view->GetDlgItem(TransferView::kQuantitySpin))->Step(-1);
    EXPECT_EQ(Text(TransferView::kQuantity), "0");
}

}  // namespace
