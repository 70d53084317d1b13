// The special order views let go of a security's requests when the investor empties the code:
// a security, quote or maximum that answers later fills nothing of the emptied form and asks
// nothing more for it.
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedBuy.h"
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace order_view_test;

struct SLateAnswerCase {
    const char* name;
    COrderViewBase* (*make)();
    const char* code;
    std::string security;  // the answer of its security information
    const char* linked;    // the answer of the linked stock the view asks next, or null
    int nameId;
    int priceId;
    int maximumId;  // 0 for a view that asks no maximum
};

void PrintTo(const SLateAnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class LateAnswersAfterClearing : public OrderViewTest, public ::testing::WithParamInterface<SLateAnswerCase> {
protected:
    COrderViewBase* MakeView() const override { return GetParam().make(); }

    void TypeCode() { Edit(CodeId())->setText(QString::fromUtf8(GetParam().code)); }
    void AnswerSecurity()
    {
        Answer("410203", GetParam().security);
        if (GetParam().linked != nullptr)
            Answer("410203", GetParam().linked);
    }
    // The form shows nothing of the security.
    void ExpectEmptyForm()
    {
        EXPECT_EQ(Text(GetParam().nameId), "");
        EXPECT_EQ(Text(GetParam().priceId), "");
        if (GetParam().maximumId != 0) {
            EXPECT_EQ(Text(GetParam().maximumId), "");
        }
    }
};

TEST_P(LateAnswersAfterClearing, ASecurityAnsweredAfterItsCodeWasEmptiedFillsNothing)
{
    TypeCode();
    Edit(CodeId())->clear();
    const std::size_t asked = M().sent.size();
    Answer("410203", GetParam().security);
    ExpectEmptyForm();
    EXPECT_EQ(M().sent.size(), asked) << "a quote or maximum asked for a security let go";
}

TEST_P(LateAnswersAfterClearing, AQuoteAndAMaximumAnsweredAfterTheCodeWasEmptiedFillNothing)
{
    TypeCode();
    AnswerSecurity();
    ASSERT_NE(Text(GetParam().nameId), "");
    Edit(CodeId())->clear();
    const std::size_t asked = M().sent.size();
    AnswerQuote(12.5f, 12.4f, 12.45f, 12.3f);
    if (M().Last("410410") != nullptr)  // the batch asks its maximum once a quote has priced it
        Answer("410410", "maxstkqty;100000;");
    ExpectEmptyForm();
    EXPECT_EQ(M().sent.size(), asked) << "a maximum asked for a security let go";
}

const SLateAnswerCase kLateAnswerViews[] = {
    {"batchBuy", NewView<CViewBatchBuy>, "600000", SSecurity{}.Table(), nullptr, CBatchOrderView::kName,
     CViewBatchBuy::kPrice, CViewBatchBuy::kMaximum},
    {"afterHoursBuy", NewView<CViewStarClosedBuy>, "688001",
     "market,stkcode,stkname,stkfullname,stktype,stklevel,priceunit,buyunit,moneytype,fixprice,maxrisevalue,"
     "maxdownvalue,memotext;1,688001,华兴,华兴源创,0,0,10,200,0,12.3456,15.00,9.00,;",
     nullptr, CStarClosedOrderView::kName, CViewStarClosedBuy::kPrice, CViewStarClosedBuy::kMaximum},
    {"conversion", NewView<CTransferSharesOrSaleBackView>, "113001",
     "market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,priceunit,buyunit,moneytype,maxrisevalue,"
     "maxdownvalue,bondintr,linkstk,stkattr;1,113001,转债,某某转债,1,,0,1,10,0,0,0,1.25,600001,;",
     "market,stkcode,stkname,stktype,stkattr;1,600001,正股,0,;", CTransferSharesOrSaleBackView::kName,
     CTransferSharesOrSaleBackView::kPrice, CTransferSharesOrSaleBackView::kMaximum},
    {"warrant", NewView<CWarrantExerciseView>, "580001",
     SSecurity{}.With(&SSecurity::code, "580001").With(&SSecurity::stktype, "W").Table(), nullptr,
     CWarrantExerciseView::kName, CWarrantExerciseView::kPrice, 0},
};

INSTANTIATE_TEST_SUITE_P(SpecialOrders, LateAnswersAfterClearing, ::testing::ValuesIn(kLateAnswerViews),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
