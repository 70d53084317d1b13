// Every dialog of the fund plug-in, at 96 and 120 dpi, built as its own tests build it: its
// natural size fits the smallest screen the program supports (1024×768) and a large one
// (1600×1000), with a window manager's frame and without one, and the presenter opens it
// centred on its owner, inside the screen. The contract reader takes the whole screen it opens
// on: it opens inside each screen with its buttons in view.
#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"
#include "Business/Mirelle/FundPlan/PlanApplicationFixture.h"
#include "Business/Mirelle/OTCHoldings/CMoreRedeemInfoDlg.h"
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CConfirmDlg.h"
#include "Business/Mirelle/Suitability/CCustInfoConfirmDlg.h"
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/DialogScreens.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The answers the dialogs show: a customer and the redeemable dates of one fund.
struct DialogTables {
    DialogTables()
    {
        (void)customer.Parse(plat::Utf8ToGbk("custname,sex,idtype,idno,mobileno,postcode,email,address;"
                                             "张三,1,0,110101,13800000000,100000,a@b.cn,北京路1号;"));
        (void)quantities.Parse(plat::Utf8ToGbk("ofcode,availablevol;960001,35.50;"));
        (void)dates.Parse(plat::Utf8ToGbk("ofcode,allowredemptdate,availablevol;960001,20240420,10;"
                                          "960001,20240402,20.5;960002,20240501,5;"));
    }
    CTextTable customer;
    CTextTable quantities;
    CTextTable dates;
};

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>(DialogTables& tables, CWnd* owner)> make;
    // A dialog that takes the whole screen it opens on: the buttons that stay in view as it opens
    // inside each screen.
    std::vector<int> buttonsWhenScreenSized = {};
};

void PrintTo(const DialogCase& dialogCase, std::ostream* out)
{
    *out << dialogCase.name;
}

const DialogCase kDialogs[] = {
    // The suitability steps.
    {"agreementMissing",
     [](DialogTables&, CWnd* owner) {
         return std::make_unique<mirelle::CConfirmDlg>("网上营业厅", "https://online.example", "95500", owner);
     }},
    {"refusal",
     [](DialogTables&, CWnd* owner) {
         auto dialog = std::make_unique<mirelle::CAdequacyConfirmDlg>(owner);
         dialog->m_text = "您的风险承受能力与该产品的风险等级不匹配，不能购买该产品。";
         return dialog;
     }},
    {"webConfirmation",
     [](DialogTables&, CWnd* owner) {
         auto dialog = std::make_unique<mirelle::CWebConfirmDlg>(owner);
         dialog->SetPage(mirelle::CWebConfirmDlg::EPage::Html, "<p>适当性匹配意见</p>");
         return dialog;
     }},
    {"customerConfirmation",
     [](DialogTables& t, CWnd* owner) { return std::make_unique<mirelle::CCustInfoConfirmDlg>(&t.customer, owner); }},
    {"contract",
     [](DialogTables&, CWnd* owner) {
         return std::make_unique<mirelle::CPDFBrowserDlg>("https://docs.example/contract.pdf", "电子合同",
                                                          std::array<int, 4>{1, 2, 3, 4}, owner);
     },
     {IDOK, IDCANCEL, mirelle::CPDFBrowserDlg::kStatementId, mirelle::CPDFBrowserDlg::kRemainingId}},
    // The holdings' redeemable dates and the plan application.
    {"redeemableDates",
     [](DialogTables& t, CWnd* owner) {
         return std::make_unique<CMoreRedeemInfoDlg>("960001", t.quantities, t.dates, owner);
     }},
    {"periodicPlan",
     [](DialogTables&, CWnd* owner) { return std::make_unique<CPeriodicPurchasePlanDlg>(nullptr, owner); }},
};

// The plug-in started at the row's dpi with a counter that answers the plan dialog's requests.
class FundDialogsOnScreen : public plan_test::PlanApplicationFixture,
                            public ::testing::WithParamInterface<std::tuple<DialogCase, int>> {};

TEST_P(FundDialogsOnScreen, FitEveryScreenAndOpenCentredOnTheirOwner)
{
    const auto& [dialogCase, dpi] = GetParam();
    if (!TestScreenHoldsEveryDialogScreen())
        GTEST_SKIP() << "runs on a large screen (ctest's MirelleDialogsOnALargeScreen)";
    host.dpi = dpi;
    DialogTables tables;
    CWidgetWnd owner;
    ShowAsMainWindow(owner);
    std::unique_ptr<CDialog> dialog = dialogCase.make(tables, &owner);
    const bool screenSized = !dialogCase.buttonsWhenScreenSized.empty();
    // A screen-sized dialog has no size of its own to fit: no screen is wide enough to check it.
    ExpectOpensOverOwnerOnEveryScreen(*dialog, owner, dpi, screenSized ? kNoDialogScreen : 0,
                                      dialogCase.buttonsWhenScreenSized);
    dialog.reset();
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(FundDialogs, FundDialogsOnScreen,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::Values(96, 120)),
                         DialogAtDpiName());

}  // namespace
