// The e-contract signing: the kept products with their check state, the four reading steps in
// their order, the documents opened only at web addresses, the selection that follows its
// product through a sort, and the signing's fields, answer and one request at a time.
#include "Business/Mirelle/EContract/CECSignView.h"

#include "Business/Mirelle/Customer/CustomerFormFixture.h"
#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Platform/Widgets/CDialog.h"

#include <QRect>
#include <QSize>

#include <algorithm>

namespace {

using SignView = CECSignView;

constexpr const char* kProducts = "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;"
                                  "960002,乙产品,电子合同,;960001,甲产品,电子合同,;960009,丙产品,纸质合同,;";

class ECSign : public CustomerFormFixture<CECSignView> {
protected:
    void SetUp() override
    {
        CustomerFormFixture::SetUp();
        SigningViewDealFlags().clear();
        manager.fundListText = kProducts;
        GiveLayout(SignView::kColumnPath, {"ofcode", "ofname", "statusexplan"});
        for (const char* code : {"960001", "960002"})
            for (int index = 0; index < 3; ++index)
                manager.documents[std::string(code) + "#" + std::to_string(index)] =
                    "https://docs.example/" + std::string(code) + "/" + std::to_string(index) + ".pdf";
        Open(new CECSignView);
        Answer("410321", kCustomer);
        Answer("410888", "fundcode,dealflag;960001,1;960002,0;");
    }
    // Selects the listed item showing code, as a click does.
    void Select(const char* code)
    {
        for (int row = 0; row < ListRows(); ++row)
            if (Shown(row, 0) == code)
                (void)view->List()->SelectRow(row);
    }
    // Runs a step whose dialog is answered with answer; its title is kept.
    void ReadWith(int step, int answer)
    {
        presenter.RunNextDialog([this, answer](CDialog& dialog) {
            titles.push_back(dialog.GetWidget()->windowTitle().toStdString());
            return answer;
        });
        Click(SignView::kFirstLink + step);
    }
    void ReadAll()
    {
        for (int step = 0; step < SignView::kStepCount; ++step)
            ReadWith(step, IDOK);
    }
    [[nodiscard]] bool Checked(int step) const
    {
        return view->IsDlgButtonChecked(SignView::kFirstBox + step) == BST_CHECKED;
    }

    std::vector<std::string> titles;
};

TEST_F(ECSign, ListsTheKeptProductsWithTheirCheckState)
{
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"410321", "410888"}));
    ASSERT_EQ(ListRows(), 3);
    EXPECT_EQ(Shown(0, 1), "乙产品");
    EXPECT_EQ(Shown(0, 2), "待核对");
    EXPECT_EQ(Shown(1, 2), "核对通过");
    // Missing from the answer: the column's default.
    EXPECT_EQ(Shown(2, 2), "-");
    EXPECT_TRUE(view->GetDlgItem(SignView::kReadOrder)->isHidden() ||
                !view->GetDlgItem(SignView::kReadOrder)->isVisibleTo(view->GetWidget()));
}

TEST_F(ECSign, StepsGoInOrderAndOnlyTheyCheckTheBoxes)
{
    Select("960001");
    EXPECT_EQ(view->ShownProductRow(), 2);
    EXPECT_FALSE(Enabled(SignView::kSign));
    presenter.AnswerNextBox(IDOK);
    Click(SignView::kFirstLink + 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"提示信息: 请按照顺序阅读！"});
    // A cancelled step leaves its box empty.
    ReadWith(0, IDCANCEL);
    EXPECT_FALSE(Checked(0));
    ReadAll();
    EXPECT_EQ(titles,
              (std::vector<std::string>{"客户信息确认", "客户信息确认", "风险提示书", "产品说明书", "合同文本"}));
    for (int step = 0; step < SignView::kStepCount; ++step)
        EXPECT_TRUE(Checked(step)) << step;
    EXPECT_TRUE(Enabled(SignView::kSign));
    // A click on a checked box takes its mark away, and the signing with it.
    Click(SignView::kFirstBox + 1);
    EXPECT_FALSE(Checked(1));
    EXPECT_FALSE(Enabled(SignView::kSign));
    // Another product starts its reading anew; "我不同意签署" hides the panel.
    Select("960002");
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(view->GetDlgItem(SignView::kSign)->isVisibleTo(view->GetWidget()));
    Click(SignView::kRefuse);
    EXPECT_FALSE(view->GetDlgItem(SignView::kSign)->isVisibleTo(view->GetWidget()));
}

TEST_F(ECSign, OnlyWebDocumentsAreOpened)
{
    struct Case {
        const char* name;
        const char* address;
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"localFile", "file:///etc/passwd"},
        {"script", "javascript:alert(1)"},
        {"noScheme", "docs.example/960009/0.pdf"},
    };
    Select("960009");
    ReadWith(0, IDOK);
    for (const Case& c : cases) {
        if (c.address != nullptr)
            manager.documents["960009#0"] = c.address;
        presenter.AnswerNextBox(IDOK);
        Click(SignView::kFirstLink + 1);
        EXPECT_EQ(Boxes().back(), "提示信息: 未能找到相关产品路径！") << c.name;
        EXPECT_FALSE(Checked(1)) << c.name;
    }
    EXPECT_EQ(titles.size(), 1u);
}

TEST_F(ECSign, SignsTheSelectedProductAfterASortOnceAtATime)
{
    Select("960001");
    ReadAll();
    // Sorted by code the product moves from the second place to the first; it stays selected.
    ASSERT_TRUE(view->List()->SortByColumn(0, true));
    EXPECT_EQ(view->ShownProductRow(), 2);
    EXPECT_TRUE(Enabled(SignView::kSign));
    Click(SignView::kSign);
    ASSERT_EQ(Sent("410886"), 1u);
    EXPECT_EQ(Request("410886")->text,
              "FUN=410886&TBL_IN=custid,orgid,fundcode,signrisknotice,action,redeemcontract,specialctrl,risksignsno;"
              "5001,0101,960001,1,A,,,;");
    EXPECT_FALSE(Enabled(SignView::kSign));
    view->Sign();
    EXPECT_EQ(Sent("410886"), 1u);
    EXPECT_TRUE(manager.cancelled.empty());
    presenter.AnswerNextBox(IDOK);
    TimeOut("410886");
    EXPECT_TRUE(Enabled(SignView::kSign));
    Click(SignView::kSign);
    presenter.AnswerNextBox(IDOK);
    Answer("410886", "sno;1;");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"信息: 请求超时！", "提示: 签署成功！"}));
    // The list is not asked again after the signing.
    EXPECT_EQ(Sent("410888"), 1u);
}

TEST_F(ECSign, ClosingCancelsTheSigningStillOut)
{
    Select("960001");
    ReadAll();
    Click(SignView::kSign);
    const unsigned signing = Request("410886")->id;
    view->Close();
    view = nullptr;
    EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), signing), manager.cancelled.end());
}

TEST(ECSignLayout, ListLeavesThePanelsRoomAt96And120Dpi)
{
    EXPECT_EQ(SignView::ListRect(QSize(900, 500), 96), QRect(5, 5, 900 - 335 - 5, 495));
    EXPECT_EQ(SignView::ListRect(QSize(900, 500), 120), QRect(6, 6, 900 - 418 - 6, 494));
}

}  // namespace
