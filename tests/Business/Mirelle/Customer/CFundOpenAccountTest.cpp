// The fund account opening: the company items, the preselection before and after the list, the
// prefilled form, the checks in their order, the opening's fields and its one request at a time.
#include "Business/Mirelle/Customer/CFundOpenAccount.h"

#include "Business/Mirelle/Customer/CustomerFormFixture.h"
#include "Common/Records/SChangeWndItemData.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using V = CFundOpenAccount;

constexpr const char* kCompanies = "tacode,taname;98,演示基金;12345678901,长代码基金;12345,短代码基金;";
constexpr const char* kOpeningColumns =
    "FUN=410813&TBL_IN=orgid,custid,fundid,tacode,taacc,name,fullname,idno,telno,hometelno,worktelno,mobil,email,"
    "addr,postid,fax,acctype,idtype,sex,deputyname,deputyidtype,deputyidno,shsecuid,szsecuid,birth,call;";

class FundOpenAccount : public CustomerFormFixture<CFundOpenAccount> {
protected:
    QComboBox* Companies() const { return static_cast<QComboBox*>(view->GetDlgItem(V::kCompany)); }
    LRESULT Preselect(int code)
    {
        const SChangeWndItemData item{code, {}, 0};
        return plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&item));
    }
    void OpenAnswered()
    {
        Open(new CFundOpenAccount);
        Answer("410321", kCustomer);
        Answer("417416", kCompanies);
    }
};

TEST_F(FundOpenAccount, CompanyItemsKeepTheAnswersOrderAndThePreselectionWaitsForThem)
{
    Open(new CFundOpenAccount);
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"410321", "417416"}));
    EXPECT_EQ(Preselect(0), -1);
    // Before the companies arrive: kept, then applied to the list.
    EXPECT_EQ(Preselect(12345), 0);
    Answer("417416", kCompanies);
    ASSERT_EQ(Companies()->count(), 3);
    EXPECT_EQ(Companies()->itemText(0).toStdString(), "98      演示基金");
    EXPECT_EQ(Companies()->itemText(1).toStdString(), "12345678长代码基金");
    EXPECT_EQ(Companies()->itemText(2).toStdString(), "12345   短代码基金");
    EXPECT_EQ(Companies()->currentIndex(), 2);
    // After them: selected at once; a refresh reloads the list and keeps it.
    EXPECT_EQ(Preselect(12345678), 0);
    EXPECT_EQ(Companies()->currentIndex(), 1);
    view->Refresh();
    Answer("417416", kCompanies);
    EXPECT_EQ(Companies()->currentIndex(), 1);
    // A code no company has leaves the first.
    EXPECT_EQ(Preselect(777), 0);
    view->Refresh();
    Answer("417416", kCompanies);
    EXPECT_EQ(Companies()->currentIndex(), 0);
}

TEST_F(FundOpenAccount, ChecksComeInTheirOrder)
{
    Open(new CFundOpenAccount);
    for (const auto& [id, text] : {std::pair{V::kName, "张三"},
                                   {V::kIdNumber, "110101199001010011"},
                                   {V::kTelephone, "01066668888"},
                                   {V::kMobile, "13800000000"},
                                   {V::kAddress, "北京市"},
                                   {V::kPostcode, "100033"}})
        Type(id, text);
    // Everything typed, but no companies and then no customer answer.
    ClickForBox(V::kSubmit);
    Answer("417416", kCompanies);
    ClickForBox(V::kSubmit);
    Answer("410321", kCustomer);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"提示: 未能获取到基金公司数据！", "提示: 未能获取到客户资料！"}));
    // The required fields in the form's order; the empty one gets the focus.
    parent.GetWidget()->show();
    QApplication::setActiveWindow(view->GetWidget()->window());
    const std::pair<int, const char*> required[] = {
        {V::kName, "请输入用户名！"},     {V::kIdNumber, "请输入证件号码！"}, {V::kTelephone, "请输入联系电话！"},
        {V::kMobile, "请填写手机号码！"}, {V::kAddress, "请输入详细地址！"},  {V::kPostcode, "请输入邮政编码！"}};
    for (const auto& [id, refusal] : required) {
        const std::string kept = Text(id);
        Type(id, "");
        ClickForBox(V::kSubmit);
        EXPECT_EQ(Boxes().back(), std::string("提示: ") + refusal);
        EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(id)) << refusal;
        Type(id, kept.c_str());
    }
    // A statement by e-mail needs the address.
    auto* statement = static_cast<QComboBox*>(view->GetDlgItem(V::kStatement));
    statement->setCurrentIndex(1);
    emit statement->activated(1);
    EXPECT_EQ(view->IsDlgButtonChecked(V::kEmailWay), BST_CHECKED);
    Type(V::kEmail, "");
    ClickForBox(V::kSubmit);
    EXPECT_EQ(Boxes().back(), "提示: 请填写EMAIL地址!");
    EXPECT_EQ(Sent("410813"), 0u);
    statement->setCurrentIndex(0);
    emit statement->activated(0);
    EXPECT_EQ(view->IsDlgButtonChecked(V::kEmailWay), BST_UNCHECKED);
    Click(V::kSubmit);
    EXPECT_EQ(Sent("410813"), 1u);
}

TEST_F(FundOpenAccount, OpeningCarriesTheFormAndTheAccountsShareholderCodes)
{
    OpenAnswered();
    EXPECT_EQ(Text(V::kName), "张三");
    EXPECT_EQ(Text(V::kAddress), "北京市西城区");
    EXPECT_EQ(Text(V::kPostcode), "100033");
    Companies()->setCurrentIndex(1);
    // An empty old account is sent empty.
    Click(V::kSubmit);
    ASSERT_EQ(Sent("410813"), 1u);
    EXPECT_EQ(Request("410813")->text,
              std::string(kOpeningColumns) +
                  "0101,5001,880001,12345678901,,张三,张三,110101199001010011,01066668888,01066668888,13800000000,"
                  "13800000000,zs@example.com,北京市西城区,100033,,1,0,1,,0,,SH2,SZ1,,;");
    // One opening at a time: the button waits for the answer, which the base reports.
    EXPECT_FALSE(Enabled(V::kSubmit));
    view->Submit();
    EXPECT_EQ(Sent("410813"), 1u);
    presenter.AnswerNextBox(IDOK);
    Answer("410813", "sno;1;");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"提示: 提交成功！"});
    EXPECT_TRUE(Enabled(V::kSubmit));
}

TEST_F(FundOpenAccount, FieldsAreCutAtTheirBytesAndATimeOutIsShown)
{
    OpenAnswered();
    // 70 wide characters: the name keeps 32 of them (64 bytes).
    std::string name;
    for (int i = 0; i < 70; ++i)
        name += "名";
    Type(V::kName, name.c_str());
    Type(V::kTaAccount, "TA01 TA02");
    Click(V::kSubmit);
    const std::string text = Request("410813")->text;
    EXPECT_NE(text.find(",98,TA01 TA02," + name.substr(0, 32 * 3) + "," + name.substr(0, 32 * 3) + ","),
              std::string::npos)
        << text;
    presenter.AnswerNextBox(IDOK);
    TimeOut("410813");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"信息: 请求超时！"});
    EXPECT_TRUE(Enabled(V::kSubmit));
}

TEST_F(FundOpenAccount, PastingIntoAnEditPastesOnce)
{
    OpenAnswered();
    parent.GetWidget()->show();
    auto* edit = static_cast<QLineEdit*>(view->GetDlgItem(V::kTaAccount));
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("TA01"));
    // The view leaves the keys to the edit, which pastes itself.
    MSG paste{view->GetSafeHwnd(), WM_KEYDOWN, 'V', 0, 0, {}};
    EXPECT_EQ(view->PreTranslateMessage(&paste), FALSE);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(V::kTaAccount), "TA01");
}

}  // namespace
