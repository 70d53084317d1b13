// The customer's information: the record shown with its names, the checks in their order, the
// change's fields and answer, and one change at a time whatever the counter does with it.
#include "Business/Mirelle/Customer/CModifyCustInfoView.h"

#include "Business/Mirelle/Customer/CustomerFormFixture.h"

#include <algorithm>

namespace {

using ModifyView = CModifyCustInfoView;

// Opening part of the expected change request. The test appends one row of values in this column
// order, where the postcode stands before the email although kCustomer lists it last.
constexpr const char* kChangeColumns = "FUN=410320&TBL_IN=idtype,idno,telno,postid,email,addr;";

class ModifyCustInfo : public CustomerFormFixture<CModifyCustInfoView> {
protected:
    // Opens the view and answers its customer query with kCustomer, so each test starts from
    // filled fields.
    void OpenAnswered()
    {
        Open(new CModifyCustInfoView);
        Answer("410321", kCustomer);
    }
};

TEST_F(ModifyCustInfo, ShowsTheRecordWithItsNamesAndOnlyTheContactFieldsChangeable)
{
    OpenAnswered();
    // The two values with a colon end in the record's own codes: kCustomer has sex 1 and idtype 0.
    const std::pair<int, const char*> shown[] = {{11063, "张三"},
                                                 {11068, "Bkhxb:1"},
                                                 {11064, "Bzjlx:0"},
                                                 {21006, "110101199001010011"},
                                                 {ModifyView::kTelephone, "01066668888"},
                                                 {ModifyView::kPostcode, "100033"},
                                                 {ModifyView::kEmail, "zs@example.com"},
                                                 {ModifyView::kAddress, "北京市西城区"}};
    for (const auto& [id, text] : shown) {
        EXPECT_EQ(Text(id), text) << id;
        // The ids not named here, the first four rows, must be disabled.
        const bool editable = id == ModifyView::kTelephone || id == ModifyView::kPostcode || id == ModifyView::kEmail ||
                              id == ModifyView::kAddress;
        EXPECT_EQ(Enabled(id), editable) << id;
    }
    EXPECT_TRUE(view->GetDlgItem(ModifyView::kCancel)->isHidden());
    EXPECT_EQ(Text(ModifyView::kNotice), ModifyView::kNoticeText);
    // A refresh asks again.
    view->Refresh();
    // One request comes from opening the view and one from the refresh.
    EXPECT_EQ(Sent("410321"), 2u);
}

TEST_F(ModifyCustInfo, TheChecksComeTelephonePostcodeEmail)
{
    OpenAnswered();
    // Three fields start out wrong together, so each box reveals which check runs first. Each
    // later step repairs only what the last box reported.
    Type(ModifyView::kTelephone, "123456");
    Type(ModifyView::kPostcode, "1000");
    Type(ModifyView::kEmail, "0a@b.c");
    ClickForBox(ModifyView::kSubmit);
    // Eleven characters pass the length check, so the hyphen is what gets refused.
    Type(ModifyView::kTelephone, "010-6666888");
    ClickForBox(ModifyView::kSubmit);
    Type(ModifyView::kTelephone, "01066668888");
    ClickForBox(ModifyView::kSubmit);
    // Six characters again satisfy the length, leaving the letter to be refused.
    Type(ModifyView::kPostcode, "10003a");
    ClickForBox(ModifyView::kSubmit);
    Type(ModifyView::kPostcode, "100033");
    ClickForBox(ModifyView::kSubmit);
    // Five presses give five boxes: a press stops at its first failed check.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"提示: 电话号码长度不对！", "提示: 电话号码只能是数字！",
                                                 "提示: 邮政编码长度不正确！", "提示: 邮政编码只能是数字！",
                                                 "提示: 电子邮箱地址格式不正确！"}));
    EXPECT_EQ(Sent("410320"), 0u);
}

TEST_F(ModifyCustInfo, ChangeCarriesTheIdentityAndTheAnswerBoxShowsItsFirstCell)
{
    OpenAnswered();
    Type(ModifyView::kTelephone, "13900000000");
    Type(ModifyView::kAddress, "上海市浦东新区");
    Click(ModifyView::kSubmit);
    ASSERT_EQ(Sent("410320"), 1u);
    // The identity, postcode and email come from the answered record, the telephone and address
    // from what was typed.
    EXPECT_EQ(Request("410320")->text,
              std::string(kChangeColumns) + "0,110101199001010011,13900000000,100033,zs@example.com,上海市浦东新区;");
    // A second press while the change is out sends nothing and cancels nothing.
    EXPECT_FALSE(Enabled(ModifyView::kSubmit));
    // Called directly because click() does nothing on a disabled button, which would leave
    // Submit's own guard untested.
    view->Submit();
    EXPECT_EQ(Sent("410320"), 1u);
    EXPECT_TRUE(manager.cancelled.empty());
    presenter.AnswerNextBox(IDOK);
    Answer("410320", "msgok,code;修改成功,0;");
    // The box text is the msgok cell with an ending added; the code cell, 0, does not appear.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"提示: 修改成功。 \r\n"});
    EXPECT_TRUE(Enabled(ModifyView::kSubmit));
}

TEST_F(ModifyCustInfo, ATimeOutOrARefusalIsShownAndFreesTheButton)
{
    OpenAnswered();
    Click(ModifyView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    TimeOut("410320");
    EXPECT_TRUE(Enabled(ModifyView::kSubmit));
    // This second change can only go out if the time-out freed the button.
    Click(ModifyView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(Request("410320")->id, view->GetSafeHwnd(), "邮编不存在"));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"信息: 请求超时！", "提示: 邮编不存在"}));
    EXPECT_TRUE(Enabled(ModifyView::kSubmit));
    // Zero means no change is outstanding; the closing test relies on the same meaning.
    EXPECT_EQ(view->ChangeRequestId(), 0u);
}

TEST_F(ModifyCustInfo, ClosingCancelsTheChangeStillOut)
{
    OpenAnswered();
    Click(ModifyView::kSubmit);
    // Read before Close, because the test gives up its view pointer afterwards.
    const unsigned change = view->ChangeRequestId();
    ASSERT_NE(change, 0u);
    view->Close();
    view = nullptr;
    EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), change), manager.cancelled.end());
}

}  // namespace
