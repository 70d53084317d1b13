// The periodic purchase plan dialog: the fund lookup and a fund closed to plans, the default
// dates (the 29th of February too), the checks of OK, the digits-only amount sent with two
// decimals, the plan's request with and without the fund's share class and company, the
// investor's account at the fund's company in the confirmation, and a
// declined confirmation that keeps the dialog open with every entry.
#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"

#include "PlanApplicationFixture.h"
#include "support/OrderFieldInput.h"

#include <QDate>
#include <QDateEdit>

namespace plan_test {
namespace {

using PlanDialog = PlanApplicationFixture;

// 2028 plus ten is 2038, which has no 29th of February, so the end moves back to the 28th. A start
// on the 28th stays on the 28th.
TEST(PlanDialogDates, EndTenYearsOnAndTheTwentyNinthOfFebruaryBecomesTheTwentyEighth)
{
    EXPECT_EQ(CPeriodicPurchasePlanDlg::DefaultEndDate(QDate(2024, 3, 15)), QDate(2034, 3, 15));
    EXPECT_EQ(CPeriodicPurchasePlanDlg::DefaultEndDate(QDate(2028, 2, 29)), QDate(2038, 2, 28));
    EXPECT_EQ(CPeriodicPurchasePlanDlg::DefaultEndDate(QDate(2027, 2, 28)), QDate(2037, 2, 28));
}

TEST_F(PlanDialog, OpensOnTodayAndTenYearsOnAndAsksAccountsAndRisk)
{
    // The day is set before the dialog is built, so that its default dates start from the leap
    // day.
    SetDay(2028, 2, 29);
    CPeriodicPurchasePlanDlg dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        EXPECT_EQ(static_cast<QDateEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kBegin))->date(), QDate(2028, 2, 29));
        EXPECT_EQ(static_cast<QDateEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kEnd))->date(), QDate(2038, 2, 28));
        EXPECT_FALSE(d.GetDlgItem(CPeriodicPurchasePlanDlg::kCompany)->isEnabled());
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kDebitDay), "1");
        return IDCANCEL;
    });
    // The scripted function runs inside DoModal while the dialog is open, and the value it returns
    // closes a dialog that is still running.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Count("410812"), 1u);
    EXPECT_EQ(Count("411015"), 1u);
}

TEST_F(PlanDialog, AFundClosedToPlansStopsTheListAndCannotBeApplied)
{
    // Three rows share one code and differ in the name and in the last flag but one, which is 0
    // for the closed fund. Reading stops there, so only the first row is listed and the open third
    // one is not.
    funds["960009"] = std::string(kPlanFundColumns) + "98,960009,开放基金,1.0,0,演示基金,1,3,1,,2,1,1,0;"
                                                      "98,960009,关闭基金,1.0,0,演示基金,1,3,1,,2,1,0,0;"
                                                      "98,960009,其后基金,1.0,0,演示基金,1,3,1,,2,1,1,0;";
    funds["960008"] = std::string(kPlanFundColumns) + "98,960008,关闭基金,1.0,0,演示基金,1,3,1,,2,1,0,0;";
    CPeriodicPurchasePlanDlg dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        presenter.AnswerNextBox(IDOK);
        FillPlan(d, "960009", "500");
        EXPECT_EQ(dialog.List()->GetItemCount(), 1);
        EXPECT_EQ(presenter.Boxes().back().text, "该基金不允许定投！");
        auto* code = static_cast<QLineEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kCode));
        // FillPlan adds to what the code field holds, so the old code has to go first.
        code->clear();
        // Two boxes follow: the notice that the fund is closed to plans, then the refusal of OK,
        // which has no listed fund to apply for.
        presenter.AnswerNextBox(IDOK);
        presenter.AnswerNextBox(IDOK);
        FillPlan(d, "960008", "500");
        EXPECT_EQ(dialog.List()->GetItemCount(), 0);
        static_cast<QAbstractButton*>(d.GetDlgItem(IDOK))->click();
        EXPECT_EQ(presenter.Boxes().back().text, "输入的基金代码无效！");
        return IDCANCEL;
    });
    (void)dialog.DoModal();
    EXPECT_EQ(dialog.PreparedRequest(), nullptr);
}

// The amount is empty in all three tries, so the first two boxes also show that the code is
// checked before the amount.
TEST_F(PlanDialog, OkRefusesAShortCodeAnUnknownCodeAndAnEmptyAmountInThatOrder)
{
    CPeriodicPurchasePlanDlg dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        const auto ok = [&] { static_cast<QAbstractButton*>(d.GetDlgItem(IDOK))->click(); };
        for (int i = 0; i < 3; ++i)
            presenter.AnswerNextBox(IDOK);
        // Five digits are one short of a full code. The "7" of the next try is added to them and
        // makes 960007.
        FillPlan(d, "96000", "");
        ok();
        FillPlan(d, "7", "");  // 960007: no such fund
        ok();
        static_cast<QLineEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kCode))->clear();
        FillPlan(d, "960001", "");
        ok();
        return IDCANCEL;
    });
    (void)dialog.DoModal();
    std::vector<std::string> texts;
    for (const MessageBoxCall& box : presenter.Boxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"请填写完整的基金代码！", "输入的基金代码无效！", "请输入每期投资金额！"}));
}

TEST_F(PlanDialog, TheConfirmedPlanIsPreparedByteForByteWithItsFundsShareClassAndCompany)
{
    CTextTable companies;
    // The table is parsed from GBK text, so the UTF-8 literal is converted first.
    ASSERT_TRUE(companies.Parse(plat::Utf8ToGbk("tacode,taname;98,演示基金;99,示例资管;")));
    CPeriodicPurchasePlanDlg dialog(&companies);
    presenter.RunNextDialog([&](CDialog& d) {
        FillPlan(d, "960001", "5a0x0");  // the amount takes digits only
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kAmount), "500");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kName), "演示债券型基金");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kCharge), "前端收费");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kApplyDate), "2024年03月15日");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kCompany), "演示基金");
        ApplyIn(d);
        return IDCANCEL;
    });
    // ApplyIn has already ended the dialog with IDOK, so the IDCANCEL returned by the scripted
    // function has no effect. It would count only if the dialog were still open, and this check
    // would then fail.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].text,
              "操作类别：新版定时定额申请\r\n基金代码：960001\r\n基金名称：演示债券型基金\r\n基金账号：TA98000001\r\n"
              "扣款周期：每月\r\n扣款日：1号\r\n每期投资金额：500.00元\r\n期满条件：日期区间\r\n"
              "开始日期：2024年03月15日\r\n结束日期：2034年03月15日\r\n\r\n投资者连续三次扣款违约，本协议自动取消");
    EXPECT_EQ(manager.confirms[0].caption, "确认");
    EXPECT_EQ(manager.confirms[0].colour, 0x0000FF);
    // The request has dates as plain digits and the amount with two decimals, while the
    // confirmation shows them with units. The investor's account TA98000001 appears only in the
    // confirmation. The last field, "risksignsno", is sent empty.
    EXPECT_EQ(RequestText(dialog), "FUN=410847&TBL_IN=agentid,fundid,ofcode,trdid,orderamt,begindate,enddate,sendday,"
                                   "actionmode,shareclass,tacode,chargetype,risksignsno;"
                                   "0,880001,960001,240059,500.00,20240315,20340315,1,0,0,98,0,;");
    // The suitability signing went to the counter; its serial stays out of the plan.
    EXPECT_EQ(Count("411018"), 1u);
}

// Both the names and the values of "shareclass" and "tacode" are missing. Leaving out only one
// side would shift the values that follow under the wrong names.
TEST_F(PlanDialog, AFundWithoutShareClassOrCompanyLeavesThemOut)
{
    CPeriodicPurchasePlanDlg dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        FillPlan(d, "960002", "1200");
        // The list of days starts at 1, so index 27 is the 28th, sent as "28".
        static_cast<QComboBox*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kDebitDay))->setCurrentIndex(27);
        ApplyIn(d);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(RequestText(dialog), "FUN=410847&TBL_IN=agentid,fundid,ofcode,trdid,orderamt,begindate,enddate,sendday,"
                                   "actionmode,chargetype,risksignsno;"
                                   "0,880001,960002,240059,1200.00,20240315,20340315,28,0,0,;");
}

TEST_F(PlanDialog, ADeclinedConfirmationKeepsTheDialogOpenWithEveryEntry)
{
    // An answer other than 1 declines; the manager gives 1 unless a test changes it.
    manager.confirmAnswer = 2;
    CPeriodicPurchasePlanDlg dialog(nullptr);
    presenter.RunNextDialog([&](CDialog& d) {
        FillPlan(d, "960001", "500");
        static_cast<QComboBox*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kDebitDay))->setCurrentIndex(7);
        ApplyIn(d);
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kCode), "960001");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kAmount), "500");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kDebitDay), "8");
        EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kName), "演示债券型基金");
        return IDCANCEL;
    });
    // The declined dialog was still running, so this IDCANCEL comes from the scripted function.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(manager.confirms.size(), 1u);
}

}  // namespace
// The amount (whole yuan) typed, pasted and set with the bad inputs: what the field keeps, then
// the dialog's box with no plan prepared, or the exact "orderamt" of the prepared plan.
TEST_F(PlanDialog, TheAmountTakesOnlyWholeYuanAndThePlanCarriesWhatWasRead)
{
    using namespace order_field_test;
    struct SCase {
        const char* kind;
        const char* text;
        const char* typed;
        const char* whole;
        const char* typedOutcome;  // "box:<text>" or "orderamt:<value>"
        const char* wholeOutcome;
    };
    const char* kEmpty = "box:请输入每期投资金额！";
    const char* kInvalid = "box:输入的每期投资金额无效！";
    // Typing drops just the characters that don't fit, so "1e3" leaves 13 and "500.5" leaves 5005.
    // The other ways take the text whole or not at all, and leave the field empty. Thirteen nines
    // typed are cut to twelve. A zero passes the field in every way and is refused only by the
    // dialog, with another box than an empty amount.
    const SCase cases[] = {
        {"letters", "12abc", "12", "", "orderamt:12.00", kEmpty},
        {"exponent", "1e3", "13", "", "orderamt:13.00", kEmpty},
        {"thousandsComma", "5,000", "5000", "", "orderamt:5000.00", kEmpty},
        {"sign", "-500", "500", "", "orderamt:500.00", kEmpty},
        {"decimals", "500.5", "5005", "", "orderamt:5005.00", kEmpty},
        {"pastRange", "9999999999999", "999999999999", "", "orderamt:999999999999.00", kEmpty},
        {"zero", "0", "0", "0", kInvalid, kInvalid},
    };
    for (const SCase& c : cases) {
        for (const EInputWay way : kWays) {
            const bool typed = way == EInputWay::Typed;
            SCOPED_TRACE(std::string(c.kind) + " " + WayName(way));
            const std::string expected = typed ? c.typedOutcome : c.wholeOutcome;
            // True when the text begins with "orderamt:", which means that a plan is expected and
            // not a box.
            const bool accepted = expected.rfind("orderamt:", 0) == 0;
            CPeriodicPurchasePlanDlg dialog(nullptr);
            presenter.RunNextDialog([&](CDialog& d) {
                // The amount is left empty here so that Enter alone decides what the field holds.
                FillPlan(d, "960002", "");
                Enter(static_cast<QLineEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kAmount)), way, c.text);
                EXPECT_EQ(FieldText(d, CPeriodicPurchasePlanDlg::kAmount), typed ? c.typed : c.whole);
                if (accepted) {
                    ApplyIn(d);
                } else {
                    // The refusal box opens inside the click, so its answer is queued first.
                    presenter.AnswerNextBox(IDOK);
                    static_cast<QAbstractButton*>(d.GetDlgItem(IDOK))->click();
                }
                return IDCANCEL;
            });
            (void)dialog.DoModal();
            if (accepted) {
                const std::string text = RequestText(dialog);
                // substr(9) skips "orderamt:" and leaves the value, such as "12.00". The amount
                // follows the trade account 240059 in the request, and the commas on both sides
                // make sure that the whole field matches, so "512.00" would not pass for "12.00".
                EXPECT_NE(text.find(",240059," + expected.substr(9) + ","), std::string::npos) << text;
                ASSERT_FALSE(manager.confirms.empty());
                EXPECT_NE(manager.confirms.back().text.find("每期投资金额：" + expected.substr(9) + "元"),
                          std::string::npos);
            } else {
                // A refused amount must leave no request behind, even though the fund itself was
                // valid.
                EXPECT_EQ(dialog.PreparedRequest(), nullptr);
                EXPECT_EQ("box:" + presenter.Boxes().back().text, expected);
            }
        }
    }
}

}  // namespace plan_test
