// The dividend mode: a held code without a taken row, the two modes, the holding's own fund
// company, the refusals and the confirmation.
#include "Business/Mirelle/OTCHoldings/CSetSharesTypeView.h"

#include "Business/Mirelle/OTCHoldings/OTCHoldingsFixture.h"

#include <QComboBox>

namespace {

using V = CSetSharesTypeView;

// Gives the tests the dividend form with its holdings already answered. The refusal of a code that
// is not held and the fund company put in the order both depend on that answer.
class SetSharesType : public OTCHoldingsFixture<CSetSharesTypeView> {
protected:
    void OpenWithHoldings()
    {
        OpenForm();
        GiveHoldings();
    }
};

TEST_F(SetSharesType, OpensWithCompaniesAndHoldingsInTheCentralColumns)
{
    OpenWithHoldings();
    // The whole list is compared, so the order counts: 417416 goes out before 410809, and nothing
    // else is asked on opening.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "410809"}));
    ASSERT_EQ(view->List()->GetColumnCount(), 4);
    // The holding with a zero balance, 000002, is listed too, which puts 110011 at row 2.
    ASSERT_EQ(ListRows(), 3);
    EXPECT_EQ(Shown(2, 1), "丙基金");
    DoubleClick(2);
    EXPECT_EQ(Text(V::kCode), "110011");
    EXPECT_EQ(Text(V::kName), "丙基金");
    EXPECT_EQ(Text(V::kNetValue), "1.5000");
    // One digit short of the taken code, so the name and net value of 110011 must not stay beside
    // it.
    Type(V::kCode, "11001");
    EXPECT_EQ(Text(V::kName), "");
    EXPECT_EQ(Text(V::kNetValue), "");
}

TEST_F(SetSharesType, EachModeIsSentWithTheHoldingsOwnFundCompany)
{
    struct Case {
        int item;
        const char* mode;
        const char* method;
    };
    const Case cases[] = {{0, "红利转股", "0"}, {1, "现金分红", "1"}};
    OpenWithHoldings();
    for (const Case& c : cases) {
        // A code typed in full is enough; no row needs to be taken.
        Type(V::kCode, "110011");
        // With the name emptied, the confirmation must show a blank after 基金名称, which proves the
        // submit does not depend on it.
        view->SetFieldText(V::kName, "");
        static_cast<QComboBox*>(view->GetDlgItem(V::kMode))->setCurrentIndex(c.item);
        manager.confirms.clear();
        view->Submit();
        ASSERT_EQ(manager.confirms.size(), 1u);
        EXPECT_EQ(manager.confirms[0].text,
                  std::string("确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金分红设置\r\n"
                              "基金代码：110011 \r\n基金名称：\r\n分红方式：") +
                      c.mode + "\r\n基金账户：TA02\r\n");
        EXPECT_EQ(manager.confirms[0].colour, 0x0000FF);
        // 99 and TA02 come from the 110011 row; the other two holdings would give 98 and TA01. The
        // row's TR02 and B are not carried over: transacc goes empty and shareclass as 0.
        EXPECT_EQ(Request("410806")->text,
                  std::string("FUN=410806&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,dividmethod,"
                              "dividratio,bankcode,remark;880001,99,TA02,,110011,0,240029,") +
                      c.method + ",,,;");
        // The setting's answer is the base's "提交成功！"; it lets the next setting go.
        presenter.AnswerNextBox(IDOK);
        Answer("410806", "sno;77;");
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"提交成功！", "提交成功！"}));
}

TEST_F(SetSharesType, RefusalsAndTheConfirmationsAnswers)
{
    OpenWithHoldings();
    // The first code is five digits long; the second is complete but in none of the three
    // holdings. Each gets its own box.
    for (const char* code : {"11001", "519999"}) {
        Type(V::kCode, code);
        presenter.AnswerNextBox(IDOK);
        view->Submit();
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请输入完整的基金代码！", "没有持仓此基金，不能设置分红方式！"}));
    Type(V::kCode, "000001");
    // Neither answer may send. The two recorded confirmations prove that both submits got that far
    // and were stopped by the answer alone.
    for (const int answer : {2, 0}) {
        manager.confirmAnswer = answer;
        view->Submit();
    }
    EXPECT_EQ(manager.confirms.size(), 2u);
    EXPECT_EQ(Sent("410806"), 0u);
    manager.confirmAnswer = 1;
    view->Submit();
    EXPECT_EQ(Sent("410806"), 1u);
}

TEST_F(SetSharesType, AWindowClosedInTheConfirmationSendsNothing)
{
    OpenWithHoldings();
    // The code must be a held one, or the submit would be refused before the confirmation in which
    // the window is closed.
    Type(V::kCode, "000001");
    SubmitClosingInTheConfirmation("410806");
}

}  // namespace
