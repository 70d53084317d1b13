// Applying for a plan from the plan view: the dialog, then the e-signature gate judged on its
// own answer, then the plan the dialog prepared sent under the view's order id and answered
// with its serial; an agreement of status "0" shows the missing-agreement notice and sends
// nothing; "WM_CLOSEMODELDLG" closes the view's own plan dialog and no other window of that
// caption.
#include "Business/Mirelle/FundPlan/CFundAIPView.h"

#include "Common/Messages/CommonMessages.h"
#include "PlanApplicationFixture.h"

namespace plan_test {
namespace {

class PlanApplication : public PlanApplicationFixture {
protected:
    void TearDown() override
    {
        if (plans != nullptr)
            plans->Close();
        plans = nullptr;
        PlanApplicationFixture::TearDown();
    }
    CFundAIPView& OpenPlans()
    {
        plans = new CFundAIPView;
        EXPECT_EQ(plans->Create(&hostView), TRUE);
        plans->MoveWindow(0, 0, 880, 480);
        Settle();
        return *plans;
    }
    // The plan dialog filled and confirmed by the investor.
    void ApplyFor(const char* code, const char* amount)
    {
        presenter.RunNextDialog([this, code, amount](CDialog& d) {
            FillPlan(d, code, amount);
            ApplyIn(d);
            return IDCANCEL;
        });
    }

    CFundAIPView* plans = nullptr;
};

TEST_F(PlanApplication, AConfirmedPlanPassesTheGateAndIsSentUnderTheOrderIdThenListedAgain)
{
    OpenPlans();
    const std::size_t listings = Count("410849");
    ApplyFor("960001", "500");
    presenter.AnswerNextBox(IDOK);
    plans->Apply();
    Settle();
    EXPECT_EQ(Count("410887"), 1u);
    ASSERT_EQ(Count("410847"), 1u);
    EXPECT_EQ(Last("410847")->reply, plans->GetSafeHwnd());
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金委托发送成功，委托编号：9001\r\n");
    EXPECT_EQ(presenter.Boxes().back().caption, "委托提示");
    EXPECT_EQ(Count("410849"), listings + 1);
}

TEST_F(PlanApplication, AnAgreementOfStatusZeroShowsTheNoticeAndSendsNothing)
{
    agreement = "status,signdate;0,20240101;";
    OpenPlans();
    ApplyFor("960001", "500");
    Dialog(IDOK);  // the missing-agreement notice
    plans->Apply();
    Settle();
    EXPECT_EQ(shown.back(), "noAgreement");
    EXPECT_EQ(Count("410887"), 1u);
    EXPECT_EQ(Count("410847"), 0u);
}

TEST_F(PlanApplication, CloseModelDialogEndsOnlyTheViewsOwnPlanDialog)
{
    OpenPlans();
    CPeriodicPurchasePlanDlg other(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        EXPECT_TRUE(other.Create());
        (void)plat::SendMessage(plans->GetSafeHwnd(), ::WM_CLOSEMODELDLG, 0, 0);
        EXPECT_FALSE(d.IsModalRunning());
        EXPECT_EQ(d.GetModalResult(), IDCANCEL);
        EXPECT_TRUE(plat::IsWindow(other.GetSafeHwnd()));
        EXPECT_FALSE(other.GetWidget()->isHidden());
        return IDOK;
    });
    plans->Apply();
    EXPECT_EQ(Count("410887"), 0u);
    other.DestroyWindow();
}

TEST_F(PlanApplication, AViewClosedWhileItsDialogIsOpenEndsTheApplicationUntouched)
{
    OpenPlans();
    presenter.RunNextDialog([this](CDialog& d) {
        FillPlan(d, "960001", "500");
        ApplyIn(d);
        plans->Close();
        return IDOK;
    });
    plans->Apply();
    plans = nullptr;
    Settle();
    EXPECT_EQ(Count("410887"), 0u);
    EXPECT_EQ(Count("410847"), 0u);
}

}  // namespace
}  // namespace plan_test
