#pragma once

// The plan dialog and the plan view's application under the OTC buying window's test world:
// the plug-in started with its settings, a counter that answers every step, and besides it the
// plan functions (410847 answered with its serial, 410849 with no plans, 410812 with the
// investor's accounts at both fund companies), a fixed day
// (2024-03-15) and the two funds of the plan tests: one naming its share class and company,
// one naming neither.
#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"
#include "Business/Mirelle/OTCTrade/OTCFundBuyFixture.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Request/CRequestTable.h"

#include <QAbstractButton>

namespace plan_test {

using namespace otcbuy_test;

inline constexpr const char* kPlanFundColumns =
    "tacode,ofcode,ofname,nav,status,taname,investmenttype,investmentperiod,exincometype,remark,risklevel,ofprodtype,"
    "timeropen,shareclass;";

class PlanApplicationFixture : public OTCFundBuyFixture {
protected:
    void SetUp() override
    {
        OTCFundBuyFixture::SetUp();
        SetDay(2024, 3, 15);
        firstTrade = "0";
        funds["960001"] = std::string(kPlanFundColumns) + "98,960001,演示债券型基金,1.0010,0,演示基金,1,3,1,,2,1,1,0;";
        funds["960002"] = "ofcode,ofname,nav,investmenttype,investmentperiod,risklevel,ofprodtype,timeropen;"
                          "960002,演示混合型基金,1.0020,1,3,2,1,1;";
        manager.onSend = [this](const SentRequest& r) {
            if (r.text.rfind("FUN=410847", 0) == 0)
                Post(TextAnswer(r.id, r.reply, "410847", "sno;" + std::to_string(++planNumber) + ";"));
            else if (r.text.rfind("FUN=410812", 0) == 0)
                Post(TextAnswer(r.id, r.reply, "410812", "tacode,taacc;99,TA99000001;98,TA98000001;"));
            else if (r.text.rfind("FUN=410849", 0) == 0)
                Post(TextAnswer(r.id, r.reply, "410849", "sno,ofcode;"));
            else if (r.text.rfind("FUN=410887", 0) == 0 && !agreement.empty())
                Post(TextAnswer(r.id, r.reply, "410887", agreement));
            else
                Answer(r);
        };
    }
    void SetDay(int year, int month, int day)
    {
        SYSTEMTIME now{};
        now.wYear = static_cast<WORD>(year);
        now.wMonth = static_cast<WORD>(month);
        now.wDay = static_cast<WORD>(day);
        now.wHour = 10;
        clock.Clock().SetLocalTime(now);
    }
    void Post(std::unique_ptr<Event> event)
    {
        (void)plat::PostMessage(event->record.window, ::WM_KYVERN_EVENT, event->Param(), 0);
        events.push_back(std::move(event));
    }
    // Types the code and the amount into the open dialog as the investor does.
    void FillPlan(CDialog& dialog, const char* code, const char* amount)
    {
        auto* codeEdit = static_cast<QLineEdit*>(dialog.GetDlgItem(CPeriodicPurchasePlanDlg::kCode));
        codeEdit->setFocus();
        QTest::keyClicks(codeEdit, QString::fromUtf8(code));
        Settle();
        auto* amountEdit = static_cast<QLineEdit*>(dialog.GetDlgItem(CPeriodicPurchasePlanDlg::kAmount));
        amountEdit->clear();
        QTest::keyClicks(amountEdit, QString::fromUtf8(amount));
    }
    // OK with the suitability notice confirmed (the funds here need no other reading).
    void ApplyIn(CDialog& dialog)
    {
        Dialog(IDOK);
        static_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
        Settle();
    }
    [[nodiscard]] static std::string FieldText(CDialog& dialog, int id) { return dialog.GetDlgItemText(id); }
    [[nodiscard]] static std::string RequestText(const CPeriodicPurchasePlanDlg& dialog)
    {
        return dialog.PreparedRequest() != nullptr ? plat::GbkToUtf8(dialog.PreparedRequest()->BuildRequestText())
                                                   : std::string();
    }

    std::string agreement;  // the 410887 answer's table; empty: the counter's usual one
    int planNumber = 9000;
};

}  // namespace plan_test
